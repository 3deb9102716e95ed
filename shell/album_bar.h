// The bar across the top of the gallery and its chooser: a title and a plain "Close" button, tinted dark
// grey.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/controls/navigation_bar.h"

namespace quilt {

std::shared_ptr<ui::NavigationBar> makeAlbumBar(const std::string& title, std::function<void()> close);

}  // namespace quilt
