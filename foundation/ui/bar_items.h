// Bar button items made the same way everywhere: a system item, a plain image item or a bordered title
// item, each with a tag and the action its bar runs when tapped.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/controls/bar_button_item.h"

namespace quilt {

std::shared_ptr<ui::BarButtonItem> systemBarItem(ui::BarButtonSystemItem item, int tag,
                                                 ui::BarButtonAction action);
// The image from the bundle (none when missing).
std::shared_ptr<ui::BarButtonItem> imageBarItem(const std::string& imageName, int tag,
                                                ui::BarButtonAction action);
std::shared_ptr<ui::BarButtonItem> titleBarItem(const std::string& title, int tag,
                                                ui::BarButtonAction action);

}  // namespace quilt
