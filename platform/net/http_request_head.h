// Reading the head of an HTTP/1.x request (request line and header fields), for the loopback server.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/net/http_types.h"

namespace net {

struct HttpRequestHead {
  std::string method;
  std::string target;  // as sent: the path and the query
  std::string path;    // the target up to "?"
  std::string query;   // after "?", without it; empty when none
  HttpHeaders headers;
};

// The head without its closing blank line. Nothing for a malformed one: a request line that is not
// "METHOD TARGET HTTP/1.x" with a target starting with "/", control characters, a header line without a
// name and colon, or folded header lines.
std::optional<HttpRequestHead> parseRequestHead(std::string_view head);

// The reason phrase of a status code the loopback and Wi-Fi servers send.
const char* reasonPhrase(int status);

}  // namespace net
