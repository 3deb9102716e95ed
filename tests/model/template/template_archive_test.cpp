/*
 * Checks that templates survive KeyedArchiver and KeyedUnarchiver, using the classes that
 * registerTemplateArchiveClasses adds to a registry. Round trips compare every vertex kind, lines,
 * sections, strips, paper ratio and photo count, and check that the copy drags like the original.
 * Forged archives, built from objects that write any class name and keys, each damage one part of
 * a small sound template and must fail to read. Unknown kind names read as vertices of no kind.
 * Truncated or bit-flipped bytes must end in an error or in a template that can still be drawn and
 * dragged.
 */
#include "model/template/template_archive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "model/template/qm_template.h"
#include "model/template/template_factory.h"

namespace quilt {
namespace {

using core::KeyedArchiver;
using core::KeyedUnarchiver;

// Each test gets a fresh registry filled in SetUp. roundTrip writes a template and reads it back
// through that registry, passing any write error on as the result.
class TemplateArchive : public ::testing::Test {
 protected:
  void SetUp() override { registerTemplateArchiveClasses(registry_); }

  core::ArchiveResult<std::shared_ptr<QMTemplate>> roundTrip(const QMTemplate& tmpl) {
    auto bytes = KeyedArchiver::archiveRootObject(tmpl);
    if (!bytes) return tl::unexpected(bytes.error());
    return KeyedUnarchiver::unarchiveRootObject<QMTemplate>(*bytes, registry_);
  }

  core::ArchiveClassRegistry registry_;
};

// Every vertex kind, a vertex of unknown kind, lines, sections, strips, ratio and cell count.
QMTemplate everyKind() {
  QMTemplate tmpl;
  tmpl.addVertex(QMVertex::vertexTypeOpenAtPosition({0.25, 0.2}));           // 4
  tmpl.addVertex(QMVertex::vertexTypeAttachInLineIndexByRatio(0, 0.75f));    // 5
  tmpl.addVertex(QMVertex::vertexTypeAttachInLineIndexByRatio(2, 0.25f));    // 6
  tmpl.addVertex(QMVertex::vertexTypeCrossWithLineIndexAndLineIndex(4, 5));  // 7
  tmpl.addVertex(QMVertex::vertexTypeDummyAtPosition({0.5, 0.9}));           // 8
  QMVertex unknown(std::nullopt);
  unknown.setPosition({0.1, 0.1});
  tmpl.addVertex(unknown);                                                  // 9
  tmpl.addLine(QMVertexIndexList::vertexIndexListWithIndexAndIndex(5, 6));  // 4
  tmpl.addLine(QMVertexIndexList::vertexIndexListWithIndexAndIndex(3, 1));  // 5
  // Strips are given together with their sections, each one a reordering of its cell's outline.
  tmpl.addSectionWithStrip(QMVertexIndexList({0, 5, 7, 3}), QMVertexIndexList({0, 5, 3, 7}));
  tmpl.addSectionWithStrip(QMVertexIndexList({5, 1, 2, 6, 7}), QMVertexIndexList({7, 5, 6, 1, 2}));
  // Works out the Attach and Cross positions, so the archive holds computed values.
  tmpl.updateWithPropagation(false);
  // This mark must not come back: every vertex reads back unmarked.
  tmpl.vertexs()[4].setMarked(true);
  tmpl.setPaperRatio(4.0f / 3.0f);
  tmpl.setNumPhoto(2);
  return tmpl;
}

// Compares the fields an archive carries. The mark is checked separately because it does not
// survive.
void expectSameVertex(const QMVertex& a, const QMVertex& b) {
  EXPECT_EQ(a.type(), b.type());
  EXPECT_EQ(a.position(), b.position());
  EXPECT_EQ(a.ratio(), b.ratio());
  EXPECT_EQ(a.lineIndexs(), b.lineIndexs());
  EXPECT_EQ(a.onEdge(), b.onEdge());
}

TEST_F(TemplateArchive, RoundTripKeepsEveryVertexKind) {
  const QMTemplate original = everyKind();
  auto copy = roundTrip(original);
  ASSERT_TRUE(copy.has_value()) << copy.error();
  const QMTemplate& tmpl = **copy;
  EXPECT_EQ(tmpl.paperRatio(), 4.0f / 3.0f);
  EXPECT_EQ(tmpl.numPhoto(), 2);
  ASSERT_EQ(tmpl.vertexs().size(), original.vertexs().size());
  for (size_t i = 0; i < original.vertexs().size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "vertex " << i);
    expectSameVertex(tmpl.vertexs()[i], original.vertexs()[i]);
    EXPECT_FALSE(tmpl.vertexs()[i].marked());
  }
  // The vertex of no kind stays kindless rather than taking a default kind.
  EXPECT_EQ(tmpl.vertexs()[9].type(), std::nullopt);
  // The four borders plus the two added lines.
  ASSERT_EQ(tmpl.lines().size(), 6u);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(tmpl.lines()[i].indexs(), original.lines()[i].indexs());
  ASSERT_EQ(tmpl.sections().size(), 2u);
  EXPECT_EQ(tmpl.sections()[1].indexs(), (std::vector<int>{5, 1, 2, 6, 7}));
  ASSERT_TRUE(tmpl.strips().has_value());
  EXPECT_EQ((*tmpl.strips())[1].indexs(), (std::vector<int>{7, 5, 6, 1, 2}));

