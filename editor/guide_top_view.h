// The stage balloon: a dark rounded balloon under the stage bar, pointing up at the button of a stage, with
// the guide text of a stage-level editor tool tag. It takes no touches and closes at the next "guide"
// notification or 1.5 seconds after it was added with animation. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/notification_center.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/view.h"

namespace quilt {

class GuideTopView : public ui::View {
 public:
  static constexpr double kLifetime = 1.5;

  // Over the frame (the editor's bounds), for the guide id (a stage-level editor tool tag).
  static std::shared_ptr<GuideTopView> initWithFrameTag(const gfx::Rect& frame, int guideId);
  GuideTopView(const gfx::Rect& frame, int guideId);  // use initWithFrameTag
  ~GuideTopView() override;

  // Added with animation it fades in after the delay and closes 1.5 seconds after being added (the delay
  // counts within them); without animation it stays until "guide". `didStop` runs once it has gone.
  void addToSuperviewWithAnimationDelay(const std::shared_ptr<ui::View>& view, bool animated, double delay,
                                        std::function<void()> didStop);
  void disappear();

  int guideType() const { return guideType_; }
  const std::shared_ptr<ui::Label>& label() const { return label_; }
  // The rounded balloon under the arrow, as tall as its words need.
  gfx::Rect balloonRect() const;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  int guideType_;
  double balloonHeight_ = 0;
  std::shared_ptr<ui::Label> label_;
  std::function<void()> didStop_;
  core::ObserverToken guideObserver_;
  bool disappearing_ = false;
};

}  // namespace quilt
