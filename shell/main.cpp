// The executable: sets up the main run loop and runs the application in its window until it terminates
// (window closed, Ctrl+Q, SIGTERM or SIGINT), answering the exit status.
//   quiltorama [--exit-after-first-frame]
// The option ends the program as soon as its first frame is on screen (for timing the start).
#include <csignal>
#include <cstring>
#include <memory>

#include <glib-unix.h>

#include "foundation/device_checks.h"
#include "platform/core/run_loop.h"
#include "platform/core/thread.h"
#include "platform/host/sdl/sdl_host.h"
#include "platform/media/camera.h"
#include "platform/ui/application.h"
#include "share/services/share_services.h"
#include "shell/app_delegate.h"
#include "shell/home_menu_layout.h"
#include "shell/program_screens.h"
#include "shell/program_services.h"
#include "shell/tray_photo_sources.h"
#include "shell/wifi_export_panel.h"

namespace {

// Runs on the main loop (GLib turns the signal into an ordinary source), so terminating here is safe and
// goes through the same path as closing the window: the delegate hears will-terminate, then the loop ends.
gboolean onTerminateRequest(gpointer) {
  ui::Application::shared()->terminate();
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  host::RunOptions options;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--exit-after-first-frame") == 0) options.exitAfterFirstFrame = true;
  core::RunLoop::main();
  // Every photo source of the tray's source menu and every posting service; the camera is looked for when
  // the menu first asks, the map reads its services from the settings. The application delegate owns them
  // and closes them at the end of the run.
  auto services = std::make_unique<quilt::ProgramServices>(media::Camera::find);
  quilt::registerTrayPhotoSources(*services->photoSources(), services->camera());
  quilt::registerShareServices(*services->shareServices());
  g_unix_signal_add(SIGTERM, onTerminateRequest, nullptr);
  g_unix_signal_add(SIGINT, onTerminateRequest, nullptr);
  // The home screen's art is read while the window opens, so that its first frame does not wait for it.
  core::Thread preload;
  options.videoStarted = [&preload] {
    preload = core::Thread("home screen preload", [] { quilt::preloadHomeScreen(quilt::isTallPhone()); });
  };
  // The share screen's Wi-Fi export panel, which the share screen cannot make itself.
  auto screens = quilt::makeProgramScreens(quilt::makeWiFiExportPanel, *services);
  return host::runApplication(std::make_shared<quilt::AppDelegate>(std::move(screens), std::move(services)),
                              options);
}
