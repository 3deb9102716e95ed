// Starts the Wi-Fi export server as the export panel does (the panel's connection class, settings and
// Documents folder) on a free port with the given collage, and serves until it is ended (SIGTERM or
// SIGINT). Prints "port <n> <download path>" once it listens. The data folder is the one XDG_DATA_HOME
// names, so the caller gives it a scratch folder.
//
//   wifi_export_serve COLLAGE.jpg THUMBNAIL.jpg WIDTH HEIGHT
#include <glib-unix.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/files.h"
#include "platform/core/paths.h"
#include "platform/core/run_loop.h"
#include "platform/core/user_defaults.h"
#include "wifi/export_http_connection.h"
#include "wifi/http_server.h"
#include "wifi/wifi_panel_parts.h"
#include "wifi/wifi_settings.h"

namespace {

std::string lastComponent(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Copies the file into the export folder below Documents, where the share screen leaves its exports.
std::string placeInExportFolder(const std::string& from) {
  const std::string folder = core::documentsDirectory() + "/dn";
  const std::string to = folder + "/" + lastComponent(from);
  if (auto made = core::createDirectories(folder); !made) {
    std::fprintf(stderr, "wifi_export_serve: %s\n", made.error().c_str());
    std::exit(1);
  }
  if (auto copied = core::copyTree(from, to); !copied) {
    std::fprintf(stderr, "wifi_export_serve: %s\n", copied.error().c_str());
    std::exit(1);
  }
  return to;
}

gboolean quitLoop(gpointer) {
  core::RunLoop::main().quit();
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: wifi_export_serve COLLAGE.jpg THUMBNAIL.jpg WIDTH HEIGHT\n");
    return 2;
  }
  if (auto ready = core::ensureHomeDirectories(); !ready) {
    std::fprintf(stderr, "wifi_export_serve: %s\n", ready.error().c_str());
    return 1;
  }
  const std::string collage = placeInExportFolder(argv[1]);
  const std::string thumbnail = placeInExportFolder(argv[2]);
  core::UserDefaults::standard().set(quilt::kWiFiServerPortSetting, core::Value(int64_t{0}));

  quilt::ExportHTTPConnection::setThumbPath(thumbnail);
  quilt::ExportHTTPConnection::setImagePathSize(collage, {std::atof(argv[3]), std::atof(argv[4])});
  quilt::HTTPServer server;
  if (const auto failure = quilt::startPanelServer<quilt::ExportHTTPConnection>(server)) {
    std::fprintf(stderr, "wifi_export_serve: %s\n", failure->c_str());
    return 1;
  }
  std::printf("port %u /dn/%s\n", server.port(), lastComponent(collage).c_str());
  std::fflush(stdout);
  g_unix_signal_add(SIGTERM, quitLoop, nullptr);
  g_unix_signal_add(SIGINT, quitLoop, nullptr);
  core::RunLoop::main().run();
  return 0;
}
