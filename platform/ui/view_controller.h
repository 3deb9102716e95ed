// A controller of one screen: it makes its view when first asked, hears when the view appears and
// disappears, presents other controllers modally and can sit inside a navigation controller.
//
// Modal presentation covers the whole window: the presented controller's view is added over the
// presenting one and, once it has arrived, the presenting view leaves the window until dismissal.
// The whole application ignores touches while a presentation or dismissal moves.
//
// Controllers are shared objects (std::make_shared); their view is made on first use, never in a
// constructor.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/responder.h"

namespace ui {

class View;
class NavigationController;
class NavigationItem;
class BarButtonItem;

enum class ModalTransitionStyle { CoverVertical, FlipHorizontal, CrossDissolve };

class ViewController : public Responder {
 public:
  ViewController();
  ~ViewController() override;

  // The root view, made by loadView() and viewDidLoad() on first use.
  std::shared_ptr<View> view();
  bool isViewLoaded() const { return view_ != nullptr; }
  void setView(std::shared_ptr<View> view);

  const std::string& title() const { return title_; }
  // Also the title of the navigation item.
  void setTitle(const std::string& title);

  // What a navigation bar shows for this screen (made on first use, with the controller's title).
  const std::shared_ptr<NavigationItem>& navigationItem();
  // What a navigation controller's toolbar shows while this screen is on top.
  const std::vector<std::shared_ptr<BarButtonItem>>& toolbarItems() const { return toolbarItems_; }
  void setToolbarItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);

  // --- overridable steps ---
  // Makes the root view; the default is a plain view the size of the screen.
  virtual void loadView();
  virtual void viewDidLoad();
  virtual void viewWillAppear(bool animated);
  virtual void viewDidAppear(bool animated);
  virtual void viewWillDisappear(bool animated);
  virtual void viewDidDisappear(bool animated);

  // --- modal presentation ---
  ModalTransitionStyle modalTransitionStyle() const { return modalTransitionStyle_; }
  void setModalTransitionStyle(ModalTransitionStyle style) { modalTransitionStyle_ = style; }
  // Presents over this controller (or over its outermost parent). Refused (and logged) while this
  // controller already presents one.
  void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                             std::function<void()> completion = nullptr);
  // Sent to the presenting controller or to the presented one: dismisses what is presented (with
  // everything it presents in turn).
  void dismissViewController(bool animated, std::function<void()> completion = nullptr);
  std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
  std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }

  // --- containment ---
  std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
  std::shared_ptr<NavigationController> navigationController() const;

  std::shared_ptr<Responder> nextResponder() const override;

  // Appearance calls, forwarded to the children that are showing. Containers and windows call these.
  void beginAppearanceTransition(bool appearing, bool animated);
  void endAppearanceTransition();

  // Duration of modal transitions, in seconds.
  static constexpr double kCoverDuration = 0.4;
  static constexpr double kFlipDuration = 0.75;
  static constexpr double kDissolveDuration = 0.4;

 protected:
  // The children whose views show with this controller's (a navigation controller: its top one).
  virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const { return {}; }
  void setParent(const std::shared_ptr<ViewController>& parent) { parent_ = parent; }

 private:
  friend class NavigationController;
  enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
  std::shared_ptr<ViewController> sharedController();
  std::shared_ptr<ViewController> outermost();
  void finishDismissal(const std::shared_ptr<ViewController>& presented, std::function<void()> completion);

  std::shared_ptr<View> view_;
  std::string title_;
  std::shared_ptr<NavigationItem> navigationItem_;
  std::vector<std::shared_ptr<BarButtonItem>> toolbarItems_;
  ModalTransitionStyle modalTransitionStyle_ = ModalTransitionStyle::CoverVertical;
  std::shared_ptr<ViewController> presented_;
  std::weak_ptr<ViewController> presenting_;
  std::weak_ptr<ViewController> parent_;
  Appearance appearance_ = Appearance::Disappeared;
  bool transitionAnimated_ = false;
  bool busy_ = false;  // a presentation or dismissal is moving
};

}  // namespace ui
