// The application delegate: runs the start-up routine before any window exists, opens the window with
// the home screen, tells the user what start-up could not do, and at termination lets the open work save
// itself and writes the settings. Its end runs the shut-down routine.
#pragma once

#include <memory>

#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "shell/application_startup.h"
#include "shell/home_screen_factory.h"

namespace quilt {

// Posted at termination; the open editor writes its work when it hears it.
inline constexpr const char* kSaveNotification = "save";

class AppDelegate : public ui::ApplicationDelegate {
 public:
  explicit AppDelegate(std::shared_ptr<HomeScreenFactory> factory);
  ~AppDelegate() override;

  void applicationDidFinishLaunching(ui::Application& application) override;
  void applicationWillTerminate(ui::Application& application) override;
  void applicationDidReceiveMemoryWarning(ui::Application& application) override;

  const std::shared_ptr<ui::Window>& window() const { return window_; }

 private:
  std::shared_ptr<HomeScreenFactory> factory_;
  std::shared_ptr<ui::Window> window_;
  bool initialized_ = false;
};

}  // namespace quilt
