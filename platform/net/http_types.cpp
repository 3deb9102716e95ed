#include "platform/net/http_types.h"

#include <strings.h>

#include <cmath>

namespace net {

std::optional<std::string> findHeader(const HttpHeaders& headers, std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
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
  return kDeadlineIdleTimeouts * idleTimeoutSeconds(request) +
         static_cast<double>(request.body.size()) / kSlowestUploadBytesPerSecond;
}

}  // namespace net
