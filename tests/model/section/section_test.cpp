/*
 * Checks how Section stores a photo together with its effect, sub-effect, enhance level, overlay,
 * flips, hide type and transform, and how it keeps or drops the filtered photo (fxImage) and the
 * textures built from it. Each test starts from a fresh Section, calls setters or the change/load
 * methods, and then reads the accessors. Plain setters only store a value, while loadEffect,
 * changeEnhance and changeImage also rebuild or clear the cached photo and texture. The archive
 * tests use roundTrip, readRaw and archiveOf from the page test support to write keyed archives
 * and read them back.
 */
#include "model/section.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "../page/page_test_support.h"
#include "foundation/enum_names.h"
#include "platform/core/random.h"
#include "platform/graphics/archive_values.h"
#include "tests/foundation/enum_test_support.h"

namespace quilt {
namespace {

using testing::readRaw;
using testing::roundTrip;
using testing::solidImage;

// An empty subclass, used only so a test can put a non-null texture in place and then see whether
// a later call cleared it.
struct MarkerTexture : CellTexture {};

// Each call makes a new object, so two textures set in one test are never the same pointer.
CellTexturePtr texture() {
  return std::make_shared<MarkerTexture>();
}

TEST(Section, NewCellDefaults) {
  Section s;
  // A new cell starts slightly enlarged, not at identity; resetTransform (below) and an archive
  // without a transform both give identity instead.
  EXPECT_EQ(s.transform(), gfx::AffineTransform::scaling(1.05, 1.05));
  EXPECT_EQ(s.cellColor(), gfx::Color::white());
  EXPECT_EQ(s.imageIndex(), -1);
  EXPECT_EQ(s.effect(), PhotoEffect::None);
  EXPECT_EQ(s.subEffect(), 0);
  EXPECT_EQ(s.enhance(), EnhanceLevel::None);
  EXPECT_EQ(s.hideType(), HideType::Shown);
  EXPECT_FALSE(s.hFlip());
  EXPECT_FALSE(s.vFlip());
  EXPECT_EQ(s.overlayType(), CellOverlay::None);
  EXPECT_FALSE(s.overlayColor());
  // 0.9 is only the default for a new Section; an archive without the strength key reads back as
  // 0.
  EXPECT_DOUBLE_EQ(s.overlayStrength(), 0.9);
  EXPECT_FALSE(s.image());
  EXPECT_TRUE(s.pathRef().isEmpty());
}

TEST(Section, DrawingImageWithoutEffectIsThePhotoItself) {
  Section s;
  auto photo = solidImage(8, 6);
  s.changeImage(photo);
  // With no effect and no enhance, the photo pointer itself is returned and nothing is filtered or
  // cached.
  EXPECT_EQ(s.drawingImage(), photo);
  EXPECT_FALSE(s.fxImage());
}

TEST(Section, DrawingImageWithAnEffectIsFilteredAndCached) {
  Section s;
  auto photo = solidImage(8, 6);
  s.changeImage(photo);
  s.setEffect(PhotoEffect::BW);
  auto drawn = s.drawingImage();
  ASSERT_TRUE(drawn);
  EXPECT_NE(drawn, photo);
  EXPECT_EQ(drawn->size(), photo->size());
  // The first drawingImage call filters and stores the result as fxImage; the next call returns
  // that same pointer.
  EXPECT_EQ(s.fxImage(), drawn);
  EXPECT_EQ(s.drawingImage(), drawn) << "the cached filtered photo is reused";
}

TEST(Section, LoadingTheSameEffectWithoutSubEffectsChangesNothing) {
  Section s;
  s.changeImage(solidImage(4, 4));
  s.loadEffect(PhotoEffect::Faded);
  auto cached = s.fxImage();
  ASSERT_TRUE(cached);
  s.setTex2D(texture());
  // Loading the effect that is already in place, for an effect without sub-effects, keeps both the
  // cached photo and the texture.
  s.loadEffect(PhotoEffect::Faded);
  EXPECT_EQ(s.fxImage(), cached) << "no new filtering";
  EXPECT_TRUE(s.tex2D()) << "the texture stays";
  EXPECT_EQ(s.subEffect(), 0);
}

TEST(Section, LoadingPosterAgainCyclesItsSevenSubEffects) {
  Section s;
  s.changeImage(solidImage(4, 4));
  s.loadEffect(PhotoEffect::Poster);
  std::vector<int> seen{s.subEffect()};
  for (int i = 0; i < 7; ++i) {
    // For Poster the next sub-effect wraps modulo 7: 0 gives 1, and 6 gives 0, which is why the
    // last entry of seen is 0 again.
    EXPECT_EQ(s.nextSubEffect(PhotoEffect::Poster), (s.subEffect() + 1) % 7);
    s.loadEffect(PhotoEffect::Poster);
    seen.push_back(s.subEffect());
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 0}));
  // nextSubEffect for any effect other than the current one starts at 0.
  EXPECT_EQ(s.nextSubEffect(PhotoEffect::BW), 0) << "another effect starts at its first sub-effect";
}

