// The HTTP server on loopback, driven with raw sockets and with the HTTP client: keep-alive, HEAD,
// ranges, the error replies, bounded and slow requests, and the ports it listens on.
#include "wifi/http_server.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/run_loop.h"
#include "tests/core/scratch_folder.h"
#include "tests/wifi/wifi_test_support.h"
#include "wifi/http_connection.h"

namespace {

using wifi_test::bodyOf;
using wifi_test::headerOf;
using wifi_test::statusesOf;
using wifi_test::talk;

class HTTPServerTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = quilt_test::makeScratchFolder("http-server");
    wifi_test::writeText(root_ + "/ten.txt", "0123456789");
    wifi_test::writeText(root_ + "/empty.txt", "");
    wifi_test::writeText(root_ + "/index.html", "<p>index</p>");
    ASSERT_TRUE(core::createDirectories(root_ + "/folder"));
    server_.setDocumentRoot(root_);
    server_.setPort(0);
    ASSERT_TRUE(server_.start());
    port_ = server_.port();
  }

  std::string root_;
  quilt::HTTPServer server_;
  uint16_t port_ = 0;
};

std::string get(const std::string& path, const std::string& extra = "") {
  return "GET " + path + " HTTP/1.1\r\nHost: x\r\n" + extra + "\r\n";
}

TEST_F(HTTPServerTest, KeepAliveServesRequestsArrivingInOneSegment) {
  // Three requests in one write: each read takes its own line only, the rest waits for the next request.
  const std::string answer = talk(port_, get("/ten.txt") + get("/index.html") + get("/"));
  EXPECT_EQ(statusesOf(answer), (std::vector<int>{200, 200, 200}));
  EXPECT_NE(answer.find("\r\n\r\n0123456789HTTP/1.1 200"), std::string::npos);
  EXPECT_NE(answer.find("Accept-Ranges: bytes"), std::string::npos);
  EXPECT_NE(answer.find("Date: "), std::string::npos);
  EXPECT_NE(answer.find("<p>index</p>HTTP/1.1 200"), std::string::npos) << "\"/\" serves index.html";
}

TEST_F(HTTPServerTest, LargeFilesBackToBackKeepTheirExactLengths) {
  // Larger than the connection's buffers, so each body goes out over many wake-ups.
  std::string large(3 << 20, '\0');
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>('A' + (i * 13 + i / 8191) % 26);
  wifi_test::writeText(root_ + "/large.bin", large);
  const std::string answer = talk(
      port_, get("/large.bin") + get("/large.bin", "Range: bytes=1000000-2999999\r\n") + get("/ten.txt"));
  ASSERT_EQ(statusesOf(answer), (std::vector<int>{200, 206, 200}));
  const size_t firstBody = answer.find("\r\n\r\n") + 4;
  EXPECT_EQ(answer.compare(firstBody, large.size(), large), 0);
  const std::string rest = answer.substr(firstBody + large.size());
  EXPECT_EQ(headerOf(rest, "Content-Range"), "bytes 1000000-2999999/" + std::to_string(large.size()));
  const size_t secondBody = rest.find("\r\n\r\n") + 4;
  EXPECT_EQ(rest.compare(secondBody, 2000000, large, 1000000, 2000000), 0);
  EXPECT_EQ(bodyOf(rest.substr(secondBody + 2000000)), "0123456789");
}

TEST_F(HTTPServerTest, HeadGivesTheHeadersOfAGetAndKeepsTheConnection) {
  const std::string answer = talk(port_, "HEAD /ten.txt HTTP/1.1\r\n\r\n" + get("/ten.txt"));
  EXPECT_EQ(statusesOf(answer, {0}), (std::vector<int>{200, 200}));
  const std::string headReply = answer.substr(0, answer.find("\r\n\r\n") + 4);
  EXPECT_EQ(headerOf(headReply, "Content-Length"), "10");
  EXPECT_EQ(answer.substr(headReply.size(), 9), "HTTP/1.1 ") << "no body after the HEAD reply";
}

