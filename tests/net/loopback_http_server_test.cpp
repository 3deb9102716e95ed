// The loopback server: request heads read strictly, hostile and broken requests answered without
// reaching the handler, late answers, a server that goes away with requests open, and the bounds on what
// its clients hold (the connection cap and the request time-out).
#include "platform/net/loopback_http_server.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "tests/net/net_test_support.h"

namespace {

using net::parseRequestHead;

TEST(RequestHead, ReadsWellFormedHeads) {
  const auto head = parseRequestHead(
      "GET /cb/x?oauth_token=a&oauth_verifier=b#frag HTTP/1.1\r\nHost: 127.0.0.1:80\r\nX-Blank:   padded  "
      "\r\n"
      "Empty:");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->method, "GET");
  EXPECT_EQ(head->path, "/cb/x");
  EXPECT_EQ(head->query, "oauth_token=a&oauth_verifier=b");
  EXPECT_EQ(net::findHeader(head->headers, "host"), "127.0.0.1:80");
  EXPECT_EQ(net::findHeader(head->headers, "X-BLANK"), "padded");
  EXPECT_EQ(net::findHeader(head->headers, "empty"), "");
  const auto bare = parseRequestHead("POST / HTTP/1.0");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->query, "");
}

TEST(RequestHead, RefusesMalformedHeads) {
  for (const char* head :
       {"", "GET", "GET /", "GET / HTTP/2.0", "GET x HTTP/1.1", "G ET / HTTP/1.1", "GET /a b HTTP/1.1",
        "GET /\x01 HTTP/1.1", "GET /a\tb HTTP/1.1", "GET /\x7f HTTP/1.1", "GET / HTTP/1.1\r\nNoColon",
        "GET / HTTP/1.1\r\n Folded: x", "GET / HTTP/1.1\r\nBad Name: x", "GET / HTTP/1.1\r\nX: a\x7f",
        "GET / HTTP/1.1\r\n: empty-name"}) {
    EXPECT_FALSE(parseRequestHead(head)) << head;
  }
}

// Sends raw bytes and reads the whole answer while the main loop serves.
std::string exchange(uint16_t port, const std::string& bytes, bool closeEarly = false) {
  return net_test::onWorker([&] {
    const int fd = net_test::connectToLoopback(port);
    if (fd < 0) return std::string("no connect");
    size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    std::string answer;
    if (!closeEarly) {
      char buffer[4096];
      for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return answer;
  });
}

int statusOf(const std::string& answer) {
  return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(answer.c_str() + 9) : 0;
}

TEST(LoopbackHttpServer, HostileRequestsNeverReachTheHandler) {
  int handled = 0;
  auto server = net::LoopbackHttpServer::start(
      [&](const net::HttpServerRequest& request, net::LoopbackHttpServer::Responder respond) {
        ++handled;
        respond(net::HttpServerResponse::text(200, "text/plain", "body:" + request.bodyText()));
      },
      1000);
  ASSERT_TRUE(server);
  const uint16_t port = server->port();
  struct Case {
    std::string request;
    int status;
  };
  const std::vector<Case> cases = {
      {"BROKEN\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nX: " + std::string(20000, 'a') + "\r\n\r\n", 431},
      {"GET / HTTP/1.1\r\nX: " + std::string(20000, 'a'), 431},  // a head that never ends
      {"POST / HTTP/1.1\r\nContent-Length: 5000\r\n\r\n", 413},
      {"POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
      {"POST / HTTP/1.1\r\nContent-Length: 12abc\r\n\r\n", 400},
      {"POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", 400},
      {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", 411},
  };
  for (const Case& c : cases)
    EXPECT_EQ(statusOf(exchange(port, c.request)), c.status) << c.request.substr(0, 60);
  EXPECT_EQ(handled, 0);

  // A client that leaves half-way is forgotten; the server goes on serving.
  exchange(port, "POST / HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc", true);
  const std::string answer = exchange(port, "POST /x HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc");
  EXPECT_EQ(statusOf(answer), 200);
  EXPECT_NE(answer.find("\r\n\r\nbody:abc"), std::string::npos);
  EXPECT_NE(answer.find("Connection: close"), std::string::npos);
  EXPECT_EQ(handled, 1);
}

TEST(LoopbackHttpServer, AnswersLaterOnceAndNotAfterItIsGone) {
  net::LoopbackHttpServer::Responder held;
  auto server = net::LoopbackHttpServer::start(
      [&](const net::HttpServerRequest&, net::LoopbackHttpServer::Responder respond) { held = respond; });
  ASSERT_TRUE(server);
  std::optional<net::HttpResult> reply;
  auto connection = net::HttpConnection::start(net_test::get(server->baseURL() + "/later"),
                                               {nullptr, [&](const net::HttpResult& r) { reply = r; }});
  ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return bool(held); }, 10));
  held(net::HttpServerResponse::text(202, "text/plain", "first"));
  held(net::HttpServerResponse::text(500, "text/plain", "second"));  // ignored
  ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return reply.has_value(); }, 10));
  ASSERT_TRUE(*reply);
  EXPECT_EQ((*reply)->statusCode, 202);

  // A request still waiting when the server goes: its connection closes, and a late answer is a no-op.
  held = nullptr;
  reply.reset();
  connection = net::HttpConnection::start(net_test::get(server->baseURL() + "/never"),
                                          {nullptr, [&](const net::HttpResult& r) { reply = r; }});
  ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return bool(held); }, 10));
  server.reset();
  held(net::HttpServerResponse::text(200, "text/plain", "too late"));
  ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return reply.has_value(); }, 10));
  EXPECT_FALSE(*reply);
}

