// The HTTP client against loopback fakes: what goes over the wire, redirects, time-outs, refused and
// oversized replies, cookies, TLS verification, and asynchronous connections reporting on the main loop.
#include "platform/net/http_client.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/net/http_redirect.h"
#include "tests/net/net_test_support.h"

namespace {

using net_test::FakeService;
using net_test::get;
using net_test::sendFromWorker;

// Every reply field is checked against what the fake echoed and every request field against what
// it recorded, so both directions of the wire are covered.
TEST(HttpClient, SendsMethodHeadersAndBodyAndReadsTheReply) {
  FakeService fake;
  fake.route("/upload", [](const net::HttpServerRequest& request) {
    auto response = net::HttpServerResponse::text(201, "text/xml", "<ok/>");
    response.headers.emplace_back("X-Echo-Length", std::to_string(request.body.size()));
    return response;
  });
  net::HttpRequest request = get(fake.url("/upload?a=1&b=%20"));
  request.method = "POST";
  request.headers = {{"Content-Type", "multipart/form-data; boundary=B"}, {"Authorization", "OAuth x=\"1\""}};
  // NUL, CR/LF and 0xff bytes in the body show that binary data is sent untouched rather than
  // treated as text or line ends.
  request.body = {'a', 0, '\r', '\n', 0xff};
  // 3 << 20 is 3,145,728 bytes, filled with i*7 truncated to a byte. Any dropped or reordered
  // bytes would change the body the fake records.
  std::vector<uint8_t> big(3 << 20);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
  request.body.insert(request.body.end(), big.begin(), big.end());

  const auto reply = sendFromWorker(request);
  ASSERT_TRUE(reply) << reply.error().message;
  EXPECT_EQ(reply->statusCode, 201);
  EXPECT_EQ(reply->bodyText(), "<ok/>");
  // The server sent "X-Echo-Length", and the reply finds it as "x-echo-length", so header lookup
  // ignores case.
  EXPECT_EQ(reply->header("x-echo-length"), std::to_string(request.body.size()));
  EXPECT_EQ(reply->header("content-type"), "text/xml");

  ASSERT_EQ(fake.requests.size(), 1u);
  const auto& seen = fake.requests[0];
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.path, "/upload");
  // The query reaches the server as written: "%20" stays three characters and is not decoded.
  EXPECT_EQ(seen.query, "a=1&b=%20");
  EXPECT_EQ(net::findHeader(seen.headers, "Authorization"), "OAuth x=\"1\"");
  EXPECT_EQ(net::findHeader(seen.headers, "Content-Type"), "multipart/form-data; boundary=B");
  EXPECT_EQ(seen.body, request.body);
}

TEST(HttpClient, StatusCodesAreRepliesAndRedirectsAreFollowed) {
  FakeService fake;
  // A 404 comes back as a successful result carrying its status code, not as a transport error.
  fake.route("/missing", 404, "gone");
  fake.route("/old", [&](const net::HttpServerRequest&) {
    auto response = net::HttpServerResponse::text(302, "text/plain", "");
    response.headers.emplace_back("Location", fake.url("/new?x=1"));
    return response;
  });
  fake.route("/new", 200, "here");
  const auto missing = sendFromWorker(get(fake.url("/missing")));
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->statusCode, 404);
  const auto moved = sendFromWorker(get(fake.url("/old")));
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->statusCode, 200);
  EXPECT_EQ(moved->bodyText(), "here");
  // The reply's url is the final address after the redirect, including its query.
  EXPECT_EQ(moved->url, fake.url("/new?x=1"));
}

// Answers every request to `path` with a redirect of that status to `location`.
void routeRedirect(FakeService& fake, const std::string& path, int status, const std::string& location) {
  // The lambda captures by value because it runs long after this call has returned.
  fake.route(path, [=](const net::HttpServerRequest&) {
    auto response = net::HttpServerResponse::text(status, "text/plain", "moved");
    response.headers.emplace_back("Location", location);
    return response;
  });
}

// A form POST with explicit Content-Length and an Authorization header, so redirect tests can see
// which of these travel on.
net::HttpRequest post(const std::string& url, const std::string& body) {
  net::HttpRequest request = get(url);
  request.method = "POST";
  request.body.assign(body.begin(), body.end());
  request.headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                     {"Content-Length", std::to_string(body.size())},
                     {"Authorization", "OAuth token=\"t\""}};
  return request;
}

