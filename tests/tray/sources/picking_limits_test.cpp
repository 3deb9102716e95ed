// The three picking limits and the order in which they are looked at, per device level and photo type.
#include <gtest/gtest.h>

#include "foundation/app_state.h"
#include "tray/sources/picking_limits.h"

namespace {

using quilt::PhotoType;
using quilt::PickRefusal;

struct LimitCase {
  const char* what;
  int memoryLevel;
  PhotoType photoType;
  quilt::PickingCounts counts;
  int64_t pixels;
  std::optional<PickRefusal> expected;
};

const LimitCase kCases[] = {
    {"room everywhere", 3, PhotoType::Multi, {11, 0, 0}, 1000, std::nullopt},
    {"tray full (queued entries count)", 3, PhotoType::Multi, {12, 5, 0}, 1000, PickRefusal::TrayFull},
    {"single-photo tray full", 3, PhotoType::Single, {4, 0, 0}, 1, PickRefusal::TrayFull},
    {"PIP takes two", 3, PhotoType::PIP, {2, 0, 0}, 1, PickRefusal::TrayFull},
    {"tray full wins over a full queue", 0, PhotoType::Multi, {12, 12, 0}, 1, PickRefusal::TrayFull},
    {"queue full at level 3", 3, PhotoType::Grid, {29, 30, 0}, 1, PickRefusal::PickerCount},
    {"queue one below at level 3", 3, PhotoType::Grid, {29, 29, 0}, 1, std::nullopt},
    {"queue full at level 0", 0, PhotoType::Grid, {12, 12, 0}, 1, PickRefusal::PickerCount},
    {"queue full wins over pixels", 1, PhotoType::Grid, {20, 20, 100'000'000}, 1, PickRefusal::PickerCount},
    {"pixels reach the budget", 3, PhotoType::Grid, {10, 9, 159'999'000}, 1000, PickRefusal::PickerPixels},
    {"pixels just below the budget", 3, PhotoType::Grid, {10, 9, 159'998'999}, 1000, std::nullopt},
    {"one picture over level 0's budget",
     0,
     PhotoType::Multi,
     {0, 0, 0},
     80'000'000,
     PickRefusal::PickerPixels},
    {"level 1 budget", 1, PhotoType::Multi, {0, 0, 90'000'000}, 10'000'000, PickRefusal::PickerPixels},
};

TEST(PickingLimits, RefusalCodesByLimit) {
  for (const LimitCase& c : kCases) {
    quilt::AppState state;
    state.deviceMemoryLevel = c.memoryLevel;
    quilt::ScopedAppState scoped(state);
    EXPECT_EQ(quilt::refusalForPicture(c.photoType, c.counts, c.pixels), c.expected) << c.what;
  }
}

TEST(PickingLimits, CodesAndTags) {
  EXPECT_EQ(static_cast<int>(PickRefusal::TrayFull), 3);
  EXPECT_EQ(static_cast<int>(PickRefusal::PickerCount), 4);
  EXPECT_EQ(static_cast<int>(PickRefusal::PickerPixels), 5);
  for (int tag = -1; tag <= 7; ++tag)
    EXPECT_EQ(quilt::isPickerLimitAlertTag(tag), tag >= 3 && tag <= 5) << tag;
}

TEST(PickingLimits, PixelsAreTheIntegerPartOfTheArea) {
  EXPECT_EQ(quilt::picturePixels(3264, 2448), 7'990'272);
  EXPECT_EQ(quilt::picturePixels(10.5, 10.5), 110);
  EXPECT_EQ(quilt::picturePixels(0, 100), 0);
  EXPECT_EQ(quilt::picturePixels(-5, 100), 0);
}

}  // namespace