// A client on a plain socket: connected at once (the system completes the connection while it waits to
// be accepted), reading without waiting.
struct RawClient {
  explicit RawClient(uint16_t port, int receiveBuffer = 0) : fd(socket(AF_INET, SOCK_STREAM, 0)) {
    if (receiveBuffer > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    const sockaddr_in address = net_test::loopbackAddress(port);
    EXPECT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  }
  ~RawClient() {
    if (fd >= 0) close(fd);
  }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;
  void send(const std::string& bytes) const { ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  // Takes what has arrived, up to `atMost` bytes; true once the server has closed.
  bool readAvailable(size_t atMost = SIZE_MAX) {
    char buffer[4096];
    for (size_t taken = 0; taken < atMost;) {
      const ssize_t n = recv(fd, buffer, std::min(sizeof buffer, atMost - taken), MSG_DONTWAIT);
      if (n > 0) {
        received.append(buffer, static_cast<size_t>(n));
        taken += static_cast<size_t>(n);
        continue;
      }
      if (n == 0) ended = true;
      break;
    }
    return ended;
  }
  int fd;
  std::string received;
  bool ended = false;
};

struct VirtualClock : ::testing::Test {
  void SetUp() override { core::RunLoop::main().useVirtualClock(); }
  void TearDown() override { core::RunLoop::main().useMonotonicClock(); }
};

// Two clients at most: a silent one and one that trickles its head hold the server, and a third waits to
// be accepted, unanswered. The request time-out counts from the connection's acceptance, so the trickle
// does not put it off; when it passes, both are closed without an answer and the third is served.
TEST_F(VirtualClock, SlowClientsAreCutAtTheRequestTimeOutAndClientsBeyondTheCapWaitTheirTurn) {
  auto& loop = core::RunLoop::main();
  net::LoopbackServerLimits limits;
  limits.maxConnections = 2;
  limits.requestSeconds = 5;
  auto server = net::LoopbackHttpServer::start(
      [](const net::HttpServerRequest& request, net::LoopbackHttpServer::Responder respond) {
        respond(net::HttpServerResponse::text(200, "text/plain", "served " + request.path));
      },
      limits);
  ASSERT_TRUE(server);
  RawClient silent(server->port()), slow(server->port()), waiting(server->port());
  slow.send("GET /slow HT");
  waiting.send("GET /waiting HTTP/1.1\r\nHost: x\r\n\r\n");
  ASSERT_TRUE(loop.runUntil([&] { return server->connectionCount() == 2; }, 10));
  loop.runPending();
  EXPECT_EQ(server->connectionCount(), 2u);

  loop.advanceBy(3);
  slow.send("TP/1.1\r\nHost:");
  loop.runPending();
  for (RawClient* client : {&silent, &slow, &waiting}) EXPECT_FALSE(client->readAvailable());
  EXPECT_EQ(waiting.received, "");

  loop.advanceBy(2.1);
  ASSERT_TRUE(loop.runUntil([&] { return waiting.readAvailable(); }, 10));
  EXPECT_TRUE(silent.readAvailable());
  EXPECT_TRUE(slow.readAvailable());
  EXPECT_EQ(silent.received, "");
  EXPECT_EQ(slow.received, "");
  EXPECT_EQ(statusOf(waiting.received), 200);
  EXPECT_NE(waiting.received.find("served /waiting"), std::string::npos);
  EXPECT_EQ(server->requestCount(), 1);
}

// A large answer goes out as the client reads it. While a client reads (a megabyte every 2 s, the answer
// taking 16 s), it moves on and is kept; one that stands still for the time-out is dropped.
TEST_F(VirtualClock, AnAnswerIsDroppedOnlyWhenItStandsStill) {
  auto& loop = core::RunLoop::main();
  net::LoopbackServerLimits limits;
  limits.requestSeconds = 5;
  const std::string big(8 << 20, 'x');
  auto server = net::LoopbackHttpServer::start(
      [&](const net::HttpServerRequest&, net::LoopbackHttpServer::Responder respond) {
        respond(net::HttpServerResponse::text(200, "text/plain", big));
      },
      limits);
  ASSERT_TRUE(server);
  RawClient reading(server->port(), 16 * 1024), stalled(server->port(), 16 * 1024);
  for (RawClient* client : {&reading, &stalled}) client->send("GET /big HTTP/1.1\r\nHost: x\r\n\r\n");
  ASSERT_TRUE(loop.runUntil([&] { return server->requestCount() == 2; }, 10));

  int steps = 0;
  for (; steps < 30 && !reading.ended; ++steps) {
    loop.advanceBy(2);
    reading.readAvailable(1 << 20);
    loop.runPending();
    if (steps == 1) {
      EXPECT_EQ(server->connectionCount(), 2u) << "neither has stood still for 5 s yet";
    }
  }
  EXPECT_TRUE(reading.ended);
  EXPECT_GE(steps, 8);
  EXPECT_EQ(statusOf(reading.received), 200);
  EXPECT_EQ(reading.received.substr(reading.received.find("\r\n\r\n") + 4), big);
  stalled.readAvailable();
  EXPECT_TRUE(stalled.ended);
  EXPECT_LT(stalled.received.size(), big.size());
  EXPECT_EQ(server->connectionCount(), 0u);
}

}  // namespace