TEST(Section, RandomEffectPicksOneOfTheFirstTwentyThreeRepeatably) {
  std::set<PhotoEffect> effects;
  // The same seed is set before each of the two Sections, so both draws start from the same random
  // state. Random resolves to a concrete effect between BW2 and Poster in enum order, and b ends
  // with the same sub-effect as a, so the 5 passed with Random does not survive.
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    core::seedRandom(seed);
    Section a;
    a.loadEffect(PhotoEffect::Random);
    core::seedRandom(seed);
    Section b;
    b.loadEffectWithSubEffect(PhotoEffect::Random, 5);
    EXPECT_GE(a.effect(), PhotoEffect::BW2);
    EXPECT_LE(a.effect(), PhotoEffect::Poster);
    EXPECT_EQ(a.effect(), b.effect()) << "seed " << seed;
    EXPECT_EQ(a.subEffect(), b.subEffect()) << "seed " << seed;
    effects.insert(a.effect());
  }
  // Over 60 seeds, more than five different effects must turn up.
  EXPECT_GT(effects.size(), 5u) << "the choice varies with the seed";
}

TEST(Section, LoadEffectWithSubEffectStoresBothAndDropsTheTexture) {
  Section s;
  s.changeImage(solidImage(4, 4));
  s.setTex2D(texture());
  s.loadEffectWithSubEffect(PhotoEffect::Tint, 2);
  EXPECT_EQ(s.effect(), PhotoEffect::Tint);
  EXPECT_EQ(s.subEffect(), 2);
  EXPECT_TRUE(s.fxImage());
  EXPECT_FALSE(s.tex2D());
  auto cached = s.fxImage();
  s.setTex2D(texture());
  // Repeating the same effect and sub-effect is a no-op, so the texture set just before survives.
  s.loadEffectWithSubEffect(PhotoEffect::Tint, 2);
  EXPECT_EQ(s.fxImage(), cached);
  EXPECT_TRUE(s.tex2D()) << "the same choice again does nothing";
}

TEST(Section, ChangeImageKeepsEnhanceAndResetsTheEffect) {
  Section s;
  s.changeImage(solidImage(4, 4));
  s.loadEffectWithSubEffect(PhotoEffect::Poster, 3);
  s.changeEnhance(EnhanceLevel::Bright2);
  s.setTex2D(texture());
  // changeImage resets the effect and sub-effect but keeps the enhance level. It does not filter
  // right away: fxImage stays empty even though Bright2 is still set.
  s.changeImage(solidImage(5, 5));
  EXPECT_EQ(s.effect(), PhotoEffect::None);
  EXPECT_EQ(s.subEffect(), 0);
  EXPECT_EQ(s.enhance(), EnhanceLevel::Bright2);
  EXPECT_FALSE(s.fxImage());
  EXPECT_FALSE(s.tex2D());
}

