// The sticker and pattern pickers: sections and rows, thumbnails drawn off the main thread, picking, the
// drawing mode, the remembered row and the pattern lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editor/pattern_picker_controller.h"
#include "editor/sticker_picker_controller.h"
#include "foundation/app_state.h"
#include "foundation/defaults_access.h"
#include "foundation/localized_text.h"
#include "model/page_pattern.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "tests/graphics/codec_test_support.h"

namespace quilt {
namespace {

class Answers : public StickerPickerControllerDelegate, public PatternPickerControllerDelegate {
 public:
  void stickerPickerControllerCancel(StickerPickerController&) override { ++cancels; }
  void stickerPickerControllerPickWithIndexOutlined(StickerPickerController&, int index,
                                                    bool outlined) override {
    stickers.push_back({index, outlined});
  }
  void patternPickerControllerCancel(PatternPickerController&) override { ++cancels; }
  void patternPickerControllerPickWithPath(PatternPickerController&, const std::string& path) override {
    patterns.push_back(path);
  }
  int cancels = 0;
  std::vector<std::pair<int, bool>> stickers;
  std::vector<std::string> patterns;
};

class PickerTest : public ::testing::Test {
 protected:
  PickerTest() {
    window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window_->makeKeyAndVisible();
  }
  // Shown as the editor shows it: the root of a navigation controller on the window.
  template <typename Picker>
  std::shared_ptr<ui::NavigationController> show(const std::shared_ptr<Picker>& picker) {
    auto navigation = ui::NavigationController::create(picker);
    navigation->view()->setFrame(window_->bounds());
    window_->addSubview(navigation->view());
    navigation->beginAppearanceTransition(true, false);
    navigation->endAppearanceTransition();
    host_.advance(0.1);
    return navigation;
  }
  // Draws every visible row's thumbnails and lets them land on the buttons.
  void drawThumbnails(ui::TableView& table) {
    for (const auto& cell : table.visibleCells())
      if (auto row = std::dynamic_pointer_cast<ThumbnailRowCell>(cell)) row->waitUntilThumbnailsDrawn();
    host_.advance(0.05);
  }

