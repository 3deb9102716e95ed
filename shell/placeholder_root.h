// What the window shows until the home screen exists: the paper-white screen with the application's
// name in the middle.
#pragma once

#include <memory>

#include "platform/ui/application.h"
#include "platform/ui/view_controller.h"

namespace quilt {

std::shared_ptr<ui::ViewController> makePlaceholderRootController();

// An application delegate that opens the window with the placeholder screen at launch.
class PlaceholderApplicationDelegate : public ui::ApplicationDelegate {
 public:
  void applicationDidFinishLaunching(ui::Application& application) override;
};

}  // namespace quilt
