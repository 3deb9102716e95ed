// The Edit stage's controller: zoom and scroll, the text panel and colour picker, and new photos.
#include <gtest/gtest.h>

#include "editor/canvas_view_controller.h"
#include "foundation/defaults_access.h"
#include "foundation/device_checks.h"
#include "foundation/localized_text.h"
#include "platform/graphics/image_codecs.h"
#include "tests/editor/canvas_test_support.h"

namespace quilt::testing {
namespace {

class FakePicker : public PhotoPicker {
 public:
  void presentOver(const std::shared_ptr<ui::ViewController>&, Picked picked, Cancelled) override {
    ++presented;
    pick = std::move(picked);
  }
  int presented = 0;
  Picked pick;
};

// A window and a parent controller that span the screen; the controller under test is built in
// open(), so a test can set defaults before the build reads them.
class ControllerTest : public ::testing::Test {
 protected:
  ControllerTest() {
    buildTemplateCatalogue();
    window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window_->makeKeyAndVisible();
    parent_ = std::make_shared<ui::ViewController>();
    parent_->view()->setFrame(window_->bounds());
    window_->addSubview(parent_->view());
  }
  ~ControllerTest() override { releaseTemplateCatalogue(); }

  void open() {
    controller_ = CanvasViewController::create();
    controller_->setParentController(parent_);
    controller_->view()->setFrame({0, 0, 320, 480});
    // The canvas area is 393 points high starting 44 down; the scroll content adds 125 points
    // below it, as checked at the first test.
    controller_->initViewWithFrame({0, 44, 320, 393});
    controller_->canvasView()->setUiDelegate(editor_);
    parent_->view()->addSubview(controller_->view());
    auto tmpl = makeTemplateForPhotoType(PhotoType::Multi, PaperType::Square, WallpaperSubType::IPad, 4, 0);
    page_ = pageOf(*tmpl);
    fillWithPhotos(*page_, 160, 120);
    controller_->canvasView()->setPage(page_);
    // Half a second lets layout and the page's first drawing settle before the test starts.
    host_.advance(0.5);
  }
  CanvasView& canvas() { return *controller_->canvasView(); }

  // Scale 2 and a 480-point screen, matching the 320 x 480 controller frame.
  host::HeadlessHost host_{2, 480};
  ScopedAppState appState_{AppState{.retinaDisplay = true}};
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<ui::ViewController> parent_;
  std::shared_ptr<CanvasViewController> controller_;
  std::shared_ptr<RecordingEditor> editor_ = std::make_shared<RecordingEditor>();
  std::shared_ptr<Page> page_;
};

TEST_F(ControllerTest, BuildsTheScrollAreaAroundTheCanvas) {
  // The zoom setting decides the maximum zoom scale, 1.0 without it and 3.0 with it, when the
  // controller is built, so it is set before open().
  setBoolDefault("EnableZoomCanvas", false);
  open();
  EXPECT_EQ(controller_->scrollView()->contentSize(), (gfx::Size{320, 393 + 125}));
  EXPECT_EQ(canvas().frame(), (gfx::Rect{0, 0, 320, 393 + 125}));
  EXPECT_EQ(canvas().pageBoundRect(), (gfx::Rect{0, 0, 320, 393}));
  EXPECT_EQ(controller_->bgView()->backgroundColor(), *page_->bgColor());
  EXPECT_DOUBLE_EQ(controller_->scrollView()->maximumZoomScale(), 1.0);

  // Without the setting a double tap on the empty canvas does not zoom.
  host_.doubleTap({300, 44 + 375});
  // The double tap lands below the page, yet the zoom stays at 1.0 because the maximum allows
  // nothing more.
  host_.advance(0.5);
  EXPECT_DOUBLE_EQ(controller_->scrollView()->zoomScale(), 1.0);
}

TEST_F(ControllerTest, DoubleTapsZoomInAndOutWhenTheSettingAllows) {
  setBoolDefault("EnableZoomCanvas", true);
  open();
  EXPECT_DOUBLE_EQ(controller_->scrollView()->maximumZoomScale(), 3.0);
  const gfx::Point empty{300, 44 + 375};  // below the page, inside the scroll view
  host_.doubleTap(empty);
  host_.advance(0.6);
  EXPECT_NEAR(controller_->scrollView()->zoomScale(), 3.0, 1e-6);
  // (160, 200) is on the zoomed content; a second double tap zooms back out to 1.0.
  host_.doubleTap({160, 200});
  host_.advance(0.6);
  EXPECT_NEAR(controller_->scrollView()->zoomScale(), 1.0, 1e-6);
  // Turning zoom off lowers the maximum at once.
  controller_->enableZoom(false);
  EXPECT_DOUBLE_EQ(controller_->scrollView()->maximumZoomScale(), 1.0);
  // Put back so later suites build without zoom.
  setBoolDefault("EnableZoomCanvas", false);
}

TEST_F(ControllerTest, AFlungAwayPageComesBackIntoView) {
  open();
  const gfx::Rect page = canvas().calcPageRect();
  // Scrolling 30 points past the page's bottom and ending the deceleration makes the controller
  // scroll back to page.maxY − 50, so part of the page shows again.
  controller_->scrollView()->setContentOffset({0, page.maxY() + 30});
  controller_->scrollViewDidEndDecelerating(*controller_->scrollView());
  host_.advance(0.5);
  EXPECT_NEAR(controller_->scrollView()->contentOffset().y, page.maxY() - 50, 1e-6);
}

TEST_F(ControllerTest, TheTextPanelEditsTheBalloonOnDoneOnly) {
  open();
  canvas().balloonNewWithTypeOutlined(kSpeech, false);
  auto balloon = page_->items().back();
  balloon->setText(std::string("Before"));
  balloon->setAlign(2);
  // The panel takes its alignment from the balloon and slides in over the parent's view.
  controller_->requestTextEditForBalloon(balloon);
  host_.advance(0.4);
  auto panel = controller_->textPanel();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->superview(), parent_->view());
  EXPECT_EQ(panel->frame().origin.y, 0) << "slid up by its height";
  EXPECT_EQ(panel->align(), 2);
  EXPECT_TRUE(panel->textView()->isFirstResponder());
  // Typed text goes to the panel only; cancel throws it away and leaves the balloon's text alone.
  host_.typeText(" after");
  panel->cancelClicked();
  host_.advance(0.4);
  EXPECT_EQ(balloon->text(), "Before") << "cancel changes nothing";
  EXPECT_FALSE(panel->superview());