TEST_F(HTTPServerTest, SingleRanges) {
  struct Case {
    const char* range;
    int status;
    const char* contentRange;
    const char* body;
  };
  const Case cases[] = {
      {"bytes=0-0", 206, "bytes 0-0/10", "0"},
      {"bytes=-3", 206, "bytes 7-9/10", "789"},
      {"bytes=8-100", 206, "bytes 8-9/10", "89"},
      {"BYTES = 4-", 206, "bytes 4-9/10", "456789"},
      {"bytes=5", 206, "bytes 5-5/10", "5"},
      {"bytes=0-1,1-2", 200, "", "0123456789"},  // overlapping: the whole file
      {"bytes=-11", 200, "", "0123456789"},
      {"bytes=3-2", 200, "", "0123456789"},
      {"items=0-1", 200, "", "0123456789"},
      {"bytes=-1-2", 200, "", "0123456789"},
      {"bytes=+1-2", 200, "", "0123456789"},
      {"bytes=1x-2", 200, "", "0123456789"},
      {"bytes=0-99999999999999999999999", 200, "", "0123456789"},
      {"bytes=10-", 416, "bytes */10", ""},
      {"bytes=-0", 416, "bytes */10", ""},
      {"bytes=20-30", 416, "bytes */10", ""},
  };
  for (const Case& c : cases) {
    const std::string answer = talk(port_, get("/ten.txt", std::string("Range: ") + c.range + "\r\n"));
    ASSERT_EQ(statusesOf(answer), std::vector<int>{c.status}) << c.range;
    EXPECT_EQ(headerOf(answer, "Content-Range"), c.contentRange) << c.range;
    EXPECT_EQ(bodyOf(answer), c.body) << c.range;
    EXPECT_EQ(headerOf(answer, "Content-Length"), std::to_string(std::string(c.body).size())) << c.range;
  }
}

TEST_F(HTTPServerTest, MultiRangeReplyIsExactToTheByte) {
  wifi_test::writeText(root_ + "/ten.css", "0123456789");
  struct Case {
    const char* path;
    std::string partType;  // the field each part carries for a body that names its type
  };
  const Case cases[] = {{"/ten.txt", ""}, {"/ten.css", "\r\nContent-Type: text/css"}};
  for (const Case& c : cases) {
    const std::string answer = talk(port_, get(c.path, "Range: bytes=0-1,4-5\r\n") + get(c.path));
    ASSERT_EQ(statusesOf(answer), (std::vector<int>{206, 200})) << c.path;
    const std::string first = answer.substr(0, answer.rfind("HTTP/1.1 200"));
    const std::string head = first.substr(0, first.find("\r\n\r\n") + 2);
    size_t typeFields = 0;
    for (size_t at = 0; (at = head.find("\r\nContent-", at)) != std::string::npos; at += 2)
      typeFields += strncasecmp(head.c_str() + at + 2, "Content-Type:", 13) == 0;
    EXPECT_EQ(typeFields, 1u) << c.path << ": one type for the reply\n" << head;
    const std::string type = headerOf(first, "Content-Type");
    ASSERT_EQ(type.rfind("multipart/byteranges; boundary=", 0), 0u) << type;
    const std::string boundary = type.substr(type.find('=') + 1);
    const std::string expected =
        "\r\n--" + boundary + c.partType + "\r\nContent-Range: bytes 0-1/10\r\n\r\n01" + "\r\n--" + boundary +
        c.partType + "\r\nContent-Range: bytes 4-5/10\r\n\r\n45" + "\r\n--" + boundary + "--\r\n";
    EXPECT_EQ(bodyOf(first), expected) << c.path;
    EXPECT_EQ(headerOf(first, "Content-Length"), std::to_string(expected.size())) << c.path;
  }
}

