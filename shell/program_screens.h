// The screens main() hands the home screen: the program's own editor and gallery.
#pragma once

#include <memory>

#include "share/export_panel.h"
#include "shell/home_screen_factory.h"
#include "shell/program_services.h"

namespace quilt {

// The editors it makes get the export panel maker for their share screens (main() gives the Wi-Fi one).
std::shared_ptr<HomeScreenFactory> makeProgramScreens(ExportPanelMaker exportPanelMaker = nullptr);
// The same, the editors getting the program's photo sources, posting services and camera as well.
std::shared_ptr<HomeScreenFactory> makeProgramScreens(ExportPanelMaker exportPanelMaker,
                                                      const ProgramServices& services);

}  // namespace quilt
