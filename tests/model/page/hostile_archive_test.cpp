// Every archived key of pages, cells and items, holding each kind of value it should not hold: reading
// either refuses the object with an error naming the key or reads a value in range. Nothing crashes.
#include <gtest/gtest.h>

#include <limits>

#include "model/page.h"
#include "model/template/template_catalogue.h"
#include "page_test_support.h"
#include "platform/core/files.h"
#include "platform/core/property_list.h"

namespace quilt {
namespace {

using testing::archiveOf;
using testing::RawObject;
using testing::unarchive;

using Writer = std::function<void(core::KeyedArchiver&, const std::string&)>;

// One writer for each kind of value, and each one stores its value under whatever key is being
// probed. The list is built once, on first call, and shared by every test in this file.
const std::vector<std::pair<const char*, Writer>>& wrongValues() {
  static const std::vector<std::pair<const char*, Writer>> values = {
      {"text", [](core::KeyedArchiver& a, const std::string& k) { a.encodeString(k, "\xF0\x9F\x8E\x88 x"); }},
      {"integer", [](core::KeyedArchiver& a, const std::string& k) { a.encodeInt(k, INT64_MIN); }},
      {"NaN", [](core::KeyedArchiver& a,
                 const std::string& k) { a.encodeDouble(k, std::numeric_limits<double>::quiet_NaN()); }},
      {"huge", [](core::KeyedArchiver& a, const std::string& k) { a.encodeDouble(k, 1e308); }},
      {"data",
       [](core::KeyedArchiver& a, const std::string& k) {
         // Three raw bytes, where the key might expect a number, a name or an object.
         a.encodeData(k, {0, 1, 2});
       }},
      {"numbers", [](core::KeyedArchiver& a, const std::string& k) { a.encodeDoubleArray(k, {}); }},
      {"bool", [](core::KeyedArchiver& a, const std::string& k) { a.encodeBool(k, true); }},
      {"object", [](core::KeyedArchiver& a, const std::string& k) { a.encodeObject(k, Section()); }},
  };
  return values;
}

// Reads an object of the class whose keys are written by `base` plus `key` holding `value`.
template <typename T>
void expectRefusedOrInRange(const char* className, const std::vector<std::string>& keys,
                            const std::function<void(core::KeyedArchiver&, const std::string& skip)>& base,
                            const std::function<void(const T&)>& inRange) {
  // Every probed key is tried with every wrong value, so each test runs keys × 8 reads.
  for (const std::string& key : keys) {
    for (const auto& wrong : wrongValues()) {
      const char* what = wrong.first;
      const Writer& write = wrong.second;
      auto bytes = archiveOf(RawObject(className, [&](core::KeyedArchiver& a) {
        // `base` is passed the probed key so that it can leave that key out. Otherwise the wrong
        // value would be written next to a valid one under the same key.
        base(a, key);
        write(a, key);
      }));
      auto back = unarchive<T>(bytes);
      // A read that succeeds must still give values in range, and a refusal must name the key that
      // caused it in its error.
      if (back) {
        inRange(**back);
      } else {
        // The message names the key and the kind of value, so a failure shows which of the many
        // pairs broke.
        EXPECT_NE(back.error().find(key), std::string::npos) << key << " as " << what << ": " << back.error();
      }
    }
  }
}

// Sections need no other keys here, so the base writes nothing and each probe holds only the one
// wrong key.
TEST(HostileArchive, SectionKeys) {
  expectRefusedOrInRange<Section>(
      "Section",
      {"transform", "cellColor", "hFlip", "vFlip", "hideType", "cellOverlay", "cellOverlayColor",
       "cellOverlayStrength", "imageIndex", "effectType", "subEffectType", "enhance"},
      [](core::KeyedArchiver&, const std::string&) {},
      [](const Section& s) {
        // Whatever a wrong value turns into, these enum fields must hold one of their declared
        // values, and the image index must be -1 or more.
        EXPECT_TRUE(isEnumValue(s.overlayType()));
        EXPECT_TRUE(isEnumValue(s.enhance()));
        EXPECT_TRUE(isEnumValue(s.effect()));
        EXPECT_GE(s.imageIndex(), -1);
      });
}

TEST(HostileArchive, ItemKeys) {
  expectRefusedOrInRange<Balloon>(
      "Balloon",
      {"balloonBodyType",
       "balloonTailType",
       "balloonEdgeType",
       "balloonShadowType",
       "balloonTextShadowType",
       "transform",
       "edgeVisible",
       "outlined",
       "bodyColor",
       "textColor",
       "edgeColor",
       "alpha",
       "angle",
       "bodyRect",
       "tailOffset",
       "textRect",
       "text",
       "fontName",
       "fontSize",
       "textAlign",
       "textSizeRatio",
       "balloonBodyTypeNumber"},
      [](core::KeyedArchiver& a, const std::string& skip) {
        // Valid body and tail type names are written on every probe except when that key itself is
        // probed, so the other keys are tried on an item that has these types set.
        if (skip != "balloonBodyType") a.encodeString("balloonBodyType", "Idea");
        if (skip != "balloonTailType") a.encodeString("balloonTailType", "Circle");
      },
      [](const Balloon& b) {
        // Each enum read back must fall inside the span these bounds give, and the text alignment
        // must be 0, 1 or 2.
        EXPECT_GE(b.bodyType(), BalloonBodyType::Text);
        EXPECT_LT(b.bodyType(), static_cast<BalloonBodyType>(106));
        EXPECT_GE(b.tailType(), BalloonTailType::None);
        EXPECT_LT(b.tailType(), static_cast<BalloonTailType>(5));
        EXPECT_GE(b.edgeType(), BalloonEdgeType::None);
        EXPECT_LT(b.edgeType(), static_cast<BalloonEdgeType>(3));
        EXPECT_GE(b.shadowType(), ShadowType::None);
        EXPECT_LT(b.shadowType(), static_cast<ShadowType>(7));
        EXPECT_GE(b.textShadowType(), TextShadowType::None);
        EXPECT_LT(b.textShadowType(), static_cast<TextShadowType>(5));
        EXPECT_GE(b.align(), 0);
        EXPECT_LE(b.align(), 2);
      });
}

TEST(HostileArchive, PageKeys) {
  // The template is made once, before all the probes run, and each of its cells gets a fresh
  // section.
  auto tmpl = *makeGridTemplate(PaperType::Square, 2);
  std::vector<std::shared_ptr<Section>> sections;
  for (int i = 0; i < tmpl->numPhoto(); ++i) sections.push_back(Section::section());
  expectRefusedOrInRange<Page>(
      "Page",
      {"root", "framePinking", "frameCorner", "frameShadow", "pageInFrameThickness", "pageOutFrameThickness",
       "pageBottomFrameThickness", "pageBackgroundColor", "pageFrameColor", "pagePatternImage",
       "pagePatternName", "pageTemplate", "pageSections", "pageItems", "pageBalloons", "canvasSize"},
      [&](core::KeyedArchiver& a, const std::string& skip) {
        // The template and sections that a page requires are written unless the probe targets
        // them, so each other key is tried on a page that could otherwise be read.
        if (skip != "pageTemplate") a.encodeObject("pageTemplate", *tmpl);
        if (skip != "pageSections") a.encodeObjectArray("pageSections", sections);
      },
      [](const Page& p) {
        EXPECT_GE(p.framePinking(), FramePinking::None);
        EXPECT_LT(p.framePinking(), static_cast<FramePinking>(17));
        EXPECT_GE(p.frameCorner(), FrameCorner::None);
        EXPECT_LT(p.frameCorner(), static_cast<FrameCorner>(5));
        EXPECT_GE(p.frameShadow(), ShadowType::None);
        EXPECT_LT(p.frameShadow(), static_cast<ShadowType>(7));
        ASSERT_TRUE(p.tmpl());
        // Any page that reads has exactly one section for each photo cell of its template.
        EXPECT_EQ(p.sections().size(), static_cast<size_t>(p.tmpl()->numPhoto()));
        for (const auto& item : p.items()) {
          // Item rects must stay finite even when a probed value was NaN or 1e308.
          EXPECT_TRUE(std::isfinite(item->bodyRect().origin.x));
          EXPECT_TRUE(std::isfinite(item->bodyRect().size.height));
        }
      });
}

TEST(HostileArchive, RandomlyDamagedPageArchivesNeverCrash) {
  // The catalogue is needed only to make the template, so it is released again before any archive
  // is read.
  buildTemplateCatalogue();
  auto tmpl = makeTemplateForPhotoType(PhotoType::Multi, PaperType::Square, WallpaperSubType::IPad, 3, 0);
  releaseTemplateCatalogue();
  ASSERT_TRUE(tmpl);
  auto page = Page::initWithTemplate(*tmpl, PhotoType::Multi);
  page->items().push_back(Balloon::create(BalloonBodyType::Thought, false));
  // Two items of different body types, so that the damage can also land inside item records.
  page->items().push_back(Balloon::create(BalloonBodyType{56}, true));
  const core::Data good = archiveOf(*page);
  // A fixed seed gives the same 400 damaged archives on every run, so any failure can be
  // reproduced.
  uint32_t state = 12345;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    // Shifting out the low 8 bits drops the bits that repeat with the shortest period in a
    // power-of-two linear congruential generator.
    return state >> 8;
  };
  int read = 0;
  for (int round = 0; round < 400; ++round) {
    core::Data bytes = good;
    // Each round flips between 1 and 4 bits.
    const int flips = 1 + static_cast<int>(next() % 4);
    // Each flip XORs one random bit of one random byte of a fresh copy of the good archive.
    for (int f = 0; f < flips; ++f) bytes[next() % bytes.size()] ^= static_cast<uint8_t>(1u << (next() % 8));
    auto back = unarchive<Page>(bytes);
    if (back) {
      ++read;
      // A damaged archive that still reads must still have one section for each template cell.
      EXPECT_EQ((*back)->sections().size(), static_cast<size_t>((*back)->tmpl()->numPhoto()));
    }
  }
  // Some damage lands in values that still read (a colour component, a number), most of it is refused.
  EXPECT_GT(read, 0);
  EXPECT_LT(read, 400);
}

// Archives found by fuzzing. Each opens only when it can be saved and opened again as the same page.
struct HostileFile {
  // The file name inside the fixture folder `model/hostile`.
  const char* name;
  const char* refusal;  // a part of the error when the file must be refused; null when it must open
};

TEST(HostileArchive, FoundFilesAreRefusedOrSurviveASave) {
  const HostileFile files[] = {
      // A string holding NUL (UTF-16 and ASCII) could be read, but never written again; ASCII text was cut.
      {"page_nul_text.bplist", "NUL"},
      {"page_nul_text_roundtrip.bplist", "NUL"},
      {"page_ascii_nul_text.bplist", "NUL"},
      // Ratios kept as floats: 1e39 passed as a finite double and was saved as infinity.
      {"page_vertex_ratio_1e39.bplist", "vertexRatio: 1e+39 is too large"},
      {"page_paper_ratio_1e39.bplist", "paperRatio: 1e+39 is too large"},
      {"template_vertexratio_roundtrip.bplist", "vertexRatio"},
      // A font size of 1e300 opens as the largest size.
      {"page_font_size_1e300.bplist", nullptr},
  };
  for (const HostileFile& file : files) {
    SCOPED_TRACE(file.name);
    // Every file must exist. A read failure stops this file's checks and reports the error.
    auto bytes = core::readFile(std::string(QUILT_FIXTURE_DIR) + "/model/hostile/" + file.name);
    ASSERT_TRUE(bytes) << bytes.error();
    // The root is read as any registered class, because one fixture holds a template rather than a
    // page.
    auto object =
        core::KeyedUnarchiver::unarchiveRootObject<core::Archivable>(*bytes, testing::pageRegistry());
    if (file.refusal) {
      ASSERT_FALSE(object);
      // The expected refusal only has to appear somewhere in the error text.
      EXPECT_NE(object.error().find(file.refusal), std::string::npos) << object.error();
      continue;
    }
    ASSERT_TRUE(object) << object.error();
    // Saved, reopened and saved again, the file must give the same values both times, which shows
    // that what was read can also be written.
    const core::Data saved = archiveOf(**object);
    auto reopened =
        core::KeyedUnarchiver::unarchiveRootObject<core::Archivable>(saved, testing::pageRegistry());
    ASSERT_TRUE(reopened) << reopened.error();
    // The values, not the bytes: the writer may share equal values in one write and not in another.
    EXPECT_EQ(core::parsePropertyList(archiveOf(**reopened)), core::parsePropertyList(saved));
  }
}

TEST(HostileArchive, ItemSizesAreBroughtIntoRange) {
  struct Case {
    double fontSize, ratio;
    double expectedFontSize, expectedRatio;
  };
  // Values far too large are held at the maximum, negative and too-small values are raised to the
  // minimum, and in-range values are kept exactly.
  const Case cases[] = {
      {1e300, 1e300, Balloon::kMaximumFontSize, Balloon::kMaximumTextSizeRatio},
      {-5, -1, Balloon::kMinimumFontSize, Balloon::kMinimumTextSizeRatio},
      {0.25, 0.1, Balloon::kMinimumFontSize, Balloon::kMinimumTextSizeRatio},
      {17.5, 0.75, 17.5, 0.75},
  };
  for (const Case& c : cases) {
    // An item is written with only a font name and the two sizes under test, so no other key takes
    // part.
    auto item = testing::readRaw<Balloon>("Balloon", [&](core::KeyedArchiver& a) {
      a.encodeString("fontName", "Helvetica");
      a.encodeDouble("fontSize", c.fontSize);
      a.encodeDouble("textSizeRatio", c.ratio);
    });
    ASSERT_TRUE(item) << item.error();
    EXPECT_EQ((*item)->fontSize(), c.expectedFontSize) << c.fontSize;
    EXPECT_EQ((*item)->textSizeRatio(), c.expectedRatio) << c.ratio;
  }
  // Absent, they read as a new item's.
  auto bare = testing::readRaw<Balloon>("Balloon", [](core::KeyedArchiver&) {});
  ASSERT_TRUE(bare) << bare.error();
  EXPECT_EQ((*bare)->fontSize(), Balloon::kNewItemFontSize);
  EXPECT_EQ((*bare)->textSizeRatio(), Balloon::kNewItemTextSizeRatio);
  // The font size of the found file, on the page's first item.
  auto bytes = core::readFile(std::string(QUILT_FIXTURE_DIR) + "/model/hostile/page_font_size_1e300.bplist");
  ASSERT_TRUE(bytes);
  auto page = testing::unarchive<Page>(*bytes);
  ASSERT_TRUE(page) << page.error();
  ASSERT_FALSE((*page)->items().empty());
  // The value of 1e300 in the found file ends up at the same maximum as the hand-written case
  // above.
  EXPECT_EQ((*page)->items()[0]->fontSize(), Balloon::kMaximumFontSize);
}

}  // namespace
}  // namespace quilt