  controller_->requestTextEditForBalloon(balloon);
  host_.advance(0.4);
  host_.typeText(" after ");
  // An input-method composition shows in the panel and reaches the balloon only once committed.
  host_.setMarkedText("ぴくにっく", 5);
  // Marked text is not yet part of the panel's text; only the committed katakana reaches it.
  EXPECT_EQ(controller_->textPanel()->text(), "Before after ");
  host_.typeText("ピクニック");
  // Done copies the panel's committed text into the balloon.
  controller_->textPanel()->doneClicked();
  host_.advance(0.4);
  EXPECT_EQ(balloon->text(), "Before after ピクニック");
}

TEST_F(ControllerTest, ColourPickersStartFromTheColourAndApplyByTheirKind) {
  open();
  // Pure red gives the hex text #FF0000, showing that the picker starts from the current frame
  // colour.
  page_->setFrameColor(gfx::Color{1, 0, 0, 1});
  controller_->changeColorByPickerType(ColorPickerType::Frame);
  host_.advance(0.4);
  auto picker = controller_->colorPicker();
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->hexText(), "#FF0000");
  picker->setColor(gfx::Color{0, 0, 1, 1});
  picker->doneClicked();
  host_.advance(0.4);
  EXPECT_EQ(page_->frameColor(), (gfx::Color{0, 0, 1, 1}));
  EXPECT_FALSE(picker->superview());

  canvas().balloonNewWithTypeOutlined(kSpeech, false);
  auto balloon = page_->items().back();
  // The edge is hidden first; choosing an edge colour must both set it and show the edge.
  balloon->setEdgeVisible(false);
  controller_->changeColorByPickerType(ColorPickerType::BalloonEdge);
  host_.advance(0.4);
  controller_->colorPicker()->setColor(gfx::Color{0, 1, 0, 1});
  controller_->colorPicker()->doneClicked();
  EXPECT_EQ(balloon->edgeColor(), (gfx::Color{0, 1, 0, 1}));
  EXPECT_TRUE(balloon->edgeVisible());

  controller_->changeColorByPickerType(ColorPickerType::BalloonText);
  host_.advance(0.4);
  controller_->colorPicker()->setColor(gfx::Color{1, 1, 0, 1});
  // Cancel applies nothing, so the text colour stays black.
  controller_->colorPicker()->cancelClicked();
  EXPECT_EQ(balloon->textColor(), gfx::Color::black()) << "cancel applies nothing";
}

