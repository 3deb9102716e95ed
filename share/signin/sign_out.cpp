/*
 * Deletes each listed login row, then the upload-site rows and the application's cookies, skipping
 * either when its name is empty.
 */
#include "share/signin/sign_out.h"

#include "share/kit/web_request.h"

namespace quilt {

void signOut(const AccountStore& store, const ServiceLogin& login) {
  for (const std::string& key : login.keys) store.setToDB(login.table, key, std::nullopt, false);
  if (!login.site.empty()) store.removeUploadSite(login.site);
  if (!login.cookieURL.empty()) deleteCookiesForURL(login.cookieURL);
}

}  // namespace quilt
