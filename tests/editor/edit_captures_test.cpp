// How the Edit stage looks, compared with stored captures (tests/fixtures/editor): the canvas with its
// layout handles being dragged, with a selected sticker and with a selected photo; the text panel; the
// colour picker; the sticker and the pattern pickers; each on the 480- and the 568-point screen.
// QUILT_UPDATE_FIXTURES=1 writes them anew.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "editor/canvas_view_controller.h"
#include "editor/pattern_picker_controller.h"
#include "editor/sticker_picker_controller.h"
#include "foundation/app_settings.h"
#include "foundation/app_values.h"
#include "foundation/defaults_access.h"
#include "foundation/ui/image_helpers.h"
#include "platform/core/device_profile.h"
#include "platform/ui/navigation_controller.h"
#include "tests/editor/canvas_test_support.h"
#include "tests/graphics/pixel_compare.h"

namespace quilt::testing {
namespace {

class EditCaptures : public ::testing::Test {
 protected:
  virtual double screenHeight() const { return 480; }

  void SetUp() override {
    if (core::deviceProfile().screenHeight != screenHeight())
      GTEST_SKIP() << "needs the " << screenHeight() << "-point device profile";
    host_.emplace(2, screenHeight());
    // The selection handles the start-up loads.
    appState_.emplace(
        AppState{.retinaDisplay = true,
                 .handleImages = {loadImage(kHandleImageNames[0]), loadImage(kHandleImageNames[1])}});
    buildTemplateCatalogue();
    window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window_->makeKeyAndVisible();
    // The editor screen as it holds the Edit stage: grey behind, the canvas below the 44-point stage bar
    // and above the 43-point tab bar.
    editor_ = std::make_shared<ui::ViewController>();
    editor_->view()->setFrame(window_->bounds());
    editor_->view()->setBackgroundColor(gfx::Color::fromRGB255(130, 130, 130));
    window_->setRootViewController(editor_);
    const double h = screenHeight();
    controller_ = CanvasViewController::create();
    controller_->setParentController(editor_);
    controller_->view()->setFrame({0, 0, 320, h});
    controller_->initViewWithFrame({0, 44, 320, h - 87});
    controller_->canvasView()->setUiDelegate(recorder_);
    editor_->view()->addSubview(controller_->view());
    auto tmpl = makeTemplateForPhotoType(PhotoType::Multi, PaperType::Square, WallpaperSubType::IPad, 4, 0);
    page_ = pageOf(*tmpl);
    fillWithPhotos(*page_, 160, 120);
    canvas().setPage(page_);
    host_->advance(0.5);
  }
  void TearDown() override {
    if (!host_) return;
    controller_.reset();
    page_.reset();
    window_.reset();
    editor_.reset();
    releaseTemplateCatalogue();
  }

  CanvasView& canvas() { return *controller_->canvasView(); }
  // Screen point of a page point.
  gfx::Point onScreen(gfx::Point pagePoint) {
    const gfx::Rect r = canvas().calcPageRect();
    return canvas().convertPointToView({pagePoint.x + r.origin.x, pagePoint.y + r.origin.y}, nullptr);
  }
  // Screen point of a unit-square point of the page's image area.
  gfx::Point onImageArea(gfx::Point unit) {
    const gfx::Rect area = page_->calcImageRect(gfx::Rect({0, 0}, canvas().calcPageRect().size));
    return onScreen({area.origin.x + unit.x * area.size.width, area.origin.y + unit.y * area.size.height});
  }

  ::testing::AssertionResult matches(const std::string& name) {
    host_->advance(1);
    return matchesFixture(host_->captureScreen(),
                          "editor/" + name + (screenHeight() == 568 ? "_568" : "_480"), 24, 0.01);
  }

  // --- what is shown ---

