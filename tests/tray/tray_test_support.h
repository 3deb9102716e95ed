// The Shake stage on the headless screen for the tray tests: a window with a parent controller standing in
// for the editor's, the tray controller in its content area, a fake editor as the delegate, a pasteboard
// in memory, a photo album that records, and helpers for photos, alerts and the picking thread.
#pragma once

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/app_state.h"
#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/enum_values.h"
#include "platform/core/device_profile.h"
#include "platform/core/notification_center.h"
#include "platform/core/random.h"
#include "platform/core/run_loop.h"
#include "platform/graphics/image_codecs.h"
#include "platform/graphics/image_ops.h"
#include "platform/host/headless/headless_host.h"
#include "platform/media/pasteboard.h"
#include "platform/media/photo_album.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/screen.h"
#include "platform/ui/view_controller.h"
#include "tests/ui/screen_test_helpers.h"
#include "tray/browse_view_controller.h"
#include "tray/quiltorama_window.h"
#include "tray/working_copies.h"

namespace tray_test {

namespace fs = std::filesystem;

const std::string& scratchRoot();

inline std::string fixturePhoto(const std::string& name) {
  return std::string(QUILT_FIXTURE_DIR) + "/tray/photos/" + name;
}

// The file names in the current work's folder, sorted.
inline std::vector<std::string> currentFolderFiles() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(quilt::currentPhotoFolder(), ec))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

inline void clearCurrentFolder() {
  std::error_code ec;
  fs::remove_all(quilt::currentPhotoFolder(), ec);
  fs::create_directories(quilt::currentPhotoFolder(), ec);
}

// A picture of one colour (premultiplied ARGB), stored with the orientation.
inline gfx::ImagePtr solidImage(int width, int height, gfx::Color color = {0.95, 0.4, 0.35, 1},
                                gfx::Orientation orientation = gfx::Orientation::Up) {
  return ui_test::solidImage(width, height, color, orientation);
}

// A JPEG of the size written into the scratch folder; its path.
inline std::string writeJpeg(const std::string& name, int width, int height,
                             gfx::Color color = {0.3, 0.6, 0.9, 1}) {
  const fs::path folder = fs::path(scratchRoot()) / "photos";
  fs::create_directories(folder);
  const std::string path = (folder / name).string();
  auto bytes = gfx::encodeJPEG(*solidImage(width, height, color), 0.9);
  if (!bytes) throw std::runtime_error(bytes.error());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
  return path;
}

inline std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Whether two images hold the same pixels.
inline bool samePixels(const gfx::ImagePtr& a, const gfx::ImagePtr& b) {
  if (!a || !b || a->pixelWidth() != b->pixelWidth() || a->pixelHeight() != b->pixelHeight()) return false;
  cairo_surface_flush(a->surface());
  cairo_surface_flush(b->surface());
  const int strideA = cairo_image_surface_get_stride(a->surface()),
            strideB = cairo_image_surface_get_stride(b->surface());
  for (int y = 0; y < a->pixelHeight(); ++y) {
    if (std::memcmp(cairo_image_surface_get_data(a->surface()) + static_cast<size_t>(y) * strideA,
                    cairo_image_surface_get_data(b->surface()) + static_cast<size_t>(y) * strideB,
                    static_cast<size_t>(a->pixelWidth()) * 4) != 0)
      return false;
  }
  return true;
}

// Whether the upright picture's pixel at the point (in points) is within `tolerance` of the colour.
inline testing::AssertionResult pixelNear(const gfx::ImagePtr& image, gfx::Point point, uint32_t rgb,
                                          int tolerance = 24) {
  const gfx::ImagePtr upright = gfx::uprightImage(image);
  cairo_surface_flush(upright->surface());
  const int x = static_cast<int>(point.x * upright->scale()),
            y = static_cast<int>(point.y * upright->scale());
  const uint8_t* row = cairo_image_surface_get_data(upright->surface()) +
                       static_cast<size_t>(y) * cairo_image_surface_get_stride(upright->surface());
  uint32_t v;
  std::memcpy(&v, row + 4 * x, 4);
  for (int shift : {0, 8, 16}) {
    const int got = static_cast<int>((v >> shift) & 0xFF), want = static_cast<int>((rgb >> shift) & 0xFF);
    if (std::abs(got - want) > tolerance) {
      char text[64];
      std::snprintf(text, sizeof text, "%06X", v & 0xFFFFFF);
      return testing::AssertionFailure() << "pixel " << text << " is not near " << std::hex << rgb;
    }
  }
  return testing::AssertionSuccess();
}

