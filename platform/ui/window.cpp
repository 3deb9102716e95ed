/*
 * Puts a window on screen and routes events into its view tree. makeKeyAndVisible registers the
 * window with the application and, on first showing, runs the root controller's appearance calls.
 * setRootViewController swaps controllers with matching calls while the window is visible.
 * sendEvent sends touches to their views and motions to the first responder.
 */
#include "platform/ui/window.h"

#include <map>

#include "platform/ui/application.h"
#include "platform/ui/view_controller.h"

namespace ui {

Window::Window(const gfx::Rect& frame) : View(frame) {}

Window::~Window() = default;

void Window::makeKeyAndVisible() {
  auto self = std::static_pointer_cast<Window>(sharedView());
  Application::shared()->addWindow(self);
  makeKeyWindow();
  // Appearance calls only on the first showing; later calls just make the window key and
  // recomposite it.
  if (!visible_) {
    visible_ = true;
    if (rootViewController_) {
      rootViewController_->beginAppearanceTransition(true, false);
      rootViewController_->endAppearanceTransition();
    }
  }
  setNeedsComposite();
}

void Window::makeKeyWindow() {
  auto self = std::static_pointer_cast<Window>(sharedView());
  Application::shared()->addWindow(self);
  Application::shared()->setKeyWindow(self);
}

bool Window::isKeyWindow() const {
  return Application::shared()->keyWindow().get() == this;
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
  // Setting the same controller again is ignored, so no appearance calls repeat.
  if (controller == rootViewController_) return;
  if (rootViewController_) {
    auto old = rootViewController_;
    // Only while visible, since a hidden window never told the controller it appeared.
    if (visible_) old->beginAppearanceTransition(false, false);
    if (old->isViewLoaded()) old->view()->removeFromSuperview();
    if (visible_) old->endAppearanceTransition();
  }
  rootViewController_ = std::move(controller);
  if (!rootViewController_) return;
  auto view = rootViewController_->view();
  view->setFrame(bounds());
  view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
  if (visible_) rootViewController_->beginAppearanceTransition(true, false);
  addSubview(view);
  if (visible_) rootViewController_->endAppearanceTransition();
}

void Window::sendEvent(const Event& event) {
  if (event.type() == EventType::Touches)
    deliverTouches(event);
  else
    deliverMotion(event);
}

void Window::deliverTouches(const Event& event) {
  // One call per phase and view, in the order the fingers went down.
  for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled}) {
    std::vector<std::pair<std::shared_ptr<View>, TouchSet>> groups;
    for (const auto& touch : event.allTouches()) {
      if (touch->phase() != phase) continue;
      auto view = touch->view();
      if (!view) continue;
      auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == view; });
      if (it == groups.end())
        groups.push_back({view, {touch}});
      else
        it->second.push_back(touch);
    }
    for (auto& [view, touches] : groups) view->sendTouches(phase, touches, event);
  }
}

void Window::deliverMotion(const Event& event) {
  // Phases other than Began and Ended, Moved included, arrive as cancellations.
  std::shared_ptr<Responder> target = Application::shared()->firstResponder();
  if (!target) target = sharedView();
  switch (event.motionPhase()) {
    case TouchPhase::Began:
      target->motionBegan(event.subtype(), event);
      break;
    case TouchPhase::Ended:
      target->motionEnded(event.subtype(), event);
      break;
    default:
      target->motionCancelled(event.subtype(), event);
      break;
  }
}

std::shared_ptr<Responder> Window::nextResponder() const {
  // The window's next responder is the application.
  return Application::shared();
}

}  // namespace ui
