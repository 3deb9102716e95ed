// A view that shows a larger content area through its bounds: dragging moves the content offset (the
// bounds origin), with rubber-banding at the edges, momentum after a flick, paging, and pinch zooming of
// one content view between a minimum and maximum scale.
//
// The class is written in pieces: scroll_view.cpp (content size, offsets and their limits),
// scroll_view_touches.cpp (holding touches back from content, dragging), scroll_view_motion.cpp
// (deceleration after a flick, paging, animated offsets), scroll_view_zoom.cpp (pinching and zooming) and
// scroll_indicators.h (the scroll bars).
//
// Touches that begin on content are held back for kTouchDelay seconds: when the finger starts a drag
// within that time the content never sees the touch; when it lifts first, the content gets the whole
// tap. A touch already handed to content (a finger that rested on a button before moving) is cancelled
// when the finger moves past kDragThreshold and the drag starts, unless touchesShouldCancelInContentView()
// says no (a slider keeps its thumb's finger), so a scrolling area full of buttons still scrolls and a
// button only fires for a tap. Offsets and delegate reports move on the main run loop's clock.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/run_loop.h"
#include "platform/graphics/geometry.h"
#include "platform/ui/controls/scroll_indicators.h"
#include "platform/ui/view.h"

namespace ui {

class ScrollView;

// Every method is optional.
class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate();
  virtual void scrollViewDidScroll(ScrollView& scrollView);
  virtual void scrollViewWillBeginDragging(ScrollView& scrollView);
  virtual void scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate);
  virtual void scrollViewWillBeginDecelerating(ScrollView& scrollView);
  virtual void scrollViewDidEndDecelerating(ScrollView& scrollView);
  virtual void scrollViewDidEndScrollingAnimation(ScrollView& scrollView);
  // The content view that pinching scales; none (the default) means no zooming.
  virtual std::shared_ptr<View> viewForZoomingInScrollView(ScrollView& scrollView);
  virtual void scrollViewWillBeginZooming(ScrollView& scrollView, View* view);
  virtual void scrollViewDidZoom(ScrollView& scrollView);
  virtual void scrollViewDidEndZooming(ScrollView& scrollView, View* view, double scale);
  virtual bool scrollViewShouldScrollToTop(ScrollView& scrollView);
};

class ScrollView : public View {
 public:
  static constexpr double kTouchDelay = 0.15;
  static constexpr double kDragThreshold = 10;
  static constexpr double kDecelerationNormal = 0.998;  // speed kept per millisecond
  static constexpr double kDecelerationFast = 0.99;

  explicit ScrollView(const gfx::Rect& frame = {});
  ~ScrollView() override;

