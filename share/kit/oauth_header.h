// The value of an "Authorization" header of an OAuth 1.0 request: "OAuth " and the entries in the order
// given, each written name="value" and separated by ", ". Each service orders its entries its own way and
// encodes its values as its own signing does, so the values are written as the caller gives them.
#pragma once

#include <optional>
#include <string>

#include "share/kit/oauth_signing.h"

namespace quilt {

struct OAuthHeaderStyle {
  // Written first as realm="..." when set (the services that name a realm send it empty).
  std::optional<std::string> realm;
  // Some services end the value with one blank.
  bool endsWithBlank = false;
};

std::string oauthAuthorizationHeader(const OAuthParameters& entries, const OAuthHeaderStyle& style = {});

}  // namespace quilt
