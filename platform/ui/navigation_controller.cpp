#include "platform/ui/navigation_controller.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/ui/animations.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "platform/ui/view.h"

namespace ui {

std::shared_ptr<NavigationController> NavigationController::create(
    const std::shared_ptr<ViewController>& root) {
  std::shared_ptr<NavigationController> nav(new NavigationController());
  if (root) {
    root->setParent(nav);
    nav->stack_.push_back(root);
  }
  return nav;
}

void NavigationController::loadView() {
  const gfx::Rect b = Screen::main().bounds();
  auto root = std::make_shared<View>(b);
  root->setBackgroundColor(gfx::Color::white());
  setView(root);
  navigationBar_ = std::make_shared<NavigationBar>(gfx::Rect(0, 0, b.width(), NavigationBar::kHeight));
  navigationBar_->setDelegate(std::static_pointer_cast<NavigationController>(sharedController()));
  toolbar_ =
      std::make_shared<Toolbar>(gfx::Rect(0, b.height() - Toolbar::kHeight, b.width(), Toolbar::kHeight));
  navigationBar_->setHidden(navigationBarHidden_);
  toolbar_->setHidden(toolbarHidden_);
  root->addSubview(navigationBar_);
  root->addSubview(toolbar_);
  if (auto top = topViewController()) showChildView(top);
  updateBars(false, true);
}

void NavigationController::updateBars(bool animated, bool forward) {
  if (!isViewLoaded()) return;
  std::vector<std::shared_ptr<NavigationItem>> items;
  for (const auto& c : stack_) items.push_back(c->navigationItem());
  navigationBar_->setItems(std::move(items));
  if (animated && navigationBar_->window())
    navigationBar_->addTransition({TransitionKind::Push, forward ? Edge::Right : Edge::Left, kPushDuration});
  if (auto top = topViewController()) showToolbarItems(top->toolbarItems(), animated);
}

void NavigationController::showToolbarItems(const std::vector<std::shared_ptr<BarButtonItem>>& items,
                                            bool animated) {
  if (isViewLoaded()) toolbar_->setItems(items, animated);
}

bool NavigationController::shouldPopItem(NavigationBar&, NavigationItem& item) {
  // The back button pops the top controller; the bar follows the stack.
  auto top = topViewController();
  if (top && top->navigationItem().get() == &item) popViewController(true);
  return false;
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
  return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<NavigationBar> NavigationController::navigationBar() {
  view();
  return navigationBar_;
}

std::shared_ptr<Toolbar> NavigationController::toolbar() {
  view();
  return toolbar_;
}

void NavigationController::setNavigationBarHidden(bool hidden) {
  navigationBarHidden_ = hidden;
  if (!isViewLoaded()) return;
  navigationBar_->setHidden(hidden);
  if (auto top = topViewController()) top->view()->setFrame(contentFrame());
}

void NavigationController::setToolbarHidden(bool hidden) {
  toolbarHidden_ = hidden;
  if (!isViewLoaded()) return;
  toolbar_->setHidden(hidden);
  if (auto top = topViewController()) top->view()->setFrame(contentFrame());
}

gfx::Rect NavigationController::contentFrame() {
  const gfx::Rect b = view()->bounds();
  const double top = navigationBarHidden_ ? 0 : NavigationBar::kHeight;
  const double bottom = toolbarHidden_ ? 0 : Toolbar::kHeight;
  return gfx::Rect(0, top, b.width(), b.height() - top - bottom);
}

void NavigationController::showChildView(const std::shared_ptr<ViewController>& controller) {
  auto v = controller->view();
  v->setFrame(contentFrame());
  v->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
  view()->insertSubviewBelow(v, navigationBar_);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::childrenForAppearance() const {
  if (auto top = topViewController()) return {top};
  return {};
}

bool NavigationController::isShowing() const {
  return isViewLoaded() && view_->window() != nullptr;
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller,
                                              bool animated) {
  if (!controller || controller->parentViewController() ||
      std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) {
    core::log("pushViewController: the controller is already in a container; ignored");
    return;
  }
  auto from = topViewController();
  controller->setParent(std::static_pointer_cast<NavigationController>(sharedController()));
  stack_.push_back(controller);
  if (!isViewLoaded()) return;
  slide(from, controller, true, animated);
  updateBars(animated && isShowing(), true);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
  if (stack_.size() <= 1) return nullptr;
  auto from = stack_.back();
  stack_.pop_back();
  from->setParent(nullptr);
  if (isViewLoaded()) {
    slide(from, topViewController(), false, animated);
    updateBars(animated && isShowing(), false);
  }
  return from;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
  std::vector<std::shared_ptr<ViewController>> popped;
  if (stack_.size() <= 1) return popped;
  auto from = stack_.back();
  popped.assign(stack_.begin() + 1, stack_.end());
  stack_.resize(1);
  for (const auto& c : popped) {
    c->setParent(nullptr);
    if (c != from && c->isViewLoaded()) c->view()->removeFromSuperview();
  }
  if (isViewLoaded()) {
    slide(from, topViewController(), false, animated);
    updateBars(animated && isShowing(), false);
  }
  return popped;
}

void NavigationController::slide(const std::shared_ptr<ViewController>& from,
                                 const std::shared_ptr<ViewController>& to, bool forward, bool animated) {
  const bool showing = isShowing() && appearance_ == Appearance::Appeared;
  animated = animated && showing && from;
  showChildView(to);
  if (!forward && from) view()->insertSubviewBelow(to->view(), from->view());  // uncovered from below
  if (showing) {
    if (from) from->beginAppearanceTransition(false, animated);
    to->beginAppearanceTransition(true, animated);
  }
  auto self = std::static_pointer_cast<NavigationController>(sharedController());
  auto finish = [self, from, to, showing, animated] {
    // A later push or pop may have made `from` the top again; its view stays then.
    if (from && from != self->topViewController() && from->isViewLoaded())
      from->view()->removeFromSuperview();
    if (showing) {
      if (from) from->endAppearanceTransition();
      to->endAppearanceTransition();
    }
    if (animated) Application::shared()->endIgnoringInteractionEvents();
  };
  if (!animated) {
    finish();
    return;
  }
  Application::shared()->beginIgnoringInteractionEvents();
  const double width = view()->bounds().width();
  auto fromView = from->view(), toView = to->view();
  const gfx::Point rest = toView->center();
  const gfx::Point fromRest = fromView->center();
  performWithoutAnimation([&] { toView->setCenter({rest.x + (forward ? width : -width), rest.y}); });
  animate(
      kPushDuration, 0, AnimationOptionCurveEaseInOut,
      [&] {
        toView->setCenter(rest);
        fromView->setCenter({fromRest.x + (forward ? -width : width), fromRest.y});
      },
      [finish, fromView, fromRest](bool) {
        finish();
        performWithoutAnimation([&] { fromView->setCenter(fromRest); });
      });
}

}  // namespace ui