// For 307 and 308 the client keeps the method and body. It follows such a redirect within the same
// FakeService, but returns the redirect itself when the target is the other service.
TEST(HttpClient, ABodyIsNeverRepostedToAnotherOrigin) {
  FakeService first, other;
  other.route("/xmlrpc", 200, "<methodResponse/>");
  first.route("/xmlrpc", 200, "<methodResponse/>");
  for (const int status : {307, 308}) {
    SCOPED_TRACE(status);
    // other is a separate FakeService, so its URL names a different origin from first's, even
    // though both are on loopback.
    routeRedirect(first, "/away", status, other.url("/xmlrpc"));
    const auto away = sendFromWorker(post(first.url("/away"), "Passwd=secret"));
    ASSERT_TRUE(away) << away.error().message;
    EXPECT_EQ(away->statusCode, status) << "the redirect itself is the reply";
    EXPECT_EQ(away->bodyText(), "moved");
    EXPECT_TRUE(other.requests.empty());

    // Within the origin the same redirect is followed, the body and its headers along.
    routeRedirect(first, "/here", status, first.url("/xmlrpc"));
    const auto here = sendFromWorker(post(first.url("/here"), "Passwd=secret"));
    ASSERT_TRUE(here) << here.error().message;
    EXPECT_EQ(here->statusCode, 200);
    // back() is this iteration's request, since earlier iterations also posted to /xmlrpc.
    const auto seen = first.requestsTo("/xmlrpc");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().method, "POST");
    EXPECT_EQ(seen.back().bodyText(), "Passwd=secret");
    EXPECT_EQ(net::findHeader(seen.back().headers, "Authorization"), "OAuth token=\"t\"");
  }
}

// A POST answered with a redirect that a browser would follow with a GET gets the redirect as its reply:
// the page that GET would bring back (a sign-in form, a home page answered 200) is no answer to the POST.
TEST(HttpClient, APostIsNeverAnsweredByTheGetOfARedirect) {
  // 301 and 302 stay within the origin and 303 leaves it. In every case the client makes no
  // follow-up request.
  FakeService first, other;
  first.route("/new", 200, "<html>a page</html>");
  other.route("/new", 200, "<html>a page</html>");
  const struct {
    const char* path;
    long status;
    std::string target;
  } cases[] = {{"/moved", 301, first.url("/new")},
               {"/found", 302, first.url("/new")},
               {"/see-other", 303, other.url("/new")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    routeRedirect(first, c.path, c.status, c.target);
    const auto reply = sendFromWorker(post(first.url(c.path), "Passwd=secret"));
    ASSERT_TRUE(reply) << reply.error().message;
    EXPECT_EQ(reply->statusCode, c.status);
    EXPECT_EQ(reply->bodyText(), "moved");
  }
  // Checked after the loop, so no iteration, whatever its status, reached /new.
  EXPECT_TRUE(first.requestsTo("/new").empty());
  EXPECT_TRUE(other.requests.empty());
}

// A 302 within the origin keeps Authorization. A 303 to another origin is followed as a GET that
// carries neither Authorization nor Cookie.
TEST(HttpClient, ARedirectedGetCarriesNoCredentialsElsewhere) {
  FakeService first, other;
  first.route("/new", 200, "here");
  other.route("/new", 200, "there");
  routeRedirect(first, "/here", 302, first.url("/new"));
  routeRedirect(first, "/see-other", 303, other.url("/new"));
  net::HttpRequest withCredentials = get(first.url("/here"));
  withCredentials.headers = {{"Authorization", "OAuth token=\"t\""}, {"Cookie", "session=s"}};

  const auto here = sendFromWorker(withCredentials);
  ASSERT_TRUE(here) << here.error().message;
  EXPECT_EQ(here->bodyText(), "here");
  ASSERT_EQ(first.requestsTo("/new").size(), 1u);
  EXPECT_EQ(net::findHeader(first.requestsTo("/new")[0].headers, "Authorization"), "OAuth token=\"t\"");

  withCredentials.url = first.url("/see-other");
  const auto seeOther = sendFromWorker(withCredentials);
  ASSERT_TRUE(seeOther) << seeOther.error().message;
  EXPECT_EQ(seeOther->bodyText(), "there");
  EXPECT_EQ(seeOther->url, other.url("/new"));
  ASSERT_EQ(other.requests.size(), 1u);
  // The 303 turned the GET-with-credentials into a plain GET on the other service.
  EXPECT_EQ(other.requests[0].method, "GET");
  for (const char* header : {"Authorization", "Cookie"})
    EXPECT_FALSE(net::findHeader(other.requests[0].headers, header)) << header;
}

TEST(HttpClient, EndlessRedirectsEnd) {
  FakeService fake;
  // The route redirects to itself, so only the client's own limit can end the chain.
  routeRedirect(fake, "/loop", 302, fake.url("/loop"));
  const auto reply = sendFromWorker(get(fake.url("/loop")));
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error().code, net::kHttpErrorTooManyRedirects);
  // The server sees the first request plus kMaxRedirects followed redirects, one more request than
  // the limit, before the client gives up.
  EXPECT_EQ(fake.requests.size(), static_cast<size_t>(net::kMaxRedirects) + 1);
}

