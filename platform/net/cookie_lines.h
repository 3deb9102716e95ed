// Which stored cookies a request would send, judged on the store's cookie lines (the Netscape format:
// domain, subdomains flag, path, secure flag, expiry, name, value, separated by tabs; the domain may
// carry the prefix "#HttpOnly_").
#pragma once

#include <optional>
#include <string>

namespace net {

struct CookieTarget {
  std::string host;  // lower case
  std::string path;  // "/" at least
  bool secure = false;

  // Nothing for a text that is not an http or https URL with a host.
  static std::optional<CookieTarget> fromURL(const std::string& url);
};

// Whether a request to the target would send the cookie of the line; false for a line that is not one.
bool cookieLineMatches(const std::string& line, const CookieTarget& target);
// The cookie's name; empty for a line that is not one.
std::string cookieLineName(const std::string& line);

}  // namespace net
