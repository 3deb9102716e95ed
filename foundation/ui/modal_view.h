// A panel that enters over a dimming view with one of seven styles, keeps the application's touches off
// while it moves, tells a delegate of its appearance and disappearance, and leaves with the mirror of its
// entrance. An overlay view of the screen may be lifted into the panel while it is up and is put back
// where it stood afterwards. Main thread only.
#pragma once

#include <memory>

#include "platform/ui/view.h"

namespace quilt {

class UTModalView;

// Every call is optional.
class UTModalViewDelegate {
 public:
  virtual ~UTModalViewDelegate() = default;
  virtual void modalViewWillAppear(UTModalView&) {}
  virtual void modalViewDidAppear(UTModalView&) {}
  virtual void modalViewWillDisappear(UTModalView&) {}
  virtual void modalViewDidDisappear(UTModalView&) {}
};

class UTModalView : public ui::View {
 public:
  // Entrance and exit styles; a value outside them slides from and to the bottom.
  enum class AppearType : int {
    SlideFromBottom = 0,
    SlideFromRight = 1,
    SlideFromLeft = 2,
    PopIn = 3,
    Zoom = 4,
    Fade = 5,
    SlideByBarHeight = 6,
  };

  // Over the key window's bounds.
  UTModalView();
  explicit UTModalView(const gfx::Rect& frame);

  // Takes the view's bounds as its frame and enters over it.
  void showInView(const std::shared_ptr<ui::View>& view);
  // Keeps its own frame and enters into the view.
  void showInViewPartially(const std::shared_ptr<ui::View>& view);
  // Keeps its frame and enters on the key window (attachToWindow) or the topmost controller's view.
  void show();
  // Leaves, then goes from its container with its dimming view.
  void dismiss();

  const gfx::Color& underColor() const { return underColor_; }
  void setUnderColor(const gfx::Color& color) { underColor_ = color; }
  const std::shared_ptr<ui::View>& overlayView() const { return overlayView_; }
  void setOverlayView(std::shared_ptr<ui::View> view) { overlayView_ = std::move(view); }
  gfx::Point springCenter() const { return springCenter_; }
  void setSpringCenter(gfx::Point center) { springCenter_ = center; }
  double barWidth() const { return barWidth_; }
  void setBarWidth(double width) { barWidth_ = width; }
  double barHeight() const { return barHeight_; }
  void setBarHeight(double height) { barHeight_ = height; }
  double animationDuration() const { return animationDuration_; }
  void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
  std::shared_ptr<UTModalViewDelegate> modalDelegate() const { return modalDelegate_.lock(); }
  void setModalDelegate(const std::shared_ptr<UTModalViewDelegate>& delegate) { modalDelegate_ = delegate; }
  bool attachToWindow() const { return attachToWindow_; }
  void setAttachToWindow(bool attach) { attachToWindow_ = attach; }
  AppearType appearType() const { return appearType_; }
  void setAppearType(AppearType type) { appearType_ = type; }
  // The dimming view of the current showing (null before the first).
  const std::shared_ptr<ui::View>& underView() const { return underView_; }

 protected:
  // The appearance steps; subclasses extend them and call these.
  virtual void viewWillAppear();
  virtual void viewDidAppear();
  virtual void viewWillDisappear();
  virtual void viewDidDisappear();

 private:
  void enter(const std::shared_ptr<ui::View>& container, const gfx::Rect& underFrame, bool underTakesTouches);
  std::shared_ptr<UTModalView> self() { return std::static_pointer_cast<UTModalView>(sharedView()); }

  std::shared_ptr<ui::View> underView_;
  std::weak_ptr<ui::View> superviewOfOverlay_;
  int overlayZOrder_ = 0;
  gfx::Color underColor_ = gfx::Color::clear();
  std::shared_ptr<ui::View> overlayView_;
  gfx::Point springCenter_;
  double barWidth_ = 0, barHeight_ = 0;
  double animationDuration_ = 0.3;
  std::weak_ptr<UTModalViewDelegate> modalDelegate_;
  bool attachToWindow_ = false;
  AppearType appearType_ = AppearType::SlideFromBottom;
};

}  // namespace quilt
