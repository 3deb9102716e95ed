// The application's window: the root of a view tree on the screen.
//
// Every event passes through sendEvent(), which subclasses override to look at what goes by (they must
// call the base to have it delivered). Touches go to the views they began on, motions to the first
// responder (or the window when there is none) and up the responder chain from there.
#pragma once

#include <memory>

#include "platform/ui/view.h"

namespace ui {

class ViewController;

class Window : public View {
 public:
  explicit Window(const gfx::Rect& frame);
  ~Window() override;

  void makeKeyAndVisible();
  void makeKeyWindow();
  bool isKeyWindow() const;

  std::shared_ptr<ViewController> rootViewController() const { return rootViewController_; }
  // The controller's view fills the window; a visible window shows it at once (with its appearance calls).
  void setRootViewController(std::shared_ptr<ViewController> controller);

  virtual void sendEvent(const Event& event);

  std::shared_ptr<Responder> nextResponder() const override;

 private:
  void deliverTouches(const Event& event);
  void deliverMotion(const Event& event);

  std::shared_ptr<ViewController> rootViewController_;
  bool visible_ = false;
};

}  // namespace ui
