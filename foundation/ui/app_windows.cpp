#include "foundation/ui/app_windows.h"

#include "platform/ui/application.h"

namespace quilt {

std::shared_ptr<ui::Window> appKeyWindow() {
  const auto& application = ui::Application::shared();
  if (auto key = application->keyWindow()) return key;
  const auto& windows = application->windows();
  return windows.empty() ? nullptr : windows.front();
}

gfx::Rect keyWindowBounds() {
  auto window = appKeyWindow();
  return window ? window->bounds() : gfx::Rect();
}

void addToKeyWindow(const std::shared_ptr<ui::View>& view) {
  if (auto window = appKeyWindow(); window && view) window->addSubview(view);
}

std::shared_ptr<ui::ViewController> appTopViewController() {
  auto window = appKeyWindow();
  std::shared_ptr<ui::ViewController> top = window ? window->rootViewController() : nullptr;
  while (top && top->presentedViewController()) top = top->presentedViewController();
  return top;
}

void addToTopView(const std::shared_ptr<ui::View>& view) {
  if (auto top = appTopViewController(); top && view) top->view()->addSubview(view);
}

void setAppInteraction(bool enabled) {
  auto window = appKeyWindow();
  if (!window) return;
  window->setUserInteractionEnabled(enabled);
  if (auto top = appTopViewController()) top->view()->setUserInteractionEnabled(enabled);
  if (auto root = window->rootViewController()) root->view()->setUserInteractionEnabled(enabled);
}

void dismissModal(const std::shared_ptr<ui::ViewController>& controller, bool animated) {
  if (!controller) return;
  std::shared_ptr<ui::ViewController> owner = controller->presentingViewController();
  if (!owner) owner = controller->parentViewController();
  if (owner) owner->dismissViewController(animated);
}

}  // namespace quilt
