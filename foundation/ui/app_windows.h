// The application's key window, the topmost controller, and switching the application's touches.
//
// With no window at all the answers are null (and the zero rect); the helpers built on them then do
// nothing. Main thread only.
#pragma once

#include <memory>

#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

namespace quilt {

// The key window, or the first window when none is key.
std::shared_ptr<ui::Window> appKeyWindow();
gfx::Rect keyWindowBounds();
void addToKeyWindow(const std::shared_ptr<ui::View>& view);
// The key window's root controller followed through the controllers it presents.
std::shared_ptr<ui::ViewController> appTopViewController();
// Adds the view over everything shown: to the view of the topmost controller.
void addToTopView(const std::shared_ptr<ui::View>& view);
// Switches touches of the key window, of the topmost controller's view and of the root controller's view.
void setAppInteraction(bool enabled);
// Closes the modal screen `controller` shows as: asks its presenting controller (or, when it was not
// presented itself, its parent) to dismiss what it presents. Nothing happens for a controller that is
// neither presented nor contained.
void dismissModal(const std::shared_ptr<ui::ViewController>& controller, bool animated);

}  // namespace quilt
