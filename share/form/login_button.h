// The rounded buttons of the share screens' sign-in steps: a form's Sign In and Sign Out, the web login
// panel's Done and Cancel. Main thread only.
#pragma once

#include <memory>

#include "platform/graphics/geometry.h"
#include "platform/ui/controls/button.h"

namespace quilt {

inline constexpr double kLoginButtonFontSize = 14;

// A rounded rectangle at alpha 0.8, its title bold and grey: a grey deep enough to read at 4.5:1 on the
// button's face, over a light form as over the dark login panel.
std::shared_ptr<ui::Button> makeLoginButton(const gfx::Rect& frame, double fontSize = kLoginButtonFontSize);

}  // namespace quilt