TEST(Section, ChangeEnhanceFiltersAgainOnlyForANewLevel) {
  Section s;
  s.changeImage(solidImage(4, 4));
  // Unlike changeImage, changeEnhance filters at once, so fxImage exists straight after the call.
  s.changeEnhance(EnhanceLevel::Contrast1);
  auto cached = s.fxImage();
  ASSERT_TRUE(cached);
  s.setTex2D(texture());
  s.changeEnhance(EnhanceLevel::Contrast1);
  EXPECT_EQ(s.fxImage(), cached);
  EXPECT_TRUE(s.tex2D());
  // Only a different level filters again and drops the texture; repeating Contrast1 above changed
  // neither.
  s.changeEnhance(EnhanceLevel::Bright1);
  EXPECT_NE(s.fxImage(), cached);
  EXPECT_FALSE(s.tex2D());
}

TEST(Section, OverlayChangesDropTheOverlayTexture) {
  Section s;
  s.setOverlay(texture());
  // Changing the overlay type or its strength clears any overlay texture.
  s.setOverlayTypeWithColor(CellOverlay::Vignette, gfx::Color::black());
  EXPECT_FALSE(s.overlay());
  EXPECT_EQ(s.overlayType(), CellOverlay::Vignette);
  s.setOverlay(texture());
  s.setOverlayStrength(0.5);
  EXPECT_FALSE(s.overlay());
  EXPECT_DOUBLE_EQ(s.overlayStrength(), 0.5);
}

TEST(Section, ResetTransformClearsFlips) {
  Section s;
  s.setHFlip(true);
  s.setVFlip(true);
  // Reset gives identity, not the 1.05 scaling of a new Section, and it also clears both flips.
  s.resetTransform();
  EXPECT_TRUE(s.transform().isIdentity());
  EXPECT_FALSE(s.hFlip());
  EXPECT_FALSE(s.vFlip());
}

TEST(Section, CopySharesPhotosButNotTheOverlayTextureOrGeometry) {
  Section s;
  s.changeImage(solidImage(4, 4));
  s.loadEffect(PhotoEffect::Sepia);
  s.setTex2D(texture());
  s.setOverlayTypeWithColor(CellOverlay::Vignette, gfx::Color::black(0.5));
  s.setOverlayStrength(0.7);
  s.setOverlay(texture());
  s.setImageIndex(3);
  s.setHideType(HideType::Hidden);
  s.setHFlip(true);
  s.setCellColor(gfx::Color::fromRGB255(1, 2, 3));
  s.setTransform({0.5, 0.1, -0.1, 0.5, 7, 8});
  s.setClipRect({1, 2, 3, 4});
  gfx::Path outline;
  outline.addRect({0, 0, 10, 10});
  s.setPathRef(outline);
  s.setClipRef(outline);

  // The copy shares the photo, filtered photo and texture pointers. It does not take the overlay
  // texture, the path, the clip path or the clip rectangle. All other settings are copied by
  // value.
  auto copy = Section::sectionWithSection(s);
  EXPECT_EQ(copy->image(), s.image());
  EXPECT_EQ(copy->fxImage(), s.fxImage());
  EXPECT_EQ(copy->tex2D(), s.tex2D());
  EXPECT_FALSE(copy->overlay()) << "rebuilt at the next drawing";
  EXPECT_TRUE(copy->pathRef().isEmpty());
  EXPECT_TRUE(copy->clipRef().isEmpty());
  EXPECT_EQ(copy->clipRect(), gfx::Rect());
  EXPECT_EQ(copy->effect(), PhotoEffect::Sepia);
  EXPECT_EQ(copy->overlayType(), CellOverlay::Vignette);
  EXPECT_EQ(copy->overlayColor(), gfx::Color::black(0.5));
  EXPECT_DOUBLE_EQ(copy->overlayStrength(), 0.7);
  EXPECT_EQ(copy->imageIndex(), 3);
  EXPECT_EQ(copy->hideType(), HideType::Hidden);
  EXPECT_TRUE(copy->hFlip());
  EXPECT_EQ(copy->cellColor(), gfx::Color::fromRGB255(1, 2, 3));
  EXPECT_EQ(copy->transform(), s.transform());
  // Changing the copy's effect must leave the source's effect as it was.
  copy->setEffect(PhotoEffect::BW2);
  EXPECT_EQ(s.effect(), PhotoEffect::Sepia) << "the copy is independent";
}