TEST_F(HTTPServerTest, ErrorRepliesAndWhetherTheConnectionStays) {
  struct Case {
    std::string request;
    std::vector<int> statuses;  // the request followed by a GET of ten.txt on the same connection
  };
  const std::string next = get("/ten.txt");
  const Case cases[] = {
      {get("/missing.txt"), {404, 200}},
      {get("/empty.txt"), {404, 200}},  // nothing to send
      {get("/folder"), {404, 200}},     // a folder is not read as a file
      {get("/folder/"), {404, 200}},    // nor its missing index
      {"GET /ten.txt HTTP/1.0\r\n\r\n", {505, 200}},
      {get("/ten.txt", "Content-Length: 0\r\n"), {400}},  // a GET carries no body
      {"POST /ten.txt HTTP/1.1\r\n\r\n", {400}},          // a body needs its length
      {"POST /ten.txt HTTP/1.1\r\nContent-Length: ten\r\n\r\n", {400}},
      {"POST /ten.txt HTTP/1.1\r\nContent-Length: -1\r\n\r\n", {400}},
      {"POST /ten.txt HTTP/1.1\r\nContent-Length: 12abc\r\n\r\n", {400}},
      {"POST /ten.txt HTTP/1.1\r\nContent-Length: 0\r\n\r\n", {405}},  // GET and HEAD only here
      {"DELETE /ten.txt HTTP/1.1\r\n\r\n", {405}},
      {"GET /ten.txt HTTP/2.0\r\n\r\n", {400}},
      {"GET ten.txt HTTP/1.1\r\n\r\n", {400}},
      {"GET /ten.txt HTTP/1.1\r\nNo colon here\r\n\r\n", {400}},
      {std::string("GET /ten.txt HTTP/1.1\r\nX: a") + '\0' + "b\r\n\r\n", {400}},
      {"\r\n\r\n" + get("/ten.txt"), {200, 200}},  // blank lines before a request are skipped
  };
  for (const Case& c : cases) {
    EXPECT_EQ(statusesOf(talk(port_, c.request + next)), c.statuses) << c.request;
  }
}

TEST_F(HTTPServerTest, OversizedHeadsAreDroppedWithoutAReply) {
  // A line over 8190 bytes, and a head of more than 100 lines.
  EXPECT_EQ(talk(port_, "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n"), "");
  std::string manyLines = "GET /ten.txt HTTP/1.1\r\n";
  for (int i = 0; i < 101; ++i) manyLines += "X-Line: " + std::to_string(i) + "\r\n";
  EXPECT_EQ(talk(port_, manyLines + "\r\n"), "");
  std::string hundredLines = "GET /ten.txt HTTP/1.1\r\n";
  for (int i = 0; i < 99; ++i) hundredLines += "X-Line: " + std::to_string(i) + "\r\n";
  EXPECT_EQ(statusesOf(talk(port_, hundredLines + "\r\n")), std::vector<int>{200});
}

// Takes request bodies (and drops them).
class BodyTakingConnection : public quilt::HTTPConnection {
 public:
  using HTTPConnection::HTTPConnection;
  bool supportsMethodAtPath(const std::string&, const std::string&) override { return true; }
};

TEST_F(HTTPServerTest, SlowAndSilentClientsAreTimedOut) {
  server_.setRequestTimeout(0.5);
  server_.setConnectionClass<BodyTakingConnection>();
  // A head dribbled out slower than the time-out allows for all of it.
  const std::vector<std::string> dribble = {"GET /ten", ".txt HTTP/1.1\r\n", "Host: x\r\n", "X: y\r\n",
                                            "\r\n"};
  EXPECT_EQ(talk(port_, dribble, 0.3, true), "");
  // A client that connects and says nothing.
  EXPECT_EQ(talk(port_, std::vector<std::string>{}, 0, true), "");
  // A body that stops coming.
  const std::string stalled = "POST /ten.txt HTTP/1.1\r\nContent-Length: 100\r\n\r\nabc";
  EXPECT_EQ(talk(port_, std::vector<std::string>{stalled}, 0, true), "");
  core::RunLoop::main().runUntil([&] { return server_.numberOfHTTPConnections() == 0; }, 5);
  EXPECT_EQ(server_.numberOfHTTPConnections(), 0u) << "dead connections are let go";
}

