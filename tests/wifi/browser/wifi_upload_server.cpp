// The Wi-Fi import server on its own, for a real browser to drive: the import panel's pages, web resources
// and upload handling on a free port, in the application home that XDG_DATA_HOME names (a scratch folder).
//
// Usage: wifi_upload_server [PLACES]. With PLACES, it takes that many photos as the panel with that many
// free places in the tray does, and refuses the later ones; without, it takes every photo.
//
// Prints "port <n>" once serving, then "uploaded <path> <size>" for every photo taken, and "stopped" when
// it ends: on SIGTERM or SIGINT, or when its standard input closes (so it never outlives the script that
// started it).
#include <glib-unix.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/working_files.h"
#include "platform/core/files.h"
#include "platform/core/notification_center.h"
#include "platform/core/paths.h"
#include "platform/core/run_loop.h"
#include "wifi/http_server.h"
#include "wifi/import_http_connection.h"
#include "wifi/web_page.h"
#include "wifi/wifi_settings.h"

namespace {

gboolean onTerminateRequest(gpointer) {
  core::RunLoop::main().quit();
  return G_SOURCE_CONTINUE;
}

// Takes the photos reported while it has places left, as the import panel does.
class PhotoTaker : public quilt::ImportUploadTaker {
 public:
  explicit PhotoTaker(std::optional<size_t> places) : places_(places) {}

  void onUpload(const core::Notification& note) {
    const auto path = note.userInfo.find("path");
    const std::string* text = path == note.userInfo.end() ? nullptr : path->second.asString();
    if (!text || (places_ && taken_.size() >= *places_)) return;
    taken_.push_back(*text);
    const auto bytes = core::readFile(*text);
    std::printf("uploaded %s %zu\n", text->c_str(), bytes ? bytes->size() : size_t{0});
    std::fflush(stdout);
  }
  bool hasTakenUpload(const std::string& path) const override {
    return std::find(taken_.begin(), taken_.end(), path) != taken_.end();
  }

 private:
  std::optional<size_t> places_;
  std::vector<std::string> taken_;
};

}  // namespace

int main(int argc, char** argv) {
  std::optional<size_t> places;
  if (argc > 1) places = static_cast<size_t>(std::strtoul(argv[1], nullptr, 10));
  core::RunLoop& loop = core::RunLoop::main();
  if (auto made = core::ensureHomeDirectories(); !made) {
    std::fprintf(stderr, "wifi_upload_server: %s\n", made.error().c_str());
    return 1;
  }
  // What the import panel readies before its server starts: an empty upload folder and fresh pages.
  if (auto prepared = quilt::prepareDownloadDirectories(); !prepared) {
    std::fprintf(stderr, "wifi_upload_server: %s\n", prepared.error().c_str());
    return 1;
  }
  if (auto copied = quilt::installWebResources(core::documentsDirectory()); !copied) {
    std::fprintf(stderr, "wifi_upload_server: %s\n", copied.error().c_str());
    return 1;
  }

  // The panel's server and connection kind, on a port the system picks. It is not announced by name:
  // nothing of a test may reach the local network.
  auto taker = std::make_shared<PhotoTaker>(places);
  quilt::HTTPServer server;
  server.setConnectionClass<quilt::ImportHTTPConnection>(
      std::weak_ptr<const quilt::ImportUploadTaker>(taker));
  server.setDocumentRoot(core::documentsDirectory());
  server.setPort(0);
  server.setRequestTimeout(quilt::wifiRequestTimeout());
  net::SocketError error;
  if (!server.start(&error)) {
    std::fprintf(stderr, "wifi_upload_server: cannot serve: %s\n", error.description.c_str());
    return 1;
  }
  core::ObserverToken uploads = core::NotificationCenter::defaultCenter().addObserver(
      quilt::kNewFileUploaded, [&taker](const core::Notification& note) { taker->onUpload(note); });

  g_unix_signal_add(SIGTERM, onTerminateRequest, nullptr);
  g_unix_signal_add(SIGINT, onTerminateRequest, nullptr);
  const core::TaskId input = loop.watchFd(STDIN_FILENO, core::FdEvents::Readable, [&loop](core::FdEvents) {
    char buffer[256];
    if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) loop.quit();
  });

  std::printf("port %u\n", static_cast<unsigned>(server.port()));
  std::fflush(stdout);
  loop.run();

  loop.removeWatch(input);
  uploads.reset();
  server.stop();
  std::printf("stopped\n");
  return 0;
}
