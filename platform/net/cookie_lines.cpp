#include "platform/net/cookie_lines.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

namespace net {

namespace {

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

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::optional<std::string> part(CURLU* url, CURLUPart which) {
  char* text = nullptr;
  if (curl_url_get(url, which, &text, 0) != CURLUE_OK || !text) return std::nullopt;
  std::string value(text);
  curl_free(text);
  return value;
}

}  // namespace

std::optional<CookieTarget> CookieTarget::fromURL(const std::string& url) {
  const std::unique_ptr<CURLU, UrlDeleter> handle(curl_url());
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return std::nullopt;
  const auto scheme = part(handle.get(), CURLUPART_SCHEME);
  const auto host = part(handle.get(), CURLUPART_HOST);
  if (!scheme || !host || (*scheme != "http" && *scheme != "https")) return std::nullopt;
  CookieTarget target;
  target.host = lowered(*host);
  target.path = part(handle.get(), CURLUPART_PATH).value_or("/");
  if (target.path.empty()) target.path = "/";
  target.secure = *scheme == "https";
  return target;
}

bool cookieLineMatches(const std::string& line, const CookieTarget& target) {
  const auto parts = fields(line);
  if (parts.size() < 7) return false;
  std::string domain = parts[0];
  const std::string httpOnly = "#HttpOnly_";
  if (domain.rfind(httpOnly, 0) == 0) domain = domain.substr(httpOnly.size());
  domain = lowered(domain);
  if (!domain.empty() && domain[0] == '.') domain = domain.substr(1);
  const bool subdomains = parts[1] == "TRUE";
  const bool domainMatches =
      target.host == domain ||
      (subdomains && target.host.size() > domain.size() &&
       target.host.compare(target.host.size() - domain.size(), domain.size(), domain) == 0 &&
       target.host[target.host.size() - domain.size() - 1] == '.');
  if (!domainMatches) return false;
  const std::string path = parts[2].empty() ? "/" : parts[2];
  const bool pathMatches =
      target.path.rfind(path, 0) == 0 &&
      (target.path.size() == path.size() || path.back() == '/' || target.path[path.size()] == '/');
  if (!pathMatches) return false;
  return parts[3] != "TRUE" || target.secure;
}

std::string cookieLineName(const std::string& line) {
  const auto parts = fields(line);
  return parts.size() >= 7 ? parts[5] : std::string();
}

}  // namespace net
