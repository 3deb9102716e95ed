// A stack of controllers shown one at a time under a navigation bar, with an optional toolbar below:
// pushing slides the new screen in from the right, popping slides it back out.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/controls/navigation_bar.h"
#include "platform/ui/controls/toolbar.h"
#include "platform/ui/view_controller.h"

namespace ui {

class NavigationController : public ViewController, public NavigationBarDelegate {
 public:
  static std::shared_ptr<NavigationController> create(const std::shared_ptr<ViewController>& root);

  void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
  // Answers the controller taken off, or null when only the root is left.
  std::shared_ptr<ViewController> popViewController(bool animated);
  std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);

  std::shared_ptr<ViewController> topViewController() const;
  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }

  // The bar shows the navigation items of the stack; its back button pops.
  std::shared_ptr<NavigationBar> navigationBar();
  std::shared_ptr<Toolbar> toolbar();
  bool isNavigationBarHidden() const { return navigationBarHidden_; }
  void setNavigationBarHidden(bool hidden);
  bool isToolbarHidden() const { return toolbarHidden_; }
  void setToolbarHidden(bool hidden);

  void loadView() override;

  // The toolbar's items, from the top controller.
  void showToolbarItems(const std::vector<std::shared_ptr<BarButtonItem>>& items, bool animated);
  bool shouldPopItem(NavigationBar& bar, NavigationItem& item) override;

  static constexpr double kPushDuration = 0.35;

 protected:
  std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;
  // For screens that are navigation controllers themselves and push their first controller later.
  NavigationController() = default;

 private:
  gfx::Rect contentFrame();
  void showChildView(const std::shared_ptr<ViewController>& controller);
  // Slides from one child's view to another's; `forward` is a push.
  void slide(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to,
             bool forward, bool animated);
  bool isShowing() const;
  // Shows the stack's items on the bar, sliding them in the push or pop direction when animated.
  void updateBars(bool animated, bool forward);

  std::vector<std::shared_ptr<ViewController>> stack_;
  std::shared_ptr<NavigationBar> navigationBar_;
  std::shared_ptr<Toolbar> toolbar_;
  bool navigationBarHidden_ = false;
  bool toolbarHidden_ = true;
};

}  // namespace ui
