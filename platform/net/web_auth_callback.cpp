/*
 * Checks the requests that reach the sign-in loopback callback: an exact Host, a post from the
 * callback's origin, a query naming no token, and a body shaped as callbackPostBody writes it.
 * postedFragment peels that body in place: the state field, the state up to the first '&', then
 * the fragment field, and it validates what remains.
 */
#include "platform/net/web_auth_callback.h"

#include <algorithm>

namespace net {

namespace {

constexpr std::string_view kStateField = "state=";
constexpr std::string_view kFragmentField = "&fragment=";

// Compares every byte whatever the first difference, so the time taken tells nothing of the state.
bool equalInConstantTime(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < a.size(); ++i)
    difference |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
  return difference == 0;
}

}  // namespace

bool isAddressedTo(const HttpRequestHead& request, std::string_view hostAndPort) {
  const auto host = findHeader(request.headers, "Host");
  return host && equalIgnoringCase(*host, hostAndPort);
}

bool comesFromOrigin(const HttpRequestHead& request, std::string_view origin) {
  if (const auto sent = findHeader(request.headers, "Origin")) return equalIgnoringCase(*sent, origin);
  const auto referer = findHeader(request.headers, "Referer");
  return referer && referer->size() > origin.size() && referer->at(origin.size()) == '/' &&
         equalIgnoringCase(std::string_view(*referer).substr(0, origin.size()), origin);
}

bool queryCarriesToken(std::string_view query) {
  static constexpr std::string_view kToken = "access_token";
  // Tries every position, so the name matches inside values too; a query shorter than the name
  // never matches.
  for (size_t at = 0; at + kToken.size() <= query.size(); ++at)
    if (equalIgnoringCase(query.substr(at, kToken.size()), kToken)) return true;
  return false;
}

std::string callbackPostBody(std::string_view state, std::string_view fragment) {
  return std::string(kStateField) + std::string(state) + std::string(kFragmentField) + std::string(fragment);
}

std::optional<std::string> postedFragment(std::string_view body, std::string_view state) {
  // An empty state is refused outright, so no body can match it.
  if (state.empty() || body.substr(0, kStateField.size()) != kStateField) return std::nullopt;
  body.remove_prefix(kStateField.size());
  const size_t end = body.find('&');
  // The state ends at the first '&', so everything after it belongs to the fragment, including any
  // further '&'.
  if (end == std::string_view::npos || !equalInConstantTime(body.substr(0, end), state)) return std::nullopt;
  body.remove_prefix(end);
  if (body.substr(0, kFragmentField.size()) != kFragmentField) return std::nullopt;
  body.remove_prefix(kFragmentField.size());
  if (body.empty() || body.size() > kMaxPostedFragmentBytes) return std::nullopt;
  // Spaces, control bytes and bytes above 0x7E all fail, whether char is signed or not.
  if (!std::all_of(body.begin(), body.end(), [](char c) { return c > 0x20 && c < 0x7f; }))
    return std::nullopt;
  return std::string(body);
}

}  // namespace net
