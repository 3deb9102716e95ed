// The run-loop socket with a recording delegate and raw clients: terminator reads that keep surplus bytes
// for the next read, terminators split across arrivals, the maximum length, fixed-length reads, writes of
// file ranges among buffers, and which delegate calls a close brings.
#include "platform/net/async_socket.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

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
  void onSocketDidWriteDataWithTag(net::AsyncSocket& socket, long tag) override {
    events.push_back("wrote " + std::to_string(tag));
    if (onWrite) onWrite(socket, tag);
  }
  void onSocketDidDisconnect(net::AsyncSocket&) override { events.push_back("disconnected"); }

  std::vector<std::shared_ptr<net::AsyncSocket>> accepted;
  std::vector<std::string> events;
  std::function<void(net::AsyncSocket&)> firstRead;
  std::function<void(net::AsyncSocket&, long)> onRead;
  std::function<void(net::AsyncSocket&, long)> onWrite;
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

// An open file holding the text, already unlinked: only the descriptor names it.
int openFileWith(const std::string& text) {
  std::string path = (std::filesystem::temp_directory_path() / "async-socket-file-XXXXXX").string();
  const int fd = mkstemp(path.data());
  if (fd < 0) return -1;
  unlink(path.c_str());
  if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    close(fd);
    return -1;
  }
  return fd;
}

// Connects, sends the bytes, reads until the server ends the stream, and answers what arrived.
std::string exchange(uint16_t port, const std::string& bytes = "") {
  return net_test::onWorker([port, &bytes] {
    const int fd = net_test::connectToLoopback(port);
    if (!bytes.empty()) send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    return net_test::readToEndAndClose(fd);
  });
}

TEST(AsyncSocket, FileRangesGoOutInOrderAmongBuffersFromTheSocketsOwnHandle) {
  // Large enough that the connection's buffer fills and the range is sent over several wake-ups.
  std::string large(3 << 20, '\0');
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>('a' + (i * 7 + i / 4093) % 26);
  const int file = openFileWith(large);
  ASSERT_GE(file, 0);
  Recorder recorder;
  auto listener = net::AsyncSocket::create(&recorder);
  ASSERT_TRUE(listener->acceptOnPort(0));
  recorder.firstRead = [&](net::AsyncSocket& socket) {
    const int own = dup(file);
    socket.writeData(bytes("head:"), -1, 1);
    socket.writeFileRange(own, 5, large.size() - 10, -1, 2);
    close(own);  // the socket keeps a handle of its own
    socket.writeData(bytes(":tail"), -1, 3);
    socket.writeFileRange(file, 0, 0, -1, 4);  // nothing to send: ignored
  };
  recorder.onWrite = [](net::AsyncSocket& socket, long tag) {
    if (tag == 3) socket.disconnect();
  };
  const std::string received = exchange(listener->localPort());
  close(file);
  core::RunLoop::main().runUntil([&] { return recorder.events.back() == "disconnected"; }, 5);
  EXPECT_EQ(received, "head:" + large.substr(5, large.size() - 10) + ":tail");
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"accept", "connect 127.0.0.1", "wrote 1", "wrote 2",
                                                       "wrote 3", "disconnected"}));
}

// A borrowed handle is sent from and left to its owner: open after the write and after the close.
TEST(AsyncSocket, ABorrowedFileHandleIsSentFromAndLeftOpen) {
  const std::string text = "0123456789abcdef";
  const int file = openFileWith(text);
  ASSERT_GE(file, 0);
  Recorder recorder;
  auto listener = net::AsyncSocket::create(&recorder);
  ASSERT_TRUE(listener->acceptOnPort(0));
  recorder.firstRead = [&](net::AsyncSocket& socket) {
    socket.writeFileRange(file, 2, 10, -1, 2, net::AsyncSocket::FileHandleUse::Borrow);
    socket.writeFileRange(file, 0, 2, -1, 3, net::AsyncSocket::FileHandleUse::Borrow);
  };
  bool openAfterWrite = false;
  recorder.onWrite = [&](net::AsyncSocket& socket, long tag) {
    if (tag != 3) return;
    openAfterWrite = fcntl(file, F_GETFD) >= 0;
    socket.disconnect();
  };
  const std::string received = exchange(listener->localPort());
  core::RunLoop::main().runUntil([&] { return recorder.events.back() == "disconnected"; }, 5);
  EXPECT_EQ(received, text.substr(2, 10) + text.substr(0, 2));
  EXPECT_TRUE(openAfterWrite);
  EXPECT_GE(fcntl(file, F_GETFD), 0);
  close(file);
}

TEST(AsyncSocket, AFileRangeThatCannotBeSentClosesTheConnectionWithTheReason) {
  struct Case {
    const char* name;
    bool shutWritingFirst;  // the sending side already ended: the write fails (and SIGPIPE is held back)
    uint64_t offset, length;
    std::string received;
    long error;
  } cases[] = {
      {"the file ends before the range", false, 10, 100, "abcdef", EIO},
      {"the sending side is shut", true, 0, 4, "", EPIPE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int file = openFileWith("0123456789abcdef");
    ASSERT_GE(file, 0);
    Recorder recorder;
    auto listener = net::AsyncSocket::create(&recorder);
    ASSERT_TRUE(listener->acceptOnPort(0));
    recorder.firstRead = [&](net::AsyncSocket& socket) {
      if (c.shutWritingFirst)
        socket.readDataToLength(1, -1, 9);  // waits for the connection to open
      else
        socket.writeFileRange(file, c.offset, c.length, -1, 2);
    };
    // The client's first byte is read once the connection is open; the range is then queued after shutting.
    recorder.onRead = [&](net::AsyncSocket& socket, long) {
      socket.shutdownWriting();
      socket.writeFileRange(file, c.offset, c.length, -1, 2);
    };
    const std::string received = exchange(listener->localPort(), c.shutWritingFirst ? "x" : "");
    core::RunLoop::main().runUntil([&] { return recorder.events.back() == "disconnected"; }, 5);
    close(file);
    EXPECT_EQ(received, c.received);
    const std::vector<std::string> expected = {"error " + std::to_string(c.error), "disconnected"};
    EXPECT_EQ(std::vector<std::string>(recorder.events.end() - 2, recorder.events.end()), expected);
  }
}

}  // namespace
