// Request helpers of the web services: the request builder of the XML-RPC blogs, cookie removal, the
// MD5 hex digest, and the offset that centres the panel's buttons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/net/http_types.h"

namespace quilt {

// Seconds the services' requests may stand still by default (their idle time-out; the whole call ends
// by four of these, plus the upload's time at 8 KB a second: net::overallDeadlineSeconds).
inline constexpr double kDefaultRequestTimeout = 30;

// A request for the URL, time-out 30 seconds, "POST" or "GET". With a body: multipart gives the header
// "Content-Type: multipart/form-data; boundary=B"; otherwise "Content-Type: text/xml" and the body's
// "Content-Length". The body is the caller's to set.
net::HttpRequest makeURLRequest(const std::string& url, const std::string& boundary, bool hasBody, bool post,
                                bool multipart, const std::vector<uint8_t>& body);

// Signs a web login out: forgets the cookies the URL would send.
void deleteCookiesForURL(const std::string& url);

// MD5 of the text's UTF-8 bytes as 32 lower-case hex digits.
std::string md5HexString(const std::string& text);

// ((outer width - inner width) / 2, (outer height - inner height) / 2), each cut toward zero to a whole
// number; the origins are not used.
gfx::Point centeringOffset(const gfx::Rect& outer, const gfx::Rect& inner);

}  // namespace quilt
