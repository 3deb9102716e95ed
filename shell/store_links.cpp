#include "shell/store_links.h"

#include "foundation/defaults_access.h"
#include "foundation/localized_text.h"
#include "foundation/ui/alerts.h"

namespace quilt {

namespace {

std::shared_ptr<net::BrowserOpener>& browserOpener() {
  static std::shared_ptr<net::BrowserOpener> opener = net::systemBrowserOpener();
  return opener;
}

std::string setting(const char* key, const char* builtIn) {
  return stringDefault(key).value_or(builtIn);
}

}  // namespace

std::string storeHost() {
  return setting(kStoreHostSetting, "apps.example.com");
}

std::string storeAppPage(const std::string& storeId) {
  return setting(kStoreAppPageSetting, "https://apps.example.com/app/id") + storeId;
}

std::string storeReviewPage() {
  return setting(kStoreReviewPageSetting, "https://apps.example.com/app/id318765234?action=write-review");
}

void setStoreBrowserOpener(std::shared_ptr<net::BrowserOpener> opener) {
  browserOpener() = opener ? std::move(opener) : net::systemBrowserOpener();
}

bool openStorePage(const std::string& url) {
  if (browserOpener()->openURL(url)) return true;
  showAlert(0, "", localizedText("STORE_OPEN_FAILED"), nullptr, std::nullopt);
  return false;
}

}  // namespace quilt
