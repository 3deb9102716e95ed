// The executable: sets up the main run loop, logs the start-up memory figures and runs the application in
// its window until it terminates (window closed, SIGTERM or SIGINT), answering the exit status.
#include <csignal>
#include <memory>

#include <glib-unix.h>

#include "platform/core/memory_stats.h"
#include "platform/core/run_loop.h"
#include "platform/host/sdl/sdl_host.h"
#include "platform/ui/application.h"
#include "shell/placeholder_root.h"

namespace {

// Runs on the main loop (GLib turns the signal into an ordinary source), so terminating here is safe and
// goes through the same path as closing the window: the delegate hears will-terminate, then the loop ends.
gboolean onTerminateRequest(gpointer) {
  ui::Application::shared()->terminate();
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main() {
  core::RunLoop::main();
  g_unix_signal_add(SIGTERM, onTerminateRequest, nullptr);
  g_unix_signal_add(SIGINT, onTerminateRequest, nullptr);
  core::logMemoryUsage("app start");
  return host::runApplication(std::make_shared<quilt::PlaceholderApplicationDelegate>());
}