// The editor as far as the tray sees it.
class FakeEditor : public quilt::BrowseViewControllerDelegate {
 public:
  quilt::PhotoType photoType = quilt::PhotoType::Multi;
  std::shared_ptr<quilt::Page> editPage, sharePage;
  std::vector<int> photoCounts;
  std::vector<gfx::ImagePtr> formatImages;

  quilt::PhotoType requestPhotoType() override { return photoType; }
  bool isPhotoType(quilt::PhotoType type) override { return type == photoType; }
  void browseViewControllerGotoEditWithPage(std::shared_ptr<quilt::Page> page) override { editPage = page; }
  void browseViewControllerGotoShareWithPage(std::shared_ptr<quilt::Page> page) override { sharePage = page; }
  void browseViewControllerDidPhotoCountChanged(int count) override { photoCounts.push_back(count); }
  void browseViewControllerNeedsChangeFormatImage(gfx::ImagePtr image) override {
    formatImages.push_back(image);
  }
};

// An album that keeps what it is given and answers on the main loop, with a failure when told.
class RecordingAlbum : public media::PhotoAlbum {
 public:
  std::vector<gfx::ImagePtr> saved;
  std::optional<std::string> failure;
  bool holdReplies = false;  // replies wait until release()
  std::vector<std::function<void()>> held;

  void saveImage(gfx::ImagePtr image, media::PhotoAlbumSaveReply done) override {
    // The picking thread calls this; the list is read on the main thread once the run has ended.
    std::lock_guard<std::mutex> lock(mutex_);
    saved.push_back(std::move(image));
    auto reply = [done = std::move(done), error = failure]() { done(error); };
    if (holdReplies)
      held.push_back(std::move(reply));
    else
      core::RunLoop::main().post(std::move(reply));
  }
  void release() {
    std::vector<std::function<void()>> replies;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      replies.swap(held);
    }
    for (auto& reply : replies) core::RunLoop::main().post(std::move(reply));
  }
  size_t savedCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return saved.size();
  }

 private:
  std::mutex mutex_;
};

inline quilt::AppState testAppState(std::vector<quilt::SoundEffect>* sounds, int memoryLevel = 3) {
  quilt::AppState state;
  state.deviceMemoryLevel = memoryLevel;
  state.retinaDisplay = true;
  for (const quilt::SoundEffect sound : quilt::allEnumValues<quilt::SoundEffect>())
    state.soundIds[sound] = static_cast<quilt::SoundId>(quilt::enumIndex(sound) + 1);
  if (sounds)
    state.soundPlayer = [sounds](quilt::SoundId id) {
      sounds->push_back(static_cast<quilt::SoundEffect>(static_cast<int>(id) - 1));
    };
  return state;
}

// The tray's content area in the editor: below the 44-point bar, above the 43-point tool bar.
inline gfx::Rect trayContentFrame() {
  const double height = ui::Screen::main().bounds().height();
  return {0, 44, 320, height - 44 - 43};
}

// Whether this process plays the tall phone (QUILT_TEST_SCREEN_HEIGHT=568).
inline bool tallProfile() {
  return core::deviceProfile().screenHeight == 568;
}

class TrayScreen : public testing::Test {
 protected:
  virtual double screenScale() const { return 2; }
  virtual double screenHeight() const { return 480; }
  virtual int memoryLevel() const { return 3; }

