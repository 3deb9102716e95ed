// The centred message: a dark rounded balloon with a white text, the guide of a tool bar or palette as it
// opens and the editor's hints (select a photo first, effects). It closes after its duration or at the next
// "guide" notification: the hint style (effect) at once, the guide style with a fade. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/core/notification_center.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/view.h"

namespace quilt {

class GuideView : public ui::View {
 public:
  static constexpr double kEffectDrop = 30;  // the hint style sits this much lower

  // Over the frame (the editor's bounds).
  static std::shared_ptr<GuideView> initWithFrameMessageEffect(const gfx::Rect& frame,
                                                               const std::string& message, bool effect);
  GuideView(const gfx::Rect& frame, const std::string& message,
            bool effect);  // use initWithFrameMessageEffect
  ~GuideView() override;

  // Added with animation it fades in after the delay and fades out `duration` seconds after being added;
  // without animation it is simply added.
  void addToSuperviewWithAnimationDelayDuration(const std::shared_ptr<ui::View>& view, bool animated,
                                                double delay, double duration);
  void disappear();
  // Removed at once, without the fade.
  void disappearByInterrupt();
  // From now on only the duration ends it, and it takes the touches on what lies beneath.
  void disableInterrupt();

  bool effect() const { return effect_; }
  const gfx::Rect& bgRect() const { return bgRect_; }
  const std::shared_ptr<ui::Label>& label() const { return label_; }
  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  void stopObserving();

  bool effect_;
  gfx::Rect bgRect_;
  std::shared_ptr<ui::Label> label_;
  core::ObserverToken guideObserver_;
  bool gone_ = false;
};

}  // namespace quilt