TEST(HttpClient, TransportFailuresHaveTheirCodes) {
  // Nobody listens on a port that was just released.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  const auto refused =
      sendFromWorker(get("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/"));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code, net::kHttpErrorCannotConnectToHost);

  // These schemes fail as unsupported before any connection is tried.
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1/"}) {
    const auto reply = sendFromWorker(get(url));
    ASSERT_FALSE(reply) << url;
    EXPECT_EQ(reply.error().code, net::kHttpErrorUnsupportedURL) << url;
  }
  // The unclosed IPv6 bracket makes the URL unparsable, which is reported as a bad URL rather than
  // an unsupported one.
  const auto bad = sendFromWorker(get("http://[::1"));
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().code, net::kHttpErrorBadURL);

  FakeService fake;
  fake.route("/", 200, "ok");
  net::HttpRequest injected = get(fake.url("/"));
  // A CR LF inside a value would add a second header line. The request is refused, and the empty
  // request list shows nothing reached the server.
  injected.headers = {{"X-Name", "value\r\nX-Injected: 1"}};
  const auto refusedHeader = sendFromWorker(injected);
  ASSERT_FALSE(refusedHeader);
  EXPECT_TRUE(fake.requests.empty());
}

TEST(HttpClient, SilentServerTimesOutAndHugeReplyIsRefused) {
  // The responder is stored but never called, so the request stays unanswered and only the 1 s
  // time-out can end it.
  net::LoopbackHttpServer::Responder held;
  auto silent = net::LoopbackHttpServer::start(
      [&](const net::HttpServerRequest&, net::LoopbackHttpServer::Responder respond) { held = respond; });
  ASSERT_TRUE(silent);
  net::HttpRequest request = get(silent->baseURL() + "/");
  request.timeoutSeconds = 1;
  const auto start = std::chrono::steady_clock::now();
  const auto reply = sendFromWorker(request);
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error().code, net::kHttpErrorTimedOut);
  // Eight seconds leaves slack for a slow machine while still catching a client that ignores the 1
  // s time-out.
  EXPECT_LT(waited, 8);

  FakeService fake;
  fake.route("/big", 200, std::string(100000, 'x'));
  net::HttpRequest limited = get(fake.url("/big"));
  // The 100000-byte body is twice the 50000-byte limit, so the reply fails as too large instead of
  // arriving truncated.
  limited.maxResponseBytes = 50000;
  const auto tooBig = sendFromWorker(limited);
  ASSERT_FALSE(tooBig);
  EXPECT_EQ(tooBig.error().code, net::kHttpErrorResponseTooLarge);
}

TEST(HttpClient, ATrickledReplyIsCutAtTheDeadline) {
  using namespace std::chrono_literals;
  // A byte every 0.1 s never stands still for an idle time-out, yet takes 10 s for the whole reply. By
  // default the deadline is four idle time-outs.
  net_test::TricklingServer byDefault(100, 100ms);
  net::HttpRequest request = get(byDefault.url());
  // With an idle time-out of 0.5 s the default deadline is 4 × 0.5 = 2 s, far below the 10 s the
  // trickle needs, so fewer than 100 bytes get sent.
  request.timeoutSeconds = 0.5;
  const auto cut = sendFromWorker(request);
  ASSERT_FALSE(cut);
  EXPECT_EQ(cut.error().code, net::kHttpErrorTimedOut);
  EXPECT_LT(byDefault.sent(), 100);

  // A deadline of the caller's own, here shorter than the idle time-out.
  net_test::TricklingServer byCaller(100, 100ms);
  request = get(byCaller.url());
  // An idle time-out of 60 s would give a 240 s default deadline. The explicit 0.5 s deadline
  // takes its place.
  request.timeoutSeconds = 60;
  request.deadlineSeconds = 0.5;
  const auto cutByCaller = sendFromWorker(request);
  ASSERT_FALSE(cutByCaller);
  EXPECT_EQ(cutByCaller.error().code, net::kHttpErrorTimedOut);
  EXPECT_LT(byCaller.sent(), 100);
}

