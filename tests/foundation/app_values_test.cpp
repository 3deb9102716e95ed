/*
 * Checks the application's value lookups against fixed expected numbers and names:
 * per-memory-level limits, per-photo-type tables and predicates, names and papers, pattern and
 * effect tables, cell colours, guide keys, display scaling, handle images and sound ids. Every
 * lookup reads the state installed by a ScopedAppState; the fixture installs defaults, and tests
 * stack further scoped states that put back the previous one when they end. Values outside an
 * enumeration are made with static_cast, to pin the fallback answer each lookup gives for them.
 */
#include "foundation/app_values.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

using namespace quilt;

// Every test starts from the default application state, and what it installs goes with it.
class AppValues : public testing::Test {
 protected:
  // Built before each test body and destroyed after it, so a test never sees the state another
  // test installed.
  ScopedAppState defaults_;
};

TEST_F(AppValues, PerLevelLimits) {
  struct Row {
    int photos, pixels, saves, gridEdge, edge;
  };
  // One row per memory level, 0 to 3, indexed by the loop counter below; levels 2 and 3 differ
  // only in the two edge limits.
  const Row rows[4] = {{12, 80000000, 3, 800, 1920},
                       {20, 100000000, 4, 1024, 2400},
                       {30, 160000000, 4, 1280, 3072},
                       {30, 160000000, 4, 1440, 3264}};
  for (int level = 0; level < 4; ++level) {
    // Designated initialisation sets only the level; the other state fields keep their defaults
    // for this pass of the loop.
    ScopedAppState state({.deviceMemoryLevel = level});
    const Row& r = rows[level];
    EXPECT_EQ(deviceMemoryLevel(), level);
    EXPECT_EQ(maxPickPhotoCount(), r.photos) << level;
    EXPECT_EQ(maxPickPixels(), r.pixels) << level;
    EXPECT_EQ(maxPendingAlbumSaves(), r.saves) << level;
    // A Grid side one pixel over the level's grid edge returns that edge (level 0: 801 by 10 gives
    // 800), while both sides exactly at the edge give 0, meaning no limit applies.
    EXPECT_EQ(workingSizeLimitForPhotoType(PhotoType::Grid, r.gridEdge + 1, 10), r.gridEdge) << level;
    EXPECT_EQ(workingSizeLimitForPhotoType(PhotoType::Grid, r.gridEdge, r.gridEdge), 0) << level;
    // Wide is checked against the general edge rather than the grid edge, and here the height is
    // the side over the limit (level 0: 10 by 1921 gives 1920).
    EXPECT_EQ(workingSizeLimitForPhotoType(PhotoType::Wide, 10, r.edge + 1), r.edge) << level;
    // Sides are fractional here: 1920.5 on level 0 is over 1920, so the limit comes back.
    EXPECT_EQ(albumSaveSizeLimit(r.edge + 0.5, 1), r.edge) << level;
    EXPECT_EQ(albumSaveSizeLimit(r.edge, r.edge), 0) << level;
  }
}

// The fixture's default state is level 0, so a 900 by 700 Grid is capped at 800, and a 1900 square
// Multi is expected to need no limit.
TEST_F(AppValues, WorkingSizeOnLevelZero) {
  EXPECT_EQ(workingSizeLimitForPhotoType(PhotoType::Grid, 900, 700), 800);
  EXPECT_EQ(workingSizeLimitForPhotoType(PhotoType::Multi, 1900, 1900), 0);
}

TEST_F(AppValues, LevelOutsideRangeIsBroughtIntoRange) {
  {
    // A level above the table is clamped to the top level, 3, and the limits follow that level: 30
    // photos, as in the last row.
    ScopedAppState state({.deviceMemoryLevel = 7});
    EXPECT_EQ(deviceMemoryLevel(), 3);
    EXPECT_EQ(maxPickPhotoCount(), 30);
  }
  // A negative level is clamped to 0.
  ScopedAppState state({.deviceMemoryLevel = -2});
  EXPECT_EQ(deviceMemoryLevel(), 0);
}

TEST_F(AppValues, PhotoTypeTables) {
  // Both tables are indexed by the enumerator's number, in the order of the column header further
  // down: Multi, Single, Wide, Grid, Wallpaper, Inst, PIP, Vozora.
  const int counts[8] = {12, 4, 12, 30, 12, 4, 2, 6};
  const int edges[8] = {512, 1024, 512, 256, 512, 1024, 512, 512};
  for (PhotoType type : allEnumValues<PhotoType>()) {
    const int t = enumIndex(type);
    EXPECT_EQ(maxPhotoCountForPhotoType(type), counts[t]) << t;
    EXPECT_EQ(pickImageEdgeForPhotoType(type), edges[t]) << t;
  }
  // Values outside the enumeration (only a cast makes them) get the neutral answers.
  EXPECT_EQ(pickImageEdgeForPhotoType(static_cast<PhotoType>(99)), 512);
  // An out-of-range type gets 512 for the pick edge but 0 for the photo count, both above and
  // below the enumeration.
  EXPECT_EQ(maxPhotoCountForPhotoType(static_cast<PhotoType>(8)), 0);
  EXPECT_EQ(maxPhotoCountForPhotoType(static_cast<PhotoType>(-1)), 0);
}

