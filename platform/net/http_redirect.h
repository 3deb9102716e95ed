// Which redirects the HTTP client follows, and what the request it sends next carries.
//
// Followed: 301, 302, 303, 307 and 308 to http or https, at most kMaxRedirects in a row, each asking the
// new address with the request's own method. Never followed (the redirect itself is then the reply): one
// that would change the method (a 303 answer to anything but a GET or HEAD, a 301 or 302 answer to a
// POST, which browsers turn into a GET: the page that GET brings back is not the answer to the POST, and
// a service call must not take it for one), one from https to http, one to another scheme, and one that
// would carry a body to another origin (a 307 or 308 answer to a POST re-posts the body, which may hold a
// password). A redirect to another origin
// carries none of the caller's credentials (Authorization, Cookie, Proxy-Authorization); the shared
// cookie store still sends the other origin its own cookies.
#pragma once

#include <optional>
#include <string>

#include "platform/net/http_types.h"

namespace net {

inline constexpr int kMaxRedirects = 10;

// The request to send after `request` was answered `status` with a redirect to `location` (an absolute
// address), or nothing when that redirect is not followed.
std::optional<HttpRequest> redirectedRequest(const HttpRequest& request, long status,
                                             const std::string& location);

}  // namespace net
