// The numbers the Shake stage lays itself out by: the thumbnail grid, the tray's height, the sizes of the
// paper menu on each screen, and the room of the menus' titles.
#include <gtest/gtest.h>

#include "foundation/enum_names.h"
#include "foundation/localized_text.h"
#include "platform/graphics/text.h"
#include "platform/host/headless/headless_host.h"
#include "platform/media/pasteboard.h"
#include "platform/ui/controls/button.h"
#include "tests/tray/tray_test_support.h"
#include "tray/menu_frame.h"
#include "tray/paper_selection_view.h"
#include "tray/photo_picking_view.h"
#include "tray/photo_sources.h"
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

// In every language each list button of the source and paper menus shows its whole title on its one line,
// right of the button's picture, at a size that still reads.
TEST(MenuTitles, ShowWholeInEveryLanguage) {
  host::HeadlessHost host(2, 480);
  const auto expectWhole = [](const std::vector<std::shared_ptr<ui::Button>>& buttons, double titleLeft) {
    for (const auto& button : buttons) {
      const std::string title = button->titleForState(ui::ControlStateNormal);
      SCOPED_TRACE(title);
      EXPECT_LE(gfx::textSize(title, *button->font()).width, quilt::kMenuButtonWidth - titleLeft);
      EXPECT_GE(button->font()->size(), 11);
    }
  };
  for (const char* language : quilt::kLanguageCodes) {
    SCOPED_TRACE(language);
    quilt::setLanguageOverride(std::string(language));
    // Every source registered, so that the menu shows every button.
    auto registry = std::make_shared<quilt::PhotoSourceRegistry>();
    for (const quilt::SourceButton& entry : quilt::kSourceButtons)
      if (entry.source) registry->add(*entry.source, [](quilt::BrowseViewController&) {});
    const auto menu = quilt::PhotoPickingView::initWithFrameForSinglePhoto(
        {0, 0, quilt::PhotoPickingView::kWidth, quilt::PhotoPickingView::kHeight}, false, registry,
        std::make_shared<media::MemoryPasteboard>());
    std::vector<std::shared_ptr<ui::Button>> buttons;
    for (const auto& view : menu->parts().list->subviews())
      if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) buttons.push_back(button);
    EXPECT_GE(buttons.size(), 7u);
    expectWhole(buttons, 78);
    for (PhotoType type : quilt::allEnumValues<PhotoType>()) {
      auto papers = quilt::PaperSelectionView::initWithFramePhotoType({0, 0, 230, 400}, type);
      buttons.clear();
      for (const auto& view : papers->parts().list->subviews())
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) buttons.push_back(button);
      EXPECT_FALSE(buttons.empty());
      expectWhole(buttons, 75);
    }
  }
  quilt::setLanguageOverride(std::nullopt);
}

}  // namespace
}  // namespace tray_test
