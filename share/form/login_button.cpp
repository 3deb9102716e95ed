#include "share/form/login_button.h"

#include "platform/graphics/font.h"

namespace quilt {

namespace {

// The button's alpha lets what lies under it through: the title is laid over the face at 0.8, so its grey
// is deeper than the 4.5:1 grey of an opaque face.
const gfx::Color kTitleGrey = gfx::Color::fromRGB255(0x46, 0x46, 0x46);
constexpr double kAlpha = 0.8;

}  // namespace

std::shared_ptr<ui::Button> makeLoginButton(const gfx::Rect& frame, double fontSize) {
  auto button = ui::Button::create(ui::ButtonType::RoundedRect, frame);
  button->setAlpha(kAlpha);
  button->setFont(gfx::Font::boldSystemFont(fontSize));
  button->setTitleColor(kTitleGrey, ui::ControlStateNormal);
  return button;
}

}  // namespace quilt
