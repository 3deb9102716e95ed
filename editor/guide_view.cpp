#include "editor/guide_view.h"

#include <cmath>

#include "editor/guide_fading.h"
#include "platform/core/run_loop.h"

namespace quilt {

std::shared_ptr<GuideView> GuideView::initWithFrameMessageEffect(const gfx::Rect& frame,
                                                                 const std::string& message, bool effect) {
  auto guide = std::make_shared<GuideView>(frame, message, effect);
  guide->addSubview(guide->label_);
  std::weak_ptr<GuideView> weak = guide;
  guide->guideObserver_ = core::NotificationCenter::defaultCenter().addObserver(
      kGuideCloseNotification, [weak](const core::Notification&) {
        auto view = weak.lock();
        if (!view) return;
        if (view->effect_)
          view->disappearByInterrupt();
        else
          view->disappear();
      });
  return guide;
}

GuideView::GuideView(const gfx::Rect& frame, const std::string& message, bool effect)
    : ui::View(frame), effect_(effect) {
  setUserInteractionEnabled(false);
  setBackgroundColor(gfx::Color::clear());
  label_ = makeGuideLabel(message, frame.size.width - 60);
  label_->setTextColor(gfx::Color::white());
  const gfx::Size size = label_->bounds().size;
  gfx::Rect labelFrame(
      {std::trunc((frame.size.width - size.width) / 2), std::trunc((frame.size.height - size.height) / 2)},
      size);
  if (effect) labelFrame.origin.y += kEffectDrop;
  label_->setFrame(labelFrame);
  bgRect_ = labelFrame.insetBy(-20, -20);
}

GuideView::~GuideView() {
  core::RunLoop::main().cancelDelayedCalls(this);
}

void GuideView::draw(gfx::Context& context, const gfx::Rect&) {
  gfx::Path balloon;
  balloon.addRoundedRect(bgRect_, 10, 10);
  fillGuideBalloon(context, balloon);
}

void GuideView::addToSuperviewWithAnimationDelayDuration(const std::shared_ptr<ui::View>& view, bool animated,
                                                         double delay, double duration) {
  if (!animated) {
    view->addSubview(sharedView());
    return;
  }
  guideFadeIn(sharedView(), view, delay);
  std::weak_ptr<GuideView> weak = std::static_pointer_cast<GuideView>(sharedView());
  core::RunLoop::main().performAfterDelay(
      duration,
      [weak] {
        if (auto guide = weak.lock()) guide->disappear();
      },
      this);
}

void GuideView::stopObserving() {
  guideObserver_.reset();
  core::RunLoop::main().cancelDelayedCalls(this);
}

void GuideView::disappear() {
  if (gone_) return;
  gone_ = true;
  stopObserving();
  guideFadeOut(sharedView(), nullptr);
}

void GuideView::disappearByInterrupt() {
  if (gone_) return;
  gone_ = true;
  stopObserving();
  removeFromSuperview();
}

void GuideView::disableInterrupt() {
  setUserInteractionEnabled(true);
  guideObserver_.reset();
}

}  // namespace quilt
