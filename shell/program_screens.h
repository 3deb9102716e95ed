// The screens main() hands the home screen: the program's own editor and gallery.
#pragma once

#include <memory>

#include "share/export_panel.h"
#include "shell/home_screen_factory.h"

namespace quilt {

// The editors it makes get the export panel maker for their share screens (main() gives the Wi-Fi one).
std::shared_ptr<HomeScreenFactory> makeProgramScreens(ExportPanelMaker exportPanelMaker = nullptr);

}  // namespace quilt