  host::HeadlessHost host_{2, 480};
  ScopedAppState appState_{AppState{.retinaDisplay = true}};
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<Answers> answers_ = std::make_shared<Answers>();
};

TEST_F(PickerTest, StickerSectionsRowsAndTheLastRowsHeight) {
  auto picker = StickerPickerController::initWithCellPerLine(4);
  EXPECT_EQ(picker->countOfSection(0), 6);
  EXPECT_EQ(picker->countOfSection(1), 10);
  EXPECT_EQ(picker->countOfSection(2), 7);
  auto table = picker->tableView();
  EXPECT_EQ(picker->heightForRowAtIndexPath(*table, {0, 5}), 83);
  EXPECT_EQ(picker->heightForRowAtIndexPath(*table, {0, 4}), 79);
  EXPECT_EQ(picker->heightForHeaderInSection(*table, 0), 34);
  EXPECT_EQ(picker->heightForHeaderInSection(*table, 2), 32);

  auto five = StickerPickerController::initWithCellPerLine(5);
  auto lastOfFirst =
      std::dynamic_pointer_cast<ThumbnailRowCell>(five->cellForRowAtIndexPath(*five->tableView(), {0, 4}));
  ASSERT_TRUE(lastOfFirst);
  EXPECT_EQ(lastOfFirst->buttons().size(), 4u);
  auto veryLast =
      std::dynamic_pointer_cast<ThumbnailRowCell>(five->cellForRowAtIndexPath(*five->tableView(), {2, 5}));
  ASSERT_TRUE(veryLast);
  for (const auto& button : veryLast->buttons()) EXPECT_LE(button->tag(), 91);
}

TEST_F(PickerTest, StickerThumbnailsArriveFromTheQueueAndAPickReportsItsIndex) {
  setBoolDefault("OutlineSymbol", false);
  auto picker = StickerPickerController::initWithCellPerLine(4);
  picker->setDelegate(answers_);
  auto navigation = show(picker);
  auto table = picker->tableView();
  ASSERT_FALSE(table->visibleCells().empty());
  drawThumbnails(*table);
  for (const auto& cell : table->visibleCells())
    for (const auto& button : std::dynamic_pointer_cast<ThumbnailRowCell>(cell)->buttons())
      EXPECT_TRUE(button->imageForState(ui::ControlStateNormal)) << "sticker " << button->tag();

  // A finger on the second sticker of the first row.
  auto firstRow = std::dynamic_pointer_cast<ThumbnailRowCell>(table->cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(firstRow);
  const gfx::Rect second =
      firstRow->buttons()[1]->convertRectToView(firstRow->buttons()[1]->bounds(), nullptr);
  host_.tap({second.midX(), second.midY()});
  ASSERT_EQ(answers_->stickers.size(), 1u);
  EXPECT_EQ(answers_->stickers[0], (std::pair<int, bool>{1, false}));
  answers_->stickers.clear();

  // The first sticker of "SYMBOLIC".
  auto symbolic = std::dynamic_pointer_cast<ThumbnailRowCell>(picker->cellForRowAtIndexPath(*table, {1, 0}));
  ASSERT_TRUE(symbolic);
  symbolic->buttons().front()->sendActionsForControlEvents(ui::ControlEventTouchUpInside, nullptr);
  ASSERT_EQ(answers_->stickers.size(), 1u);
  EXPECT_EQ(answers_->stickers[0], (std::pair<int, bool>{24, false}));
  picker->cancelClicked();
  EXPECT_EQ(answers_->cancels, 1);
}

TEST_F(PickerTest, OutlineModeIsStoredAndTheNextPickerOpensInIt) {
  setBoolDefault("OutlineSymbol", false);
  {
    auto picker = StickerPickerController::initWithCellPerLine(4);
    auto navigation = show(picker);
    EXPECT_FALSE(picker->outlined());
    EXPECT_EQ(picker->modeItem()->title(), localizedText("OUTLINE"));
    const gfx::Rect before = picker->tableView()->frame();
    picker->modeClicked();
    EXPECT_TRUE(picker->outlined());
    EXPECT_EQ(picker->modeItem()->title(), localizedText("FILL"));
    EXPECT_TRUE(boolDefault("OutlineSymbol"));
    auto cell = picker->cellForRowAtIndexPath(*picker->tableView(), {0, 0});
    EXPECT_EQ(cell->reuseIdentifier(), "StickerCell_0_0_1");
    picker->viewWillAppear(false);
    EXPECT_EQ(picker->tableView()->frame(), before) << "the table gives up the bar's height once";
    picker->tableView()->scrollToRowAtIndexPath({1, 3}, ui::TableViewScrollPosition::Top, false);
    window_->subviews().back()->removeFromSuperview();
  }
  ASSERT_TRUE(StickerPickerController::rememberedPosition());
  EXPECT_EQ(*StickerPickerController::rememberedPosition(), (ui::IndexPath{1, 3}));
  auto reopened = StickerPickerController::initWithCellPerLine(4);
  auto navigation = show(reopened);
  EXPECT_TRUE(reopened->outlined());
  EXPECT_EQ(reopened->tableView()->indexPathsForVisibleRows().front(), (ui::IndexPath{1, 3}));
  setBoolDefault("OutlineSymbol", false);
}

TEST_F(PickerTest, PatternListsTakeOnlyPatternTilesSortedWithoutCase) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("patterns-" + std::to_string(::getpid()));
  fs::create_directories(folder / "sub.pat");
  fs::create_directories(folder / "tiles.png");
  for (const char* name : {"b.pat", "A.pat", "c@2x.pat", "c.pat", ".hidden.pat", "notes.txt", "d.PAT.bak",
                           "B2.png", "a9.png", "a9@2x.png", ".png", "photo.jpg", "e.png.txt"})
    std::ofstream(folder / name) << "x";
  EXPECT_EQ(PatternPickerController::patternFilesInFolder(folder.string()),
            (std::vector<std::string>{"A.pat", "a9.png", "b.pat", "B2.png", "c.pat"}));
  EXPECT_TRUE(PatternPickerController::patternFilesInFolder((folder / "missing").string()).empty());
  fs::remove_all(folder);
}

TEST_F(PickerTest, PatternsComeFromTheBundleAndAPickReportsItsPath) {
  auto picker = PatternPickerController::initWithCellPerLine(4);
  picker->setDelegate(answers_);
  auto navigation = show(picker);
  ASSERT_EQ(picker->list().size(), 13u);
  EXPECT_EQ(picker->titleList()[7], "Dots");
  const auto& dots = picker->list()[7];
  ASSERT_GE(dots.size(), 2u);
  for (const auto& path : dots) EXPECT_EQ(path.find("@2x"), std::string::npos) << path;
  auto table = picker->tableView();
  // Every category shows its tiles, whatever kind of file they are.
  for (int section = 0; section < 13; ++section) {
    const auto& paths = picker->list()[static_cast<size_t>(section)];
    SCOPED_TRACE(picker->titleList()[static_cast<size_t>(section)]);
    EXPECT_FALSE(paths.empty());
    EXPECT_EQ(picker->numberOfRowsInSection(*table, section), (static_cast<int>(paths.size()) + 3) / 4);
    if (!paths.empty()) {
      EXPECT_TRUE(loadFramePatternTile(paths.front())) << paths.front();
    }
  }
  EXPECT_EQ(picker->titleList()[12], "Plaid");
  EXPECT_EQ(picker->list()[12], (std::vector<std::string>{"PATT/Plaid/a02.png", "PATT/Plaid/a28.png"}));
  const int lastSection = static_cast<int>(picker->list().size()) - 1;
  const int lastRow = picker->numberOfRowsInSection(*table, lastSection) - 1;
  ASSERT_GE(lastRow, 0) << "the last category has rows";
  EXPECT_EQ(picker->heightForRowAtIndexPath(*table, {lastSection, lastRow}), 83);
  if (lastRow > 0) {
    EXPECT_EQ(picker->heightForRowAtIndexPath(*table, {lastSection, lastRow - 1}), 79);
  }
  EXPECT_EQ(picker->heightForRowAtIndexPath(*table, {0, picker->numberOfRowsInSection(*table, 0) - 1}), 79);

  auto row = std::dynamic_pointer_cast<ThumbnailRowCell>(picker->cellForRowAtIndexPath(*table, {7, 0}));
  ASSERT_TRUE(row);
  row->waitUntilThumbnailsDrawn();
  host_.advance(0.05);
  EXPECT_TRUE(row->buttons()[1]->imageForState(ui::ControlStateNormal));
  row->buttons()[1]->sendActionsForControlEvents(ui::ControlEventTouchUpInside, nullptr);
  ASSERT_EQ(answers_->patterns.size(), 1u);
  EXPECT_EQ(answers_->patterns[0], dots[1]);
  EXPECT_EQ(answers_->patterns[0].rfind("PATT/Dots/", 0), 0u);

  // The PNG tiles of the last category are drawn as thumbnails too.
  auto plaid = std::dynamic_pointer_cast<ThumbnailRowCell>(picker->cellForRowAtIndexPath(*table, {12, 0}));
  ASSERT_TRUE(plaid);
  plaid->waitUntilThumbnailsDrawn();
  host_.advance(0.05);
  ASSERT_EQ(plaid->buttons().size(), 2u);
  for (const auto& button : plaid->buttons()) EXPECT_TRUE(button->imageForState(ui::ControlStateNormal));

  const gfx::ImagePtr thumb = PatternPickerController::imageOfPatternSizeRound(dots[0], {75, 75}, true, 2);
  ASSERT_TRUE(thumb);
  EXPECT_EQ(thumb->size(), (gfx::Size{75, 75}));
  EXPECT_FALSE(PatternPickerController::imageOfPatternSizeRound("PATT/Dots/none.pat", {75, 75}, true, 2));
}

// A thumbnail repeats the tile at the size the page repeats it, from the top-left corner.
TEST_F(PickerTest, PatternThumbnailsRepeatTheTileAsThePageDoes) {
  constexpr int kTile = static_cast<int>(kFramePatternPoints);
  const gfx::ImagePtr strip =
      PatternPickerController::imageOfPatternSizeRound("PATT/Plaid/a02.png", {2 * kTile + 40, 40}, false, 1);
  ASSERT_TRUE(strip);
  bool varies = false;
  for (int x : {0, 17, 63, 100, 127, 150}) {
    const uint32_t here = codec_test::pixelAt(*strip, x, 20);
    EXPECT_EQ(here, codec_test::pixelAt(*strip, x + kTile, 20)) << x;
    varies = varies || here != codec_test::pixelAt(*strip, 0, 20);
  }
  EXPECT_TRUE(varies) << "a plaid has stripes";
}

}  // namespace
}  // namespace quilt
