// The failures of a service call, typed: what the kit's calls report and what a view turns into its own
// alerts and result codes. Transport failures keep the platform's code (http_types.h), which the views
// compare with the codes the services were written against.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <tl/expected.hpp>

#include "platform/net/http_types.h"
#include "platform/net/network_monitor.h"

namespace quilt {

enum class WebErrorKind {
  Offline,         // this machine has no way out; its transport code is "not connected" (-1009)
  TimedOut,        // the service did not answer in time
  Cancelled,       // the caller stopped the request
  Transport,       // any other failure before a reply: no such host, refused, TLS, connection lost
  HttpStatus,      // the service answered with a status that is not a success
  LoginRefused,    // the service refused the login or the token
  Duplicate,       // the service refused the post as one it already has
  MalformedReply,  // a reply that is not what the service sends
};

struct WebError {
  WebErrorKind kind = WebErrorKind::Transport;
  int transportCode = 0;  // the platform's code of a failure before a reply; 0 otherwise
  long httpStatus = 0;    // the reply's status, where there was a reply
  std::string detail;     // what failed, for the log; never a secret or a reply's content

  static WebError ofReply(WebErrorKind kind, long httpStatus, std::string detail);
};

const char* webErrorKindName(WebErrorKind kind);

// A transport failure typed. A host name that could not be looked up while the monitor sees no route
// out of this machine is Offline: the look-up failed because the machine is offline, and the user is
// told so rather than that the service's host does not exist.
WebError webErrorForTransportFailure(const net::HttpError& error, const net::NetworkMonitor& monitor);

using WebResult = tl::expected<net::HttpResponse, WebError>;

// Sends the request on the calling worker thread (never the main thread, where the request fails at
// once); every reply, whatever its status, is a result.
WebResult sendWebRequest(const net::HttpRequest& request,
                         const std::shared_ptr<net::NetworkMonitor>& monitor = net::defaultNetworkMonitor());
// The reply when its status is 2xx; otherwise an HttpStatus failure with the status.
WebResult requireSuccessStatus(WebResult result);
// The body of a reply of a 2xx status. A failure before a reply, or a reply of any other status (an error
// page, whatever it holds), gives no bytes and is logged under `what` by its kind, code and status (never
// the request or the reply, which may carry a login).
std::vector<uint8_t> successBodyOrLog(const WebResult& sent, const char* what);

}  // namespace quilt
