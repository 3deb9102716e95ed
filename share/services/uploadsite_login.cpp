/*
 * Reads, writes and checks the login kept in the account store's uploadsite rows. Loading walks
 * every row of the site and deciphers the stored secret; storing replaces the site's row with one
 * holding the enciphered password. The check runs before a send, first for the fields and then for
 * the network.
 */
#include "share/services/uploadsite_login.h"

#include "foundation/localized_text.h"
#include "platform/core/log.h"
#include "share/kit/string_encryption.h"

namespace quilt {

UploadSiteLogin loadUploadSiteLogin(const AccountStore& store, const std::string& site) {
  UploadSiteLogin login;
  std::string user, secret;
  // Every row sets rowFound. A later non-empty key or secret overrides an earlier one, so the user
  // name and the secret may come from different rows.
  for (const auto& row : store.uploadSiteRows(site)) {
    login.rowFound = true;
    if (!row.key.empty()) user = row.key;
    if (!row.secret.empty()) secret = row.secret;
  }
  // When either is missing, only rowFound is reported.
  if (user.empty() || secret.empty()) return login;
  const auto password = decipherStoredValue(secret);
  // A secret that fails to decipher is logged and leaves both fields empty.
  if (!password) {
    core::log("%s: the stored password does not decipher", site.c_str());
    return login;
  }
  login.user = user;
  login.password = *password;
  return login;
}

void storeUploadSiteLogin(const AccountStore& store, const std::string& site, const std::string& user,
                          const std::string& password) {
  store.replaceUploadSite(site, user, encipherStoredValue(password));
}

bool uploadSiteLoginReady(ShareView& view, const FormValues& values) {
  // The user name is checked before the password, so with both empty the message is
  // ENTER_USERNAME.
  const char* missing = values.text("user").empty()       ? "ENTER_USERNAME"
                        : values.text("password").empty() ? "ENTER_PASSWORD"
                                                          : nullptr;
  if (missing) {
    view.popupAlertView(localizedText("ERROR"), localizedText(missing), localizedText("OK"));
    return false;
  }
  // The network is asked only once both fields are filled.
  if (!view.getInternetConnectionState()) {
    view.popupAlertView(localizedText("ERROR_INTERNET_CONNECTION_CHECK_TITLE"),
                        localizedText("ERROR_INTERNET_CONNECTION_CHECK_MSG"), localizedText("OK"));
    return false;
  }
  return true;
}

}  // namespace quilt
