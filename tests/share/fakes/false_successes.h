// Replies that a service call must not take for its success although the exchange itself went well: the
// service's own failure reply answered with status 200, an empty body, the success reply cut off halfway,
// an HTML page, and a redirect of the call to a page of the same host (which, asked with GET, answers 200
// with that page). Each service's tests send their call against every one and expect the failure, and
// against the success reply itself to show that the table is not refused whole.
#pragma once

#include <string>
#include <vector>

#include "tests/share/fakes/fake_service.h"

namespace share_fakes {

struct FalseSuccess {
  std::string name;
  CannedReply reply;
};

inline constexpr const char* kFalseSuccessPagePath = "/a-page-not-the-service";

// The table for a service whose success reply is `success` and whose own refusal is `ownFailure` (sent
// with status 200 here, as some services and proxies do). Routes the redirects' page on `fake`.
inline std::vector<FalseSuccess> falseSuccesses(FakeService& fake, const CannedReply& success,
                                                const CannedReply& ownFailure) {
  const std::string page =
      "<!DOCTYPE html>\n<html><head><title>Welcome</title></head><body><p>Sign in to go on. id stat ok "
      "pid 201</p></body></html>\n";
  fake.onPath(kFalseSuccessPagePath, CannedReply::text(200, page, "text/html; charset=utf-8"));

  CannedReply ownFailureAs200 = ownFailure;
  ownFailureAs200.status = 200;
  CannedReply cut = success;
  cut.body.resize(success.body.size() / 2);
  std::vector<FalseSuccess> table = {
      {"the service's own failure answered 200", ownFailureAs200},
      {"an empty body", CannedReply::text(200, "", success.contentType)},
      {"the success cut off halfway", cut},
      {"an HTML page", CannedReply::text(200, page, "text/html; charset=utf-8")},
  };
  for (const int status : {301, 302, 303}) {
    CannedReply redirect = CannedReply::text(status, "moved", "text/plain");
    redirect.headers.emplace_back("Location", fake.url(kFalseSuccessPagePath));
    table.push_back({"the call redirected (" + std::to_string(status) + ") to a page", redirect});
  }
  return table;
}

}  // namespace share_fakes
