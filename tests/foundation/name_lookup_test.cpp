/*
 * Tests the lookups between names and indices in the fixed name tables. indexOfName searches up to
 * an optional count and logs a "nameToIndex … failed" line to stderr on a miss. indexOfNameQuiet
 * searches the whole table and logs nothing. nameAtIndex goes the other way and gives null outside
 * the table. A parameterised suite checks each table's size and one stored spelling. It also
 * checks that every entry maps back to itself or to an earlier equal name.
 */
#include "foundation/name_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/enum_names.h"

namespace {

using quilt::indexOfName;
using quilt::indexOfNameQuiet;
using quilt::nameAtIndex;

TEST(IndexOfName, FindsNamesAndLogsMisses) {
  // With count 8, "Grid" at index 3 is reached. With count 3 only indices 0 to 2 are searched, so
  // the lookup misses and logs both the name and the count.
  EXPECT_EQ(indexOfName("Grid", quilt::kPhotoTypeNames, 8), 3);
  testing::internal::CaptureStderr();
  EXPECT_EQ(indexOfName("Grid", quilt::kPhotoTypeNames, 3), -1);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("nameToIndex Grid of 3 failed"), std::string::npos) << log;
}

TEST(IndexOfName, QuietLookupLogsNothing) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(indexOfNameQuiet("Nope", quilt::kPhotoTypeNames), -1);
  EXPECT_EQ(indexOfNameQuiet("PIP", quilt::kPhotoTypeNames), 6);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(IndexOfName, MissingNameAndOversizedCountNeverMatchOrOverrun) {
  testing::internal::CaptureStderr();
  // A missing name prints as (null), and with no count the table's own size, 3 here, appears in
  // the log.
  EXPECT_EQ(indexOfName(std::nullopt, quilt::kEditorStageNames), -1);
  // A count larger than the table is cut to the table.
  EXPECT_EQ(indexOfName("Nothing", quilt::kEditorStageNames, 1000), -1);
  // A count of 1000 is logged as given but searches only the three entries, so "Share" is still
  // found.
  EXPECT_EQ(indexOfName("Share", quilt::kEditorStageNames, 1000), 2);
  // A negative count finds nothing.
  EXPECT_EQ(indexOfName("Shake", quilt::kEditorStageNames, -5), -1);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("nameToIndex (null) of 3 failed"), std::string::npos) << log;
  EXPECT_NE(log.find("nameToIndex Nothing of 1000 failed"), std::string::npos) << log;
}

TEST(IndexOfName, MatchIsExactAndFirstDuplicateWins) {
  // Matching is exact: case and a trailing space both prevent a match, and the empty string
  // matches no entry.
  EXPECT_EQ(indexOfNameQuiet("grid", quilt::kPhotoTypeNames), -1);
  EXPECT_EQ(indexOfNameQuiet("Grid ", quilt::kPhotoTypeNames), -1);
  EXPECT_EQ(indexOfNameQuiet("", quilt::kPhotoTypeNames), -1);
  // Index 56 of the body table repeats "Idea", and the search returns the first copy, at 10.
  EXPECT_EQ(indexOfNameQuiet("Idea", quilt::kBalloonBodyNames), 10);
  EXPECT_STREQ(nameAtIndex(quilt::kBalloonBodyNames, 56), "Idea");
}

TEST(NameAtIndex, AnswersNullOutsideTheTable) {
  // The vertex table has four entries, so 3 is the last valid index, and both 4 and −1 give null.
  EXPECT_STREQ(nameAtIndex(quilt::kVertexTypeNames, 3), "Dummy");
  EXPECT_EQ(nameAtIndex(quilt::kVertexTypeNames, -1), nullptr);
  EXPECT_EQ(nameAtIndex(quilt::kVertexTypeNames, 4), nullptr);
}

TEST(IndexOfString, FindsFirstEqualString) {
  const std::vector<std::string> fonts = {"Helvetica", "MarkerFelt-Thin", "Helvetica"};
  EXPECT_EQ(quilt::indexOfString("Helvetica", fonts), 0);
  EXPECT_EQ(quilt::indexOfString("MarkerFelt-Thin", fonts), 1);
  EXPECT_EQ(quilt::indexOfString("Courier", fonts), -1);
  // indexOfString returns the first equal entry, so the repeated font answers 0, and an empty list
  // always answers −1.
  EXPECT_EQ(quilt::indexOfString("x", {}), -1);
}

// Every archived table read both ways: each name maps back to its own index (or to the first of a
// duplicated name), and the sizes and a few spellings that stored works carry are as stored.
struct TableCase {
  // Names the table in failure messages.
  const char* label;
  quilt::NameTable table;
  // Expected entry count; a mismatch stops the case before the loop indexes the table.
  size_t size;
  // probeIndex and probeName pin one entry whose exact spelling is checked.
  int probeIndex;
  const char* probeName;
};