TEST(Section, EmptyOrMissingPhotosGiveErrorsNotCrashes) {
  // Both a null photo and a 0x0 photo give an empty (false) result rather than an image.
  EXPECT_FALSE(Section::applyEffectSubEffectEnhanceToImage(PhotoEffect::BW, 0, EnhanceLevel::None, nullptr));
  EXPECT_FALSE(
      Section::applyEffectSubEffectEnhanceToImage(PhotoEffect::BW, 0, EnhanceLevel::None, solidImage(0, 0)));
  Section s;
  // After loading an effect onto a 0x0 photo, no cached photo exists and there is nothing to draw.
  s.changeImage(solidImage(0, 0));
  s.loadEffect(PhotoEffect::BW);
  EXPECT_FALSE(s.fxImage());
  EXPECT_FALSE(s.drawingImage());
  Section empty;
  empty.loadEffect(PhotoEffect::BW);
  EXPECT_FALSE(empty.drawingImage());
  // A file that cannot be read also gives an empty result.
  EXPECT_FALSE(empty.drawingImageFromFile("/nonexistent/photo.png"));
}

TEST(Section, ApplyEffectToImageWithoutEffectAnswersTheSamePhoto) {
  Section s;
  auto photo = solidImage(3, 3);
  // The result is a wrapper that must be checked before dereferencing; with no effect or enhance
  // it holds the same photo pointer.
  auto same = s.applyEffectToImage(photo);
  ASSERT_TRUE(same);
  EXPECT_EQ(*same, photo);
  // setEnhance only stores the level, but applyEffectToImage still honours it, so the result is a
  // new image.
  s.setEnhance(EnhanceLevel::Bright1);
  auto filtered = s.applyEffectToImage(photo);
  ASSERT_TRUE(filtered);
  EXPECT_NE(*filtered, photo);
}

// ---- Archive ----

struct ArchiveCase {
  // One row of settings that is written to an archive and must read back unchanged.
  PhotoEffect effect;
  int subEffect;
  EnhanceLevel enhance;
  CellOverlay overlay;
  bool hFlip, vFlip;
  HideType hideType;
  int imageIndex;
};

TEST(SectionArchive, RoundTripsEveryEffectEnhanceOverlayAndFlip) {
  // The rows cover both flips, all three hide types, overlay on and off, and sub-effects up to 15
  // for Segmentation.
  const ArchiveCase cases[] = {
      {PhotoEffect::None, 0, EnhanceLevel::None, CellOverlay::None, false, false, HideType::Shown, -1},
      {PhotoEffect::Poster, 6, EnhanceLevel::Bright1, CellOverlay::Vignette, true, false, HideType::Hidden,
       0},
      {PhotoEffect::BW, 1, EnhanceLevel::Bright2, CellOverlay::None, false, true, HideType::HiddenFromFrame,
       4},
      {PhotoEffect::Tint, 3, EnhanceLevel::Contrast1, CellOverlay::Vignette, true, true, HideType::Shown, 11},
      {PhotoEffect::Segmentation, 15, EnhanceLevel::Contrast2, CellOverlay::None, false, false,
       HideType::Shown, 2},
      {PhotoEffect::Sepia, 0, EnhanceLevel::None, CellOverlay::Vignette, false, false, HideType::Shown, 1},
  };
  // Every PhotoEffect value is first round-tripped on its own, so no effect name fails to write or
  // read.
  for (PhotoEffect effect : allEnumValues<PhotoEffect>()) {
    Section s;
    s.setEffect(effect);
    auto back = roundTrip(s);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ((*back)->effect(), effect);
  }
  for (const auto& c : cases) {
    Section s;
    s.setEffect(c.effect);
    s.setSubEffect(c.subEffect);
    s.setEnhance(c.enhance);
    // A colour is given only with an overlay; for None the colour is nullopt, and the check below
    // compares against whatever the setter stored.
    s.setOverlayTypeWithColor(c.overlay, c.overlay != CellOverlay::None
                                             ? std::optional(gfx::Color{0.1, 0.2, 0.3, 1})
                                             : std::nullopt);
    s.setOverlayStrength(0.25);
    s.setHFlip(c.hFlip);
    s.setVFlip(c.vFlip);
    s.setHideType(c.hideType);
    s.setImageIndex(c.imageIndex);
    s.setTransform({1.5, 0.25, -0.25, 1.5, 12, -3});
    s.setCellColor(gfx::Color{0.5, 0.25, 0.75, 1});
    auto back = roundTrip(s);
    ASSERT_TRUE(back) << back.error();
    const Section& r = **back;
    EXPECT_EQ(r.effect(), c.effect);
    EXPECT_EQ(r.subEffect(), c.subEffect);
    EXPECT_EQ(r.enhance(), c.enhance) << "every enhance name reads back, Contrast2 included";
    EXPECT_EQ(r.overlayType(), c.overlay);
    EXPECT_EQ(r.overlayColor(), s.overlayColor());
    EXPECT_DOUBLE_EQ(r.overlayStrength(), 0.25);
    EXPECT_EQ(r.hFlip(), c.hFlip);
    EXPECT_EQ(r.vFlip(), c.vFlip);
    EXPECT_EQ(r.hideType(), c.hideType);
    EXPECT_EQ(r.imageIndex(), c.imageIndex);
    EXPECT_EQ(r.transform(), s.transform());
    EXPECT_EQ(r.cellColor(), s.cellColor());
    // The photo is not part of the archive, so a read-back cell has no image.
    EXPECT_FALSE(r.image()) << "photos come from the tray, not the archive";
  }
}