TEST_F(AppValues, FrameThickness) {
  // Only the argument changes between each pair: 8 gives twice the thickness that 9 gives, for
  // both the outer and the inner frame.
  EXPECT_EQ(maxOutFrameThickness(8), 20);
  EXPECT_EQ(maxOutFrameThickness(9), 10);
  EXPECT_EQ(maxInFrameThickness(8), 10);
  EXPECT_EQ(maxInFrameThickness(9), 5);
  EXPECT_EQ(maxBottomFrameThickness(), 60);
}

TEST_F(AppValues, PhotoTypePredicates) {
  //                         Multi  Single Wide   Grid   Wallp  Inst   PIP    Vozora
  const bool single[8] = {false, true, false, false, false, true, false, false};
  // Frame tools and cell tools share one expected row, so every type must answer both predicates
  // alike.
  const bool tools[8] = {true, false, true, true, true, false, false, true};
  const bool handles[8] = {true, false, true, false, true, false, false, true};
  for (PhotoType type : allEnumValues<PhotoType>()) {
    const int t = enumIndex(type);
    EXPECT_EQ(isSinglePhotoType(type), single[t]) << t;
    EXPECT_EQ(isSinglePhotoTypeForEditor(type), single[t]) << t;
    EXPECT_EQ(photoTypeHasFrameTools(type), tools[t]) << t;
    EXPECT_EQ(photoTypeHasCellTools(type), tools[t]) << t;
    EXPECT_EQ(photoTypeHasFrameHandles(type), handles[t]) << t;
    EXPECT_EQ(isPIPPhotoType(type), t == 6) << t;
  }
  // Values outside the enumeration answer true for frame handles, unlike the false entries Single,
  // Inst and PIP have in the table.
  EXPECT_TRUE(photoTypeHasFrameHandles(static_cast<PhotoType>(-1)));
  EXPECT_TRUE(photoTypeHasFrameHandles(static_cast<PhotoType>(8)));
}

TEST_F(AppValues, NamesAndDefaultPapers) {
  // Theme names use the stored theme spelling, so Wallpaper gives "WallPaper" and PIP gives
  // "ThumbPhoto".
  EXPECT_EQ(themeNameForPhotoType(PhotoType::Wallpaper), "WallPaper");
  EXPECT_EQ(themeNameForPhotoType(PhotoType::PIP), "ThumbPhoto");
  EXPECT_EQ(themeNameForPhotoType(static_cast<PhotoType>(8)), "");
  // For Wallpaper the paper name comes from the device subtype, not from the paper type; for other
  // types the subtype is ignored.
  EXPECT_EQ(paperNameForPhotoType(PhotoType::Wallpaper, PaperType::Square, WallpaperSubType::IPhone3G),
            "iPhone3G");
  EXPECT_EQ(paperNameForPhotoType(PhotoType::Multi, PaperType::Portrait23, WallpaperSubType::IPhone3G),
            "Portrait 2:3");
  // An out-of-range paper, or an out-of-range subtype for Wallpaper, gives an empty name.
  EXPECT_EQ(paperNameForPhotoType(PhotoType::Multi, static_cast<PaperType>(9), WallpaperSubType::IPad), "");
  EXPECT_EQ(paperNameForPhotoType(PhotoType::Wallpaper, PaperType::Square, static_cast<WallpaperSubType>(-1)),
            "");
  EXPECT_EQ(defaultPaperTypeForPhotoType(PhotoType::Wide), PaperType::Vertical);
  EXPECT_EQ(defaultPaperTypeForPhotoType(PhotoType::Wallpaper), PaperType::Portrait);
  EXPECT_EQ(defaultPaperTypeForPhotoType(PhotoType::Grid), PaperType::Square);
}

