// The numbers the Shake stage lays itself out by: the thumbnail grid, the tray's height, and the sizes of
// the paper menu on each screen.
#include <gtest/gtest.h>

#include "platform/host/headless/headless_host.h"
#include "tests/tray/tray_test_support.h"
#include "tray/paper_selection_view.h"
#include "tray/tray_grid.h"

namespace tray_test {
namespace {

using quilt::PhotoType;

TEST(TrayGrid, ThumbnailCellsAndTrayHeights) {
  struct Cell {
    int index;
    gfx::Rect frame;
  } const cells[] = {
      {0, {4, 10, 75, 75}}, {1, {83, 10, 75, 75}},  {3, {241, 10, 75, 75}},
      {4, {4, 89, 75, 75}}, {7, {241, 89, 75, 75}}, {29, {83, 563, 75, 75}},
  };
  for (const Cell& c : cells) EXPECT_EQ(quilt::thumbnailCellFrame(c.index), c.frame) << c.index;
  struct Height {
    int photos;
    double height;
  } const heights[] = {{0, 16}, {1, 95}, {4, 95}, {5, 174}, {8, 174}, {9, 253}, {30, 648}};
  for (const Height& h : heights)
    EXPECT_EQ(quilt::trayFrameForPhotoCount(h.photos), (gfx::Rect{0, 0, 320, h.height})) << h.photos;
}

// The paper menu's size for every photo type on the screen this process plays.
void expectPaperMenuSizes(double height) {
  struct Case {
    PhotoType type;
    int buttons;
    double short480, tall568;
  } const cases[] = {
      {PhotoType::Multi, 5, 360, 393},     {PhotoType::Single, 5, 360, 393},
      {PhotoType::Wide, 4, 360, 338},      {PhotoType::Grid, 3, 283, 283},
      {PhotoType::Wallpaper, 3, 283, 283}, {PhotoType::Instant, 3, 283, 283},
      {PhotoType::PIP, 5, 360, 393},       {PhotoType::VozoraRadad, 1, 173, 173},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(quilt::enumName(c.type));
    EXPECT_EQ(quilt::PaperSelectionView::buttonsForPhotoType(c.type).size(), static_cast<size_t>(c.buttons));
    EXPECT_EQ(quilt::PaperSelectionView::sizeForPhotoType(c.type),
              (gfx::Size{230, height == 480 ? c.short480 : c.tall568}));
  }
}

TEST(PaperMenu, SizeByPhotoTypeOnTheShortScreen) {
  if (tallProfile()) GTEST_SKIP() << "needs the 480-point device profile";
  expectPaperMenuSizes(480);
}

TEST(TallPaperMenu, SizeByPhotoTypeOnTheTallScreen) {
  if (!tallProfile()) GTEST_SKIP() << "needs the 568-point device profile";
  expectPaperMenuSizes(568);
}

TEST(PaperMenu, EveryButtonReportsItsPaperOrDevice) {
  host::HeadlessHost host(2, 480);
  struct Recorder : quilt::PaperSelectionViewDelegate {
    std::vector<std::pair<quilt::PaperType, quilt::WallpaperSubType>> choices;
    void paperSelectionViewClose() override {}
    void paperSelectionViewDoneWithPaperTypeSubType(quilt::PaperType paper,
                                                    quilt::WallpaperSubType sub) override {
      choices.emplace_back(paper, sub);
    }
  };
  for (PhotoType type : quilt::allEnumValues<PhotoType>()) {
    auto recorder = std::make_shared<Recorder>();
    auto menu = quilt::PaperSelectionView::initWithFramePhotoType({0, 0, 230, 400}, type);
    menu->setDelegate(recorder);
    const auto buttons = quilt::PaperSelectionView::buttonsForPhotoType(type);
    for (const auto& button : buttons) menu->buttonClicked(button.value);
    ASSERT_EQ(recorder->choices.size(), buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
      if (type == PhotoType::Wallpaper) {
        EXPECT_EQ(recorder->choices[i].first, quilt::PaperType::Portrait);
        EXPECT_EQ(quilt::enumIndex(recorder->choices[i].second), buttons[i].value);
      } else {
        EXPECT_EQ(quilt::enumIndex(recorder->choices[i].first), buttons[i].value);
        EXPECT_EQ(recorder->choices[i].second, quilt::WallpaperSubType::IPad);
      }
    }
  }
}

}  // namespace
}  // namespace tray_test
