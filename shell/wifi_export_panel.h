// The Wi-Fi export panel as the share screen's export panel. main() hands makeWiFiExportPanel to the
// share screen (through the home screen's editor): the one place where the share screen and the Wi-Fi
// library, which lie beside each other, meet. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "share/export_panel.h"

namespace quilt {

// The Wi-Fi library's panel over the frame, serving the files; `done` runs with the panel when the user
// closes it.
std::shared_ptr<ExportPanel> makeWiFiExportPanel(const gfx::Rect& frame, const ExportFiles& files,
                                                 std::function<void(ui::View& panel)> done);

}  // namespace quilt