class NameTables : public testing::TestWithParam<TableCase> {};

TEST_P(NameTables, RoundTripEveryEntry) {
  const TableCase& c = GetParam();
  ASSERT_EQ(c.table.size(), c.size) << c.label;
  EXPECT_STREQ(nameAtIndex(c.table, c.probeIndex), c.probeName) << c.label;
  for (size_t i = 0; i < c.table.size(); ++i) {
    // Looking up an entry's own text must land on an equal name at or before i, which allows for
    // duplicates.
    const int back = indexOfNameQuiet(c.table[i], c.table);
    EXPECT_STREQ(c.table[back], c.table[i]) << c.label << " entry " << i;
    EXPECT_LE(back, static_cast<int>(i));
  }
  EXPECT_EQ(indexOfNameQuiet("NoSuchName", c.table), -1) << c.label;
}

// The theme table is probed at two indices and the body table at three. The language codes are a
// separate table of 9 entries, not the 10 language settings.
INSTANTIATE_TEST_SUITE_P(
    AllTables, NameTables,
    testing::Values(TableCase{"stage", quilt::kEditorStageNames, 3, 2, "Share"},
                    TableCase{"photo type", quilt::kPhotoTypeNames, 8, 4, "Wallpaper"},
                    TableCase{"theme", quilt::kPhotoThemeNames, 8, 4, "WallPaper"},
                    TableCase{"theme PIP", quilt::kPhotoThemeNames, 8, 6, "ThumbPhoto"},
                    TableCase{"paper", quilt::kPaperTypeNames, 9, 8, "Landscape 3:2"},
                    TableCase{"sub-type", quilt::kWallpaperSubTypeNames, 3, 1, "iPhone4G"},
                    TableCase{"effect", quilt::kEffectNames, 31, 3, "Corss Process"},
                    TableCase{"effect last", quilt::kEffectNames, 31, 30, "Segmentation"},
                    TableCase{"enhance", quilt::kEnhanceNames, 5, 3, "Contrast1"},
                    TableCase{"overlay", quilt::kCellOverlayNames, 2, 1, "vignette"},
                    TableCase{"pinking", quilt::kFramePinkingNames, 17, 11, "Salloon"},
                    TableCase{"pinking last", quilt::kFramePinkingNames, 17, 16, "LongWave"},
                    TableCase{"corner", quilt::kFrameCornerNames, 5, 4, "CuttedCell"},
                    TableCase{"shadow", quilt::kFrameShadowNames, 7, 6, "InnerCopy"},
                    TableCase{"balloon shadow", quilt::kBalloonShadowNames, 7, 1, "Grow"},
                    TableCase{"body", quilt::kBalloonBodyNames, 106, 34, "DollorGlasses"},
                    TableCase{"body 36", quilt::kBalloonBodyNames, 106, 36, "ConfussGlasses"},
                    TableCase{"body last", quilt::kBalloonBodyNames, 106, 105, "XCap2"},
                    TableCase{"tail", quilt::kBalloonTailNames, 5, 2, "SmoothStraight"},
                    TableCase{"edge", quilt::kBalloonEdgeNames, 3, 2, "Dash"},
                    TableCase{"text shadow", quilt::kBalloonTextShadowNames, 5, 4, "Outline"},
                    TableCase{"vertex", quilt::kVertexTypeNames, 4, 1, "Attach"},
                    TableCase{"quality", quilt::kQualityNames, 4, 3, "Custom"},
                    TableCase{"language", quilt::kLanguageSettingNames, 10, 0, "As Device Setting"},
                    TableCase{"language code", quilt::kLanguageCodes, 9, 0, "English"},
                    TableCase{"sound", quilt::kSoundEffectNames, 8, 3, "pinkingRandom"},
                    TableCase{"too many", quilt::kTooManyPhotosKeys, 8, 7, "MANY_PHOTO_EXTREAM"}));

// Beyond the round trip, this fixes index 56 as the body table's only duplicate, resolving to
// index 10.
TEST(NameTables, BodyTableDuplicatesOnlyIdea) {
  for (size_t i = 0; i < quilt::kBalloonBodyNames.size(); ++i) {
    const int back = indexOfNameQuiet(quilt::kBalloonBodyNames[i], quilt::kBalloonBodyNames);
    if (i == 56)
      EXPECT_EQ(back, 10);
    else
      EXPECT_EQ(back, static_cast<int>(i)) << quilt::kBalloonBodyNames[i];
  }
}

}  // namespace
