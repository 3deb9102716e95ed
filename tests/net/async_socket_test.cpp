// The run-loop socket with a recording delegate and raw clients: terminator reads that keep surplus bytes
// for the next read, terminators split across arrivals, the maximum length, fixed-length reads, and which
// delegate calls a close brings.
#include "platform/net/async_socket.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/run_loop.h"
#include "tests/net/net_test_support.h"

namespace {

// Keeps every accepted socket and records what happens on it; `onRead` decides the next read.
class Recorder : public net::AsyncSocketDelegate {
 public:
  void onSocketDidAcceptNewSocket(net::AsyncSocket&, std::shared_ptr<net::AsyncSocket> socket) override {
    accepted.push_back(socket);
    events.push_back("accept");
    if (firstRead) firstRead(*socket);
  }
  void onSocketDidConnectToHost(net::AsyncSocket&, const std::string& host, uint16_t) override {
    events.push_back("connect " + host);
  }
  void onSocketDidReadData(net::AsyncSocket& socket, std::vector<uint8_t> data, long tag) override {
    events.push_back("read " + std::to_string(tag) + " " + std::string(data.begin(), data.end()));
    if (onRead) onRead(socket, tag);
  }
  void onSocketWillDisconnectWithError(net::AsyncSocket&,
                                       const std::optional<net::SocketError>& error) override {
    events.push_back(error ? "error " + std::to_string(error->code) : std::string("end"));
  }
  void onSocketDidDisconnect(net::AsyncSocket&) override { events.push_back("disconnected"); }

  std::vector<std::shared_ptr<net::AsyncSocket>> accepted;
  std::vector<std::string> events;
  std::function<void(net::AsyncSocket&)> firstRead;
  std::function<void(net::AsyncSocket&, long)> onRead;
};

// Sends the pieces with a pause between them, then closes; the main loop serves meanwhile until the
// socket reported its disconnection.
void play(uint16_t port, Recorder& recorder, const std::vector<std::string>& pieces) {
  std::atomic<bool> sent{false};
  std::thread client([&] {
    const int fd = net_test::connectToLoopback(port);
    for (const auto& piece : pieces) {
      send(fd, piece.data(), piece.size(), MSG_NOSIGNAL);
      usleep(100 * 1000);
    }
    close(fd);
    sent = true;
    core::RunLoop::main().post([] {});  // wakes the loop to look at `sent`
  });
  core::RunLoop::main().runUntil(
      [&] { return sent && !recorder.events.empty() && recorder.events.back() == "disconnected"; }, 10);
  client.join();
}

std::vector<uint8_t> bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(AsyncSocket, TerminatorReadsKeepSurplusBytesAndJoinSplitTerminators) {
  Recorder recorder;
  auto listener = net::AsyncSocket::create(&recorder);
  ASSERT_TRUE(listener->acceptOnPort(0));
  recorder.firstRead = [](net::AsyncSocket& socket) {
    socket.readDataToData(net::AsyncSocket::CRLFData(), -1, 8190, 1);
  };
  recorder.onRead = [](net::AsyncSocket& socket, long tag) {
    if (tag == 1) socket.readDataToData(net::AsyncSocket::CRLFData(), -1, 8190, 2);
    if (tag == 2) socket.readDataToLength(4, -1, 3);
    if (tag == 3) socket.readDataToData(bytes("END"), -1, -1, 4);
  };
  // Two lines in one segment; a CR at the end of one arrival and its LF in the next; then a fixed length
  // and a three-byte terminator split over three arrivals.
  play(listener->localPort(), recorder, {"one\r\ntwo\r", "\nabcdxyzE", "N", "D"});
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"accept", "connect 127.0.0.1", "read 1 one\r\n", "read 2 two\r\n",
                                      "read 3 abcd", "read 4 xyzEND", "end", "disconnected"}));
}

TEST(AsyncSocket, ALineOverItsMaximumLengthEndsTheConnection) {
  Recorder recorder;
  auto listener = net::AsyncSocket::create(&recorder);
  ASSERT_TRUE(listener->acceptOnPort(0));
  recorder.firstRead = [](net::AsyncSocket& socket) {
    socket.readDataToData(net::AsyncSocket::CRLFData(), -1, 8190, 15);
  };
  play(listener->localPort(), recorder, {std::string(8190, 'x') + "\r\n"});
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"accept", "connect 127.0.0.1",
                                      "error " + std::to_string(net::kAsyncSocketReadMaxedOutError),
                                      "disconnected"}));
}

TEST(AsyncSocket, IgnoredRequestsMisuseAndAClosedSocket) {
  Recorder recorder;
  auto socket = net::AsyncSocket::create(&recorder);
  socket->readDataToLength(0, -1, 1);
  socket->readDataToData({}, -1, -1, 1);
  socket->readDataToData(bytes("abc"), -1, 2, 1);
  socket->writeData({}, -1, 1);
  socket->disconnect();  // never started: nobody hears of it
  core::RunLoop::main().runPending();
  EXPECT_TRUE(recorder.events.empty());
  EXPECT_EQ(socket->connectedHost(), "");
  EXPECT_EQ(socket->connectedPort(), 0);

  auto orphan = net::AsyncSocket::create();
  EXPECT_THROW((void)orphan->acceptOnPort(0), std::logic_error);
  ASSERT_TRUE(socket->acceptOnPort(0));
  EXPECT_THROW((void)socket->acceptOnPort(0), std::logic_error);
  EXPECT_NE(socket->localPort(), 0);
}

}  // namespace