  // The copy still drags like the original.
  QMTemplate dragged = tmpl, reference = original;
  ASSERT_TRUE(dragged.moveHandleAtIndexWithDelta(5, {-0.2, 0}));
  ASSERT_TRUE(reference.moveHandleAtIndexWithDelta(5, {-0.2, 0}));
  EXPECT_EQ(dragged.vertexs()[7].position(), reference.vertexs()[7].position());
}

TEST_F(TemplateArchive, TemplateWithoutStripsWritesNoStripsAgain) {
  auto made = makeTemplateWithNumber(105, PaperType::Square);
  ASSERT_TRUE(made.has_value());
  auto copy = roundTrip(**made);
  ASSERT_TRUE(copy.has_value()) << copy.error();
  EXPECT_FALSE((*copy)->strips().has_value());

  // Look at the keys the copy writes.
  bool sawStrips = true, sawSections = false;
  // A second registry whose QMTemplate reader is replaced by one that records which keys the
  // archive holds. The test relies on this later registration being the one used, and sawStrips
  // starts true so that a reader which never runs fails the check.
  core::ArchiveClassRegistry probe;
  registerTemplateArchiveClasses(probe);
  probe.add("QMTemplate",
            [&](const KeyedUnarchiver& u) -> core::ArchiveResult<std::shared_ptr<core::Archivable>> {
              sawStrips = u.containsValueForKey("templateStrips");
              sawSections = u.containsValueForKey("templateSections");
              return std::make_shared<QMTemplate>();
            });
  auto bytes = KeyedArchiver::archiveRootObject(**copy);
  ASSERT_TRUE(bytes.has_value());
  ASSERT_TRUE(KeyedUnarchiver::unarchiveRootObject<QMTemplate>(*bytes, probe).has_value());
  EXPECT_FALSE(sawStrips);
  EXPECT_TRUE(sawSections);
}

// An archived object written by hand, to forge damaged and hostile templates.
struct Forged : core::Archivable {
  // The class name written for this object, which may be a registered class, the wrong one or an
  // unknown one.
  std::string name;
  // Writes whatever keys and value types a case needs.
  std::function<void(KeyedArchiver&)> body;
  Forged(std::string n, std::function<void(KeyedArchiver&)> b) : name(std::move(n)), body(std::move(b)) {}
  std::string archiveClassName() const override { return name; }
  void encode(KeyedArchiver& a) const override { body(a); }
};

// Writes a vertex. A null type leaves out the kind key and empty lines leave out the line list,
// the ratio is always 0.5, and positions and line indexes are doubles so cases can write
// fractions, huge values, NaN or infinity.
std::shared_ptr<Forged> vertex(const char* type, std::vector<double> position,
                               std::vector<double> lines = {}) {
  return std::make_shared<Forged>("QMVertex", [=](KeyedArchiver& a) {
    if (type) a.encodeString("vertexType", type);
    a.encodeDoubleArray("vertexPosition", position);
    a.encodeDouble("vertexRatio", 0.5);
    if (!lines.empty()) a.encodeDoubleArray("lineIndexs", lines);
    a.encodeBool("onEdge", false);
  });
}

std::shared_ptr<Forged> indexList(std::vector<double> indexes) {
  // Indexes are written as doubles, so a case can write 1.5 or 1e12 where a whole index belongs.
  return std::make_shared<Forged>("QMVertexIndexList",
                                  [=](KeyedArchiver& a) { a.encodeDoubleArray("vertexIndexs", indexes); });
}

// A template's paper ratio and photo count.
std::function<void(KeyedArchiver&)> numbersOf(double paperRatio, int64_t numPhoto) {
  return [=](KeyedArchiver& a) {
    a.encodeDouble("paperRatio", paperRatio);
    a.encodeInt("numPhoto", numPhoto);
  };
}

// A sound template: a triangle of Open vertices with one cell, in which one part is replaced.
struct Parts {
  // Three Open vertices, one line from 0 to 1 and one cell made of all three, with no strips,
  // paper ratio 1 and one photo. Each damage case swaps out one member.
  std::vector<std::shared_ptr<Forged>> vertexs = {vertex("Open", {0, 0}), vertex("Open", {1, 0}),
                                                  vertex("Open", {1, 1})};
  std::vector<std::shared_ptr<Forged>> lines = {indexList({0, 1})};
  std::vector<std::shared_ptr<Forged>> sections = {indexList({0, 1, 2})};
  std::optional<std::vector<std::shared_ptr<Forged>>> strips;
  bool omitVertexs = false;
  std::function<void(KeyedArchiver&)> numbers = numbersOf(1.0, 1);
};

core::Data forge(const Parts& parts) {
  // The body captures parts by reference, which stays alive through the archive call just below.
  Forged tmpl("QMTemplate", [&](KeyedArchiver& a) {
    parts.numbers(a);
    // The vertex list can be left out for the case that needs it missing, and strips are written
    // only when set.
    if (!parts.omitVertexs) a.encodeObjectArray("templateVertexs", parts.vertexs);
    a.encodeObjectArray("templateLines", parts.lines);
    a.encodeObjectArray("templateSections", parts.sections);
    if (parts.strips) a.encodeObjectArray("templateStrips", *parts.strips);
  });
  auto bytes = KeyedArchiver::archiveRootObject(tmpl);
  EXPECT_TRUE(bytes.has_value());
  // A failed write is recorded as a test failure and yields empty data.
  return bytes ? *bytes : core::Data();
}

TEST_F(TemplateArchive, ForgedSoundTemplateReads) {
  // The untouched parts must read, so each refusal below comes from its one damaged part.
  auto tmpl = KeyedUnarchiver::unarchiveRootObject<QMTemplate>(forge(Parts()), registry_);
  ASSERT_TRUE(tmpl.has_value()) << tmpl.error();
  EXPECT_EQ((*tmpl)->vertexs().size(), 3u);
  EXPECT_EQ((*tmpl)->numPhoto(), 1);
}

TEST_F(TemplateArchive, UnknownKindNameReadsAsKindThatNeverMoves) {
  Parts parts;
  // Spiral is no kind the reader knows, and the added vertex has no kind key at all; both read as
  // no kind.
  parts.vertexs[2] = vertex("Spiral", {1, 1});
  parts.vertexs.push_back(vertex(nullptr, {0.5, 0.5}));
  auto tmpl = KeyedUnarchiver::unarchiveRootObject<QMTemplate>(forge(parts), registry_);
  ASSERT_TRUE(tmpl.has_value()) << tmpl.error();
  EXPECT_EQ((*tmpl)->vertexs()[2].type(), std::nullopt);
  EXPECT_EQ((*tmpl)->vertexs()[3].type(), std::nullopt);
  EXPECT_FALSE((*tmpl)->vertexs()[2].isHandle());
  // Written again, the vertex carries no kind name and still reads back as unknown.
  auto again = roundTrip(**tmpl);
  ASSERT_TRUE(again.has_value()) << again.error();
  EXPECT_EQ((*again)->vertexs()[2].type(), std::nullopt);
  EXPECT_EQ((*again)->vertexs()[2].position(), (gfx::Point{1, 1}));
}

TEST_F(TemplateArchive, DamagedTemplatesAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    std::function<void(Parts&)> damage;
  };
  const Case cases[] = {
      {"cell names a missing vertex",
       [](Parts& p) {
         // Index 7, with only three vertices.
         p.sections[0] = indexList({0, 1, 7});
       }},
      {"line names a missing vertex",
       [](Parts& p) {
         // Index 3 is one past the last of three vertices.
         p.lines[0] = indexList({0, 3});
       }},
      {"line with one end", [](Parts& p) { p.lines[0] = indexList({0}); }},
      {"negative index",
       [](Parts& p) {
         p.sections[0] = indexList({0, -1, 2});
       }},
      {"fractional index",
       [](Parts& p) {
         // 1.5 is not a whole index.
         p.sections[0] = indexList({0, 1.5, 2});
       }},
      {"huge index",
       [](Parts& p) {
         // 1e12 is beyond any int.
         p.sections[0] = indexList({0, 1, 1e12});
       }},
      {"attach on a missing line",
       [](Parts& p) {
         p.vertexs.push_back(vertex("Attach", {0, 0}, {4}));
       }},
      {"attach without its line",
       [](Parts& p) {
         p.vertexs.push_back(vertex("Attach", {0, 0}));
       }},
      {"cross with one line",
       [](Parts& p) {
         // A Cross needs two lines and is given one.
         p.vertexs.push_back(vertex("Cross", {0, 0}, {0}));
       }},
      {"position not a number",
       [=](Parts& p) {
         p.vertexs[0] = vertex("Open", {nan, 0});
       }},
      {"position infinite",
       [=](Parts& p) {
         p.vertexs[0] = vertex("Open", {0, inf});
       }},
      {"position of one coordinate", [](Parts& p) { p.vertexs[0] = vertex("Open", {0}); }},
      {"strips for some cells only", [](Parts& p) { p.strips = std::vector<std::shared_ptr<Forged>>{}; }},
      {"strip longer than its cell",
       [](Parts& p) {
         // Four entries against the cell's three vertices.
         p.strips = {{indexList({0, 1, 2, 0})}};
       }},
      {"strip names a missing vertex",
       [](Parts& p) {
         p.strips = {{indexList({0, 1, 9})}};
       }},
      {"more photos than cells", [](Parts& p) { p.numbers = numbersOf(1.0, 2); }},
      {"negative photo count", [](Parts& p) { p.numbers = numbersOf(1.0, -1); }},
      {"paper ratio not a number", [=](Parts& p) { p.numbers = numbersOf(nan, 1); }},
      {"paper ratio beyond a float", [](Parts& p) { p.numbers = numbersOf(1e39, 1); }},
      {"vertex ratio beyond a float",
       [](Parts& p) {
         p.vertexs[0] = std::make_shared<Forged>("QMVertex", [](KeyedArchiver& a) {
           a.encodeString("vertexType", "Open");
           a.encodeDoubleArray("vertexPosition", {0, 0});
           // −1e39 lies beyond the range of a float, about 3.4e38 either way.
           a.encodeDouble("vertexRatio", -1e39);
         });
       }},
      {"paper ratio as text",
       [](Parts& p) {
         p.numbers = [](KeyedArchiver& a) {
           // A string where a number is expected.
           a.encodeString("paperRatio", "1.0");
           a.encodeInt("numPhoto", 1);
         };
       }},
      {"kind name as a number",
       [](Parts& p) {
         p.vertexs[0] = std::make_shared<Forged>("QMVertex", [](KeyedArchiver& a) {
           a.encodeInt("vertexType", 0);
           a.encodeDoubleArray("vertexPosition", {0, 0});
         });
       }},
      {"vertex that is an index list",
       [](Parts& p) {
         // An index list where a vertex belongs: a known class in the wrong slot.
         p.vertexs[0] = indexList({0, 1});
       }},
      {"cell that is a vertex",
       [](Parts& p) {
         // And a vertex where a cell belongs.
         p.sections[0] = vertex("Open", {0, 0});
       }},
      {"vertex of an unknown class",
       [](Parts& p) {
         // A class name missing from the registry.
         p.vertexs[0] = std::make_shared<Forged>("Vertex3D", [](KeyedArchiver& a) { a.encodeInt("z", 1); });
       }},
      {"missing vertex list", [](Parts& p) { p.omitVertexs = true; }},
  };
  for (const Case& c : cases) {
    Parts parts;
    // Each case damages a fresh set of parts, so exactly one thing is wrong.
    c.damage(parts);
    auto tmpl = KeyedUnarchiver::unarchiveRootObject<QMTemplate>(forge(parts), registry_);
    EXPECT_FALSE(tmpl.has_value()) << c.what;
  }
}

