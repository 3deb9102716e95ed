// The executable: sets up the main run loop, logs the start-up memory figures and runs until asked to stop.
#include <csignal>

#include <glib-unix.h>

#include "platform/core/memory_stats.h"
#include "platform/core/run_loop.h"

namespace {

// Runs on the main loop (GLib turns the signal into an ordinary source), so stopping here is safe.
gboolean onTerminateRequest(gpointer) {
  core::RunLoop::main().quit();
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main() {
  core::RunLoop& loop = core::RunLoop::main();
  g_unix_signal_add(SIGTERM, onTerminateRequest, nullptr);
  g_unix_signal_add(SIGINT, onTerminateRequest, nullptr);
  core::logMemoryUsage("app start");
  loop.run();
  return 0;
}
