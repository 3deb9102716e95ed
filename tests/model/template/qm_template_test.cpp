/*
 * Tests the template model: index lists, vertices of each kind, and a template's sections, drawing
 * triangles, handles, drags and shakes. A default template is a page of four corner vertices
 * joined by four border lines, so any vertex or line a test adds starts at index 4. Attach
 * vertices sit on a line at a ratio and Cross vertices where two lines meet, so tests that build
 * them by hand call updateWithPropagation before reading positions. The tests show that
 * moveHandleAtIndexWithDelta clamps to the page and to a line's ends, carries dependent vertices
 * along, and is refused whole when it would turn a cell inside out.
 */
#include "model/template/qm_template.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/template/template_factory.h"
#include "platform/core/random.h"

namespace quilt {
namespace {

using gfx::Point;

// Compares each coordinate within a tolerance, because positions reached through ratios and line
// crossings carry float error.
void expectNear(Point actual, Point expected, double tolerance = 1e-6) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Builds a numbered factory template on square paper. A missing number records a non-fatal failure
// and returns a default template, the plain four-corner page, so the test goes on failing rather
// than dereferencing an empty pointer.
std::shared_ptr<QMTemplate> numbered(int number) {
  auto result = makeTemplateWithNumber(number, PaperType::Square);
  if (!result) ADD_FAILURE() << "template " << number << " is missing";
  return result ? *result : std::make_shared<QMTemplate>();
}

std::vector<Point> positions(const QMTemplate& tmpl) {
  std::vector<Point> result;
  for (const QMVertex& v : tmpl.vertexs()) result.push_back(v.position());
  return result;
}

TEST(QMVertexIndexList, TerminatedListsStopAtTheFirstNegativeValue) {
  EXPECT_EQ(QMVertexIndexList::vertexIndexListWithIndexs({4, 5, 6, 7, -1}).indexs(),
            (std::vector<int>{4, 5, 6, 7}));
  EXPECT_TRUE(QMVertexIndexList::vertexIndexListWithIndexs({-1}).indexs().empty());
  // Any negative value ends the list, not only -1: from {3, -2, 5} only 3 is kept.
  EXPECT_EQ(QMVertexIndexList::vertexIndexListWithIndexs({3, -2, 5}).indexs(), (std::vector<int>{3}));
  const QMVertexIndexList line = QMVertexIndexList::vertexIndexListWithIndexAndIndex(2, 9);
  EXPECT_EQ(line.vertexIndexAtIndex(0), 2);
  EXPECT_EQ(line.vertexIndexAtIndex(1), 9);
  // Reads past the end or below zero give -1 rather than failing.
  EXPECT_EQ(line.vertexIndexAtIndex(2), -1);
  EXPECT_EQ(line.vertexIndexAtIndex(-1), -1);
  EXPECT_TRUE(line.hasVertexIndex(9));
  EXPECT_FALSE(line.hasVertexIndex(3));
}

// Only Open and Attach vertices count as handles; Cross, Dummy and a vertex of no kind do not.
TEST(QMVertex, KindsMadeByTheFactoryMethods) {
  const QMVertex open = QMVertex::vertexTypeOpenAtPosition({0.25, 0.75});
  EXPECT_EQ(open.type(), VertexType::Open);
  EXPECT_EQ(open.position(), (Point{0.25, 0.75}));
  EXPECT_TRUE(open.lineIndexs().empty());
  EXPECT_TRUE(open.isHandle());

  const QMVertex attach = QMVertex::vertexTypeAttachInLineIndexByRatio(3, 0.4f);
  EXPECT_EQ(attach.type(), VertexType::Attach);
  EXPECT_EQ(attach.ratio(), 0.4f);
  EXPECT_EQ(attach.lineIndexs(), std::vector<int>{3});
  // An Attach vertex has no position of its own until a template works it out from its line and
  // ratio, so it starts at the origin.
  EXPECT_EQ(attach.position(), (Point{0, 0}));
  EXPECT_TRUE(attach.isHandle());

  const QMVertex cross = QMVertex::vertexTypeCrossWithLineIndexAndLineIndex(4, 5);
  EXPECT_EQ(cross.lineIndexs(), (std::vector<int>{4, 5}));
  EXPECT_EQ(cross.getLineIndex(1), 5);
  EXPECT_EQ(cross.getLineIndex(2), -1);
  EXPECT_FALSE(cross.isHandle());

  const QMVertex dummy = QMVertex::vertexTypeDummyAtPosition({1, 1});
  EXPECT_FALSE(dummy.isHandle());
  EXPECT_FALSE(dummy.onEdge());
  EXPECT_FALSE(dummy.marked());
  EXPECT_FALSE(QMVertex(std::nullopt).isHandle());
}

TEST(QMTemplate, PlainPageHasCornersAndBordersOnly) {
  const QMTemplate tmpl;
  ASSERT_EQ(tmpl.vertexs().size(), 4u);
  EXPECT_EQ(positions(tmpl), (std::vector<Point>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
  for (const QMVertex& v : tmpl.vertexs()) {
    EXPECT_EQ(v.type(), VertexType::Dummy);
    EXPECT_TRUE(v.onEdge());
  }
  ASSERT_EQ(tmpl.lines().size(), 4u);
  // Border line i joins corner i to the next corner and wraps at the end, so i = 3 gives {3, 0}.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tmpl.lines()[i].indexs(), (std::vector<int>{i, (i + 1) % 4}));
  EXPECT_TRUE(tmpl.sections().empty());
  EXPECT_FALSE(tmpl.strips().has_value());
  EXPECT_EQ(tmpl.paperRatio(), 0.0f);
  EXPECT_EQ(tmpl.numPhoto(), 0);
  EXPECT_TRUE(tmpl.handles().empty());

  const QMTemplate empty = QMTemplate::createWithEmpty();
  EXPECT_TRUE(empty.vertexs().empty());
  EXPECT_TRUE(empty.lines().empty());
}

TEST(QMTemplate, ClearDataKeepsTheStrips) {
  QMTemplate tmpl;
  tmpl.addSectionWithStrip(QMVertexIndexList({0, 1, 2, 3}), QMVertexIndexList({0, 1, 3, 2}));
  ASSERT_TRUE(tmpl.strips().has_value());
  tmpl.clearData();
  EXPECT_TRUE(tmpl.vertexs().empty());
  EXPECT_TRUE(tmpl.sections().empty());
  EXPECT_EQ(tmpl.strips()->size(), 1u);
}

TEST(QMTemplate, SectionOutlinesTagsAndListLookups) {
  auto tmpl = numbered(63);  // [0,4,5,3], [4,1,2,5], divider from (0.5, 0) to (0.5, 1)
  std::vector<Point> points;
  EXPECT_EQ(tmpl->countAtSection(0), 4);
  EXPECT_EQ(tmpl->countAndPointsAtSection(points, 0), 4);
  EXPECT_EQ(points, (std::vector<Point>{{0, 0}, {0.5, 0}, {0.5, 1}, {0, 1}}));

  std::vector<uint8_t> tags;
  tmpl->cornerTagsAtSection(tags, 0);
  // Corner tags mark outline vertices that are page corners: of outline 0, 4, 5, 3, only vertices
  // 0 and 3 are.
  EXPECT_EQ(tags, (std::vector<uint8_t>{1, 0, 0, 1}));
  tmpl->borderTagsAtSection(tags, 0);
  // Border tag i covers the edge from outline point i to point i + 1, wrapping at the end: the top
  // edge gets 1, the divider 0, the bottom 1 and the left side 1.
  EXPECT_EQ(tags, (std::vector<uint8_t>{1, 0, 1, 1}));

  EXPECT_EQ(tmpl->vertexFromSectionAtIndex(1, 0).position(), (Point{0.5, 0}));
  EXPECT_EQ(tmpl->vertexFromLineAtIndex(2, 1).position(), (Point{0, 1}));
  // Template 63 has only sections 0 and 1 and no strips, so both lookups go out of range and
  // throw.
  EXPECT_THROW(tmpl->vertexFromSectionAtIndex(2, 0), std::out_of_range);
  EXPECT_THROW(tmpl->vertexFromStripSectionAtIndex(0, 0), std::out_of_range);
}

TEST(QMTemplate, BorderTagsNeedBothEndsExactlyOnTheBorder) {
  QMTemplate tmpl;
  tmpl.addVertex(QMVertex::vertexTypeOpenAtPosition({1, 0.3}));     // 4
  tmpl.addVertex(QMVertex::vertexTypeOpenAtPosition({1, 0.8}));     // 5
  tmpl.addVertex(QMVertex::vertexTypeOpenAtPosition({0.5, 0.5}));   // 6
  tmpl.addVertex(QMVertex::vertexTypeOpenAtPosition({0.99, 0.3}));  // 7
  tmpl.addSection(QMVertexIndexList({4, 5, 6}));
  tmpl.addSection(QMVertexIndexList({7, 5, 6}));
  std::vector<uint8_t> tags;
  tmpl.borderTagsAtSection(tags, 0);
  EXPECT_EQ(tags, (std::vector<uint8_t>{1, 0, 0}));
  tmpl.borderTagsAtSection(tags, 1);
  // Vertex 7 at x 0.99 is a hundredth off the border, so edge 7 to 5 gets no tag: both ends must
  // be exactly at x 1.
  EXPECT_EQ(tags, (std::vector<uint8_t>{0, 0, 0}));
}

TEST(QMTemplate, TrianglesForDrawing) {
  std::vector<Point> points;
  auto quad = numbered(63);
  EXPECT_EQ(quad->triangleTypeAndPointsAtSection(points, 0), QMTemplate::kTriangleStrip);
  // A four-sided cell is drawn as a strip: outline 0, 4, 5, 3 becomes 0, 4, 3, 5, with the last
  // two points swapped.
  EXPECT_EQ(points, (std::vector<Point>{{0, 0}, {0.5, 0}, {0, 1}, {0.5, 1}}));

  QMTemplate hexagon;
  const Point corners[6] = {{0.5, 0}, {1, 0.25}, {1, 0.75}, {0.5, 1}, {0, 0.75}, {0, 0.25}};
  for (Point p : corners) hexagon.addVertex(QMVertex::vertexTypeOpenAtPosition(p));
  hexagon.addSection(QMVertexIndexList({4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(hexagon.triangleTypeAndPointsAtSection(points, 0), QMTemplate::kTriangleFan);
  EXPECT_EQ(points, std::vector<Point>(std::begin(corners), std::end(corners)));

  auto interlocked = numbered(24);
  // Template 24's first cell gives a six-point strip that does not follow its outline order; the
  // test pins its first, second and last points to vertices 8, 0 and 4.
  EXPECT_EQ(interlocked->triangleTypeAndPointsAtSection(points, 0), QMTemplate::kTriangleStrip);
  ASSERT_EQ(points.size(), 6u);
  EXPECT_EQ(points[0], interlocked->vertexs()[8].position());
  EXPECT_EQ(points[1], interlocked->vertexs()[0].position());
  EXPECT_EQ(points[5], interlocked->vertexs()[4].position());
}

TEST(QMTemplate, HandlesAreTheOpenAndAttachVerticesInOrder) {
  auto tmpl = numbered(105);
  EXPECT_EQ(tmpl->handleIndexes(), (std::vector<int>{4, 5, 6, 7}));
  const auto handles = tmpl->handles();
  ASSERT_EQ(handles.size(), 4u);
  expectNear(handles[1].position(), {1, 0.5});
}

TEST(QMTemplate, DependentsAreMarkedAsTheyAreTaken) {
  auto tmpl = numbered(105);
  QMVertex& top = tmpl->vertexs()[4];
  // Vertex 8 depends on vertex 4, and one call both returns it and marks it.
  EXPECT_EQ(top.propagateInTemplate(*tmpl), std::vector<int>{8});
  EXPECT_TRUE(tmpl->vertexs()[8].marked());
  EXPECT_TRUE(top.propagateInTemplate(*tmpl).empty());  // already marked
  const QMVertex stranger = QMVertex::vertexTypeOpenAtPosition({0, 0});
  EXPECT_TRUE(stranger.propagateInTemplate(*tmpl).empty());
}

TEST(QMTemplate, AttachHandleStopsAtTheEndsOfItsLineAndDependentsFollow) {
  auto tmpl = numbered(85);  // 5 on the right border at y 0.5; 7 halfway along the row divider 5-6
  // Vertex 5 runs along the right border from (1, 0) at ratio 0 to (1, 1) at ratio 1. From 0.5, a
  // drag of 0.8 down the border overshoots the end, so the ratio clamps to 1. The 0.3 in x lies
  // across the line and has no effect.
  ASSERT_TRUE(tmpl->moveHandleAtIndexWithDelta(5, {0.3, 0.8}));
  EXPECT_EQ(tmpl->vertexs()[5].ratio(), 1.0f);
  expectNear(tmpl->vertexs()[5].position(), {1, 1});
  // Vertex 7 keeps its ratio of 0.5 on the line from 5 to 6, so it follows to the midpoint of (1,
  // 1) and (0, 0.5).
  expectNear(tmpl->vertexs()[7].position(), {0.5, 0.75});
  EXPECT_EQ(tmpl->vertexs()[7].ratio(), 0.5f);

  // A drag far past the top clamps to ratio 0, and vertex 7 moves to the midpoint of (1, 0) and
  // (0, 0.5).
  ASSERT_TRUE(tmpl->moveHandleAtIndexWithDelta(5, {0, -3}));
  EXPECT_EQ(tmpl->vertexs()[5].ratio(), 0.0f);
  expectNear(tmpl->vertexs()[5].position(), {1, 0});
  expectNear(tmpl->vertexs()[7].position(), {0.5, 0.25});
}

TEST(QMTemplate, AttachHandleSlidesAlongItsLine) {
  auto tmpl = numbered(85);  // handle 7 on the divider from (1, 0.5) to (0, 0.5)
  // The divider runs from x 1 to x 0, so the +0.2 in x takes the ratio from 0.5 back to 0.3. The
  // 0.3 in y lies across the line and is dropped.
  ASSERT_TRUE(tmpl->moveHandleAtIndexWithDelta(7, {0.2, 0.3}));
  EXPECT_NEAR(tmpl->vertexs()[7].ratio(), 0.3f, 1e-6);
  expectNear(tmpl->vertexs()[7].position(), {0.7, 0.5});
}

TEST(QMTemplate, OpenHandleStaysOnThePage) {
  QMTemplate tmpl;
  tmpl.addVertex(QMVertex::vertexTypeOpenAtPosition({0.5, 0.5}));
  // An Open handle moves freely but is clamped to the unit page: 0.5 − 0.8 becomes 0 and 0.5 + 0.9
  // becomes 1.
  ASSERT_TRUE(tmpl.moveHandleAtIndexWithDelta(4, {-0.8, 0.9}));
  EXPECT_EQ(tmpl.vertexs()[4].position(), (Point{0, 1}));
}

TEST(QMTemplate, VerticesOnAMovedLineFollowIt) {
  QMTemplate tmpl;
  tmpl.addVertex(QMVertex::vertexTypeOpenAtPosition({0.2, 0.2}));  // 4
  tmpl.addVertex(QMVertex::vertexTypeOpenAtPosition({0.8, 0.8}));  // 5
  tmpl.addVertex(QMVertex::vertexTypeAttachInLineIndexByRatio(4, 0.25f));
  tmpl.addVertex(QMVertex::vertexTypeOpenAtPosition({0.2, 0.8}));  // 7
  tmpl.addVertex(QMVertex::vertexTypeOpenAtPosition({0.8, 0.2}));  // 8
  tmpl.addVertex(QMVertex::vertexTypeCrossWithLineIndexAndLineIndex(4, 5));
  tmpl.addLine(QMVertexIndexList::vertexIndexListWithIndexAndIndex(4, 5));  // line 4
  tmpl.addLine(QMVertexIndexList::vertexIndexListWithIndexAndIndex(7, 8));  // line 5
  tmpl.updateWithPropagation(false);
  // Vertex 6 sits a quarter of the way from (0.2, 0.2) to (0.8, 0.8), at 0.2 + 0.6 × 0.25 = 0.35
  // on each axis. The two diagonals cross at the centre.
  expectNear(tmpl.vertexs()[6].position(), {0.35, 0.35});
  expectNear(tmpl.vertexs()[9].position(), {0.5, 0.5});

  ASSERT_TRUE(tmpl.moveHandleAtIndexWithDelta(5, {0, -0.6}));  // line 4 now runs flat at y 0.2
  EXPECT_EQ(tmpl.vertexs()[6].ratio(), 0.25f);
  expectNear(tmpl.vertexs()[6].position(), {0.35, 0.2});
  expectNear(tmpl.vertexs()[9].position(), {0.8, 0.2});
}

TEST(QMTemplate, CrossOfParallelLinesKeepsItsPlace) {
  QMTemplate tmpl;
  tmpl.addVertex(QMVertex::vertexTypeCrossWithLineIndexAndLineIndex(0, 2));  // top and bottom borders
  tmpl.setVertexAtIndexWithPosition(4, {0.3, 0.4});
  tmpl.updateWithPropagation(false);
  // Parallel lines have no single crossing, so the update leaves the position that was set by
  // hand.
  EXPECT_EQ(tmpl.vertexs()[4].position(), (Point{0.3, 0.4}));
}

TEST(QMTemplate, AttachOnALineOfNoLengthKeepsItsRatio) {
  QMTemplate tmpl;
  tmpl.addVertex(QMVertex::vertexTypeOpenAtPosition({0.5, 0.5}));
  tmpl.addVertex(QMVertex::vertexTypeOpenAtPosition({0.5, 0.5}));
  tmpl.addVertex(QMVertex::vertexTypeAttachInLineIndexByRatio(4, 0.3f));
  tmpl.addLine(QMVertexIndexList::vertexIndexListWithIndexAndIndex(4, 5));
  tmpl.updateWithPropagation(false);
  ASSERT_TRUE(tmpl.moveHandleAtIndexWithDelta(6, {0.1, 0.1}));
  EXPECT_EQ(tmpl.vertexs()[6].ratio(), 0.3f);
  EXPECT_EQ(tmpl.vertexs()[6].position(), (Point{0.5, 0.5}));
}

TEST(QMTemplate, VerticesOfUnknownKindOrOnMissingLinesStayPut) {
  QMTemplate tmpl;
  QMVertex unknown(std::nullopt);
  unknown.setPosition({0.4, 0.6});
  tmpl.addVertex(unknown);                                                 // 4
  tmpl.addVertex(QMVertex::vertexTypeAttachInLineIndexByRatio(42, 0.5f));  // 5: no line 42
  tmpl.setVertexAtIndexWithPosition(5, {0.1, 0.2});
  // Neither an update, a shake nor a drag moves a vertex of no kind or one whose line does not
  // exist, yet the drags still report true.
  tmpl.updateWithPropagation(true);
  tmpl.shakeWithPower(1);
  EXPECT_EQ(tmpl.vertexs()[4].position(), (Point{0.4, 0.6}));
  EXPECT_EQ(tmpl.vertexs()[5].position(), (Point{0.1, 0.2}));
  EXPECT_TRUE(tmpl.moveHandleAtIndexWithDelta(4, {0.2, 0.2}));
  EXPECT_EQ(tmpl.vertexs()[4].position(), (Point{0.4, 0.6}));
  EXPECT_TRUE(tmpl.moveHandleAtIndexWithDelta(5, {0.2, 0.2}));
  EXPECT_EQ(tmpl.vertexs()[5].position(), (Point{0.1, 0.2}));
}

TEST(QMTemplate, DragsOutsideTheVertexListAreIgnored) {
  auto tmpl = numbered(63);
  const auto before = positions(*tmpl);
  // Index -1 and index 6, one past the six vertices of template 63, are refused with false and
  // move nothing.
  EXPECT_FALSE(tmpl->moveHandleAtIndexWithDelta(-1, {0.1, 0}));
  EXPECT_FALSE(tmpl->moveHandleAtIndexWithDelta(6, {0.1, 0}));
  EXPECT_EQ(positions(*tmpl), before);
}

TEST(QMTemplate, DragThatWouldTurnACellInsideOutIsRefused) {
  struct Case {
    int number;
    int handle;
    gfx::Size delta;
  };
  const Case cases[] = {
      {73, 4, {0.5, 0}},    // the first divider's top would pass the second's
      {77, 4, {0, 0.5}},    // the first row divider's right end would pass the second's
      {198, 5, {-0.5, 0}},  // an inset's right edge dragged past its left edge
      {198, 7, {0, -0.5}},  // an inset's bottom edge dragged past its top edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "template " << c.number << " handle " << c.handle);
    auto tmpl = numbered(c.number);
    const auto before = positions(*tmpl);
    const float ratioBefore = tmpl->vertexs()[c.handle].ratio();
    // A refused drag returns false and leaves every position, and the dragged handle's ratio, as
    // they were.
    EXPECT_FALSE(tmpl->moveHandleAtIndexWithDelta(c.handle, c.delta));
    EXPECT_EQ(positions(*tmpl), before);
    EXPECT_EQ(tmpl->vertexs()[c.handle].ratio(), ratioBefore);
  }
  // Short of crossing, the same drag goes through.
  auto tmpl = numbered(73);
  EXPECT_TRUE(tmpl->moveHandleAtIndexWithDelta(4, {0.3, 0}));
  expectNear(tmpl->vertexs()[4].position(), {0.633, 0}, 1e-5);
}

TEST(QMTemplate, ShakeNudgesHandlesWithinTheirLimits) {
  core::seedRandom(7);
  for (int round = 0; round < 50; ++round) {
    auto tmpl = numbered(85);
    tmpl->addVertex(QMVertex::vertexTypeOpenAtPosition({0.5, 0.5}));  // 8
    const auto before = *tmpl;
    tmpl->shakeWithPower(1);
    for (int i : {4, 5, 6, 7}) {
      // Each move is counted in hundredths of ratio. With power 1 it falls between −10 and +9
      // whole steps; the small margins and the rounding check allow for float error.
      const double step = (tmpl->vertexs()[i].ratio() - before.vertexs()[i].ratio()) / 0.01;
      EXPECT_GE(step, -10.0001);
      EXPECT_LE(step, 9.0001);
      EXPECT_NEAR(step, std::round(step), 1e-3);
    }
    const Point moved = tmpl->vertexs()[8].position();
    EXPECT_GE(moved.x, 0.4 - 1e-6);
    EXPECT_LE(moved.x, 0.59 + 1e-6);
    EXPECT_GE(moved.y, 0.4 - 1e-6);
    EXPECT_LE(moved.y, 0.59 + 1e-6);
    // Positions follow the new ratios; corners never move.
    const auto ends = *tmpl->lineEnds(4);
    expectNear(tmpl->vertexs()[7].position(),
               {ends.first.x + (ends.second.x - ends.first.x) * tmpl->vertexs()[7].ratio(),
                ends.first.y + (ends.second.y - ends.first.y) * tmpl->vertexs()[7].ratio()},
               1e-6);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tmpl->vertexs()[i].position(), before.vertexs()[i].position());
  }

  // The same seed deals the same shake.
  auto first = numbered(85), second = numbered(85);
  core::seedRandom(11);
  first->shakeWithPower(1);
  core::seedRandom(11);
  second->shakeWithPower(1);
  EXPECT_EQ(positions(*first), positions(*second));
  EXPECT_NE(positions(*first), positions(*numbered(85)));

  QMVertex attach = QMVertex::vertexTypeAttachInLineIndexByRatio(0, 0.99f);
  // A hundred strong shakes, starting near the end of the line, must never carry the ratio outside
  // 0 to 1.
  for (int i = 0; i < 100; ++i) attach.shakeWithPower(5);
  EXPECT_GE(attach.ratio(), 0.0f);
  EXPECT_LE(attach.ratio(), 1.0f);
}

}  // namespace
}  // namespace quilt
