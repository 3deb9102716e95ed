// The parts of an absolute URL that the client's decisions rest on (cookies, redirects), as libcurl reads
// the URL it will request.
#pragma once

#include <optional>
#include <string>

namespace net {

struct UrlParts {
  std::string scheme;  // lower case
  std::string host;    // lower case
  std::string port;    // the URL's, or its scheme's own; empty when the scheme has none
  std::string path;    // empty when the URL has none
};

// Nothing for a text that is not an absolute URL with a host.
std::optional<UrlParts> urlParts(const std::string& url);

}  // namespace net
