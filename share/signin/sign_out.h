// Signing out of a web service, the same for every service: its stored login rows are deleted and the
// application's own cookies for the service's address are forgotten. Nothing is sent to the service, and
// the user's browser keeps its own session there (the application cannot reach the browser's cookies): a
// later sign-in may find the browser still signed in and come back at once, which is the browser's
// business. The caller resets its own state (buttons, tokens in memory) itself.
#pragma once

#include <string>
#include <vector>

#include "share/kit/account_store.h"

namespace quilt {

struct ServiceLogin {
  std::string table;              // the service's table in the account store ("" for none)
  std::vector<std::string> keys;  // its login rows there ("authtoken", "uid", ...)
  std::string site;               // its rows in uploadsite ("twitter", "tumblr"), when it keeps them there
  std::string cookieURL;          // the address whose cookies the application's requests carry for it
};

void signOut(const AccountStore& store, const ServiceLogin& login);

}  // namespace quilt