  // Layout mode with the handles shown, one of them held by a finger half-way through a drag (the dots
  // at half strength, the cells already reshaped).
  void showHandleDrag() {
    canvas().changeEditMode(CanvasEditMode::Layout);
    canvas().showHandler(true);
    const gfx::Point start = onImageArea(page_->tmpl()->handles().front().position());
    host_->touchDown(start);
    host_->advance(0.2);  // held still first, so the scroll view hands the touch to the canvas
    for (int k = 1; k <= 4; ++k) host_->touchMove({start.x + 6 * k, start.y + 4 * k});
  }
  // A balloon with text and a sticker that reaches past the page's bottom edge, tapped: the sticker's
  // handles and knobs and the dashed cutting line.
  void showSelectedSticker() {
    canvas().changeEditMode(CanvasEditMode::Balloon);
    canvas().balloonNewWithTypeOutlined(kSpeech, false);
    auto balloon = page_->items().back();
    balloon->setBodyRect({30, 40, 130, 70});
    balloon->setText(std::string("Picnic day!"));
    balloon->updateText();
    canvas().balloonNewWithTypeOutlined(kFirstSticker, false);
    auto sticker = page_->items().back();
    sticker->setBodyRect({170, 235, 90, 90});
    sticker->setBodyColor(gfx::Color::fromRGB255(246, 196, 69));
    canvas().unselect();
    host_->advance(0.5);  // a new item scrolls the canvas to it
    host_->tap(onScreen({215, 280}));
  }
  // Photo mode with the lower right cell tapped.
  void showSelectedPhoto() {
    canvas().changeEditMode(CanvasEditMode::Photo);
    host_->tap(onImageArea({0.75, 0.75}));
  }
  void showTextPanel() {
    canvas().balloonNewWithTypeOutlined(kSpeech, false);
    auto balloon = page_->items().back();
    balloon->setText(std::string("Picnic by the lake\nSunday afternoon"));
    balloon->setAlign(1);
    controller_->requestTextEditForBalloon(balloon);
  }
  void showColorPicker() {
    const gfx::Color recent[] = {gfx::Color::fromRGB255(242, 102, 90), gfx::Color::fromRGB255(47, 167, 160),
                                 gfx::Color::fromRGB255(246, 196, 69), gfx::Color::fromRGB255(111, 183, 233)};
    for (int slot = 0; slot < 8; ++slot)
      saveCustomColor(slot, slot < 4 ? std::optional<gfx::Color>(recent[slot]) : std::nullopt);
    page_->setFrameColor(gfx::Color::fromRGB255(184, 138, 90));
    controller_->changeColorByPickerType(ColorPickerType::Frame);
  }
  // Presented as the editor presents it: the root of a navigation controller with a dark grey bar.
  template <typename Picker>
  void present(const std::shared_ptr<Picker>& picker) {
    auto navigation = ui::NavigationController::create(picker);
    navigation->navigationBar()->setTintColor(gfx::Color{1.0 / 3, 1.0 / 3, 1.0 / 3, 1});
    editor_->presentViewController(navigation, false);
    host_->advance(0.5);
    for (const auto& cell : picker->tableView()->visibleCells())
      if (auto row = std::dynamic_pointer_cast<ThumbnailRowCell>(cell)) row->waitUntilThumbnailsDrawn();
  }
  void showStickerPicker() {
    setBoolDefault("OutlineSymbol", false);
    present(StickerPickerController::initWithCellPerLine(4));
  }
  void showPatternPicker() { present(PatternPickerController::initWithCellPerLine(4)); }

  std::optional<host::HeadlessHost> host_;
  std::optional<ScopedAppState> appState_;
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<ui::ViewController> editor_;
  std::shared_ptr<CanvasViewController> controller_;
  std::shared_ptr<RecordingEditor> recorder_ = std::make_shared<RecordingEditor>();
  std::shared_ptr<Page> page_;
};

class TallEditCaptures : public EditCaptures {
 protected:
  double screenHeight() const override { return 568; }
};

TEST_F(EditCaptures, CanvasWhileAHandleIsDragged) {
  showHandleDrag();
  EXPECT_TRUE(matches("canvas_handle_drag"));
}
TEST_F(TallEditCaptures, CanvasWhileAHandleIsDragged) {
  showHandleDrag();
  EXPECT_TRUE(matches("canvas_handle_drag"));
}

TEST_F(EditCaptures, CanvasWithASelectedSticker) {
  showSelectedSticker();
  EXPECT_TRUE(matches("canvas_selected_sticker"));
}
TEST_F(TallEditCaptures, CanvasWithASelectedSticker) {
  showSelectedSticker();
  EXPECT_TRUE(matches("canvas_selected_sticker"));
}

TEST_F(EditCaptures, CanvasWithASelectedPhoto) {
  showSelectedPhoto();
  EXPECT_TRUE(matches("canvas_selected_photo"));
}
TEST_F(TallEditCaptures, CanvasWithASelectedPhoto) {
  showSelectedPhoto();
  EXPECT_TRUE(matches("canvas_selected_photo"));
}

TEST_F(EditCaptures, TextPanel) {
  showTextPanel();
  EXPECT_TRUE(matches("text_panel"));
}
TEST_F(TallEditCaptures, TextPanel) {
  showTextPanel();
  EXPECT_TRUE(matches("text_panel"));
}

TEST_F(EditCaptures, ColorPicker) {
  showColorPicker();
  EXPECT_TRUE(matches("color_picker"));
}
TEST_F(TallEditCaptures, ColorPicker) {
  showColorPicker();
  EXPECT_TRUE(matches("color_picker"));
}

TEST_F(EditCaptures, StickerPicker) {
  showStickerPicker();
  EXPECT_TRUE(matches("sticker_picker"));
}
TEST_F(TallEditCaptures, StickerPicker) {
  showStickerPicker();
  EXPECT_TRUE(matches("sticker_picker"));
}

TEST_F(EditCaptures, PatternPicker) {
  showPatternPicker();
  EXPECT_TRUE(matches("pattern_picker"));
}
TEST_F(TallEditCaptures, PatternPicker) {
  showPatternPicker();
  EXPECT_TRUE(matches("pattern_picker"));
}

}  // namespace
}  // namespace quilt::testing
