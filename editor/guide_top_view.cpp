#include "editor/guide_top_view.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "editor/editor_tool_tags.h"
#include "editor/guide_fading.h"
#include "foundation/app_texts.h"
#include "foundation/ui/colors.h"
#include "platform/core/run_loop.h"

namespace quilt {

namespace {

constexpr double kBalloonLeft = 20, kBalloonTop = 55, kBalloonWidth = 280, kBalloonHeight = 50,
                 kArrowTop = 42;

std::optional<gfx::Color> textColorOf(int guideId) {
  switch (guideId) {
    case tooltag::kShakeStage:
      return colorRGB255(224, 255, 150);
    case tooltag::kEditStage:
    case tooltag::kShakeOrEditGuide:
      return colorRGB255(72, 224, 224);
    case tooltag::kShareStage:
      return colorRGB255(172, 172, 255);
    default:
      return std::nullopt;
  }
}

// Where the arrow points: the stage's button on the stage bar.
std::optional<double> arrowXOf(int guideId) {
  switch (guideId) {
    case tooltag::kShakeStage:
      return 75;
    case tooltag::kEditStage:
    case tooltag::kShakeOrEditGuide:
      return 145;
    case tooltag::kShareStage:
      return 215;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::shared_ptr<GuideTopView> GuideTopView::initWithFrameTag(const gfx::Rect& frame, int guideId) {
  auto guide = std::make_shared<GuideTopView>(frame, guideId);
  guide->addSubview(guide->label_);
  std::weak_ptr<GuideTopView> weak = guide;
  guide->guideObserver_ = core::NotificationCenter::defaultCenter().addObserver(
      kGuideCloseNotification, [weak](const core::Notification&) {
        if (auto view = weak.lock()) view->disappear();
      });
  return guide;
}

GuideTopView::GuideTopView(const gfx::Rect& frame, int guideId) : ui::View(frame), guideType_(guideId) {
  setUserInteractionEnabled(false);
  setBackgroundColor(gfx::Color::clear());
  label_ = makeGuideLabel(guideMessageForId(static_cast<uint32_t>(guideId)), frame.size.width - 60);
  // The balloon is 50 points tall, or taller where its words' lines need it (a script with taller lines, a
  // longer translation), so that none of them is left out.
  const gfx::Size words = label_->bounds().size;
  balloonHeight_ = std::max(kBalloonHeight, words.height);
  label_->setFrame(
      {std::trunc((frame.size.width - words.width) / 2), kBalloonTop, words.width, balloonHeight_});
  if (auto color = textColorOf(guideId)) label_->setTextColor(*color);
}

gfx::Rect GuideTopView::balloonRect() const {
  return {kBalloonLeft, kBalloonTop, kBalloonWidth, balloonHeight_};
}

GuideTopView::~GuideTopView() {
  core::RunLoop::main().cancelDelayedCalls(this);
}

void GuideTopView::draw(gfx::Context& context, const gfx::Rect&) {
  gfx::Path balloon;
  balloon.addRoundedRect(balloonRect(), 10, 10);
  if (auto x = arrowXOf(guideType_)) {
    balloon.moveTo({*x, kArrowTop});
    balloon.lineTo({*x - 10, kBalloonTop});
    balloon.lineTo({*x + 10, kBalloonTop});
    balloon.close();
  }
  fillGuideBalloon(context, balloon);
}

void GuideTopView::addToSuperviewWithAnimationDelay(const std::shared_ptr<ui::View>& view, bool animated,
                                                    double delay, std::function<void()> didStop) {
  didStop_ = std::move(didStop);
  if (!animated) {
    view->addSubview(sharedView());
    return;
  }
  guideFadeIn(sharedView(), view, delay);
  std::weak_ptr<GuideTopView> weak = std::static_pointer_cast<GuideTopView>(sharedView());
  core::RunLoop::main().performAfterDelay(
      kLifetime,
      [weak] {
        if (auto guide = weak.lock()) guide->disappear();
      },
      this);
}

void GuideTopView::disappear() {
  if (disappearing_) return;
  disappearing_ = true;
  guideObserver_.reset();
  core::RunLoop::main().cancelDelayedCalls(this);
  guideFadeOut(sharedView(), std::move(didStop_));
}

}  // namespace quilt
