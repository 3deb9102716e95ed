/*
 * Failures come from two sources and end up as one typed result. Transport errors are sorted by
 * code in webErrorForTransportFailure, with a network monitor's help. Replies become HttpStatus
 * failures in requireSuccessStatus unless their status is 2xx. sendWebRequest blocks on the
 * request and passes any transport failure to webErrorForTransportFailure. successBodyOrLog runs
 * requireSuccessStatus on a sent result and reduces it to a body or a log line.
 */
#include "share/kit/web_error.h"

#include <utility>

#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "platform/net/reachability_probe.h"

namespace quilt {

WebError WebError::ofReply(WebErrorKind kind, long httpStatus, std::string detail) {
  // A reply failure has no transport code, so transportCode is 0.
  return WebError{kind, 0, httpStatus, std::move(detail)};
}

const char* webErrorKindName(WebErrorKind kind) {
  switch (kind) {
    case WebErrorKind::Offline:
      return "offline";
    case WebErrorKind::TimedOut:
      return "timed out";
    case WebErrorKind::Cancelled:
      return "cancelled";
    case WebErrorKind::Transport:
      return "transport failure";
    case WebErrorKind::HttpStatus:
      return "HTTP status";
    case WebErrorKind::LoginRefused:
      return "login refused";
    case WebErrorKind::Duplicate:
      return "duplicate";
    case WebErrorKind::MalformedReply:
      return "malformed reply";
  }
  // Reached only by a value outside the listed kinds.
  return "unknown";
}

namespace {

// Whether any route leads out of this machine: the question the network test asks of the zero address.
bool hasRouteOut(const net::NetworkMonitor& monitor) {
  return (net::flagsForAddress(monitor, net::IPv4Address{0}) & net::kReachable) != 0;
}

}  // namespace

WebError webErrorForTransportFailure(const net::HttpError& error, const net::NetworkMonitor& monitor) {
  switch (error.code) {
    case net::kHttpErrorNotConnectedToInternet:
      return {WebErrorKind::Offline, error.code, 0, error.message};
    case net::kHttpErrorCannotFindHost:
      // A failed look-up with no route out is reported as Offline under the not-connected code.
      // Views that compare codes then see the same code as for a real disconnection.
      if (!hasRouteOut(monitor))
        return {WebErrorKind::Offline, net::kHttpErrorNotConnectedToInternet, 0, error.message};
      return {WebErrorKind::Transport, error.code, 0, error.message};
    case net::kHttpErrorTimedOut:
      return {WebErrorKind::TimedOut, error.code, 0, error.message};
    case net::kHttpErrorCancelled:
      return {WebErrorKind::Cancelled, error.code, 0, error.message};
    default:
      return {WebErrorKind::Transport, error.code, 0, error.message};
  }
}

WebResult sendWebRequest(const net::HttpRequest& request,
                         const std::shared_ptr<net::NetworkMonitor>& monitor) {
  net::HttpResult reply = net::sendSynchronousRequest(request);
  if (reply) return std::move(*reply);
  // A null monitor falls back to the system's own monitor.
  if (!monitor)
    return tl::unexpected(webErrorForTransportFailure(reply.error(), *net::systemNetworkMonitor()));
  return tl::unexpected(webErrorForTransportFailure(reply.error(), *monitor));
}

WebResult requireSuccessStatus(WebResult result) {
  // Failures pass through untouched. A reply of 404 becomes HttpStatus with status 404 and the
  // detail "status 404".
  if (result && (result->statusCode < 200 || result->statusCode > 299))
    return tl::unexpected(WebError::ofReply(WebErrorKind::HttpStatus, result->statusCode,
                                            "status " + std::to_string(result->statusCode)));
  return result;
}

std::vector<uint8_t> successBodyOrLog(const WebResult& sent, const char* what) {
  const WebResult reply = requireSuccessStatus(sent);
  if (reply) return reply->body;
  core::log("%s: Error = %s code = %d status = %ld", what, webErrorKindName(reply.error().kind),
            reply.error().transportCode, reply.error().httpStatus);
  // The caller cannot tell this empty result from a 2xx reply whose body is empty.
  return {};
}

}  // namespace quilt