  void SetUp() override {
    // The device profile is read once per process: a case for the other screen height runs in a process
    // started with that profile (QUILT_TEST_SCREEN_HEIGHT).
    if (core::deviceProfile().screenHeight != screenHeight())
      GTEST_SKIP() << "needs the " << screenHeight() << "-point device profile";
    host = std::make_unique<host::HeadlessHost>(screenScale(), screenHeight());
    appState = std::make_unique<quilt::ScopedAppState>(testAppState(&sounds, memoryLevel()));
    quilt::setBoolDefault(quilt::kSoundEffectsKey, true);
    core::seedRandom(17);
    clearCurrentFolder();

    window = quilt::QuiltoramaWindow::initWithFrame(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    parent = std::make_shared<ui::ViewController>();
    window->setRootViewController(parent);
    parent->view()->setBackgroundColor(gfx::Color::fromRGB255(250, 247, 240));

    sources = std::make_shared<quilt::PhotoSourceRegistry>();
    pasteboard = std::make_shared<media::MemoryPasteboard>();
    album = std::make_shared<RecordingAlbum>();
    editor = std::make_shared<FakeEditor>();
    tray = quilt::BrowseViewController::create();
    tray->setDelegate(editor);
    tray->setParentController(parent);
    tray->setPhotoSources(sources);
    tray->setPasteboard(pasteboard);
    tray->initBrowseViewWithFrame(trayContentFrame());
    tray->browseView()->setPhotoAlbum(album);
    tray->trayContents()->setPaperType(quilt::PaperType::Square);
    parent->view()->addSubview(tray->view());
    // The editor deals a shake only on the Shake stage, with photos and no picking run.
    shakeObserver = core::NotificationCenter::defaultCenter().addObserver(
        quilt::kShakeNotification, [this](const core::Notification&) {
          if (!browse().threadRunning() && contents().getPhotoCount() > 0) tray->doShake();
        });
    host->runPending();
  }

  void TearDown() override {
    if (!host) return;
    shakeObserver.reset();
    if (tray && tray->browseView()) waitForLoading();
    host->advance(3);
    tray.reset();
    window.reset();
    parent.reset();
    appState.reset();
    host.reset();
  }

  quilt::BrowseView& browse() { return *tray->browseView(); }
  quilt::TrayContents& contents() { return *tray->trayContents(); }

  // Waits (in real time) for the picking run to end, then lets the animations finish.
  void waitForLoading() {
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !browse().threadRunning(); }, 60))
        << "the picking run did not end";
    host->advance(1);
  }

  // Queues the files and loads them as a source would.
  void loadFiles(const std::vector<std::string>& paths, bool saveToAlbum = false) {
    for (const auto& path : paths) browse().addFilePickingSaveToAlbum(path, saveToAlbum);
    browse().doPickingThreadForPhotoTypeSinglePicking(editor->photoType, false);
    waitForLoading();
  }
  void loadSolidPhotos(int count) {
    for (int i = 0; i < count; ++i)
      browse().addImagePickingSaveToAlbum(solidImage(64 + i, 48, {0.1 * i, 0.5, 0.9 - 0.1 * i, 1}), false);
    browse().doPickingThreadForPhotoTypeSinglePicking(editor->photoType, false);
    waitForLoading();
  }

  // Opens the source menu and lets it grow in; the menu (none when the tray is full).
  std::shared_ptr<quilt::PhotoPickingView> openSourceMenu() {
    tray->doSelectPhoto();
    host->advance(0.5);
    return tray->photoView();
  }
  // The menu's button of the tag; null when the menu shows none.
  static quilt::ButtonPtr sourceMenuButton(const quilt::PhotoPickingView& menu, int tag) {
    for (const auto& view : menu.parts().list->subviews())
      if (view->tag() == tag) return std::dynamic_pointer_cast<ui::Button>(view);
    return nullptr;
  }

  // The alert on screen, if any.
  std::shared_ptr<ui::AlertView> visibleAlert() { return ui_test::visibleAlertUnder(window); }
  // Taps the button of the alert on screen and lets it go.
  void pressAlertButton(int index) {
    auto alert = visibleAlert();
    ASSERT_TRUE(alert) << "no alert on screen";
    tap(*alert->buttonAtIndex(index));
    host->advance(0.5);
  }
  // A tap on the middle of the view.
  void tap(const ui::View& view) {
    const gfx::Rect frame = view.convertRectToView(view.bounds(), nullptr);
    host->tap(frame.center());
    host->runPending();
  }
  void shake() {
    host->shake();
    host->runPending();
  }

  std::unique_ptr<host::HeadlessHost> host;
  std::unique_ptr<quilt::ScopedAppState> appState;
  std::vector<quilt::SoundEffect> sounds;
  std::shared_ptr<quilt::QuiltoramaWindow> window;
  std::shared_ptr<ui::ViewController> parent;
  std::shared_ptr<quilt::PhotoSourceRegistry> sources;
  std::shared_ptr<media::MemoryPasteboard> pasteboard;
  std::shared_ptr<RecordingAlbum> album;
  std::shared_ptr<FakeEditor> editor;
  std::shared_ptr<quilt::BrowseViewController> tray;
  core::ObserverToken shakeObserver;
};

}  // namespace tray_test

namespace gfx {
inline void PrintTo(const Size& size, std::ostream* out) {
  *out << size.width << " x " << size.height;
}
inline void PrintTo(const Rect& rect, std::ostream* out) {
  *out << "(" << rect.minX() << ", " << rect.minY() << ", " << rect.width() << ", " << rect.height() << ")";
}
}  // namespace gfx
