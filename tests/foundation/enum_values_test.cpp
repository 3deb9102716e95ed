/*
 * Tests the generic enumeration support: the order and count of allEnumValues, the stored name of
 * each value, range checks on stored integers, name lookups that either log their failures or stay
 * quiet, and EnumArray tables indexed by value. Most checks pin the stored spellings exactly as
 * written, since archives read and write these names. Some facts are static_asserts, so a change
 * to a table breaks the build rather than a test.
 */
#include "foundation/enum_values.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "foundation/enum_names.h"
#include "tests/foundation/enum_test_support.h"

namespace quilt {
namespace {

TEST(EnumValues, EveryValueInTableOrder) {
  constexpr auto types = allEnumValues<PhotoType>();
  static_assert(types.size() == 8 && types.front() == PhotoType::Multi &&
                types.back() == PhotoType::VozoraRadad);
  // A compile-time check that the paper enumeration and its name table have the same length.
  static_assert(allEnumValues<PaperType>().size() == kPaperTypeNames.size());
  int expected = 0;
  for (PaperType paper : allEnumValues<PaperType>()) {
    EXPECT_EQ(enumIndex(paper), expected);
    // Each value is stored under the table's name at its own position, and that name reads back as it.
    ASSERT_NE(enumName(paper), nullptr);
    EXPECT_STREQ(enumName(paper), kPaperTypeNames[static_cast<size_t>(expected)]);
    // The quiet lookup is the exact inverse of enumName for every paper value.
    EXPECT_EQ(enumFromNameQuiet<PaperType>(enumName(paper)), paper);
    ++expected;
  }
  EXPECT_STREQ(enumName(PaperType::Landscape32), "Landscape 3:2");
  EXPECT_STREQ(enumName(WallpaperSubType::IPhone4G), "iPhone4G");
  EXPECT_STREQ(enumName(EditorStage::Share), "Share");
}

// The enumerators are the stored numbers: each named value is stored under its own name.
TEST(EnumValues, NamedValuesAreStoredUnderTheirNames) {
  struct Case {
    const char* stored;
    const char* expected;
  };
  const Case cases[] = {
      {enumName(PhotoType::VozoraRadad), "VozoraRadad"},
      {enumName(PaperType::Portrait23), "Portrait 2:3"},
      {enumName(PhotoEffect::CrossProcess), "Corss Process"},
      {enumName(PhotoEffect::Segmentation), "Segmentation"},
      {enumName(EnhanceLevel::Contrast2), "Contrast2"},
      {enumName(CellOverlay::Vignette), "vignette"},
      {enumName(FramePinking::Salloon), "Salloon"},
      {enumName(FramePinking::LongWave), "LongWave"},
      {enumName(FrameCorner::CuttedCell), "CuttedCell"},
      {enumName(ShadowType::InnerCopy), "InnerCopy"},
      {enumName(BalloonBodyType::Notice), "Notice"},
      {enumName(BalloonBodyType::Question), "Question"},
      {enumName(BalloonBodyType::Mouse), "Mouse"},
      {enumName(BalloonBodyType::Cloud), "Cloud"},
      {enumName(BalloonTailType::Circle), "Circle"},
      {enumName(BalloonEdgeType::Dash), "Dash"},
      {enumName(TextShadowType::Outline), "Outline"},
      {enumName(VertexType::Dummy), "Dummy"},
      {enumName(OutputQuality::Custom), "Custom"},
      {enumName(LanguageSetting::AsDeviceSetting), "As Device Setting"},
      {enumName(LanguageSetting::Thai), "Thai"},
      {enumName(SoundEffect::PinkingRandom), "pinkingRandom"},
      {enumName(SoundEffect::SelectTheme), "selectTheme"},
      {enumName(EditorStage::Share), "Share"},
  };
  // Each stored name must match exactly, including case, spaces and spelling.
  for (const Case& c : cases) EXPECT_STREQ(c.stored, c.expected);
  // Pins the number of values in several enumerations at compile time.
  static_assert(enumCount<BalloonBodyType>() == 106 && enumCount<PhotoEffect>() == 31 &&
                enumCount<FramePinking>() == 17 && enumCount<HideType>() == 3);
  // A duplicated name reads back as its first value.
  EXPECT_EQ(enumFromNameQuiet<BalloonBodyType>(enumName(BalloonBodyType{56})), BalloonBodyType::Idea);
}

TEST(EnumValues, StoredIntegersAreRangeChecked) {
  EXPECT_EQ(enumFromIndex<PhotoType>(0), PhotoType::Multi);
  EXPECT_EQ(enumFromIndex<PhotoType>(7), PhotoType::VozoraRadad);
  // Indexes far beyond int's range are rejected as well, rather than truncated into range.
  for (long long outside : {-1LL, 8LL, 1LL << 40, -(1LL << 40)})
    EXPECT_EQ(enumFromIndex<PhotoType>(outside), std::nullopt) << outside;
  // WallpaperSubType has three values, so 3 is already outside it.
  EXPECT_EQ(enumFromIndex<WallpaperSubType>(3), std::nullopt);
  EXPECT_TRUE(isEnumValue(PaperType::Landscape32));
  EXPECT_FALSE(isEnumValue(static_cast<PaperType>(9)));
  EXPECT_FALSE(isEnumValue(static_cast<PaperType>(-1)));
  // A value outside the enumeration has no name, so nothing is written for it.
  EXPECT_EQ(enumName(static_cast<PaperType>(9)), nullptr);
  EXPECT_EQ(enumName(static_cast<PaperType>(-1)), nullptr);
}

TEST(EnumValues, NamesReadBackWithTheLookupsRules) {
  // The theme spelling is not an archive name; a missing name is no value either.
  testing::internal::CaptureStderr();
  // The theme spelling "WallPaper" is not the archive name "Wallpaper", so the lookup fails.
  EXPECT_EQ(enumFromName<PhotoType>("WallPaper"), std::nullopt);
  EXPECT_EQ(enumFromName<PhotoType>(std::nullopt), std::nullopt);
  EXPECT_EQ(enumFromName<PhotoType>("Wallpaper"), PhotoType::Wallpaper);
  const std::string log = testing::internal::GetCapturedStderr();
  // The logging lookup reports the name, "(null)" for a missing one, and the enumeration's count,
  // 8.
  EXPECT_NE(log.find("nameToIndex WallPaper of 8 failed"), std::string::npos) << log;
  EXPECT_NE(log.find("nameToIndex (null) of 8 failed"), std::string::npos) << log;

  testing::internal::CaptureStderr();
  // The quiet lookup is case-sensitive and writes nothing to stderr, even when it fails.
  EXPECT_EQ(enumFromNameQuiet<PaperType>("square"), std::nullopt);
  EXPECT_EQ(enumFromNameQuiet<PaperType>("Portrait 2:3"), PaperType::Portrait23);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(EnumValues, TablesIndexedByValue) {
  // An EnumArray is indexed by enumerator and sized by the enumeration's count: 3 here.
  constexpr EnumArray<WallpaperSubType, int> edges = {1024, 960, 480};
  static_assert(edges[WallpaperSubType::IPhone4G] == 960);
  EXPECT_EQ(edges.size(), 3u);
  EXPECT_EQ(kPhotoThemeNames[PhotoType::Wallpaper], std::string("WallPaper"));
  EXPECT_EQ(kPhotoThemeNames[PhotoType::PIP], std::string("ThumbPhoto"));
  EnumArray<PaperType, int> counts;
  // Each value adds its own number to its slot, which starts at zero, so Landscape32, number 8,
  // holds 8.
  for (PaperType paper : allEnumValues<PaperType>()) counts[paper] += enumIndex(paper);
  EXPECT_EQ(counts[PaperType::Landscape32], 8);
  // A table reads as a plain name table for the lookups.
  EXPECT_EQ(indexOfNameQuiet("ThumbPhoto", kPhotoThemeNames), 6);
  // A value outside the enumeration never reads past the table.
  EXPECT_THROW(edges[static_cast<WallpaperSubType>(3)], std::out_of_range);
}

}  // namespace
}  // namespace quilt
