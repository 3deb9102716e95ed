/*
 * Opens web addresses with the desktop's default handler through GIO, but only when they use http
 * or https. One shared instance serves every caller.
 */
#include "platform/net/browser_opener.h"

#include <gio/gio.h>

#include "platform/core/log.h"

namespace net {

namespace {

class GioBrowserOpener : public BrowserOpener {
 public:
  bool openURL(const std::string& url) override {
    // Any other scheme is refused before GIO sees it, so the default handlers for those schemes
    // are never launched from here.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
      core::log("browser: refused to open an address that is not http or https");
      return false;
    }
    GError* error = nullptr;
    const bool ok = g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error);
    if (!ok) {
      // The address itself may carry a request token: only the reason is logged.
      core::log("browser: cannot open the page: %s", error ? error->message : "unknown reason");
      g_clear_error(&error);
    }
    return ok;
  }
};

}  // namespace

std::shared_ptr<BrowserOpener> systemBrowserOpener() {
  // Created once on first use; the same object is returned to every caller.
  static const auto opener = std::make_shared<GioBrowserOpener>();
  return opener;
}

}  // namespace net