TEST_F(AppValues, Patterns) {
  EXPECT_EQ(instantPatternCount(), 62);
  EXPECT_EQ(instantPatternName(0), "PAT/Paper/01.pat");
  EXPECT_EQ(instantPatternName(61), "PAT/Star/15.pat");
  EXPECT_EQ(instantPatternName(62), std::nullopt);
  EXPECT_EQ(extremePatternCount(), 78);
  // The extreme table has no name at index 0; only indexes 1 to 77 are named.
  EXPECT_EQ(extremePatternName(0), std::nullopt);
  EXPECT_EQ(extremePatternName(1), "PATT/Wood/02.pat");
  EXPECT_EQ(extremePatternName(77), "PATT/Plaid/a28.png");
  EXPECT_EQ(extremePatternName(78), std::nullopt);
  EXPECT_EQ(extremePatternName(-1), std::nullopt);
  std::set<std::string> distinct;
  // Starts at 1 to skip the unnamed slot; all 77 names must differ, so a repeated path shows as a
  // smaller set.
  for (int i = 1; i < extremePatternCount(); ++i) distinct.insert(*extremePatternName(i));
  EXPECT_EQ(distinct.size(), 77u);
}

TEST_F(AppValues, SubEffects) {
  EXPECT_EQ(subEffectCount(PhotoEffect::Poster), 7);
  EXPECT_EQ(subEffectCount(PhotoEffect::Segmentation), 16);
  EXPECT_EQ(subEffectCount(PhotoEffect::Faded), 1);
  EXPECT_EQ(subEffectCount(static_cast<PhotoEffect>(31)), 0);
  EXPECT_TRUE(hasSubEffects(PhotoEffect::Tint));
  EXPECT_FALSE(hasSubEffects(PhotoEffect::None));
  // The next index wraps after the last sub-effect: Tint's index 3 goes back to 0 and 1 goes on to
  // 2.
  EXPECT_EQ(nextSubEffectIndex(PhotoEffect::Tint, 3), 0);
  EXPECT_EQ(nextSubEffectIndex(PhotoEffect::Tint, 1), 2);
  // Faded has a single sub-effect, so the next index stays 0; an unknown effect also gives 0.
  EXPECT_EQ(nextSubEffectIndex(PhotoEffect::Faded, 0), 0);
  EXPECT_EQ(nextSubEffectIndex(static_cast<PhotoEffect>(-3), 4), 0);
  EXPECT_STREQ(subEffectName(PhotoEffect::Segmentation, 15), "Type16");
  EXPECT_STREQ(subEffectName(PhotoEffect::BW, 1), "Expose");
  // BW has two sub-effects, so index 2 is past its table and has no name.
  EXPECT_EQ(subEffectName(PhotoEffect::BW, 2), nullptr);
  EXPECT_EQ(effectName(static_cast<PhotoEffect>(-1)), nullptr);
}

TEST_F(AppValues, EffectsReadBackFromNames) {
  struct Case {
    std::optional<std::string_view> effect, sub;
    EffectChoice expected;
  };
  const Case cases[] = {
      {"Sepia", "Expose", {PhotoEffect::Sepia, 1}},
      {"Poster", "Type3", {PhotoEffect::Poster, 2}},
      {"Segmentation", "Type16", {PhotoEffect::Segmentation, 15}},
      {"Tint", "Red", {PhotoEffect::Tint, 3}},
      {"NoSuchEffect", "none", {PhotoEffect::None, 0}},  // unknown effect: none (never outside the table)
      {"Sepia",
       std::nullopt,
       {PhotoEffect::None, 0}},  // no sub-effect key: none although the effect is known
      {std::nullopt, "none", {PhotoEffect::None, 0}},
      {"Tint", "Expose", {PhotoEffect::Tint, 0}},  // unknown sub-effect of a known effect keeps the effect
      {"Corss Process", "none", {PhotoEffect::CrossProcess, 0}},
  };
  // Failed name lookups write to stderr; capturing keeps the expected failures out of the test
  // output.
  testing::internal::CaptureStderr();
  for (const Case& c : cases) {
    EXPECT_EQ(effectFromNames(c.effect, c.sub), c.expected)
        << (c.effect ? std::string(*c.effect) : "nil") << " / " << (c.sub ? std::string(*c.sub) : "nil");
  }
  testing::internal::GetCapturedStderr();
  // Every effect and sub-effect survives the trip through its names.
  for (PhotoEffect e : allEnumValues<PhotoEffect>()) {
    for (int s = 0; s < subEffectCount(e); ++s) {
      EXPECT_EQ(effectFromNames(effectName(e), subEffectName(e, s)), (EffectChoice{e, s}))
          << enumIndex(e) << "," << s;
    }
  }
}

