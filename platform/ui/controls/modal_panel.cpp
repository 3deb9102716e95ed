#include "platform/ui/controls/modal_panel.h"

#include "platform/ui/application.h"
#include "platform/ui/controls/control_art.h"
#include "platform/ui/window.h"

namespace ui::modal_panel {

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
    art::drawGlossyRoundedRect(context, bounds().insetBy(0.5, 0.5), 8, base, isHighlighted());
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

}  // namespace ui::modal_panel
