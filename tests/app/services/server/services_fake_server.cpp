// The services road's loopback fake and OAuth provider as a program of their own, for scripts/road
// --services to drive the real application against. Every service host setting (and the host whose
// reachability says the network is up) is pointed at the fake and saved in the settings of the data folder
// XDG_DATA_HOME names: the application's own, before it starts (nothing else is written there, so the
// folder stays a fresh one).
//
// Prints "url <the fake's address>" once serving, then "request <method> <path> <route>" for every request
// the fake has answered, and at the end "refused <call>" for each call signed with an OAuth access token
// that the provider does not accept, then "stopped". It ends on SIGTERM or SIGINT, or when its standard
// input closes (so it never outlives the script that started it). Exit status 77 when the provider's
// packages are missing.
#include <glib-unix.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "foundation/service_settings.h"
#include "platform/core/run_loop.h"
#include "platform/core/user_defaults.h"
#include "tests/app/services/services_fake.h"

namespace {

gboolean onTerminateRequest(gpointer) {
  core::RunLoop::main().quit();
  return G_SOURCE_CONTINUE;
}

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace

int main() {
  core::RunLoop& loop = core::RunLoop::main();
  services_road::ServicesFake fake;
  if (const int started = fake.start(); started != 0) {
    std::fprintf(
        stderr, "services_fake_server: the OAuth provider did not start%s\n",
        started == share_test::kProviderSkipped ? " (oauthlib is missing: scripts/setup installs it)" : "");
    return started;
  }
  // The host whose reachability tells the services that the network is up: the fake's, on this machine.
  core::UserDefaults::standard().set(quilt::kReachabilityHostSetting, core::Value(std::string("127.0.0.1")));
  if (auto saved = core::UserDefaults::standard().synchronize(); !saved) {
    std::fprintf(stderr, "services_fake_server: cannot save the host settings: %s\n", saved.error().c_str());
    return 1;
  }

  size_t told = 0;
  const core::TaskId requests = loop.scheduleTimer(0.05, true, [&] {
    const auto& seen = fake.service().requests();
    for (; told < seen.size(); ++told)
      say("request " + seen[told].method + " " + seen[told].path + " " + seen[told].route);
  });
  g_unix_signal_add(SIGTERM, onTerminateRequest, nullptr);
  g_unix_signal_add(SIGINT, onTerminateRequest, nullptr);
  const core::TaskId input = loop.watchFd(STDIN_FILENO, core::FdEvents::Readable, [&loop](core::FdEvents) {
    char buffer[256];
    if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) loop.quit();
  });

  say("url " + fake.url(""));
  loop.run();

  loop.removeWatch(input);
  loop.invalidateTimer(requests);
  for (const std::string& refused : fake.refusedSignedCalls()) say("refused " + refused);
  say("stopped");
  return 0;
}
