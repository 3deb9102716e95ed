/*
 * Compares header names without regard to case, looks up headers, and works out the idle time-out
 * and overall deadline in force, falling back where the request's value is not a finite positive
 * number.
 */
#include "platform/net/http_types.h"

#include <strings.h>

#include <cmath>

namespace net {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  // Sizes are compared first, so strncasecmp never reads past either view, and neither needs a
  // closing NUL.
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::optional<std::string> findHeader(const HttpHeaders& headers, std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (equalIgnoringCase(key, name)) return value;
  }
  return std::nullopt;
}

namespace {

bool isUsableSeconds(double seconds) {
  return std::isfinite(seconds) && seconds > 0;
}

}  // namespace

double idleTimeoutSeconds(const HttpRequest& request) {
  return isUsableSeconds(request.timeoutSeconds) ? request.timeoutSeconds : 60;
}

double overallDeadlineSeconds(const HttpRequest& request) {
  if (isUsableSeconds(request.deadlineSeconds)) return request.deadlineSeconds;
  // Example: a 60-second idle time-out and an 80 KB body give 4 × 60 + 81920 / 8192 = 250 seconds.
  return kDeadlineIdleTimeouts * idleTimeoutSeconds(request) +
         static_cast<double>(request.body.size()) / kSlowestUploadBytesPerSecond;
}

}  // namespace net
