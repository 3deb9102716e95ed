// What the share view tests share: a headless screen with a key window, the network switched on or off,
// a photo, and the alert on screen.
#pragma once

#include <gtest/gtest.h>

#include <cairo.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/network_checks.h"
#include "foundation/ui/image_helpers.h"
#include "platform/core/run_loop.h"
#include "platform/graphics/image.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "share/form/share_view.h"
#include "share/photohosts/async_image_view.h"
#include "share/pickers/list_picker.h"

namespace share_test {

// A photo of the size given, in one colour.
inline gfx::ImagePtr solidPhoto(int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.8, 0.3, 0.2);
  cairo_paint(cr);
  cairo_destroy(cr);
  auto image = gfx::Image::fromSurface(surface);
  cairo_surface_destroy(surface);
  return image;
}

// Whether the overlay ended showing the image of the name ("checkmark.png" once a post was taken).
inline bool showsMark(const quilt::MBProgressHUD& hud, const std::string& imageName) {
  const auto mark = std::dynamic_pointer_cast<ui::ImageView>(hud.customView());
  return hud.mode() == quilt::MBProgressHUD::CustomView && mark &&
         mark->image() == quilt::loadImage(imageName);
}

// Makes the network reachable or not for the connection checks.
inline void setOnline(bool online) {
  quilt::setReachabilityService(quilt::ReachabilityService{
      [online] { return online; },
      [online](const std::string&) { return online ? quilt::kReachableViaWiFi : quilt::kNotReachable; }});
}

// The alert on screen, if any (depth-first through the window).
inline std::shared_ptr<ui::AlertView> findAlert(const std::shared_ptr<ui::View>& root) {
  if (auto alert = std::dynamic_pointer_cast<ui::AlertView>(root)) return alert;
  for (const auto& subview : root->subviews())
    if (auto alert = findAlert(subview)) return alert;
  return nullptr;
}

// Whether every row icon of the list has ended its load (shown its picture, or kept the placeholder): the
// pictures are decoded on a worker after their bytes have come.
inline bool rowIconsSettled(quilt::ListPicker& picker) {
  for (int row = 0; row < picker.tableView()->numberOfRowsInSection(0); ++row) {
    const auto cell = picker.tableView()->cellForRowAtIndexPath({0, row});
    const auto icon = cell ? std::dynamic_pointer_cast<quilt::AsyncImageView>(
                                 cell->contentView()->viewWithTag(quilt::ListPicker::kIconTag))
                           : nullptr;
    if (icon && icon->isLoading()) return false;
  }
  return true;
}

class FinishRecorder : public quilt::ShareViewDelegate {
 public:
  void shareViewFinished(const std::shared_ptr<quilt::ShareView>&, bool ok) override {
    results.push_back(ok);
  }
  std::vector<bool> results;
};

struct HeadlessShareScreen : ::testing::Test {
  host::HeadlessHost host{1, 480};
  std::shared_ptr<ui::Window> window = makeWindow();
  std::shared_ptr<FinishRecorder> recorder = std::make_shared<FinishRecorder>();

  static std::shared_ptr<ui::Window> makeWindow() {
    auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    return window;
  }
  void TearDown() override { quilt::setReachabilityService({}); }

  // Waits in real time for the upload's worker to end, then lets the overlay linger and fade on the
  // virtual clock until it is gone.
  void finishUpload(const quilt::ShareView& view) {
    const auto hud = view.progressHUD();
    ASSERT_TRUE(hud);
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !hud->taskInProgress(); }, 30));
    host.advance(quilt::MBProgressHUD::kLinger + quilt::MBProgressHUD::kFadeDuration + 0.1);
  }
  // Runs the virtual clock (the panels' animations and timers) and real time (requests, workers) side by
  // side until done() holds or `seconds` of real time have passed.
  bool runBoth(const std::function<bool()>& done, double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      host.advance(0.05);
      core::RunLoop::main().runUntil(done, 0.02);
    }
    return true;
  }
  // Taps the button; when that put up the busy overlay, waits for the work under it to end, then lets
  // the overlay fade and a list slide in. False when the work did not end in time.
  bool tapAndAwaitOverlay(const quilt::ShareView& view, ui::Control& button, double seconds = 60) {
    button.sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    const auto hud = view.progressHUD();
    if (!hud) return true;  // a check stopped it before any work
    if (!runBoth([&] { return !hud->taskInProgress(); }, seconds)) return false;
    host.advance(quilt::MBProgressHUD::kFadeDuration + quilt::ListPicker::kSlideSeconds + 0.1);
    return true;
  }
  // Sends, as tapAndAwaitOverlay, and answers the overlay's last label ("" when nothing was sent).
  // `overlay` receives the send's overlay.
  std::string sendAndAwaitResult(const quilt::ShareView& view, double seconds = 60,
                                 std::shared_ptr<quilt::MBProgressHUD>* overlay = nullptr) {
    const auto hud = view.progressHUD();
    view.sendButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    const auto sent = view.progressHUD();
    if (!sent || sent == hud) return "";
    if (overlay) *overlay = sent;
    EXPECT_TRUE(runBoth([&] { return !sent->taskInProgress(); }, seconds));
    host.runPending();
    const std::string label = sent->labelText().value_or("");
    host.advance(quilt::MBProgressHUD::kLinger + quilt::MBProgressHUD::kFadeDuration + 0.1);
    return label;
  }
  // Puts a new service view on the window in place of `view` (if any), set up as the share screen sets it:
  // this fixture's recorder as delegate, a photo, the boundary "Larkstone_Boundary".
  template <class Service>
  void placeServiceView(std::shared_ptr<Service>& view, const std::string& databasePath) {
    if (view) view->removeFromSuperview();
    view = quilt::ShareView::create<Service>(gfx::Rect(0, 0, 320, 480), databasePath);
    view->setDelegate(recorder);
    view->setPhoto(solidPhoto(64, 48));
    view->setBoundary("Larkstone_Boundary");
    window->addSubview(view);
    host.runPending();
  }
  // Taps send; answers the alert it brought ("" for none) once the upload it started (if any) has ended and
  // its overlay has gone. `sent` receives that upload's overlay.
  std::string sendAndAwaitAlert(const quilt::ShareView& view,
                                std::shared_ptr<quilt::MBProgressHUD>* sent = nullptr) {
    const auto earlier = view.progressHUD();
    view.sendButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    const auto hud = view.progressHUD();
    if (!hud || hud == earlier) return dismissAlert();
    if (sent) *sent = hud;
    runBoth([&] { return findAlert(window) != nullptr || !hud->taskInProgress(); }, 30);
    const std::string alert = dismissAlert();
    finishUpload(view);
    return alert;
  }
  // Takes the alert on screen away; answers its message ("" for none).
  std::string dismissAlert() {
    host.advance(0.5);
    const auto alert = findAlert(window);
    if (!alert) return "";
    const std::string text = alert->title() + "|" + alert->message();
    alert->dismissWithClickedButtonIndex(0, false);
    host.advance(0.5);
    return text;
  }
};

}  // namespace share_test
