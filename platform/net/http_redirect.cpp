#include "platform/net/http_redirect.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include "platform/net/url_parts.h"

namespace net {

namespace {

void removeHeaders(HttpHeaders& headers, std::initializer_list<std::string_view> names) {
  std::erase_if(headers, [&](const auto& header) {
    return std::any_of(names.begin(), names.end(),
                       [&](std::string_view name) { return equalIgnoringCase(header.first, name); });
  });
}

// Whether following the redirect would ask the new address with another method than the request's: 303
// asks for a GET, and browsers turn a POST answered 301 or 302 into one. That GET is a second request whose
// answer says nothing of what the first did, so it is not sent.
bool changesMethod(const std::string& method, long status) {
  if (status == 303) return method != "GET" && method != "HEAD";
  return (status == 301 || status == 302) && method == "POST";
}

// Whether the two addresses share scheme, host and port (an absent port is the scheme's own).
bool sameOrigin(const UrlParts& a, const UrlParts& b) {
  return a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

}  // namespace

std::optional<HttpRequest> redirectedRequest(const HttpRequest& request, long status,
                                             const std::string& location) {
  constexpr std::array kFollowed = {301L, 302L, 303L, 307L, 308L};
  if (std::find(kFollowed.begin(), kFollowed.end(), status) == kFollowed.end()) return std::nullopt;
  const auto from = urlParts(request.url), to = urlParts(location);
  if (!from || !to || (to->scheme != "http" && to->scheme != "https")) return std::nullopt;
  if (from->scheme == "https" && to->scheme != "https") return std::nullopt;
  if (changesMethod(request.method, status)) return std::nullopt;

  HttpRequest next = request;
  next.url = location;
  if (!sameOrigin(*from, *to)) {
    if (!next.body.empty()) return std::nullopt;
    removeHeaders(next.headers, {"Authorization", "Cookie", "Proxy-Authorization"});
  }
  return next;
}

}  // namespace net
