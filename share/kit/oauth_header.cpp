#include "share/kit/oauth_header.h"

namespace quilt {

std::string oauthAuthorizationHeader(const OAuthParameters& entries, const OAuthHeaderStyle& style) {
  std::string header = "OAuth ";
  bool first = true;
  auto add = [&](const std::string& name, const std::string& value) {
    if (!first) header += ", ";
    first = false;
    header += name + "=\"" + value + "\"";
  };
  if (style.realm) add("realm", *style.realm);
  for (const auto& [name, value] : entries) add(name, value);
  if (style.endsWithBlank) header += ' ';
  return header;
}

}  // namespace quilt
