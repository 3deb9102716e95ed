// What a sign-in's loopback callback takes from the requests that reach it. The loopback port is open to
// every program of the machine and to every page the user's browser shows, so a request is taken only
// when it is addressed to the loopback server by its address (a page whose host name was pointed at
// 127.0.0.1 is not), and a posted fragment only when it comes from the callback page itself (its origin)
// and carries the session's state, which only the page served on the session's unguessable path knows.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/http_request_head.h"

namespace net {

// The largest fragment the callback page may post back: tokens and their companions are far shorter.
inline constexpr size_t kMaxPostedFragmentBytes = 8 * 1024;

// Whether the request's Host is exactly `hostAndPort` ("127.0.0.1:<port>").
bool isAddressedTo(const HttpRequestHead& request, std::string_view hostAndPort);

// Whether a posted request comes from a page of `origin` ("http://127.0.0.1:<port>"): its Origin is that
// origin, or it has no Origin and its Referer lies under the origin. A request that shows neither, or an
// Origin of "null", does not.
bool comesFromOrigin(const HttpRequestHead& request, std::string_view origin);

// Whether the query of a return to the callback names a token ("access_token", in any letter case,
// anywhere in it). A sign-in whose token comes in the fragment takes none from a query: the callback's
// address can be read by other programs of the user (it stands on the browser's command line), and only
// the page's own post carries the state.
bool queryCarriesToken(std::string_view query);

// The body the callback page posts: "state=<state>&fragment=<the fragment as the address bar had it>".
std::string callbackPostBody(std::string_view state, std::string_view fragment);

// The fragment of such a body, when its state is `state` (compared in constant time) and the fragment is
// not empty, at most kMaxPostedFragmentBytes long and holds only printable ASCII (an address's fragment
// is percent-encoded); nothing otherwise.
std::optional<std::string> postedFragment(std::string_view body, std::string_view state);

}  // namespace net