TEST_F(HTTPServerTest, DisagreeingContentLengthsAreRefusedAndTheConnectionCloses) {
  // A body that is itself a request: whoever takes the other length reads a second request from it.
  server_.setConnectionClass<BodyTakingConnection>();
  const std::string smuggled = get("/ten.txt");
  const std::string longer = std::to_string(smuggled.size());
  struct Case {
    std::string lengthFields;
    std::vector<int> statuses;  // the POST, whatever its body holds, then a GET of ten.txt
  };
  const Case cases[] = {
      {"Content-Length: 0\r\nContent-Length: " + longer + "\r\n", {400}},
      {"Content-Length: " + longer + "\r\nContent-Length: 0\r\n", {400}},
      {"Content-Length: " + longer + "\r\ncontent-length: 0\r\n", {400}},
      {"Content-Length: " + longer + "\r\nContent-Length: 0" + longer + "\r\n", {400}},
      {"Content-Length: " + longer + "\r\nContent-Length: " + longer + "\r\n", {200, 200}},
      {"Content-Length: " + longer + "\r\n", {200, 200}},
  };
  for (const Case& c : cases) {
    const std::string request = "POST /ten.txt HTTP/1.1\r\nHost: x\r\n" + c.lengthFields + "\r\n" + smuggled;
    EXPECT_EQ(statusesOf(talk(port_, request + get("/ten.txt"))), c.statuses) << c.lengthFields;
  }
}

// Asks for the file with a small receive window and reads it at the given pace: a burst of bytes, then
// the main loop's clock (virtual here) on by a tenth of a second, again and again until the whole reply
// has come or the server has ended the connection. The pace holds on the server's clock however long a
// busy machine takes over a burst. Answers the body bytes that arrived.
size_t readReplyAtPace(uint16_t port, const std::string& path, size_t bytesPerTenth) {
  core::RunLoop& loop = core::RunLoop::main();
  std::atomic<int> bursts{0}, tenthsPassed{0};
  std::atomic<bool> done{false};
  std::string received;
  std::thread reader([&] {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const int window = 16384;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
    timeval wait{30, 0};  // only a server that neither sends nor ends waits that long
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    const sockaddr_in address = net_test::loopbackAddress(port);
    const std::string request = get(path);
    bool ended =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size());
    // The head, then as many bytes as its Content-Length says: a kept-alive connection stays open after.
    const auto whole = [&] {
      const size_t head = received.find("\r\n\r\n");
      return head != std::string::npos &&
             received.size() >= head + 4 + std::stoull("0" + headerOf(received, "Content-Length"));
    };
    std::vector<char> buffer(65536);
    while (!ended && !whole()) {
      while (tenthsPassed < bursts) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      for (size_t got = 0; got < bytesPerTenth && !ended && !whole();) {
        const ssize_t n = recv(fd, buffer.data(), std::min(buffer.size(), bytesPerTenth - got), 0);
        ended = n <= 0;
        if (!ended) received.append(buffer.data(), static_cast<size_t>(n));
        got += static_cast<size_t>(std::max<ssize_t>(n, 0));
      }
      ++bursts;
      loop.post([] {});  // wakes the loop to move its clock
    }
    close(fd);
    done = true;
    loop.post([] {});
  });
  while (!done) {
    loop.runUntil([&] { return done || bursts > tenthsPassed; }, 60);
    if (bursts > tenthsPassed) {
      loop.advanceBy(0.1);
      ++tenthsPassed;
    }
  }
  reader.join();
  return bodyOf(received).size();
}