// The deadline is four idle time-outs plus the body's size at 8192 bytes a second. 30 s gives 120.
// Adding 5,242,880 bytes adds 640, giving 760. A NaN time-out falls back to 60 s, giving 240 + 640
// = 880. An explicit deadline replaces the formula.
TEST(HttpClient, AnUploadsDeadlineGrowsWithItsBody) {
  net::HttpRequest request;
  request.timeoutSeconds = 30;
  EXPECT_EQ(net::overallDeadlineSeconds(request), 120);
  request.body.resize(size_t{5} << 20);  // a photo: 640 s more at 8 KB a second
  EXPECT_EQ(net::overallDeadlineSeconds(request), 760);
  request.timeoutSeconds = std::nan("");
  EXPECT_EQ(net::overallDeadlineSeconds(request), 880) << "the default idle time-out of 60 s";
  request.deadlineSeconds = 5;
  EXPECT_EQ(net::overallDeadlineSeconds(request), 5);
}

TEST(HttpClient, RefusesToWaitOnTheMainThread) {
  FakeService fake;
  fake.route("/", 200, "ok");
  // Called directly on the test's main thread, unlike sendFromWorker, so it fails at once and
  // sends nothing.
  const auto reply = net::sendSynchronousRequest(get(fake.url("/")));
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error().code, net::kHttpErrorOnMainThread);
  EXPECT_TRUE(fake.requests.empty());
}

TEST(HttpClient, CookiesAreSharedAndCanBeDeletedPerSite) {
  FakeService fake;
  // session applies to every path, while pref applies only under /account.
  fake.route("/login", [](const net::HttpServerRequest&) {
    auto response = net::HttpServerResponse::text(200, "text/plain", "in");
    response.headers.emplace_back("Set-Cookie", "session=abc; Path=/");
    response.headers.emplace_back("Set-Cookie", "pref=1; Path=/account");
    return response;
  });
  fake.route("/account/home", 200, "home");
  ASSERT_TRUE(sendFromWorker(get(fake.url("/login"))));
  ASSERT_TRUE(sendFromWorker(get(fake.url("/account/home"))));
  // pref, with the longer path, is listed before session.
  EXPECT_EQ(net::findHeader(fake.requestsTo("/account/home")[0].headers, "Cookie"), "pref=1; session=abc");
  auto names = net::cookieNamesForURL(fake.url("/account/home"));
  // The order of cookieNamesForURL is not fixed here, so the names are sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"pref", "session"}));
  EXPECT_EQ(net::cookieNamesForURL(fake.url("/")), std::vector<std::string>{"session"});

  // Signing out of the account's pages keeps the cookies those pages would not send.
  net::deleteCookiesForURL(fake.url("/"));
  // Deleting for "/" removed only session. pref's /account path does not cover "/", so pref
  // survives.
  EXPECT_EQ(net::cookieNamesForURL(fake.url("/account/home")), std::vector<std::string>{"pref"});
  // /account/x lies under pref's path, so this call removes the last cookie, and the next request
  // carries no Cookie header.
  net::deleteCookiesForURL(fake.url("/account/x"));
  EXPECT_TRUE(net::cookieNamesForURL(fake.url("/account/home")).empty());
  ASSERT_TRUE(sendFromWorker(get(fake.url("/account/home"))));
  EXPECT_FALSE(net::findHeader(fake.requestsTo("/account/home")[1].headers, "Cookie"));
}

// A TLS server with a certificate no authority signed, run by the openssl tool.
class SelfSignedServer {
 public:
  // Key and certificate go in a temp directory named by process id. If openssl cannot make them,
  // the constructor returns with port_ 0 and pid_ -1, and the test below skips when nothing
  // listens.
  SelfSignedServer() {
    dir_ = std::filesystem::temp_directory_path() / ("tls-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    const std::string key = (dir_ / "key.pem").string(), cert = (dir_ / "cert.pem").string();
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -days 1 -keyout " + key + " -out " +
        cert + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) return;
    port_ = net_test::unusedLoopbackPort();
    // The child silences its output and replaces itself with s_server. _exit(127) runs only if
    // exec fails, and it skips the exit handlers the child inherited from the test process.
    pid_ = fork();
    if (pid_ == 0) {
      const std::string accept = "127.0.0.1:" + std::to_string(port_);
      freopen("/dev/null", "w", stdout);
      freopen("/dev/null", "w", stderr);
      execlp("openssl", "openssl", "s_server", "-accept", accept.c_str(), "-cert", cert.c_str(), "-key",
             key.c_str(), "-www", "-quiet", static_cast<char*>(nullptr));
      _exit(127);
    }
    // Wait until it listens.
    for (int i = 0; i < 100 && !listening(); ++i) usleep(50000);
  }
  // SIGTERM, then waitpid to reap the child. remove_all takes an error_code so the destructor
  // cannot throw.
  ~SelfSignedServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  bool listening() const {
    const int fd = net_test::connectToLoopback(port_);
    if (fd >= 0) close(fd);
    return fd >= 0;
  }
  std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  std::filesystem::path dir_;
  // port_ 0 and pid_ -1 mark a server that never started, and the destructor signals only a
  // positive pid_.
  uint16_t port_ = 0;
  pid_t pid_ = -1;
};

