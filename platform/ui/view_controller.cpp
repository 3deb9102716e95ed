/*
 * Runs a screen controller's life. The root view is made lazily on the first view() call.
 * Appearance callbacks move through a four-state machine that begin and end calls drive and
 * forward to childrenForAppearance(). Modal presentation swaps the outermost controller's view in
 * the window for the presented one. Presenting and dismissing link controllers through presented_
 * (downward) and presenting_ (a weak link upward), and set busy_ while an animation runs so that a
 * second request is refused. Each move ends in one finish closure that ends the appearance calls,
 * restores touch handling and runs the completion.
 */
#include "platform/ui/view_controller.h"

#include "platform/core/log.h"
#include "platform/ui/animations.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/navigation_item.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace ui {

ViewController::ViewController() = default;

ViewController::~ViewController() = default;

std::shared_ptr<ViewController> ViewController::sharedController() {
  // shared_from_this only works while a shared_ptr owns the controller, so controllers must be
  // made with make_shared.
  return std::static_pointer_cast<ViewController>(shared_from_this());
}

std::shared_ptr<View> ViewController::view() {
  // If an overriding loadView() leaves view_ empty, a screen-sized view is put in; viewDidLoad
  // runs only on the call that made the view.
  if (!view_) {
    loadView();
    if (!view_) setView(std::make_shared<View>(Screen::main().bounds()));
    viewDidLoad();
  }
  return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
  // The old view's link back is cleared before the new view is linked, so a replaced view no
  // longer names this controller.
  if (view_) view_->viewController_.reset();
  view_ = std::move(view);
  if (view_) view_->viewController_ = sharedController();
}

void ViewController::loadView() {
  setView(std::make_shared<View>(Screen::main().bounds()));
}
void ViewController::viewDidLoad() {}
void ViewController::viewWillAppear(bool) {}
void ViewController::viewDidAppear(bool) {}
void ViewController::viewWillDisappear(bool) {}
void ViewController::viewDidDisappear(bool) {}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
  // Walks parent_ upward, so a controller nested several containers deep still finds the nearest
  // navigation controller; an expired parent ends the search.
  for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(p)) return nav;
  }
  return nullptr;
}

std::shared_ptr<Responder> ViewController::nextResponder() const {
  // The responder chain goes from the controller to its view's superview; null when the view is
  // unloaded or detached.
  if (view_) {
    if (auto sup = view_->superview()) return sup;
  }
  return nullptr;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
  // Kept so endAppearanceTransition passes the same flag to the did-callbacks.
  transitionAnimated_ = animated;
  if (appearing) {
    // A repeated begin in the same direction is dropped, and children are not told either.
    if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing) return;
    // Loads the view before viewWillAppear so overrides can reach it.
    view();
    appearance_ = Appearance::Appearing;
    viewWillAppear(animated);
  } else {
    if (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing) return;
    appearance_ = Appearance::Disappearing;
    viewWillDisappear(animated);
  }
  for (const auto& child : childrenForAppearance()) child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
  // Example: begin(true, true) left Appearing, so this sets Appeared and calls
  // viewDidAppear(true); an end with no transition under way returns without touching children.
  if (appearance_ == Appearance::Appearing) {
    appearance_ = Appearance::Appeared;
    viewDidAppear(transitionAnimated_);
  } else if (appearance_ == Appearance::Disappearing) {
    appearance_ = Appearance::Disappeared;
    viewDidDisappear(transitionAnimated_);
  } else {
    return;
  }
  for (const auto& child : childrenForAppearance()) child->endAppearanceTransition();
}

