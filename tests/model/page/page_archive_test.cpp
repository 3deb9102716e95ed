/*
 * Tests that save pages to keyed archives and read them back. They check that every photo type
 * reads back equal and writes the same bytes again, that items are rescaled to the reading canvas,
 * that missing or damaged keys are handled, and how frame patterns are stored. `readOnCanvas`
 * reads through a fresh registry holding a Page reader bound to a chosen canvas. `fullPage` builds
 * richly filled pages, while `PageKeys` writes pages by hand with only the keys a test chooses.
 * `pageValues`, `parsed` and `serialized` let a test edit an archive's property list before
 * reading it. The template catalogue is built once for the suite and released after it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "foundation/app_values.h"
#include "foundation/enum_names.h"
#include "model/frame_pattern_preparation.h"
#include "model/page.h"
#include "model/page_pattern.h"
#include "model/template/template_catalogue.h"
#include "page_test_support.h"
#include "platform/core/property_list.h"
#include "platform/graphics/archive_values.h"
#include "platform/graphics/image_codecs.h"
#include "tests/foundation/enum_test_support.h"

namespace quilt {
namespace {

using testing::archiveOf;
using testing::pageRegistry;
using testing::RawObject;
using testing::solidImage;

// Two canvases of the same width and different heights. Pages are saved on the short one, so
// reading on the tall one forces items to be rescaled.
constexpr gfx::Size kShortCanvas{320, 393};
constexpr gfx::Size kTallCanvas{320, 481};

// Reads `bytes` as a page through a registry of its own, so that the shared registry and the
// device's canvas are left out of these tests.
core::ArchiveResult<std::shared_ptr<Page>> readOnCanvas(const core::Data& bytes, gfx::Size canvas) {
  core::ArchiveClassRegistry registry;
  registerPageArchiveClasses(registry);
  // The Page reader captures `canvas` and decodes on it, so each test picks the canvas that saved
  // item positions are rescaled to.
  registry.add(
      "Page",
      [canvas](const core::KeyedUnarchiver& u) -> core::ArchiveResult<std::shared_ptr<core::Archivable>> {
        auto page = Page::decodeOnCanvas(u, canvas);
        // An error from the page decoder is passed through unchanged, so tests can look for a key
        // name in it.
        if (!page) return tl::unexpected(page.error());
        return std::shared_ptr<core::Archivable>(*page);
      });
  return core::KeyedUnarchiver::unarchiveRootObject<Page>(bytes, registry);
}

class PageArchive : public ::testing::Test {
 protected:
  // `makeTemplateForPhotoType` in `fullPage` draws on the catalogue, which stays built for every
  // test in the suite.
  static void SetUpTestSuite() { buildTemplateCatalogue(); }
  static void TearDownTestSuite() { releaseTemplateCatalogue(); }

  // A page of the photo type with every kind of content.
  static std::shared_ptr<Page> fullPage(PhotoType type) {
    const int photoType = enumIndex(type);  // varies the styles from one photo type to the next
    // At most 3 photos, or fewer when the photo type allows fewer.
    const int photos = std::min(3, maxPhotoCountForPhotoType(type));
    const PaperType paper = defaultPaperTypeForPhotoType(type);
    const WallpaperSubType subType = WallpaperSubType::IPad;
    auto tmpl = makeTemplateForPhotoType(type, paper, subType, photos, 0);
    // Template indices are tried in order until one of them builds, up to the count the catalogue
    // gives for this paper and photo count.
    for (int i = 1; !tmpl && i < templateCountForPhotoType(type, paper, photos); ++i)
      tmpl = makeTemplateForPhotoType(type, paper, subType, photos, i);
    // The page archive does not depend on where the template came from: a grid stands in for a photo type
    // whose layouts the catalogue cannot build.
    if (!tmpl) tmpl = makeGridTemplate(PaperType::Square, photos);
    // Thrown when even a grid cannot be made, so the test fails with the photo type's index in the
    // message.
    if (!tmpl) throw std::runtime_error("no template for photo type " + std::to_string(photoType));
    auto page = Page::initWithTemplate(*tmpl, type, kShortCanvas);
    page->setRoot("Documents/work" + std::to_string(photoType));
    // The styles are picked from the photo type's index, so different types save different style
    // values.
    page->setFramePinking(nthValue<FramePinking>(photoType * 2 + 1));
    page->setFrameCorner(nthValue<FrameCorner>(photoType));
    page->setFrameShadow(nthValue<ShadowType>(photoType));
    page->setInFrameThickness(1.5);
    page->setOutFrameThickness(5);
    // Only the Instant type gets a bottom frame, which is 40 thick.
    page->setBottomFrameThickness(type == PhotoType::Instant ? 40 : 0);
    page->setBgColor(gfx::Color{0.25, 0.5, 0.75, 1});
    page->setFrameColor(gfx::Color{1, 0.5, 0, 0.5});
    // Odd photo types get a pattern tile and even ones get none, so both paths of the archive are
    // covered.
    if (photoType % 2) page->setPatternImage(framePatternTile(solidImage(384, 384, 0.2, 0.6, 0.4)));
    for (size_t i = 0; i < page->sections().size(); ++i) {
      Section& s = *page->sections()[i];
      // Each cell's values are picked from its index, so a section saved in the wrong place would
      // show up in the comparisons.
      s.setImageIndex(static_cast<int>(i));
      s.setEffect(nthValue<PhotoEffect>(static_cast<int>(i) * 7 + photoType));
      s.setEnhance(nthValue<EnhanceLevel>(static_cast<int>(i)));
      s.setHFlip(i % 2);
      s.setOverlayTypeWithColor(nthValue<CellOverlay>(static_cast<int>(i)), gfx::Color::black());
      // The translation moves 3 points further across for each cell, which makes every cell's
      // transform different.
      s.setTransform({1.2, 0.1, -0.1, 1.2, 3.0 * i, -2});
    }
    const BalloonBodyType ideaSticker{56};
    for (BalloonBodyType type : {BalloonBodyType::Text, BalloonBodyType::Thought, ideaSticker}) {
      // Only the idea sticker is created with the second argument true.
      auto item = Balloon::create(type, type == ideaSticker);
      // Each item's x is offset by its enum index, so the items' rects differ.
      item->setBodyRect({20.0 + enumIndex(type), 40, 120, 89});
      item->setText("text " + std::to_string(enumIndex(type)));
      item->setFontName("Helvetica");
      item->setBodyColor(gfx::Color::white());
      item->setEdgeColor(gfx::Color::black());
      item->setTextColor(gfx::Color::black());
      item->setAlpha(1);
      page->items().push_back(item);
    }
    return page;
  }
};

TEST_F(PageArchive, EveryPhotoTypeReadsBackEqual) {
  for (PhotoType photoType : allEnumValues<PhotoType>()) {
    SCOPED_TRACE(enumName(photoType));
    auto page = fullPage(photoType);
    const core::Data bytes = archiveOf(*page);
    // Read on the same canvas it was saved on, so no rescaling applies.
    auto back = readOnCanvas(bytes, kShortCanvas);
    ASSERT_TRUE(back) << back.error();
    const Page& r = **back;
    // Written again, the page read back gives the very same archive.
    EXPECT_EQ(archiveOf(r), bytes);
    EXPECT_EQ(r.root(), page->root());
    EXPECT_EQ(r.framePinking(), page->framePinking());
    EXPECT_EQ(r.frameCorner(), page->frameCorner());
    EXPECT_EQ(r.frameShadow(), page->frameShadow());
    EXPECT_EQ(r.bottomFrameThickness(), page->bottomFrameThickness());
    EXPECT_EQ(r.bgColor(), page->bgColor());
    EXPECT_EQ(r.frameColor(), page->frameColor());
    // A saved pattern must come back and an absent one must stay absent.
    EXPECT_EQ(static_cast<bool>(r.patternImage()), static_cast<bool>(page->patternImage()));
    if (r.patternImage()) {
      // A pattern tile covers 128 points whatever its pixels; read back it keeps all of them.
      EXPECT_EQ(r.patternImage()->size(), (gfx::Size{128, 128}));
      EXPECT_EQ(r.patternImage()->pixelWidth(), 384);
    }
    EXPECT_EQ(r.tmpl()->numPhoto(), page->tmpl()->numPhoto());
    EXPECT_EQ(r.tmpl()->vertexs().size(), page->tmpl()->vertexs().size());
    ASSERT_EQ(r.sections().size(), page->sections().size());
    for (size_t i = 0; i < r.sections().size(); ++i) {
      EXPECT_EQ(r.sections()[i]->effect(), page->sections()[i]->effect());
      EXPECT_EQ(r.sections()[i]->enhance(), page->sections()[i]->enhance());
      EXPECT_EQ(r.sections()[i]->transform(), page->sections()[i]->transform());
    }
    ASSERT_EQ(r.items().size(), 3u);
    // The third item keeps the idea sticker's body type.
    EXPECT_EQ(r.items()[2]->bodyType(), BalloonBodyType{56});
    EXPECT_EQ(r.items()[0]->bodyRect(), page->items()[0]->bodyRect()) << "same canvas, no rescaling";
    EXPECT_EQ(r.photoType(), PhotoType::Multi) << "the photo type is saved beside the page, not in it";
    EXPECT_EQ(r.canvasSize(), kShortCanvas);
  }
}

TEST_F(PageArchive, ItemsAreRescaledToThisDevicesCanvas) {
  auto page = fullPage(PhotoType::Multi);
  auto back = readOnCanvas(archiveOf(*page), kTallCanvas);
  ASSERT_TRUE(back) << back.error();
  const gfx::EdgeInsets tens{10, 10, 10, 10};
  // The page rect inside 10-point insets on each canvas. The scale on each axis is the ratio of
  // these two rects' sizes.
  const gfx::Rect from = page->calcPageRectWithInset({{0, 0}, kShortCanvas}, tens);
  const gfx::Rect to = page->calcPageRectWithInset({{0, 0}, kTallCanvas}, tens);
  const double sx = to.size.width / from.size.width, sy = to.size.height / from.size.height;
  ASSERT_EQ((*back)->items().size(), page->items().size());
  for (size_t i = 0; i < page->items().size(); ++i) {
    const gfx::Rect a = page->items()[i]->bodyRect(), b = (*back)->items()[i]->bodyRect();
    EXPECT_DOUBLE_EQ(b.origin.x, a.origin.x * sx);
    EXPECT_DOUBLE_EQ(b.origin.y, a.origin.y * sy);
    EXPECT_DOUBLE_EQ(b.size.width, a.size.width * sx);
    EXPECT_DOUBLE_EQ(b.size.height, a.size.height * sy);
    // Not only the body: the tail end, the text rect and the font size follow it.
    const Balloon &before = *page->items()[i], &after = *(*back)->items()[i];
    EXPECT_DOUBLE_EQ(after.tailOffset().x, before.tailOffset().x * sx);
    EXPECT_DOUBLE_EQ(after.tailOffset().y, before.tailOffset().y * sy);
    EXPECT_DOUBLE_EQ(after.textRect().size.height, before.textRect().size.height * sy);
    // The font size scales by the smaller of the two axis scales, so the text keeps its
    // proportions.
    EXPECT_DOUBLE_EQ(after.fontSize(), before.fontSize() * std::min(sx, sy));
  }
  // The page read back reports the canvas it was read on, not the one it was saved on.
  EXPECT_EQ((*back)->canvasSize(), kTallCanvas);
}

// The keys of a page archive, for pages written by hand.
struct PageKeys {
  // The template written under `pageTemplate`. It must be set before `archive` is called while
  // `withTemplate` holds.
  std::shared_ptr<QMTemplate> tmpl;
  std::vector<std::shared_ptr<Section>> sections;
  // Further keys, written after the template and sections. The default writes none.
  std::function<void(core::KeyedArchiver&)> extra = [](core::KeyedArchiver&) {};
  // Clearing a flag leaves out the required key, to test how a page without it is refused.
  bool withTemplate = true, withSections = true;

  // Writes a Page record holding only the chosen keys, in the same archive format that real pages
  // use.
  core::Data archive() const {
    return archiveOf(RawObject("Page", [this](core::KeyedArchiver& a) {
      if (withTemplate) a.encodeObject("pageTemplate", *tmpl);
      if (withSections) a.encodeObjectArray("pageSections", sections);
      extra(a);
    }));
  }
};

// A page of a grid template with at least `cells` cells and one section per cell.
PageKeys minimalKeys(int cells) {
  PageKeys keys;
  // The section count follows the template's `numPhoto` rather than `cells`, because the grid may
  // have more cells than were asked for.
  keys.tmpl = *makeGridTemplate(PaperType::Square, cells);
  for (int i = 0; i < keys.tmpl->numPhoto(); ++i) keys.sections.push_back(Section::section());
  return keys;
}

TEST_F(PageArchive, MissingKeysGiveZeroValues) {
  auto back = readOnCanvas(minimalKeys(2).archive(), kShortCanvas);
  ASSERT_TRUE(back) << back.error();
  const Page& p = **back;
  EXPECT_EQ(p.framePinking(), FramePinking::None);
  EXPECT_EQ(p.frameShadow(), ShadowType::None);
  EXPECT_EQ(p.inFrameThickness(), 0);
  EXPECT_EQ(p.bottomFrameThickness(), 0);
  // The colours and root are optional, and with no key they read as empty.
  EXPECT_FALSE(p.bgColor());
  EXPECT_FALSE(p.patternImage()) << "no pattern without its key";
  EXPECT_FALSE(p.root());
  EXPECT_TRUE(p.items().empty());
  // Even the bare archive reads with one section for each template cell.
  EXPECT_EQ(p.sections().size(), static_cast<size_t>(p.tmpl()->numPhoto()));
}

TEST_F(PageArchive, OlderItemsKeyIsRead) {
  PageKeys keys = minimalKeys(1);
  keys.extra = [](core::KeyedArchiver& a) {
    // Only the older key is present here, and the item is read from it.
    a.encodeObjectArray("pageBalloons", std::vector<std::shared_ptr<Balloon>>{
                                            Balloon::create(BalloonBodyType::Sentence, false)});
  };
  auto back = readOnCanvas(keys.archive(), kShortCanvas);
  ASSERT_TRUE(back) << back.error();
  ASSERT_EQ((*back)->items().size(), 1u);
  EXPECT_EQ((*back)->items()[0]->bodyType(), BalloonBodyType::Sentence);
  // With both keys present, the item under `pageItems` is the one read.
  keys.extra = [](core::KeyedArchiver& a) {
    a.encodeObjectArray(
        "pageItems", std::vector<std::shared_ptr<Balloon>>{Balloon::create(BalloonBodyType::Shout, false)});
    a.encodeObjectArray("pageBalloons", std::vector<std::shared_ptr<Balloon>>{
                                            Balloon::create(BalloonBodyType::Sentence, false)});
  };
  back = readOnCanvas(keys.archive(), kShortCanvas);
  ASSERT_TRUE(back) << back.error();
  ASSERT_EQ((*back)->items().size(), 1u);
  EXPECT_EQ((*back)->items()[0]->bodyType(), BalloonBodyType::Shout) << "the current key wins";
}

// A style name that is not known reads as None and the page still opens. A number under the same
// key is refused, as shown in the damaged cases below.
TEST_F(PageArchive, UnknownStyleNamesReadAsNone) {
  PageKeys keys = minimalKeys(1);
  keys.extra = [](core::KeyedArchiver& a) {
    a.encodeString("framePinking", "Lace");
    a.encodeString("frameCorner", "Scalloped");
    a.encodeString("frameShadow", "Halo");
  };
  auto back = readOnCanvas(keys.archive(), kShortCanvas);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ((*back)->framePinking(), FramePinking::None);
  EXPECT_EQ((*back)->frameCorner(), FrameCorner::None);
  EXPECT_EQ((*back)->frameShadow(), ShadowType::None);
}

TEST_F(PageArchive, DamagedPagesAreRefusedWithAClearError) {
  struct Case {
    const char* what;
    PageKeys keys;
    const char* expected;
  };
  std::vector<Case> cases;
  {
    PageKeys k = minimalKeys(2);
    k.withTemplate = false;
    cases.push_back({"no template", k, "pageTemplate"});
  }
  {
    PageKeys k = minimalKeys(2);
    k.withSections = false;
    cases.push_back({"no cells", k, "pageSections"});
  }
  {
    PageKeys k = minimalKeys(2);
    // One section fewer than the template has cells.
    k.sections.pop_back();
    cases.push_back({"a cell short", k, "pageSections"});
  }
  {
    PageKeys k = minimalKeys(2);
    // One section more than the template has cells.
    k.sections.push_back(Section::section());
    cases.push_back({"a cell too many", k, "pageSections"});
  }
  {
    PageKeys k = minimalKeys(1);
    // Data under `pagePatternImage` that the reader refuses.
    k.extra = [](core::KeyedArchiver& a) { a.encodeData("pagePatternImage", {0x89, 'P', 'N', 'G', 1, 2}); };
    cases.push_back({"broken pattern", k, "pagePatternImage"});
  }
  {
    PageKeys k = minimalKeys(1);
    k.extra = [](core::KeyedArchiver& a) { a.encodeString("pagePatternImage", "dots.png"); };
    cases.push_back({"pattern of the wrong type", k, "pagePatternImage"});
  }
  {
    PageKeys k = minimalKeys(1);
    k.extra = [](core::KeyedArchiver& a) {
      // A real PNG one pixel wider than `kMaxArchivedPatternEdge`, which the reader refuses
      // because of its size.
      a.encodeData("pagePatternImage", *gfx::encodePNG(*solidImage(Page::kMaxArchivedPatternEdge + 1, 2)));
    };
    cases.push_back({"pattern larger than any tile", k, "larger than a pattern's"});
  }
  // Names that climb out of the pattern folder, are absolute, hold empty or `.` segments, lie
  // outside `PATT`, end in `..`, or use backslashes. Each one must be refused with the same
  // message.
  for (const char* name : {"PATT/../../../etc/passwd", "/etc/passwd", "PATT//01.pat", "PATT/Dots/./01.pat",
                           "Documents/save.dat", "PAT/Dots/..", "PATT\\..\\x"}) {
    PageKeys k = minimalKeys(1);
    k.extra = [name](core::KeyedArchiver& a) { a.encodeString("pagePatternName", name); };
    cases.push_back({name, k, "no pattern name"});
  }
  {
    PageKeys k = minimalKeys(1);
    k.extra = [](core::KeyedArchiver& a) {
      std::vector<std::shared_ptr<Balloon>> items;
      // One item more than `kMaxItems`. The error quotes the number of entries found.
      for (int i = 0; i <= Page::kMaxItems; ++i)
        items.push_back(Balloon::create(BalloonBodyType::Text, false));
      a.encodeObjectArray("pageItems", items);
    };
    cases.push_back({"more items than a page holds", k, "pageItems: 15 entries"});
  }
  {
    PageKeys k = minimalKeys(1);
    k.extra = [](core::KeyedArchiver& a) {
      // Infinity is refused rather than held at some largest thickness.
      a.encodeDouble("pageOutFrameThickness", std::numeric_limits<double>::infinity());
    };
    cases.push_back({"endless frame", k, "pageOutFrameThickness"});
  }
  {
    PageKeys k = minimalKeys(1);
    k.extra = [](core::KeyedArchiver& a) { a.encodeInt("framePinking", 4); };
    cases.push_back({"style as a number", k, "framePinking"});
  }
  {
    PageKeys k = minimalKeys(1);
    // A canvas size needs two numbers, and this archive gives only one.
    k.extra = [](core::KeyedArchiver& a) { a.encodeDoubleArray("canvasSize", {320}); };
    cases.push_back({"short canvas size", k, "canvasSize"});
  }
  {
    PageKeys k = minimalKeys(1);
    k.extra = [](core::KeyedArchiver& a) {
      // A Section where items are expected is refused, even though Section is a registered class.
      a.encodeObjectArray("pageItems", std::vector<std::shared_ptr<Section>>{Section::section()});
    };
    cases.push_back({"cells among the items", k, "pageItems"});
  }
  for (const auto& c : cases) {
    auto back = readOnCanvas(c.keys.archive(), kShortCanvas);
    // Every case must be refused, and its error must contain the expected part.
    ASSERT_FALSE(back) << c.what;
    EXPECT_NE(back.error().find(c.expected), std::string::npos) << c.what << ": " << back.error();
  }
}

// The page's own keyed values in an archive of a page, as any reader of the archive finds them.
core::Dictionary& pageValues(core::Value& archive) {
  // Walks from the top of the archive to the `$top` entry and then to its `root`. Each missing
  // level throws, so a test that uses this fails with a message.
  core::Dictionary* top = archive.asDictionary();
  if (!top || !(*top)["$top"].asDictionary()) throw std::runtime_error("no archive");
  core::Dictionary* page = (*(*top)["$top"].asDictionary())["root"].asDictionary();
  if (!page) throw std::runtime_error("no page in the archive");
  // A reference into `archive`, so that edits made through it change the archive value before it
  // is serialized again.
  return *page;
}

core::Value parsed(const core::Data& bytes) {
  auto value = core::parsePropertyList(bytes);
  if (!value) throw std::runtime_error(value.error());
  return *value;
}

core::Data serialized(const core::Value& value) {
  // Written in the binary form, the same form the archiver produces, for `readOnCanvas` to read.
  auto bytes = core::serializePropertyList(value, core::PropertyListFormat::Binary);
  if (!bytes) throw std::runtime_error(bytes.error());
  return *bytes;
}

bool samePixels(const gfx::Image& a, const gfx::Image& b) {
  if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
  // Flushing makes sure that pending drawing has reached the surfaces' memory before their bytes
  // are compared.
  cairo_surface_flush(a.surface());
  cairo_surface_flush(b.surface());
  const int strideA = cairo_image_surface_get_stride(a.surface());
  const int strideB = cairo_image_surface_get_stride(b.surface());
  const uint8_t* rowA = cairo_image_surface_get_data(a.surface());
  const uint8_t* rowB = cairo_image_surface_get_data(b.surface());
  // Rows are stepped by each surface's own stride, because strides can include padding. Only the
  // width × 4 pixel bytes of each row are compared.
  for (int y = 0; y < a.pixelHeight(); ++y, rowA += strideA, rowB += strideB)
    if (std::memcmp(rowA, rowB, static_cast<size_t>(a.pixelWidth()) * 4) != 0) return false;
  return true;
}

TEST_F(PageArchive, ABundlePatternIsSavedAsItsPixelsWithItsNameBeside) {
  const std::string name = "PATT/Dots/01.pat";
  auto page = fullPage(PhotoType::Instant);
  // `setPattern` takes a bundle pattern by its name and reports whether that name was found.
  ASSERT_TRUE(page->setPattern(name));
  const gfx::ImagePtr tile = page->patternImage();
  core::Value archive = parsed(archiveOf(*page));
  core::Dictionary& values = pageValues(archive);

  // The pixels are there as PNG data, the bundle file's own (nothing encoded at a save), and the name.
  const core::Data* png = values["pagePatternImage"].asData();
  ASSERT_TRUE(png) << "no pattern pixels in the archive";
  // The bytes saved are exactly the bundle file's own, not pixels encoded again.
  EXPECT_EQ(*png, framePatternFileData(name));
  auto decoded = gfx::decodeImage(png->data(), png->size());
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_TRUE(samePixels(**decoded, *tile));
  ASSERT_TRUE(values["pagePatternName"].asString());
  EXPECT_EQ(*values["pagePatternName"].asString(), name);

  // Read back, the page takes the bundle's tile by its name.
  auto back = readOnCanvas(serialized(archive), kShortCanvas);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ((*back)->patternName(), name);
  ASSERT_TRUE((*back)->patternImage());
  EXPECT_TRUE(samePixels(*(*back)->patternImage(), *tile));
  // A copy made with `pageWithPage` keeps the pattern name.
  EXPECT_EQ(Page::pageWithPage(**back)->patternName(), name) << "copies keep it";

  struct Case {
    const char* what;
    std::optional<std::string> nameKey;  // nothing: the key is left out
    bool withPixels;
    bool expectPattern;
    std::optional<std::string> expectName;
  };
  const Case cases[] = {
      // A reader that knows only the pixels, and files that hold only them (pixels set by hand, the
      // bundle patterns of files written before the name was kept).
      {"pixels alone", std::nullopt, true, true, std::nullopt},
      // A pattern this version lacks is taken from its pixels.
      {"a name not in the bundle", "PATT/Dots/no-such.pat", true, true, std::nullopt},
      // Files that kept only a bundle pattern's name read with the bundle's tile ...
      {"the name alone", name, false, true, name},
      // ... and leave the frame plain, the rest of the page kept, when the bundle lacks it.
      {"a missing name alone", "PATT/Dots/no-such.pat", false, false, std::nullopt},
  };
  for (const Case& c : cases) {
    // Each case edits its own copy of the archive, so the edits made by one case do not carry into
    // the next.
    core::Value changed = archive;
    core::Dictionary& keys = pageValues(changed);
    // With a name given, that name replaces the saved one. With none, the key is removed entirely.
    if (c.nameKey)
      keys["pagePatternName"] = core::Value(*c.nameKey);
    else
      keys.erase("pagePatternName");
    if (!c.withPixels) keys.erase("pagePatternImage");
    auto read = readOnCanvas(serialized(changed), kShortCanvas);
    ASSERT_TRUE(read) << c.what << ": " << read.error();
    // A name is kept only when the bundle has that pattern. Otherwise the page holds only the
    // pixels.
    EXPECT_EQ((*read)->patternName(), c.expectName) << c.what;
    ASSERT_EQ(static_cast<bool>((*read)->patternImage()), c.expectPattern) << c.what;
    if (c.expectPattern) {
      EXPECT_TRUE(samePixels(*(*read)->patternImage(), *tile)) << c.what;
    }
  }

  // Pixels set by hand are no bundle pattern: saved as pixels alone.
  page->setPatternImage(framePatternTile(solidImage(64, 64)));
  EXPECT_FALSE(page->patternName());
  core::Value pixelsOnly = parsed(archiveOf(*page));
  EXPECT_FALSE(pageValues(pixelsOnly).contains("pagePatternName"));
  // The 64-pixel tile reads back at its own width, not the 384 of the bundle tile.
  auto pixels = readOnCanvas(archiveOf(*page), kShortCanvas);
  ASSERT_TRUE(pixels) << pixels.error();
  EXPECT_EQ((*pixels)->patternImage()->pixelWidth(), 64);
}

TEST_F(PageArchive, APatternStillBeingReadIsSavedWithItsPixels) {
  const std::string name = "PATT/Dots/01.pat";
  auto page = fullPage(PhotoType::Multi);
  // The page takes the prepared tile only when it is drawn next: until then it holds no pixels.
  page->setPatternPreparation(FramePatternPreparation::start(name, 1, nullptr));
  ASSERT_TRUE(page->patternPreparing());
  ASSERT_FALSE(page->patternImage());
  core::Value archive = parsed(archiveOf(*page));
  core::Dictionary& values = pageValues(archive);
  ASSERT_TRUE(values["pagePatternImage"].asData());
  EXPECT_EQ(*values["pagePatternImage"].asData(), framePatternFileData(name));
  // An absent name reads as an empty string, so the comparison fails instead of dereferencing
  // null.
  EXPECT_EQ(values["pagePatternName"].asString() ? *values["pagePatternName"].asString() : "", name);
}

TEST_F(PageArchive, AnEmptyPatternIsNotSaved) {
  auto page = fullPage(PhotoType::Multi);
  page->setPatternImage(solidImage(0, 0));
  auto back = readOnCanvas(archiveOf(*page), kShortCanvas);
  ASSERT_TRUE(back) << back.error();
  // A zero-size image reads back as no pattern at all.
  EXPECT_FALSE((*back)->patternImage());
}

TEST_F(PageArchive, ACanvasWithoutAPageLeavesTheItemsAsSaved) {
  // A zero canvas, a negative width, and 15 × 15, which minus 10-point insets on each side leaves
  // −5 on each axis. None of these gives a page rect to scale from.
  for (gfx::Size canvas : {gfx::Size{0, 0}, gfx::Size{-50, 400}, gfx::Size{15, 15}}) {
    PageKeys keys = minimalKeys(1);
    keys.extra = [canvas](core::KeyedArchiver& a) {
      auto item = Balloon::create(BalloonBodyType::Speech, false);
      item->setBodyRect({10, 20, 30, 40});
      a.encodeObjectArray("pageItems", std::vector<std::shared_ptr<Balloon>>{item});
      gfx::encodeSize(a, "canvasSize", canvas);
    };
    auto back = readOnCanvas(keys.archive(), kShortCanvas);
    ASSERT_TRUE(back) << back.error();
    // The item's rect stays exactly as saved, with no scaling applied.
    EXPECT_EQ((*back)->items()[0]->bodyRect(), gfx::Rect(10, 20, 30, 40)) << canvas.width;
  }
}

TEST_F(PageArchive, RegisteredClassesReadThroughTheSharedRegistry) {
  // Registers the page classes into the shared registry, which `unarchiveRootObject` uses when no
  // registry is passed to it.
  registerPageArchiveClasses();
  auto page = fullPage(PhotoType::Grid);
  auto back = core::KeyedUnarchiver::unarchiveRootObject<Page>(archiveOf(*page));
  ASSERT_TRUE(back) << back.error();
  // Read through the shared registry, the page takes this device's canvas size rather than the
  // short canvas it was saved on.
  EXPECT_EQ((*back)->canvasSize(), deviceCanvasSize());
}

}  // namespace
}  // namespace quilt
