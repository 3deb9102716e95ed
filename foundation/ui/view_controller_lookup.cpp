#include "foundation/ui/view_controller_lookup.h"

#include "platform/ui/window.h"

namespace quilt {

std::shared_ptr<ui::ViewController> viewController(const ui::View& view) {
  return traverseResponderChainForUIViewController(view);
}

std::shared_ptr<ui::ViewController> traverseResponderChainForUIViewController(const ui::View& view) {
  std::shared_ptr<ui::Responder> next = view.nextResponder();
  while (next) {
    if (auto controller = std::dynamic_pointer_cast<ui::ViewController>(next)) return controller;
    // A window's next responder is the application: the chain has left the views.
    if (!std::dynamic_pointer_cast<ui::View>(next) || std::dynamic_pointer_cast<ui::Window>(next)) {
      return nullptr;
    }
    next = next->nextResponder();
  }
  return nullptr;
}

}  // namespace quilt
