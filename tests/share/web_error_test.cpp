// Typed failures of the services' calls: transport failures by their code, a failed look-up while the
// monitor sees no way out reported as offline, and replies whose status is not a success.
#include "share/kit/web_error.h"

#include <gtest/gtest.h>

#include "tests/net/fake_network_monitor.h"
#include "tests/net/net_test_support.h"

namespace {

using quilt::WebErrorKind;

std::shared_ptr<testing_net::FakeNetworkMonitor> monitorWithRouteOut(bool routeOut) {
  auto monitor = std::make_shared<testing_net::FakeNetworkMonitor>();
  if (routeOut) monitor->setRoute("0.0.0.0", net::Route{"eth0", net::InterfaceKind::Wired, false});
  return monitor;
}

TEST(WebError, TransportFailuresAreTypedAndAFailedLookUpOfflineIsNotConnected) {
  const struct {
    int code;
    bool routeOut;
    WebErrorKind kind;
    int transportCode;
  } cases[] = {
      {net::kHttpErrorCannotFindHost, false, WebErrorKind::Offline, net::kHttpErrorNotConnectedToInternet},
      {net::kHttpErrorCannotFindHost, true, WebErrorKind::Transport, net::kHttpErrorCannotFindHost},
      {net::kHttpErrorNotConnectedToInternet, true, WebErrorKind::Offline,
       net::kHttpErrorNotConnectedToInternet},
      {net::kHttpErrorTimedOut, false, WebErrorKind::TimedOut, net::kHttpErrorTimedOut},
      {net::kHttpErrorCancelled, true, WebErrorKind::Cancelled, net::kHttpErrorCancelled},
      {net::kHttpErrorCannotConnectToHost, false, WebErrorKind::Transport,
       net::kHttpErrorCannotConnectToHost},
      {net::kHttpErrorServerCertificateUntrusted, true, WebErrorKind::Transport,
       net::kHttpErrorServerCertificateUntrusted},
  };
  for (const auto& c : cases) {
    const auto error = quilt::webErrorForTransportFailure(net::HttpError{c.code, "failure"},
                                                          *monitorWithRouteOut(c.routeOut));
    EXPECT_EQ(error.kind, c.kind) << c.code << " " << quilt::webErrorKindName(error.kind);
    EXPECT_EQ(error.transportCode, c.transportCode) << c.code;
    EXPECT_EQ(error.httpStatus, 0) << c.code;
  }
}

TEST(WebError, RepliesAndFailuresOfRealRequests) {
  net_test::FakeService fake;
  fake.route("/ok", 200, "fine");
  fake.route("/busy", 503, "later");
  const auto online = monitorWithRouteOut(true);

  const auto ok = net_test::onWorker([&] {
    return quilt::requireSuccessStatus(quilt::sendWebRequest(net_test::get(fake.url("/ok")), online));
  });
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->bodyText(), "fine");

  // Any status is a reply; requiring a success makes it a failure with its status.
  const auto busy =
      net_test::onWorker([&] { return quilt::sendWebRequest(net_test::get(fake.url("/busy")), online); });
  ASSERT_TRUE(busy);
  const auto refused = quilt::requireSuccessStatus(busy);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, WebErrorKind::HttpStatus);
  EXPECT_EQ(refused.error().httpStatus, 503);
  EXPECT_EQ(refused.error().transportCode, 0);

  // Nobody listening, and a service that never answers.
  const std::string closed = "http://127.0.0.1:" + std::to_string(net_test::unusedLoopbackPort()) + "/x";
  const auto unreachable =
      net_test::onWorker([&] { return quilt::sendWebRequest(net_test::get(closed), online); });
  ASSERT_FALSE(unreachable);
  EXPECT_EQ(unreachable.error().kind, WebErrorKind::Transport);
  EXPECT_EQ(unreachable.error().transportCode, net::kHttpErrorCannotConnectToHost);

  std::vector<net::LoopbackHttpServer::Responder> held;
  auto silent = net::LoopbackHttpServer::start(
      [&](const net::HttpServerRequest&, net::LoopbackHttpServer::Responder respond) {
        held.push_back(respond);
      });
  ASSERT_TRUE(silent);
  auto slow = net_test::get(silent->baseURL() + "/wait");
  slow.timeoutSeconds = 1;
  const auto timedOut = net_test::onWorker([&] { return quilt::sendWebRequest(slow, online); });
  ASSERT_FALSE(timedOut);
  EXPECT_EQ(timedOut.error().kind, WebErrorKind::TimedOut);
}

TEST(WebError, AReplyTrickledPastTheDeadlineTimesOut) {
  using namespace std::chrono_literals;
  net_test::TricklingServer trickling(100, 100ms);
  auto request = net_test::get(trickling.url("/xmlrpc.php"));
  request.deadlineSeconds = 0.5;
  const auto reply =
      net_test::onWorker([&] { return quilt::sendWebRequest(request, monitorWithRouteOut(true)); });
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error().kind, WebErrorKind::TimedOut);
  EXPECT_EQ(reply.error().transportCode, net::kHttpErrorTimedOut);
}

}  // namespace