TEST_F(TemplateArchive, TruncatedAndGarbledBytesAreRefused) {
  auto made = makeTemplateWithNumber(147, PaperType::Square);
  ASSERT_TRUE(made.has_value());
  auto bytes = KeyedArchiver::archiveRootObject(**made);
  ASSERT_TRUE(bytes.has_value());
  // Cut to nothing, to 8 bytes, to half, and one byte short: each must fail.
  for (size_t cut : {size_t{0}, size_t{8}, bytes->size() / 2, bytes->size() - 1}) {
    core::Data truncated(bytes->begin(), bytes->begin() + cut);
    EXPECT_FALSE(KeyedUnarchiver::unarchiveRootObject<QMTemplate>(truncated, registry_).has_value()) << cut;
  }
  // Flipping bytes anywhere must give a template or an error, never a crash.
  for (size_t i = 0; i < bytes->size(); i += 7) {
    core::Data garbled = *bytes;
    // Flips several bits of one byte, trying every seventh byte in turn.
    garbled[i] ^= 0x5a;
    auto tmpl = KeyedUnarchiver::unarchiveRootObject<QMTemplate>(garbled, registry_);
    // A garbled archive that still reads must be usable: the points of every section are read and
    // every handle is dragged.
    if (!tmpl) continue;
    std::vector<gfx::Point> points;
    for (int s = 0; s < static_cast<int>((*tmpl)->sections().size()); ++s)
      (*tmpl)->countAndPointsAtSection(points, s);
    for (int h : (*tmpl)->handleIndexes()) (*tmpl)->moveHandleAtIndexWithDelta(h, {0.1, 0.1});
  }
}

}  // namespace
}  // namespace quilt