std::shared_ptr<ViewController> ViewController::outermost() {
  // Presentation and dismissal run on the top container, so a child inside a navigation controller
  // presents over the whole container.
  auto c = sharedController();
  while (auto p = c->parentViewController()) c = p;
  return c;
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                                           std::function<void()> completion) {
  auto host = outermost();
  // Refused for null, for presenting onto itself, while the host already presents or is moving, or
  // when the controller is already presented elsewhere.
  if (!controller || controller == host || host->presented_ || host->busy_ ||
      controller->presentingViewController()) {
    core::log("presentViewController: already presenting, or nothing to present; ignored");
    return;
  }
  // isViewLoaded is checked first so an unloaded host is not loaded just to find it has no window.
  auto window = host->isViewLoaded() ? host->view()->window() : nullptr;
  if (!window) {
    core::log("presentViewController: the presenting view is not in a window; ignored");
    return;
  }
  // Linked before the appearance calls, so presentingViewController() answers inside
  // viewWillAppear.
  host->presented_ = controller;
  controller->presenting_ = host;
  auto shown = controller->view();
  shown->setFrame(window->bounds());
  shown->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
  host->beginAppearanceTransition(false, animated);
  controller->beginAppearanceTransition(true, animated);

  // The host view leaves only if it is still in the window and still presents this controller; the
  // host's end call comes before the presented one's.
  auto finish = [host, controller, animated, completion = std::move(completion)] {
    host->busy_ = false;
    if (host->view()->superview() && host->presented_ == controller) host->view()->removeFromSuperview();
    host->endAppearanceTransition();
    controller->endAppearanceTransition();
    if (animated) Application::shared()->endIgnoringInteractionEvents();
    if (completion) completion();
  };
  if (!animated) {
    window->addSubview(shown);
    finish();
    return;
  }
  host->busy_ = true;
  // Balanced by finish, which ends ignoring only when animated.
  Application::shared()->beginIgnoringInteractionEvents();
  switch (controller->modalTransitionStyle()) {
    case ModalTransitionStyle::CoverVertical: {
      // Example: window height 480 and rest center y 240, so the view starts at y 720 and slides
      // up to 240.
      const gfx::Point rest = shown->center();
      performWithoutAnimation([&] { shown->setCenter({rest.x, rest.y + window->bounds().size.height}); });
      window->addSubview(shown);
      animate(
          kCoverDuration, 0, AnimationOptionCurveEaseOut, [&] { shown->setCenter(rest); },
          [finish](bool) { finish(); });
      break;
    }
    case ModalTransitionStyle::CrossDissolve:
      performWithoutAnimation([&] { shown->setAlpha(0); });
      window->addSubview(shown);
      animate(
          kDissolveDuration, 0, AnimationOptionCurveEaseInOut, [&] { shown->setAlpha(1); },
          [finish](bool) { finish(); });
      break;
    case ModalTransitionStyle::FlipHorizontal:
      // The transition is registered before the subviews change so the window flips between old
      // and new content; the host view leaves here, so finish's superview check skips it.
      window->addTransition(
          {TransitionKind::FlipFromRight, Edge::Right, kFlipDuration, AnimationCurve::EaseInOut},
          [finish](bool) { finish(); });
      window->addSubview(shown);
      host->view()->removeFromSuperview();
      break;
  }
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
  std::shared_ptr<ViewController> host;
  if (presented_)
    host = sharedController();
  else
    host = presentingViewController();
  if (!host) {
    // With no presentation link, the outermost container is retried, so a child of a presented
    // navigation controller dismisses it.
    auto outer = outermost();
    if (outer.get() != this) return outer->dismissViewController(animated, std::move(completion));
    core::log("dismissViewController: nothing is presented; ignored");
    return;
  }
  if (host->busy_) {
    core::log("dismissViewController: a presentation is still moving; ignored");
    return;
  }
  // Everything presented from here up goes; only the topmost is seen leaving.
  std::vector<std::shared_ptr<ViewController>> chain;
  // Example: host A presents B, which presents C, so chain is [B, C] and top is C.
  for (auto c = host->presented_; c; c = c->presented_) chain.push_back(c);
  auto top = chain.back();
  auto topView = top->view();
  auto window = topView->window();
  auto hostView = host->view();
  // The host view goes back beneath the top view so it is revealed as the top leaves; if the top
  // is not a direct child of the window, the host view is appended.
  if (window) {
    hostView->setFrame(window->bounds());
    if (topView->superview() == window)
      window->insertSubviewBelow(hostView, topView);
    else
      window->addSubview(hostView);
  }
  for (const auto& c : chain) {
    // Middle controllers' views leave at once, with no appearance calls.
    if (c != top && c->isViewLoaded()) c->view()->removeFromSuperview();
  }
  top->beginAppearanceTransition(false, animated);
  host->beginAppearanceTransition(true, animated);

  auto finish = [host, chain, top, animated, completion = std::move(completion)] {
    host->busy_ = false;
    auto v = top->view();
    v->removeFromSuperview();
    // CrossDissolve faded the view to 0, so alpha is restored for a later presentation.
    performWithoutAnimation([&] { v->setAlpha(1); });
    for (const auto& c : chain) {
      c->presenting_.reset();
      c->presented_.reset();
    }
    host->presented_.reset();
    top->endAppearanceTransition();
    host->endAppearanceTransition();
    if (animated) Application::shared()->endIgnoringInteractionEvents();
    if (completion) completion();
  };
  // Without a window there is nothing to animate, so finish runs at once.
  if (!animated || !window) {
    finish();
    return;
  }
  host->busy_ = true;
  Application::shared()->beginIgnoringInteractionEvents();
  switch (top->modalTransitionStyle()) {
    case ModalTransitionStyle::CoverVertical: {
      const gfx::Point c = topView->center();
      animate(
          kCoverDuration, 0, AnimationOptionCurveEaseIn,
          [&] {
            topView->setCenter({c.x, c.y + window->bounds().size.height});
          },
          [finish, topView, c](bool) {
            finish();
            // After finish, the center is put back so a later presentation starts from the rest
            // position.
            performWithoutAnimation([&] { topView->setCenter(c); });
          });
      break;
    }
    case ModalTransitionStyle::CrossDissolve:
      animate(
          kDissolveDuration, 0, AnimationOptionCurveEaseInOut, [&] { topView->setAlpha(0); },
          [finish](bool) { finish(); });
      break;
    case ModalTransitionStyle::FlipHorizontal:
      window->addTransition(
          {TransitionKind::FlipFromLeft, Edge::Left, kFlipDuration, AnimationCurve::EaseInOut},
          [finish](bool) { finish(); });
      topView->removeFromSuperview();
      break;
  }
}

void ViewController::setTitle(const std::string& title) {
  title_ = title;
  // Only an existing item is updated; otherwise navigationItem() later builds one from title_.
  if (navigationItem_) navigationItem_->setTitle(title);
}

const std::shared_ptr<NavigationItem>& ViewController::navigationItem() {
  if (!navigationItem_) navigationItem_ = std::make_shared<NavigationItem>(title_);
  return navigationItem_;
}

void ViewController::setToolbarItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated) {
  toolbarItems_ = std::move(items);
  // Shown now only when this is the navigation controller's top screen; otherwise the items are
  // only stored.
  if (auto nav = navigationController(); nav && nav->topViewController().get() == this)
    nav->showToolbarItems(toolbarItems_, animated);
}

}  // namespace ui
