/*
 * Small helpers that hand their work to the platform's HTTP, cookie, digest and geometry calls.
 * makeURLRequest only sets headers and never attaches the body.
 */
#include "share/kit/web_request.h"

#include <cmath>

#include "platform/crypto/digest.h"
#include "platform/net/http_client.h"

namespace quilt {

net::HttpRequest makeURLRequest(const std::string& url, const std::string& boundary, bool hasBody, bool post,
                                bool multipart, const std::vector<uint8_t>& body) {
  net::HttpRequest request;
  request.url = url;
  request.method = post ? "POST" : "GET";
  request.timeoutSeconds = kDefaultRequestTimeout;
  if (hasBody) {
    if (multipart) {
      request.headers.emplace_back("Content-Type", "multipart/form-data; boundary=" + boundary);
    } else {
      request.headers.emplace_back("Content-Type", "text/xml");
      // The length is taken from the body passed in, so the body the caller later sets must be
      // that same one.
      request.headers.emplace_back("Content-Length", std::to_string(body.size()));
    }
  }
  return request;
}

void deleteCookiesForURL(const std::string& url) {
  net::deleteCookiesForURL(url);
}

std::string md5HexString(const std::string& text) {
  return crypto::hexString(crypto::md5(crypto::bytesOf(text)));
}

gfx::Point centeringOffset(const gfx::Rect& outer, const gfx::Rect& inner) {
  // An outer width of 100 and an inner of 45 give 27.5, cut to 27. An inner wider than the outer
  // gives a negative offset: -5.5 becomes -5.
  return {std::trunc((outer.size.width - inner.size.width) / 2),
          std::trunc((outer.size.height - inner.size.height) / 2)};
}

}  // namespace quilt
