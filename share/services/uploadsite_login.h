// The login of the services that keep it in the account store's uploadsite rows (Twitter and the older
// Tumblr view): the user name as the row's key and the password enciphered as its secret; read back from
// the last row with each, written as one row after a successful post; and the checks before a send, which
// name a missing user name or password under the title "ERROR" before the network is looked at.
#pragma once

#include <string>

#include "share/form/form_fields.h"
#include "share/form/share_view.h"
#include "share/kit/account_store.h"

namespace quilt {

struct UploadSiteLogin {
  bool rowFound = false;  // the site had a row at all
  // Both empty unless a user name and a password that deciphers were found.
  std::string user, password;
};

UploadSiteLogin loadUploadSiteLogin(const AccountStore& store, const std::string& site);
void storeUploadSiteLogin(const AccountStore& store, const std::string& site, const std::string& user,
                          const std::string& password);

// The values' "user" and "password" are filled and the network answers; otherwise the alert and false.
bool uploadSiteLoginReady(ShareView& view, const FormValues& values);

}  // namespace quilt
