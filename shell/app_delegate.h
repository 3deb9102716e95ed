// The application delegate: runs the start-up routine before any window exists, opens the window with
// the home screen, tells the user what start-up could not do, and at termination lets the open work save
// itself. It owns what the program keeps for its whole run; its end (once the application has let go of
// its windows) closes, in order, the screens, the program's services and the start-up routine's
// resources, and writes the settings last, so that what anything wrote as it closed is kept.
#pragma once

#include <memory>

#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "shell/application_startup.h"
#include "shell/home_screen_factory.h"
#include "shell/program_services.h"

namespace quilt {

// Posted at termination; the open editor writes its work when it hears it.
inline constexpr const char* kSaveNotification = "save";

class AppDelegate : public ui::ApplicationDelegate {
 public:
  // The services, when given, are the program's (main() gives them; tests of single screens give none).
  explicit AppDelegate(std::shared_ptr<HomeScreenFactory> factory,
                       std::unique_ptr<ProgramServices> services = nullptr);
  ~AppDelegate() override;

  void applicationDidFinishLaunching(ui::Application& application) override;
  void applicationWillTerminate(ui::Application& application) override;
  void applicationDidReceiveMemoryWarning(ui::Application& application) override;

  const std::shared_ptr<ui::Window>& window() const { return window_; }

 private:
  std::unique_ptr<ProgramServices> services_;
  std::shared_ptr<HomeScreenFactory> factory_;
  std::shared_ptr<ui::Window> window_;
  bool initialized_ = false;
};

}  // namespace quilt
