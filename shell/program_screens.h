// The screens main() hands the home screen: the program's own editor and gallery.
#pragma once

#include <memory>

#include "shell/home_screen_factory.h"

namespace quilt {

std::shared_ptr<HomeScreenFactory> makeProgramScreens();

}  // namespace quilt