// Asks for the file with the system's own socket buffers and never reads a byte of the reply: answers
// whether the connection's end reached the client within `seconds`.
bool neverReadingClientSeesTheEnd(uint16_t port, const std::string& path, double seconds) {
  return net_test::onWorker([&] {
    const int fd = net_test::connectToLoopback(port);
    const std::string request = get(path);
    if (fd < 0 ||
        send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
      return false;
    // Bytes of the reply wait unread; only the end of the connection is looked for.
    pollfd end{fd, POLLRDHUP, 0};
    const bool seen = poll(&end, 1, static_cast<int>(seconds * 1000)) == 1;
    close(fd);
    return seen;
  });
}

TEST_F(HTTPServerTest, AReplyThatStandsStillLongerThanTheTimeOutEndsTheConnection) {
  server_.setRequestTimeout(0.5);
  // Far larger than what the socket buffers of both ends take in.
  const std::string large(32 << 20, 'x');
  wifi_test::writeText(root_ + "/large.bin", large);
  // What the server has queued for a client that does not read is dropped with the connection: the
  // client is told of the end at once, and nothing of the reply stays in the system for it.
  EXPECT_TRUE(neverReadingClientSeesTheEnd(port_, "/large.bin", 20)) << "a client that never reads is let go";
  core::RunLoop::main().runUntil([&] { return server_.numberOfHTTPConnections() == 0; }, 5);
  EXPECT_EQ(server_.numberOfHTTPConnections(), 0u);

  // A client that reads slowly but steadily takes longer than the time-out for the whole reply, and
  // still gets all of it: also while the server's socket, its queue full, takes nothing for longer than
  // the time-out as the client drains that queue. Counted on the virtual clock, in tenths between bursts.
  const std::string medium(6 << 20, 'y');
  wifi_test::writeText(root_ + "/medium.bin", medium);
  core::RunLoop::main().useVirtualClock();
  const size_t arrived = readReplyAtPace(port_, "/medium.bin", 128 << 10);
  core::RunLoop::main().useMonotonicClock();
  EXPECT_EQ(arrived, medium.size());
}

TEST_F(HTTPServerTest, TheHttpClientReadsFilesAndRanges) {
  const auto whole =
      net_test::sendFromWorker(net_test::get("http://127.0.0.1:" + std::to_string(port_) + "/ten.txt"));
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->statusCode, 200);
  EXPECT_EQ(whole->bodyText(), "0123456789");
  auto ranged = net_test::get("http://[::1]:" + std::to_string(port_) + "/ten.txt");
  ranged.headers.emplace_back("Range", "bytes=2-4");
  const auto part = net_test::sendFromWorker(ranged);
  if (part) {  // IPv6 loopback may be missing in a sandbox
    EXPECT_EQ(part->statusCode, 206);
    EXPECT_EQ(part->bodyText(), "234");
  }
}

TEST(HTTPServerPorts, PortZeroGivesBothFamiliesOnePortAndAPortInUseFails) {
  quilt::HTTPServer first;
  first.setPort(0);
  ASSERT_TRUE(first.start());
  EXPECT_NE(first.port(), 0);
  quilt::HTTPServer second;
  second.setPort(first.port());
  net::SocketError error;
  EXPECT_FALSE(second.start(&error));
  EXPECT_EQ(error.domain, net::kAsyncSocketErrorDomain);
  EXPECT_EQ(error.code, net::kAsyncSocketCFSocketError);
  EXPECT_EQ(error.description, "General CFSocket error");
  const uint16_t port = first.port();
  first.stop();
  quilt::HTTPServer third;
  third.setPort(port);
  EXPECT_TRUE(third.start()) << "the port is free again after stop";
}

}  // namespace

namespace {

TEST(HTTPServerPublication, WithoutAnAnnouncementDaemonTheServerStillServes) {
  const std::string root = quilt_test::makeScratchFolder("http-publication");
  wifi_test::writeText(root + "/ten.txt", "0123456789");
  quilt::HTTPServer server;
  server.setDocumentRoot(root);
  server.setPort(0);
  server.setType("_http._tcp.");
  std::optional<net::BonjourService::State> outcome;
  server.setPublicationHandler([&](net::BonjourService::State state, const std::string&) {
    if (state != net::BonjourService::State::Publishing) outcome = state;
  });
  ASSERT_TRUE(server.start());
  core::RunLoop::main().runUntil([&] { return outcome.has_value(); }, 10);
  ASSERT_TRUE(outcome) << "the announcement reports its outcome";
  if (*outcome == net::BonjourService::State::Failed) {
    EXPECT_EQ(server.publishedName(), "");
  }
  EXPECT_EQ(bodyOf(talk(server.port(), get("/ten.txt"))), "0123456789");
}

}  // namespace