TEST_F(ControllerTest, APastedImageReplacesTheSelectedCellsPhoto) {
  open();
  EXPECT_FALSE(controller_->photoSourceAvailable(PhotoSource::Pasteboard));
  std::optional<std::vector<uint8_t>> offered;
  // The reader posts its callback on the main run loop, like an asynchronous pasteboard; the inner
  // lambda copies `offered` when the reader is called, so each request sees the value set just
  // before it.
  controller_->setPasteboardImageReader(
      [&offered](auto done) { core::RunLoop::main().post([done, offered] { done(offered); }); });
  EXPECT_TRUE(controller_->photoSourceAvailable(PhotoSource::Pasteboard));
  canvas().selectIndex(CanvasSelection::Cell, 2);
  // The cell's image index decides the tray slot, so the import expected later is for slot 2.
  page_->sections()[2]->setImageIndex(2);

  // With nothing offered, an alert titled PASTE comes up and nothing is imported.
  controller_->changePhotoSource(PhotoSource::Pasteboard);
  host_.advance(0.5);
  auto alert = alertOnScreen();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), localizedText("PASTE"));
  alert->dismissWithClickedButtonIndex(0, false);
  host_.advance(0.5);

  // Bytes that do not decode as an image also end in an alert, and still nothing reaches the tray.
  offered = std::vector<uint8_t>{0xFF, 0xD8, 0x00, 0x01};  // not a picture
  controller_->changePhotoSource(PhotoSource::Pasteboard);
  host_.advance(0.5);
  ASSERT_TRUE(alertOnScreen());
  alertOnScreen()->dismissWithClickedButtonIndex(0, false);
  host_.advance(0.5);
  EXPECT_TRUE(editor_->imports.empty());

  auto png = gfx::encodePNG(*syntheticPhoto(64, 48, 4));
  ASSERT_TRUE(png);
  offered = *png;
  controller_->changePhotoSource(PhotoSource::Pasteboard);
  // A real PNG is imported into slot 2 and its 64 x 48 image replaces the cell's photo.
  host_.advance(0.2);
  ASSERT_EQ(editor_->imports, std::vector<int>{2});
  EXPECT_EQ(page_->sections()[2]->image()->size(), (gfx::Size{64, 48}));
}

TEST_F(ControllerTest, CameraAndLibraryPhotosArriveAfterTheHandOver) {
  open();
  // With no camera, the request ends in an alert titled CAMERA; the check is cleared afterwards so
  // it cannot affect other tests.
  setCameraAvailabilityCheck([] { return false; });
  controller_->changePhotoSource(PhotoSource::Camera);
  host_.advance(0.5);
  ASSERT_TRUE(alertOnScreen());
  EXPECT_EQ(alertOnScreen()->title(), localizedText("CAMERA"));
  alertOnScreen()->dismissWithClickedButtonIndex(0, false);
  setCameraAvailabilityCheck(nullptr);

  // The library counts as available only once a picker is set for it.
  EXPECT_FALSE(controller_->photoSourceAvailable(PhotoSource::Library));
  auto library = std::make_shared<FakePicker>();
  controller_->setPhotoPicker(PhotoSource::Library, library);
  EXPECT_TRUE(controller_->photoSourceAvailable(PhotoSource::Library));
  canvas().selectIndex(CanvasSelection::Cell, 1);
  controller_->changePhotoSource(PhotoSource::Library);
  ASSERT_EQ(library->presented, 1);
  const gfx::ImagePtr photo = syntheticPhoto(50, 40, 5);
  // While the picked photo is brought in, the parent's view takes no touches and the indicator
  // spins; the import lands between 0.4 and 0.6 seconds later, and then both are undone.
  library->pick(photo);
  EXPECT_FALSE(parent_->view()->isUserInteractionEnabled()) << "the editor ignores touches meanwhile";
  EXPECT_TRUE(controller_->indicator()->isAnimating());
  host_.advance(0.4);
  EXPECT_TRUE(editor_->imports.empty());
  host_.advance(0.2);
  EXPECT_EQ(editor_->imports.size(), 1u);
  EXPECT_EQ(page_->sections()[1]->image(), photo);
  EXPECT_TRUE(parent_->view()->isUserInteractionEnabled());
  EXPECT_FALSE(controller_->indicator()->isAnimating());
}

}  // namespace
}  // namespace quilt::testing
