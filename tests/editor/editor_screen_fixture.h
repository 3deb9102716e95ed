// The editor screen on the headless phone for the editor's behaviour tests: the shake-aware window, a home
// screen that presents the editor and records what it is told, no photo sources, a pasteboard in memory,
// and helpers for photos, taps on the real buttons and the alerts on screen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "editor/editor_controller.h"
#include "editor/editor_tool_tags.h"
#include "foundation/app_state.h"
#include "foundation/app_values.h"
#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/ui/image_helpers.h"
#include "model/page.h"
#include "model/template/template_catalogue.h"
#include "platform/core/device_profile.h"
#include "platform/core/random.h"
#include "platform/core/run_loop.h"
#include "platform/core/user_defaults.h"
#include "platform/host/headless/headless_host.h"
#include "platform/media/camera.h"
#include "platform/media/pasteboard.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/screen.h"
#include "tests/ui/screen_test_helpers.h"
#include "tray/quiltorama_window.h"
#include "tray/working_copies.h"

namespace editor_test {

// The home screen as far as the editor sees it.
class RecordingHome : public ui::ViewController, public quilt::EditorControllerDelegate {
 public:
  void editorControllerWantClose() override { ++closes; }
  void editorControllerWantGoToGallery() override { ++galleries; }
  int closes = 0;
  int galleries = 0;
};

class EditorScreen : public testing::Test {
 protected:
  virtual double screenHeight() const { return 480; }

  void SetUp() override {
    if (core::deviceProfile().screenHeight != screenHeight())
      GTEST_SKIP() << "needs the " << screenHeight() << "-point device profile";
    host = std::make_unique<host::HeadlessHost>(2, screenHeight());
    quilt::AppState state;
    state.deviceMemoryLevel = 3;
    state.retinaDisplay = true;
    state.handleImages = {quilt::loadImage(quilt::kHandleImageNames[0]),
                          quilt::loadImage(quilt::kHandleImageNames[1])};
    appState = std::make_unique<quilt::ScopedAppState>(state);
    quilt::registerPageArchiveClasses();
    quilt::buildTemplateCatalogue();
    quilt::setBoolDefault(quilt::kGuideMessageKey, false);
    quilt::setBoolDefault(quilt::kPrefSpotGuideShakeKey, false);
    // New pages take their colours from the settings; a case that chose others leaves them to no other.
    core::UserDefaults::standard().remove(quilt::kBackgroundColorKey);
    core::UserDefaults::standard().remove(quilt::kFrameBorderColorKey);
    core::seedRandom(5);
    std::error_code ec;
    std::filesystem::remove_all(quilt::currentPhotoFolder(), ec);
    std::filesystem::create_directories(quilt::currentPhotoFolder(), ec);

    window = quilt::QuiltoramaWindow::initWithFrame(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    home = std::make_shared<RecordingHome>();
    window->setRootViewController(home);
  }

  void TearDown() override {
    if (!host) return;
    if (editor) waitForLoading();
    host->advance(3);
    editor.reset();
    window.reset();
    home.reset();
    appState.reset();
    quilt::releaseTemplateCatalogue();
    host.reset();
  }

  // Opens a new work of the photo type, as the home screen does; the share screen offers the services
  // given (none given: the program's registry).
  void open(quilt::PhotoType type, std::shared_ptr<quilt::ShareServiceRegistry> services = nullptr) {
    editor = quilt::EditorController::create();
    editor->setDelegate(home);
    editor->setPhotoType(type);
    editor->setPhotoSources(std::make_shared<quilt::PhotoSourceRegistry>());
    editor->setPasteboard(std::make_shared<media::MemoryPasteboard>());
    if (services) editor->setShareServices(std::move(services));
    editor->setCamera([this] { return camera; });
    home->presentViewController(editor, false);
    host->runPending();
    host->advance(0.1);
  }

  quilt::BrowseView& tray() { return *editor->photoBrowser()->browseView(); }
  quilt::TrayContents& trayContents() { return *editor->photoBrowser()->trayContents(); }
  quilt::CanvasView& canvas() { return *editor->canvasPaintor()->canvasView(); }

  void waitForLoading() {
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !tray().threadRunning(); }, 60))
        << "the picking run did not end";
    host->advance(1);
  }
  // Loads photos of different colours into the tray as a source would.
  void loadPhotos(int count) {
    for (int i = 0; i < count; ++i)
      tray().addImagePickingSaveToAlbum(ui_test::solidImage(80 + i, 60, {0.1 * i, 0.5, 0.9 - 0.1 * i, 1}),
                                        false);
    tray().doPickingThreadForPhotoTypeSinglePicking(editor->photoType(), false);
    waitForLoading();
  }

  // A tap on the middle of the view, as the user gives it.
  void tap(const ui::View& view) {
    const gfx::Rect frame = view.convertRectToView(view.bounds(), nullptr);
    host->tap(frame.center());
    host->runPending();
  }
  void tapStage(int stageButtonTag) {
    tap(*editor->stageBar()->viewWithTag(stageButtonTag));
    host->advance(0.6);
  }

  // The alert on screen, if any.
  std::shared_ptr<ui::AlertView> visibleAlert() { return ui_test::visibleAlertUnder(window); }
  void pressAlertButton(int index) {
    auto alert = visibleAlert();
    ASSERT_TRUE(alert) << "no alert on screen";
    tap(*alert->buttonAtIndex(index));
    host->advance(0.6);
  }

  std::unique_ptr<host::HeadlessHost> host;
  std::unique_ptr<quilt::ScopedAppState> appState;
  std::shared_ptr<quilt::QuiltoramaWindow> window;
  std::shared_ptr<RecordingHome> home;
  std::shared_ptr<quilt::EditorController> editor;
  // The camera the editor's cell photos are taken with (none unless a test puts one in).
  std::shared_ptr<media::Camera> camera;
};

}  // namespace editor_test
