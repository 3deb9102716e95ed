// Requests, replies and failures of the HTTP client (http_client.h) and the loopback listener.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <tl/expected.hpp>

namespace net {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// The value of the first header of that name (names compare without regard to case).
// Whether two texts are the same, ASCII letters of either case alike (header names, schemes, hosts).
bool equalIgnoringCase(std::string_view a, std::string_view b);

std::optional<std::string> findHeader(const HttpHeaders& headers, std::string_view name);

struct HttpRequest {
  std::string method = "GET";
  std::string url;  // http or https
  HttpHeaders headers;
  std::vector<uint8_t> body;
  // Seconds the connection may take to open and the transfer may stand still (move less than a byte a
  // second).
  double timeoutSeconds = 60;
  // Seconds the whole call may take, redirects included, however it moves; 0 leaves it to
  // overallDeadlineSeconds().
  double deadlineSeconds = 0;
  // Replies longer than this fail rather than fill the memory.
  size_t maxResponseBytes = size_t{64} << 20;
  // Off: a redirect is the reply (its Location header says where to), as a browser's first step sees it.
  bool followRedirects = true;
};

// The idle time-out in force: the request's own, or 60 seconds where it names none that can be used.
double idleTimeoutSeconds(const HttpRequest& request);

// The overall deadline in force: the request's own, or else four idle time-outs and one second more for
// every 8 KB of body it sends, so that a reply trickled a byte at a time is cut while an upload on a slow
// line (8 KB a second) still finishes.
inline constexpr double kDeadlineIdleTimeouts = 4;
inline constexpr double kSlowestUploadBytesPerSecond = 8 * 1024;
double overallDeadlineSeconds(const HttpRequest& request);

struct HttpResponse {
  long statusCode = 0;
  HttpHeaders headers;  // of the final reply, after redirects
  std::vector<uint8_t> body;
  std::string url;  // where the reply came from, after redirects

  std::optional<std::string> header(std::string_view name) const { return findHeader(headers, name); }
  std::string bodyText() const { return std::string(body.begin(), body.end()); }
};

// Failure codes in the numbering the services were written against.
enum HttpErrorCode : int {
  kHttpErrorUnknown = -1,
  kHttpErrorCancelled = -999,
  kHttpErrorBadURL = -1000,
  kHttpErrorTimedOut = -1001,
  kHttpErrorUnsupportedURL = -1002,
  kHttpErrorCannotFindHost = -1003,
  kHttpErrorCannotConnectToHost = -1004,
  kHttpErrorConnectionLost = -1005,
  kHttpErrorTooManyRedirects = -1007,
  kHttpErrorNotConnectedToInternet = -1009,
  kHttpErrorBadServerResponse = -1011,
  kHttpErrorResponseTooLarge = -1103,
  kHttpErrorSecureConnectionFailed = -1200,
  kHttpErrorServerCertificateUntrusted = -1202,
  kHttpErrorOnMainThread = -2000,  // a synchronous request was made on the main thread
};

struct HttpError {
  int code = kHttpErrorUnknown;
  std::string message;
};

using HttpResult = tl::expected<HttpResponse, HttpError>;

}  // namespace net