TEST(HttpClient, RefusesAServerWhoseCertificateIsNotTrusted) {
  SelfSignedServer server;
  if (!server.listening()) GTEST_SKIP() << "the openssl tool could not run a test server";
  const auto reply = sendFromWorker(get(server.url()));
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error().code, net::kHttpErrorServerCertificateUntrusted) << reply.error().message;
}

TEST(HttpConnection, ReportsPiecesThenTheEndOnTheMainThread) {
  FakeService fake;
  // The whole body goes to the chunk handler, so the final result's body is expected empty.
  fake.route("/photo", 200, std::string(200000, 'p'), "image/jpeg");
  std::string received;
  std::optional<net::HttpResult> finished;
  bool onMain = true;
  auto connection = net::HttpConnection::start(get(fake.url("/photo")),
                                               {[&](std::span<const uint8_t> chunk) {
                                                  // Every chunk is checked. One delivery off the main
                                                  // thread leaves onMain false for good.
                                                  onMain = onMain && core::RunLoop::main().isMainThread();
                                                  received.append(chunk.begin(), chunk.end());
                                                },
                                                [&](const net::HttpResult& reply) { finished = reply; }});
  // Handlers run only while the main loop runs, so the loop is spun until the end is reported or
  // 20 s pass.
  ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return finished.has_value(); }, 20));
  EXPECT_TRUE(onMain);
  ASSERT_TRUE(*finished);
  EXPECT_EQ((*finished)->statusCode, 200);
  EXPECT_TRUE((*finished)->body.empty());  // handed over in pieces
  EXPECT_EQ(received, std::string(200000, 'p'));
  EXPECT_TRUE(connection->isFinished());
}

TEST(HttpConnection, OnlyTheLastReplysBodyIsHandedOver) {
  FakeService fake;
  routeRedirect(fake, "/old", 302, fake.url("/new"));
  routeRedirect(fake, "/to-a-file", 302, "file:///etc/passwd");
  fake.route("/new", 200, "tile");
  const struct {
    const char* path;
    long status;
    const char* body;
  } cases[] = {{"/old", 200, "tile"}, {"/to-a-file", 302, "moved"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string received;
    std::optional<net::HttpResult> finished;
    auto connection = net::HttpConnection::start(
        get(fake.url(c.path)),
        {[&](std::span<const uint8_t> chunk) { received.append(chunk.begin(), chunk.end()); },
         [&](const net::HttpResult& reply) { finished = reply; }});
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return finished.has_value(); }, 20));
    ASSERT_TRUE(*finished);
    EXPECT_EQ((*finished)->statusCode, c.status);
    EXPECT_EQ(received, c.body);
  }
}

TEST(HttpConnection, CancelledOrDroppedConnectionsReportNothing) {
  // The server keeps every responder, so both requests stay open until the test answers them.
  std::vector<net::LoopbackHttpServer::Responder> held;
  auto slow = net::LoopbackHttpServer::start(
      [&](const net::HttpServerRequest&, net::LoopbackHttpServer::Responder respond) {
        held.push_back(respond);
      });
  ASSERT_TRUE(slow);
  int reports = 0;
  net::HttpConnection::Handlers count{[&](std::span<const uint8_t>) { ++reports; },
                                      [&](const net::HttpResult&) { ++reports; }};
  // Both connections share one pair of counting handlers, so a report from either one raises the
  // count.
  auto cancelled = net::HttpConnection::start(get(slow->baseURL() + "/a"), count);
  auto dropped = net::HttpConnection::start(get(slow->baseURL() + "/b"), count);
  // Both requests must have reached the server before one is cancelled and the other dropped.
  ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return held.size() == 2; }, 10));
  cancelled->cancel();
  dropped.reset();
  // The replies arrive only after cancel and reset, so any report would be a late delivery to a
  // connection already given up.
  for (auto& respond : held) respond(net::HttpServerResponse::text(200, "text/plain", "late"));
  // The condition is never true, so the loop runs the full half second and delivers anything
  // queued.
  core::RunLoop::main().runUntil([] { return false; }, 0.5);
  EXPECT_EQ(reports, 0);
  // A cancelled connection does not count as finished.
  EXPECT_FALSE(cancelled->isFinished());
}

}  // namespace
