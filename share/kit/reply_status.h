// Whether a reply is the service's answer of success: its status is 2xx. A reply of any other status (an
// error page, a refusal) is a failure whatever its body holds; a caller that must read such a body (a
// refusal's reason, a fault) still judges the status before it believes a success.
#pragma once

#include "platform/net/http_types.h"

namespace quilt {

inline bool isSuccessStatus(const net::HttpResponse& reply) {
  return reply.statusCode >= 200 && reply.statusCode <= 299;
}

}  // namespace quilt
