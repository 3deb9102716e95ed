// The whole application on the headless phone, for the end-to-end road: a data folder that lives across two
// processes (the second start of the application is a process of its own, as when a person starts it
// again), the application started as main() starts it, and a person's ways into it: taps on what is on
// screen, drags, typing and shakes. On-screen things are found by walking the window's view tree.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/headless/headless_host.h"
#include "platform/media/pasteboard.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"
#include "shell/program_services.h"

namespace app_test {

// The folder shared by the road's processes: home/ (the application's data), config/ (device profile,
// user folders) and Pictures/ (the photo library). QUILT_APP_ROAD_DIR names it; the build gives each run of
// the road one of its own.
std::string roadFolder();
std::string picturesFolder();
// Empties the road folder and fills it as a fresh machine: the phone profile (of that screen scale) and a
// Pictures folder with the fixture photos (two at the top, two in an album "Trip").
void prepareFreshRoad(int scale = 2);

// Every view under the root (itself included) for which `match` is true, depth first, hidden ones left out
// (a person cannot tap what is not shown).
std::vector<std::shared_ptr<ui::View>> findAll(const std::shared_ptr<ui::View>& root,
                                               const std::function<bool(const ui::View&)>& match);
template <typename T>
std::vector<std::shared_ptr<T>> findAllOf(const std::shared_ptr<ui::View>& root) {
  std::vector<std::shared_ptr<T>> found;
  for (const auto& view : findAll(root, [](const ui::View& v) { return dynamic_cast<const T*>(&v); }))
    found.push_back(std::static_pointer_cast<T>(view));
  return found;
}
template <typename T>
std::shared_ptr<T> findOf(const std::shared_ptr<ui::View>& root) {
  auto found = findAllOf<T>(root);
  return found.empty() ? nullptr : found.back();  // the last one is the one on top
}
// The button showing that title, topmost first.
std::shared_ptr<ui::Button> buttonTitled(const std::shared_ptr<ui::View>& root, const std::string& title);
// The view of that tag, topmost first.
std::shared_ptr<ui::View> viewTagged(const std::shared_ptr<ui::View>& root, int tag);
// The view tree as text (class, tag, frame in the window, title or text), for finding one's way.
std::string describeTree(const std::shared_ptr<ui::View>& root);

// One start of the application, from launch to termination.
class AppSession {
 public:
  // A phone screen of 480 points at that scale (a road that compares no pictures draws faster at 1).
  explicit AppSession(int scale = 2);
  ~AppSession();
  AppSession(const AppSession&) = delete;
  AppSession& operator=(const AppSession&) = delete;

  // What main() makes before the launch, for a road to add to (until launch(), which hands it over).
  quilt::ProgramServices& services() { return *services_; }
  // Launches it as main() does: the photo sources, the application delegate with the program's screens
  // and services.
  void launch();
  // Ends it the way closing the window does: the open work saves itself, then the application lets go of
  // its windows as the host does when its loop ends, and what the program kept closes and the settings
  // are written.
  void quit();

  host::HeadlessHost& host() { return *host_; }
  std::shared_ptr<ui::Window> window() const;
  // The pasteboard other programs put pictures on.
  media::MemoryPasteboard& pasteboard() { return *pasteboard_; }

  // ---- a person's input ----
  void tap(const std::shared_ptr<ui::View>& view);
  void tapAt(gfx::Point point) { host_->tap(point); }
  void drag(gfx::Point from, gfx::Point to);
  // A finger that rests a moment before it moves, so that what lies under it in a scroll view has it.
  void holdAndDrag(gfx::Point from, gfx::Point to);
  // Two fingers about `center`, as a person turns a photo: one comes down and rests a moment, the second
  // follows, then both turn from `fromAngle` to `toAngle` (radians) while their distance goes from
  // `fromDistance` to `toDistance`.
  void turnWithTwoFingers(gfx::Point center, double fromDistance, double toDistance, double fromAngle,
                          double toAngle);
  // Lets the screen's animations run.
  void settle(double seconds = 1.0) { host_->advance(seconds); }
  // Runs the loop (real time, the virtual clock moving in small steps) until `done`, at most `limit`
  // seconds of real time; false when it never came.
  bool waitFor(const std::function<bool()>& done, double limit = 60);
  // The same for a screen that comes after a worker's result and its own timed steps: the virtual clock
  // moves on in small steps while it waits.
  bool waitForScreen(const std::function<bool()>& done, double limit = 60);

  // The alert on screen, if any; tapping its button of that index.
  std::shared_ptr<ui::AlertView> alert() const;
  void answerAlert(int buttonIndex);

  // The point of the view's centre in the window.
  static gfx::Point centerOf(const ui::View& view);

 private:
  std::unique_ptr<host::HeadlessHost> host_;
  std::shared_ptr<media::MemoryPasteboard> pasteboard_;
  std::unique_ptr<quilt::ProgramServices> services_;
  bool launched_ = false;
  bool terminated_ = false;
};

}  // namespace app_test
