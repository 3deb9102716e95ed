// Pieces shared by the alert and the action sheet: the dimmed layer over the key window that holds
// them and swallows touches meant for what lies under it, and their buttons' look.
#pragma once

#include <memory>

#include "platform/ui/controls/button.h"

namespace ui::modal_panel {

// A view over the whole key window dimming it; null when there is no key window.
std::shared_ptr<View> addDimmingView(double alpha);

enum class ButtonRole { Normal, Cancel, Destructive, Emphasised };
std::shared_ptr<Button> makeButton(const std::string& title, ButtonRole role);

}  // namespace ui::modal_panel