TEST(SectionArchive, WritesTheDocumentedKeysAndNames) {
  Section s;
  s.setEffect(PhotoEffect::Poster);
  s.setSubEffect(2);
  s.setEnhance(EnhanceLevel::Contrast1);
  s.setOverlayTypeWithColor(CellOverlay::Vignette, gfx::Color::black());
  auto bytes = testing::archiveOf(s);
  auto archive = core::KeyedUnarchiver::open(bytes, testing::pageRegistry());
  ASSERT_TRUE(archive);
  // Read the object's keys back with a reader of our own that records them.
  std::map<std::string, std::string> names;
  // A private registry maps "Section" to a reader that records the four name strings and checks
  // that the other keys are present, then returns a blank Section.
  core::ArchiveClassRegistry registry;
  registry.add("Section",
               [&](const core::KeyedUnarchiver& u) -> core::ArchiveResult<std::shared_ptr<core::Archivable>> {
                 for (const char* key : {"cellOverlay", "effectType", "subEffectType", "enhance"})
                   names[key] = *u.decodeString(key);
                 for (const char* key : {"transform", "cellColor", "hFlip", "vFlip", "hideType",
                                         "cellOverlayColor", "cellOverlayStrength", "imageIndex"})
                   EXPECT_TRUE(u.containsValueForKey(key)) << key;
                 return std::make_shared<Section>();
               });
  ASSERT_TRUE(core::KeyedUnarchiver::unarchiveRootObject<Section>(bytes, registry));
  // The overlay name is written in lower case, while effect and enhance names keep their capitals.
  EXPECT_EQ(names["cellOverlay"], "vignette");
  EXPECT_EQ(names["effectType"], "Poster");
  // Sub-effect names count from one: sub-effect 2 is written as "Type3".
  EXPECT_EQ(names["subEffectType"], "Type3");
  EXPECT_EQ(names["enhance"], "Contrast1");
}

TEST(SectionArchive, OldArchiveWithoutOverlayAndEnhanceKeys) {
  // This archive has no cellOverlay, cellOverlayColor, cellOverlayStrength or enhance key; each
  // reads as none, and the strength reads as 0.
  auto back = readRaw<Section>("Section", [](core::KeyedArchiver& a) {
    gfx::encodeTransform(a, "transform", gfx::AffineTransform::scaling(2, 2));
    gfx::encodeColor(a, "cellColor", gfx::Color::black());
    a.encodeBool("hFlip", false);
    a.encodeBool("vFlip", true);
    a.encodeInt("hideType", 0);
    a.encodeInt("imageIndex", 2);
    a.encodeString("effectType", "Sepia2");
    a.encodeString("subEffectType", "none");
  });
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ((*back)->overlayType(), CellOverlay::None);
  EXPECT_FALSE((*back)->overlayColor());
  EXPECT_DOUBLE_EQ((*back)->overlayStrength(), 0);
  EXPECT_EQ((*back)->enhance(), EnhanceLevel::None);
  EXPECT_EQ((*back)->effect(), PhotoEffect::Sepia2);
  EXPECT_EQ((*back)->imageIndex(), 2);
  EXPECT_TRUE((*back)->vFlip());
}

