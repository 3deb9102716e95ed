#include "editor/guide_view.h"

#include <cmath>

#include "editor/guide_fading.h"
#include "platform/core/run_loop.h"
#include "platform/graphics/text.h"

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
  auto font = gfx::Font::named("Helvetica-Bold", 16);
  const gfx::Size size =
      gfx::textSize(message, *font, {frame.size.width - 60, 9999}, gfx::LineBreakMode::WordWrap);
  const double w = std::ceil(size.width), h = std::ceil(size.height);
  gfx::Rect labelFrame(std::trunc((frame.size.width - w) / 2), std::trunc((frame.size.height - h) / 2), w, h);
  if (effect) labelFrame.origin.y += kEffectDrop;
  label_ = std::make_shared<ui::Label>(labelFrame);
  label_->setText(message);
  label_->setFont(font);
  label_->setTextColor(gfx::Color::white());
  label_->setTextAlignment(gfx::TextAlignment::Center);
  label_->setNumberOfLines(0);
  label_->setBackgroundColor(gfx::Color::clear());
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