  void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }

  gfx::Size contentSize() const { return contentSize_; }
  void setContentSize(gfx::Size size);
  gfx::Point contentOffset() const { return bounds().origin; }
  void setContentOffset(gfx::Point offset, bool animated = false);
  const gfx::EdgeInsets& contentInset() const { return contentInset_; }
  void setContentInset(const gfx::EdgeInsets& inset);
  gfx::EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
  void setScrollIndicatorInsets(const gfx::EdgeInsets& insets) { indicatorInsets_ = insets; }

  // The offsets the content rests between (inset included).
  gfx::Point minimumContentOffset() const;
  gfx::Point maximumContentOffset() const;

  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool on) { scrollEnabled_ = on; }
  bool bounces() const { return bounces_; }
  void setBounces(bool on) { bounces_ = on; }
  bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
  void setAlwaysBounceVertical(bool on) { alwaysBounceVertical_ = on; }
  bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
  void setAlwaysBounceHorizontal(bool on) { alwaysBounceHorizontal_ = on; }
  bool isPagingEnabled() const { return pagingEnabled_; }
  void setPagingEnabled(bool on) { pagingEnabled_ = on; }
  bool isDirectionalLockEnabled() const { return directionalLock_; }
  void setDirectionalLockEnabled(bool on) { directionalLock_ = on; }
  double decelerationRate() const { return decelerationRate_; }
  void setDecelerationRate(double rate) { decelerationRate_ = rate; }
  bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
  void setShowsHorizontalScrollIndicator(bool on) { showsHorizontal_ = on; }
  bool showsVerticalScrollIndicator() const { return showsVertical_; }
  void setShowsVerticalScrollIndicator(bool on) { showsVertical_ = on; }
  IndicatorStyle indicatorStyle() const { return indicatorStyle_; }
  void setIndicatorStyle(IndicatorStyle style) { indicatorStyle_ = style; }
  void flashScrollIndicators();
  bool delaysContentTouches() const { return delaysContentTouches_; }
  void setDelaysContentTouches(bool on) { delaysContentTouches_ = on; }
  bool canCancelContentTouches() const { return canCancelContentTouches_; }
  void setCanCancelContentTouches(bool on) { canCancelContentTouches_ = on; }
  bool scrollsToTop() const { return scrollsToTop_; }
  void setScrollsToTop(bool on) { scrollsToTop_ = on; }

  bool isTracking() const { return trackingTouch_ != nullptr; }
  bool isDragging() const { return dragging_; }
  bool isDecelerating() const { return motion_ == Motion::Decelerating; }

  // --- zooming ---
  double zoomScale() const { return zoomScale_; }
  void setZoomScale(double scale, bool animated = false);
  double minimumZoomScale() const { return minimumZoomScale_; }
  void setMinimumZoomScale(double scale) { minimumZoomScale_ = scale; }
  double maximumZoomScale() const { return maximumZoomScale_; }
  void setMaximumZoomScale(double scale) { maximumZoomScale_ = scale; }
  bool bouncesZoom() const { return bouncesZoom_; }
  void setBouncesZoom(bool on) { bouncesZoom_ = on; }
  bool isZooming() const { return zooming_; }
  // Zooms so that the rect (in the zooming view's coordinates) fills the bounds as far as the limits allow.
  void zoomToRect(const gfx::Rect& rect, bool animated);

  // Scrolls the least distance that shows the rect (content coordinates).
  void scrollRectToVisible(const gfx::Rect& rect, bool animated);

  // Whether a drag may take a touch away from the content view it was handed to: yes, except for controls
  // whose own gesture is a drag (Control::dragsWithTheFinger).
  virtual bool touchesShouldCancelInContentView(View& view);
  // Whether content under the finger gets the touch at all (default: yes).
  virtual bool touchesShouldBegin(const TouchSet& touches, const Event& event, View& contentView);

  std::shared_ptr<View> hitTest(gfx::Point point, const Event* event) override;
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void touchesCancelled(const TouchSet& touches, const Event& event) override;
  void layoutSubviews() override;
  void didMoveToWindow() override;

 protected:
  // Called after every change of the content offset, before the delegate hears of it.
  virtual void contentOffsetDidChange() {}
  // Where a flick that would coast to `projected` comes to rest, or none to coast freely. Paging rests on
  // the nearest page in the direction of the flick.
  virtual std::optional<gfx::Point> restingOffsetForFlick(gfx::Point projected, gfx::Point velocity);
  // A tap that no content took (the finger lifted without a drag): the point is in bounds coordinates.
  virtual void didTapContent(gfx::Point) {}
  // The scroll view's own views (the indicators), which content code should skip.
  bool isIndicator(const View* view) const;

 private:
  enum class Motion { None, Decelerating, Animating };
  // What the end of a motion is reported as.
  enum class EndReport { None, Decelerating, ScrollingAnimation, Zooming };
  static constexpr double kAnimatedScrollDuration = 0.3;
  static constexpr double kBounceBackDuration = 0.3;

  // --- offsets (scroll_view.cpp) ---
  void applyOffset(gfx::Point offset);
  gfx::Point clampOffset(gfx::Point offset) const;
  gfx::Point rubberBand(gfx::Point offset) const;
  bool canScrollHorizontally() const;
  bool canScrollVertically() const;
  bool isMoving() const { return dragging_ || motion_ != Motion::None || zooming_; }
  void updateIndicators(bool moving);
  void updateIndicators() { updateIndicators(isMoving()); }

  // --- touches and dragging (scroll_view_touches.cpp) ---
  void deliverHeldTouches();
  void dropHeldTouches();
  void forward(TouchPhase phase, const TouchSet& touches, const Event& event);
  void beginDrag(const Event& event);
  // The finger's speed over its last moves, as the content's (points per second).
  gfx::Point releaseVelocity() const;

  // --- motion (scroll_view_motion.cpp) ---
  // The finger lifted after a drag: coast, rest on a page, settle back inside the edges, or stop.
  void endDrag();
  void startTicking();
  void stopMotion();
  void tick();
  void decelerate(double dt);
  void animateOffsetTo(gfx::Point target, double duration, EndReport report);
  void animateZoomTo(double scale, gfx::Point anchorInZoomView, gfx::Point anchorInViewport,
                     EndReport report);
  void finishMotion();

  // --- zooming (scroll_view_zoom.cpp) ---
  std::shared_ptr<View> zoomingView();
  // Scales the zooming view so that its point anchorInZoomView stays at anchorInViewport (a position
  // within the visible area), the content offset kept within its limits.
  void applyZoom(double scale, gfx::Point anchorInZoomView, gfx::Point anchorInViewport);
  bool beginPinch(const TouchPtr& first, const TouchPtr& second);
  void pinchMoved();
  void endPinch();
  gfx::Point pinchMidpointInViewport() const;

  // Settings.
  std::weak_ptr<ScrollViewDelegate> delegate_;
  gfx::Size contentSize_;
  gfx::EdgeInsets contentInset_, indicatorInsets_;
  bool scrollEnabled_ = true, bounces_ = true, alwaysBounceVertical_ = false, alwaysBounceHorizontal_ = false;
  bool pagingEnabled_ = false, directionalLock_ = false;
  bool showsHorizontal_ = true, showsVertical_ = true;
  bool delaysContentTouches_ = true, canCancelContentTouches_ = true, scrollsToTop_ = true;
  double decelerationRate_ = kDecelerationNormal;
  IndicatorStyle indicatorStyle_ = IndicatorStyle::Default;

  // Touches: the finger being followed, and the content it began on.
  TouchPtr trackingTouch_;
  std::weak_ptr<View> pendingTarget_;  // set by hitTest for the touch about to begin
  std::weak_ptr<View> contentTarget_;
  bool contentHasTouch_ = false;
  std::optional<Event> heldEvent_;
  TouchSet heldTouches_;
  core::TaskId heldDelivery_ = 0;
  bool forwarding_ = false;  // content handing touches up the responder chain back to us is ignored

  // Dragging.
  bool dragging_ = false;
  bool lockedHorizontal_ = false, lockedVertical_ = false;
  gfx::Point dragStartOffset_, dragStartLocation_;
  struct Sample {
    double time;
    gfx::Point location;
  };
  std::vector<Sample> samples_;

  // Motion: coasting after a flick, or an animation of the offset or the zoom scale.
  Motion motion_ = Motion::None;
  core::TaskId timer_ = 0;
  double lastTick_ = 0;
  gfx::Point velocity_;  // points per second, of the offset
  gfx::Point animFrom_, animTo_;
  double animStart_ = 0, animDuration_ = 0;
  EndReport endReport_ = EndReport::None;
  double zoomFrom_ = 1, zoomTo_ = 1;
  bool animatesZoom_ = false;
  gfx::Point zoomViewportAnchor_;

  // Zooming.
  double zoomScale_ = 1, minimumZoomScale_ = 1, maximumZoomScale_ = 1;
  bool bouncesZoom_ = true, zooming_ = false;
  TouchPtr pinchTouches_[2];
  double pinchStartDistance_ = 0, pinchStartScale_ = 1;
  gfx::Point pinchAnchor_;  // zoom view coordinates under the fingers' midpoint

  ScrollIndicators indicators_;
};

}  // namespace ui
