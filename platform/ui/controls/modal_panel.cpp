#include "platform/ui/controls/modal_panel.h"

#include "platform/ui/animations.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/control_art.h"
#include "platform/ui/window.h"

namespace ui {

namespace modal_panel {

namespace {

// Keeps touches from reaching the views under it.
class DimmingView : public View {
 public:
  using View::View;
  void touchesBegan(const TouchSet&, const Event&) override {}
  void touchesMoved(const TouchSet&, const Event&) override {}
  void touchesEnded(const TouchSet&, const Event&) override {}
  void touchesCancelled(const TouchSet&, const Event&) override {}
};

class PanelButton : public Button {
 public:
  explicit PanelButton(ButtonRole role) : Button(ButtonType::Custom), role_(role) {}
  void draw(gfx::Context& context, const gfx::Rect& rect) override {
    gfx::Color base = art::kPaper;
    switch (role_) {
      case ButtonRole::Cancel:
        base = art::shade(art::kInk, 0.25);
        break;
      case ButtonRole::Destructive:
        base = art::kCoral;
        break;
      case ButtonRole::Emphasised:
        base = art::kTeal;
        break;
      case ButtonRole::Normal:
        break;
    }
    // The role's colour, as deep as the title on it needs.
    const bool pressed = isHighlighted();
    art::drawGlossyRoundedRect(
        context, bounds().insetBy(0.5, 0.5), 8,
        art::glossyBaseUnder(titleColorForState(state()), base, pressed, art::kReadableTitleContrast),
        pressed);
    Button::draw(context, rect);
  }

 private:
  ButtonRole role_;
};

}  // namespace

std::shared_ptr<View> addDimmingView(double alpha) {
  auto window = Application::shared()->keyWindow();
  if (!window) return nullptr;
  auto dim = std::make_shared<DimmingView>(window->bounds());
  dim->setBackgroundColor(gfx::Color::black(alpha));
  dim->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
  window->addSubview(dim);
  return dim;
}

bool isDimmingView(const View& view) {
  return dynamic_cast<const DimmingView*>(&view) != nullptr;
}

std::shared_ptr<Button> makeButton(const std::string& title, ButtonRole role) {
  auto button = std::make_shared<PanelButton>(role);
  button->setTitle(title);
  const bool light = role == ButtonRole::Normal;
  button->setTitleColor(light ? art::kInk : gfx::Color::white());
  button->setTitleShadowColor(light ? gfx::Color::white(0.8) : gfx::Color::black(0.35));
  button->setTitleShadowOffset({0, light ? 1.0 : -1.0});
  button->setFont(gfx::Font::boldSystemFont(18));
  button->setContentEdgeInsets({0, 8, 0, 8});
  return button;
}

}  // namespace modal_panel

ModalPanel::ModalPanel(double dimmingAlpha, double animationDuration)
    : dimmingAlpha_(dimmingAlpha), animationDuration_(animationDuration) {
  setContentMode(ContentMode::Redraw);
}

std::shared_ptr<Button> ModalPanel::buttonAtIndex(int index) const {
  return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[index] : nullptr;
}

void ModalPanel::makeButtons(const std::vector<std::string>& titles,
                             const std::function<modal_panel::ButtonRole(int index)>& role) {
  for (auto& b : buttons_) b->removeFromSuperview();
  buttons_.clear();
  std::weak_ptr<View> weak = sharedView();
  for (int i = 0; i < static_cast<int>(titles.size()); ++i) {
    auto button = modal_panel::makeButton(titles[i], role(i));
    button->addAction(ControlEventTouchUpInside, [weak, i](Control&, const Event*) {
      if (auto v = weak.lock()) static_cast<ModalPanel&>(*v).buttonPressed(i);
    });
    buttons_.push_back(button);
    addSubview(button);
  }
}

bool ModalPanel::presentPanel() {
  if (visible_) return true;
  auto self = sharedView();
  dimming_ = modal_panel::addDimmingView(dimmingAlpha_);
  if (!dimming_) return false;
  arrangeOver(dimming_->bounds());
  dimming_->addSubview(self);
  visible_ = true;
  panelWillPresent();
  auto dim = dimming_;
  performWithoutAnimation([&] {
    dim->setAlpha(0);
    entranceStartLook();
  });
  std::weak_ptr<View> weak = self;
  animate(
      animationDuration_, 0, AnimationOptionCurveEaseOut,
      [&] {
        dim->setAlpha(1);
        entranceEndLook();
      },
      [weak](bool) {
        auto v = weak.lock();
        if (!v) return;
        auto& panel = static_cast<ModalPanel&>(*v);
        if (panel.visible_ && !panel.dismissing_) panel.panelDidPresent();
      });
  return true;
}

void ModalPanel::buttonPressed(int index) {
  if (!visible_ || dismissing_) return;
  auto self = sharedView();
  panelClicked(index);
  dismissPanel(index, true);
}

void ModalPanel::dismissPanel(int index, bool animated) {
  if (!visible_ || dismissing_) return;
  dismissing_ = true;
  auto self = std::static_pointer_cast<ModalPanel>(sharedView());
  panelWillDismiss(index);
  auto finish = [self, index] {
    auto dim = self->dimming_;
    self->removeFromSuperview();
    if (dim) dim->removeFromSuperview();
    self->dimming_.reset();
    self->visible_ = false;
    self->dismissing_ = false;
    self->panelDidDismiss(index);
  };
  if (!animated || !dimming_) {
    finish();
    return;
  }
  auto dim = dimming_;
  animate(
      animationDuration_, 0, AnimationOptionCurveEaseIn,
      [&] {
        dim->setAlpha(0);
        exitEndLook();
      },
      [finish](bool) { finish(); });
}

bool ModalPanel::isOnScreen() const {
  return dimming_ && dimming_->window();
}

void ModalPanel::abandonPanel() {
  // The dimming layer holds the panel as a subview while the panel holds the layer: part them so both
  // are freed.
  removeFromSuperview();
  dimming_.reset();
  visible_ = false;
  dismissing_ = false;
}

}  // namespace ui
