/*
 * Tests cookie lines in Netscape format against a request's host, path and scheme. Lines are split
 * on tabs, and the domain, path and secure flag are each compared the way a browser would decide
 * whether to send the cookie.
 */
#include "platform/net/cookie_lines.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "platform/net/url_parts.h"

namespace net {

namespace {

// Splits on every tab and keeps empty fields, so "a\tb\t" gives three parts: "a", "b" and "".
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return parts;
}

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

// An empty path becomes "/", and only https counts as secure.
std::optional<CookieTarget> CookieTarget::fromURL(const std::string& url) {
  const auto parts = urlParts(url);
  if (!parts || (parts->scheme != "http" && parts->scheme != "https")) return std::nullopt;
  CookieTarget target;
  target.host = parts->host;
  target.path = parts->path.empty() ? std::string("/") : parts->path;
  target.secure = parts->scheme == "https";
  return target;
}

bool cookieLineMatches(const std::string& line, const CookieTarget& target) {
  const auto parts = fields(line);
  if (parts.size() < 7) return false;
  std::string_view domain = parts[0];
  constexpr std::string_view kHttpOnly = "#HttpOnly_";
  if (domain.substr(0, kHttpOnly.size()) == kHttpOnly) domain.remove_prefix(kHttpOnly.size());
  if (!domain.empty() && domain.front() == '.') domain.remove_prefix(1);
  const std::string cookieDomain = lowered(std::string(domain));
  const std::string_view host = target.host;
  const bool subdomains = parts[1] == "TRUE";
  const bool domainMatches =
      host == cookieDomain || (subdomains && host.size() > cookieDomain.size() &&
                               host.substr(host.size() - cookieDomain.size()) == cookieDomain &&
                               host[host.size() - cookieDomain.size() - 1] == '.');
  if (!domainMatches) return false;
  const std::string_view path = parts[2].empty() ? std::string_view("/") : std::string_view(parts[2]);
  const std::string_view wanted = target.path;
  // The cookie path must be a prefix ending at a '/' boundary. The path "/a" matches "/a" and
  // "/a/b", but not "/ab", where the character after the prefix is 'b'.
  const bool pathMatches = wanted.substr(0, path.size()) == path &&
                           (wanted.size() == path.size() || path.back() == '/' || wanted[path.size()] == '/');
  if (!pathMatches) return false;
  // A cookie marked secure goes only to https targets.
  return parts[3] != "TRUE" || target.secure;
}

std::string cookieLineName(const std::string& line) {
  const auto parts = fields(line);
  // The sixth field, counting from zero as parts[5].
  return parts.size() >= 7 ? parts[5] : std::string();
}

}  // namespace net
