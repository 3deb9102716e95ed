#include "editor/start_guide_view.h"

#include "editor/guide_fading.h"
#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/localized_text.h"
#include "foundation/ui/colors.h"
#include "foundation/ui/control_factories.h"
#include "foundation/ui/text_fitting.h"
#include "platform/graphics/text.h"

namespace quilt {

namespace {

const gfx::Color kGrey = colorWhite255(130);
constexpr double kDimming = 0.5;
// A translation longer than the English is set smaller, down to these sizes, to show whole: the panel's
// words in its two lines, each caption on its one line.
constexpr double kMinimumTouchStartSize = 20;
constexpr double kMinimumCaptionSize = 10;
// The panel's words keep this far from its sides, so that a long line does not touch its rounded edges.
constexpr double kTouchStartSideMargin = 8;

}  // namespace

std::shared_ptr<StartGuideView> StartGuideView::initWithFrame(const gfx::Rect& frame) {
  auto sheet = std::make_shared<StartGuideView>(frame);
  sheet->addSubview(sheet->label_);
  sheet->addSubview(sheet->checkButton_);
  std::weak_ptr<StartGuideView> weak = sheet;
  setButtonAction(*sheet->checkButton_, sheet.get(), [weak](ui::Control&, const ui::Event*) {
    if (auto view = weak.lock()) view->buttonClicked();
  });
  return sheet;
}

StartGuideView::StartGuideView(const gfx::Rect& frame) : ui::View(frame) {
  setBackgroundColor(gfx::Color::clear());
  const double h = frame.size.height;
  rectRound_ = gfx::Rect(70, h / 2 - 80, 180, 160);

  label_ = std::make_shared<ui::Label>(rectRound_);
  label_->setText(localizedText("G_TOUCH_START"));
  label_->setFont(gfx::Font::named("Helvetica-Bold", 40));
  label_->setNumberOfLines(2);
  label_->setLineBreakMode(gfx::LineBreakMode::WordWrap);
  label_->setTextAlignment(gfx::TextAlignment::Center);
  label_->setTextColor(kGrey);
  label_->setBackgroundColor(gfx::Color::clear());
  const gfx::Size wordsPlace{rectRound_.width() - 2 * kTouchStartSideMargin, rectRound_.height()};
  label_->setFont(fontFittingBox(label_->text(), label_->font(), wordsPlace, 2, kMinimumTouchStartSize));

  checkButton_ = buttonWithTagFrame(kCheckButtonTag, {10, h / 2 + 85, 300, 30});
  checkButton_->setAdjustsImageWhenHighlighted(false);
  setButtonStateImagesNamed(*checkButton_, std::string("check_off.png"), std::string("check_on.png"),
                            std::string("check_on.png"), std::nullopt);
  setButtonTitle(*checkButton_, localizedText("G_HIDE_GUIDE"), std::string("Helvetica"), 15);
  setButtonStateTitleColors(*checkButton_, gfx::Color::white(), colorRGB255(200, 200, 200),
                            gfx::Color::white(), gfx::Color::white());
}

void StartGuideView::buttonClicked() {
  checkButton_->setSelected(!checkButton_->isSelected());
}

void StartGuideView::addToSuperviewWithAnimationDelay(const std::shared_ptr<ui::View>& view, bool animated,
                                                      double delay, std::function<void()> didStop) {
  didStop_ = std::move(didStop);
  if (animated)
    guideFadeIn(sharedView(), view, delay);
  else
    view->addSubview(sharedView());
}

void StartGuideView::touchesBegan(const ui::TouchSet&, const ui::Event&) {
  if (!isUserInteractionEnabled()) return;
  if (checkButton_->isSelected()) setBoolDefault(kPrefSpotGuideShakeKey, false);
  setUserInteractionEnabled(false);
  disappear();
}

void StartGuideView::disappear() {
  guideFadeOut(sharedView(), std::move(didStop_));
}

void StartGuideView::draw(gfx::Context& context, const gfx::Rect&) {
  const double h = bounds().size.height;
  // The editor under the sheet is dimmed, so that the white captions read at 4.5:1 whatever lies there.
  context.setFillColor(gfx::Color::black(kDimming));
  context.fillRect(bounds());
  // Dots on the stage buttons, Home, Setting and the two Shake tab buttons.
  context.setFillColor(gfx::Color{1, 0, 0, 0.9});
  const gfx::Point dots[] = {{63, 37},  {133, 37},    {203, 37},    {12, 30},
                             {292, 30}, {72, h - 50}, {234, h - 50}};
  for (const gfx::Point& dot : dots) {
    gfx::Path circle;
    circle.addEllipseInRect({dot.x, dot.y, 14, 14});
    context.fillPath(circle);
  }
  context.save();
  context.setShouldAntialias(false);
  context.setStrokeColor(gfx::Color{1, 0, 0, 0.9});
  context.setLineWidth(1);
  const std::vector<std::vector<gfx::Point>> lines = {{{70, 51}, {70, 64}, {210, 64}, {210, 51}},
                                                      {{140, 51}, {140, 63}},
                                                      {{19, 44}, {19, 79}},
                                                      {{299, 44}, {299, 79}},
                                                      {{79, h - 50}, {79, h - 66}},
                                                      {{241, h - 50}, {241, h - 66}}};
  for (const auto& points : lines) {
    gfx::Path line;
    line.addLines(points.data(), points.size());
    context.strokePath(line);
  }
  context.restore();

  gfx::Path panel;
  panel.addRoundedRect(rectRound_, 25, 25);
  context.setFillColor(gfx::Color::white(0.9));
  context.fillPath(panel);

  auto font = gfx::Font::named("Helvetica-Bold", 16);
  const gfx::TextPaint white{gfx::Color::white()};
  struct Caption {
    const char* key;
    gfx::Rect rect;
    gfx::TextAlignment alignment;
  };
  const Caption captions[] = {{"G_STAGE_BUTTONS", {44, 65, 194, 30}, gfx::TextAlignment::Center},
                              {"G_HOME", {10, 85, 100, 30}, gfx::TextAlignment::Left},
                              {"G_SETTING", {210, 85, 100, 30}, gfx::TextAlignment::Right},
                              {"G_LOAD_PHOTO", {0, h - 88, 160, 30}, gfx::TextAlignment::Center},
                              {"G_FRAME_STYLE", {160, h - 88, 160, 30}, gfx::TextAlignment::Center}};
  for (const Caption& caption : captions) {
    const std::string text = localizedText(caption.key);
    gfx::drawText(context, text, caption.rect,
                  *fontFittingBox(text, font, caption.rect.size, 1, kMinimumCaptionSize),
                  gfx::LineBreakMode::WordWrap, caption.alignment, white);
  }
}

}  // namespace quilt