TEST_F(AppValues, CellColors) {
  // The table holds 95 colours, and an index wraps modulo 95, so 95 gives the same colour as 0.
  EXPECT_EQ(cellColorAtIndex(0), gfx::Color::black());
  EXPECT_EQ(cellColorAtIndex(5), gfx::Color::white());
  EXPECT_EQ(cellColorAtIndex(94), gfx::Color::fromRGB255(0xFF, 0x59, 0x54));
  EXPECT_EQ(cellColorAtIndex(95), cellColorAtIndex(0));
  // A negative draw is taken as unsigned, as the table lookup always was: still a table colour.
  EXPECT_EQ(cellColorAtIndex(-1), cellColorAtIndex(static_cast<int>(0xFFFFFFFFu % 95)));
  // The top byte of every entry is 0xFF, so no cell colour is transparent.
  for (uint32_t c : kCellColors) EXPECT_EQ(c >> 24, 0xFFu);
  // These table entries hold the same colour, and the equalities pin that.
  EXPECT_EQ(kCellColors[20], kCellColors[22]);
  EXPECT_EQ(kCellColors[33], kCellColors[36]);
  EXPECT_EQ(kCellColors[38], kCellColors[44]);
}

TEST_F(AppValues, GuideKeys) {
  // Ids map to string keys as stored, and one entry is plain message text rather than a key.
  EXPECT_STREQ(guideMessageKeyForId(0x01010000), "GUIDE_SHAKE");
  EXPECT_STREQ(guideMessageKeyForId(0x01120000), "Shake or Click Edit.");
  EXPECT_STREQ(guideMessageKeyForId(0x04020108), "GUDIE_FRAME_BORDER");
  EXPECT_STREQ(guideMessageKeyForId(0x04020808), "GUIDE_STICKER_COLOR");
  // Ids that are not in the table, and 0, give null rather than a key.
  EXPECT_EQ(guideMessageKeyForId(0x04020402), nullptr);
  EXPECT_EQ(guideMessageKeyForId(0), nullptr);
}

TEST_F(AppValues, DisplayScaling) {
  // The default state is not retina, so both scaling helpers return their input unchanged.
  EXPECT_FALSE(isRetinaDisplay());
  EXPECT_EQ(scaledValueForDisplay(10), 10);
  EXPECT_EQ(scaledSizeForDisplay(3, 4), (gfx::Size{3, 4}));
  // With retina installed, every value and size is doubled: 10 gives 20, and 3 by 4 gives 6 by 8.
  ScopedAppState retina({.retinaDisplay = true});
  EXPECT_TRUE(isRetinaDisplay());
  EXPECT_EQ(scaledValueForDisplay(10), 20);
  EXPECT_EQ(scaledSizeForDisplay(3, 4), (gfx::Size{6, 8}));
}

TEST_F(AppValues, HandleImagesAndSoundIds) {
  // Before any images are installed, even index 0 has none.
  EXPECT_EQ(handleImageAtIndex(0), nullptr);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2);
  gfx::ImagePtr close = gfx::Image::fromSurface(s);
  cairo_surface_destroy(s);
  // Two handle slots: index 0 holds the image and index 1 is null, so index 2 is already out of
  // range.
  AppState state{.needsPIPChangeNotice = true, .handleImages = {close, nullptr}};
  state.soundIds[SoundEffect::Error] = 42;
  ScopedAppState installed(std::move(state));
  EXPECT_EQ(handleImageAtIndex(0), close);
  EXPECT_EQ(handleImageAtIndex(2), nullptr);
  EXPECT_EQ(handleImageAtIndex(-1), nullptr);
  EXPECT_EQ(soundEffectId(SoundEffect::Error), 42u);
  // Sound effects outside the enumeration, above or below it, give id 0.
  EXPECT_EQ(soundEffectId(static_cast<SoundEffect>(8)), 0u);
  EXPECT_EQ(soundEffectId(static_cast<SoundEffect>(-1)), 0u);

  // The shut-down routine lets the images go and nothing else.
  releaseHandleImages();
  // After the release the image is gone, while the sound id and the notice flag installed with it
  // remain.
  EXPECT_EQ(handleImageAtIndex(0), nullptr);
  EXPECT_EQ(soundEffectId(SoundEffect::Error), 42u);
  EXPECT_TRUE(needsPIPChangeNotice());
}

TEST_F(AppValues, ScopedStatesPutBackTheOneBefore) {
  ScopedAppState outer({.deviceMemoryLevel = 2, .needsPIPChangeNotice = true});
  {
    // The inner state replaces the whole outer one rather than merging with it, so the notice flag
    // falls back to its default false.
    ScopedAppState inner({.deviceMemoryLevel = 1});
    EXPECT_EQ(deviceMemoryLevel(), 1);
    EXPECT_FALSE(needsPIPChangeNotice());
  }
  // Leaving the inner scope reinstates the outer state's level and flag.
  EXPECT_EQ(deviceMemoryLevel(), 2);
  EXPECT_TRUE(needsPIPChangeNotice());
}

}  // namespace
