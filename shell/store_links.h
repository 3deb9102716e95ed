// The maker's store pages: this application's page, its review page and the pages of the maker's other
// applications, opened in the user's browser. The addresses are settings (a stored text under the key
// wins over the built-in one), so that a deployment or a test can point them elsewhere.
#pragma once

#include <memory>
#include <string>

#include "platform/net/browser_opener.h"

namespace quilt {

// The store's web host, whose reachability lets the rating prompt appear.
inline constexpr const char* kStoreHostSetting = "StoreHost";
// An application's store page: this address followed by the application's store id.
inline constexpr const char* kStoreAppPageSetting = "StoreAppPageURL";
// The page where the user writes a review of this application.
inline constexpr const char* kStoreReviewPageSetting = "StoreReviewPageURL";

// This application's id in the store.
inline constexpr const char* kQuiltoramaStoreId = "318765234";

std::string storeHost();
// The store page of the application with that store id.
std::string storeAppPage(const std::string& storeId);
std::string storeReviewPage();

// Where pages open: the user's browser unless a test put something else in.
void setStoreBrowserOpener(std::shared_ptr<net::BrowserOpener> opener);

// Opens the page in the browser. When no browser starts, the alert "the store cannot be opened" (no
// title) tells the user and the answer is false.
bool openStorePage(const std::string& url);

}  // namespace quilt
