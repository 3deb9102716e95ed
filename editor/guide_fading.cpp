#include "editor/guide_fading.h"

#include "foundation/ui/text_fitting.h"
#include "platform/ui/animations.h"

namespace quilt {

namespace {

void fade(const std::shared_ptr<ui::View>& view, double alpha, double delay,
          ui::AnimationCompletion completion) {
  ui::animate(
      kGuideFadeDuration, delay, ui::AnimationOptionCurveEaseOut | ui::AnimationOptionBeginFromCurrentState,
      [&] { view->setAlpha(alpha); }, std::move(completion));
}

}  // namespace

void guideFadeIn(const std::shared_ptr<ui::View>& guide, const std::shared_ptr<ui::View>& superview,
                 double delay) {
  guide->setAlpha(0);
  superview->addSubview(guide);
  fade(guide, 1, delay, nullptr);
}

void guideFadeOut(const std::shared_ptr<ui::View>& guide, std::function<void()> done) {
  std::weak_ptr<ui::View> weak = guide;
  fade(guide, 0, 0, [weak, done = std::move(done)](bool) {
    if (auto view = weak.lock()) view->removeFromSuperview();
    if (done) done();
  });
}

void fillGuideBalloon(gfx::Context& context, const gfx::Path& path) {
  context.save();
  context.setAlpha(0.8);
  context.setShadow({0, 0}, 20, gfx::Color::white());
  context.setFillColor(gfx::Color::black());
  context.fillPath(path);
  context.restore();
}

std::shared_ptr<ui::Label> makeGuideLabel(const std::string& text, double maxWidth) {
  auto label = std::make_shared<ui::Label>();
  label->setText(text);
  label->setFont(gfx::Font::named("Helvetica-Bold", 16));
  label->setTextAlignment(gfx::TextAlignment::Center);
  label->setBackgroundColor(gfx::Color::clear());
  wrapLabelToWidth(*label, maxWidth);
  return label;
}

}  // namespace quilt
