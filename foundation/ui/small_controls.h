// Small controls of the widget kit: a page control with image dots, a segmented control whose action
// fires also for selections made from code, a slider that snaps to steps, and a view that reports
// touches to a delegate. Main thread only.
#pragma once

#include <memory>

#include "platform/ui/controls/page_control.h"
#include "platform/ui/controls/segmented_control.h"
#include "platform/ui/controls/slider.h"

namespace quilt {

// Dots drawn from two images (the current page's and the others'), or from colours made into 6 x 6
// dots. With neither image set the control draws its usual dots.
class UTPageControl : public ui::PageControl {
 public:
  using ui::PageControl::PageControl;
  const gfx::ImagePtr& imageNormal() const { return imageNormal_; }
  void setImageNormal(gfx::ImagePtr image);
  const gfx::ImagePtr& imageCurrent() const { return imageCurrent_; }
  void setImageCurrent(gfx::ImagePtr image);
  void setImageToNormalCurrent(gfx::ImagePtr normal, gfx::ImagePtr current);
  void setImageNamedToNormalCurrent(const std::string& normalName, const std::string& currentName);
  void setColorToNormalCurrent(const gfx::Color& normal, const gfx::Color& current);
  void setCurrentPage(int page) override;
  void updateCurrentPageDisplay() { updateDots(); }
  void updateDots();
  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  gfx::ImagePtr imageNormal_, imageCurrent_;
};

// Every selection set from code fires value-changed exactly once, also for the index already selected.
class UTSegmentedControl : public ui::SegmentedControl {
 public:
  explicit UTSegmentedControl(const std::vector<std::string>& titles = {}, const gfx::Rect& frame = {});
  void setSelectedSegmentIndex(int index);

 private:
  bool actionSent_ = false;
  bool listening_ = false;
};

// Snaps its value to the nearest multiple of the step while dragged and when let go.
class UTSliderWithStep : public ui::Slider {
 public:
  using ui::Slider::Slider;
  // A step of 0 (or less) counts as 1.
  int step() const { return step_ > 0 ? step_ : 1; }
  void setStep(int step) { step_ = step; }
  void recalcuateStep();
  bool continueTracking(const ui::Touch& touch, const ui::Event& event) override;
  void endTracking(const ui::Touch* touch, const ui::Event* event) override;

 private:
  int step_ = 0;
};

class UTTouchHandlingView;

class UTTouchHandlingViewDelegate {
 public:
  virtual ~UTTouchHandlingViewDelegate() = default;
  virtual void touchHandlingViewDidTouched(UTTouchHandlingView& view) = 0;
};

// Tells its delegate when a touch begins on it, and passes the touch on to nobody.
class UTTouchHandlingView : public ui::View {
 public:
  using ui::View::View;
  std::shared_ptr<UTTouchHandlingViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UTTouchHandlingViewDelegate>& delegate) { delegate_ = delegate; }
  void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

 private:
  std::weak_ptr<UTTouchHandlingViewDelegate> delegate_;
};

}  // namespace quilt
