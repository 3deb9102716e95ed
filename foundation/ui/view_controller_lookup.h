// Finding the controller a view belongs to, by walking up its responder chain: the first controller met
// is the answer; a chain that reaches something other than a view or a controller (the window's
// application, or nothing) answers null. Used to present a sheet from the controller of a tapped view.
#pragma once

#include <memory>

#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"

namespace quilt {

std::shared_ptr<ui::ViewController> viewController(const ui::View& view);
std::shared_ptr<ui::ViewController> traverseResponderChainForUIViewController(const ui::View& view);

}  // namespace quilt