TEST(SectionArchive, UnknownNamesReadAsNone) {
  // Names that are not known map to None rather than failing the read, and an imageIndex below -1
  // (here -7) reads as -1.
  auto back = readRaw<Section>("Section", [](core::KeyedArchiver& a) {
    a.encodeString("cellOverlay", "sparkle");
    a.encodeString("enhance", "Ultra");
    a.encodeString("effectType", "NoSuchEffect");
    a.encodeString("subEffectType", "none");
    a.encodeInt("imageIndex", -7);
  });
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ((*back)->overlayType(), CellOverlay::None);
  EXPECT_EQ((*back)->enhance(), EnhanceLevel::None);
  EXPECT_EQ((*back)->effect(), PhotoEffect::None);
  EXPECT_EQ((*back)->imageIndex(), -1);
  EXPECT_TRUE((*back)->transform().isIdentity()) << "a missing transform places the photo as it is";
  // With no cellColor key, the colour reads back empty.
  EXPECT_FALSE((*back)->cellColor());
}

TEST(SectionArchive, AnyArchivedHideNumberHidesThePhotoAndIsWrittenBackAsItWas) {
  // Hide numbers outside the named values are kept as they are. For example, 1000 reads back with
  // index 1000, counts as hidden, and writes back the same bytes.
  for (int stored : {3, -1, 1000}) {
    auto back =
        readRaw<Section>("Section", [stored](core::KeyedArchiver& a) { a.encodeInt("hideType", stored); });
    ASSERT_TRUE(back) << back.error();
    const Section& cell = **back;
    EXPECT_EQ(enumIndex(cell.hideType()), stored);
    EXPECT_NE(cell.hideType(), HideType::Shown) << "the photo is hidden";
    auto again = roundTrip(cell);
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(testing::archiveOf(**again), testing::archiveOf(cell));
    EXPECT_EQ(enumIndex((*again)->hideType()), stored);
  }
}

TEST(SectionArchive, DamagedValuesAreRefusedWithTheirKey) {
  // Each case writes a single key with the wrong type or an unusable value: text instead of a
  // number, NaN, three numbers where the transform uses six, a number where a name string goes, or
  // 1e30 for an int. The read must fail, and its error text must name that key.
  const std::pair<const char*, std::function<void(core::KeyedArchiver&)>> cases[] = {
      {"hideType", [](core::KeyedArchiver& a) { a.encodeString("hideType", "two"); }},
      {"cellOverlayStrength",
       [](core::KeyedArchiver& a) {
         a.encodeDouble("cellOverlayStrength", std::numeric_limits<double>::quiet_NaN());
       }},
      {"transform",
       [](core::KeyedArchiver& a) {
         a.encodeDoubleArray("transform", {1, 0, 0});
       }},
      {"cellColor", [](core::KeyedArchiver& a) { a.encodeString("cellColor", "red"); }},
      {"enhance", [](core::KeyedArchiver& a) { a.encodeInt("enhance", 3); }},
      {"imageIndex", [](core::KeyedArchiver& a) { a.encodeDouble("imageIndex", 1e30); }},
      {"hFlip", [](core::KeyedArchiver& a) { a.encodeString("hFlip", "yes"); }},
  };
  for (const auto& [key, write] : cases) {
    auto back = readRaw<Section>("Section", write);
    ASSERT_FALSE(back) << key;
    EXPECT_NE(back.error().find(key), std::string::npos) << back.error();
  }
}

}  // namespace
}  // namespace quilt
