// Opening a web address in the user's browser: the system's handler for the address (through GIO, as
// xdg-open would), behind an interface so that tests can record instead.
#pragma once

#include <memory>
#include <string>

namespace net {

class BrowserOpener {
 public:
  virtual ~BrowserOpener() = default;
  // False when no browser could be started.
  virtual bool openURL(const std::string& url) = 0;
};

// The user's default handler for http and https addresses.
std::shared_ptr<BrowserOpener> systemBrowserOpener();

}  // namespace net
