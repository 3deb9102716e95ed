// The HTTP server at the edge of its resources: more clients than it serves at once, and a process out
// of file descriptors. The server keeps answering the clients it has, does not spin, logs once, and takes
// new clients again once others end; those beyond its cap wait to be taken rather than being turned away.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/run_loop.h"
#include "tests/core/scratch_folder.h"
#include "tests/wifi/wifi_test_support.h"
#include "wifi/http_server.h"

namespace {

using wifi_test::statusesOf;

const std::string kGet = "GET /ten.txt HTTP/1.1\r\nHost: x\r\n\r\n";

// Reads the reply to kGet (the ten-byte file), or what came before the server closed or `seconds` passed.
std::string readReply(int fd, double seconds) {
  timeval wait{static_cast<time_t>(seconds),
               static_cast<suseconds_t>((seconds - static_cast<int>(seconds)) * 1e6)};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  std::string reply;
  char buffer[4096];
  while (reply.find("0123456789") == std::string::npos) {
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    reply.append(buffer, static_cast<size_t>(n));
  }
  return reply;
}

bool sendGet(int fd) {
  return send(fd, kGet.data(), kGet.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(kGet.size());
}

// Sends one request on an open connection and reads its reply, waiting ten seconds at most: every reply
// asked for is due, and only a server that never answers makes the wait that long.
std::string ask(int fd) {
  return sendGet(fd) ? readReply(fd, 10) : "";
}

// A started server of the ten-byte file with the given cap of clients.
void startCappedServer(quilt::HTTPServer& server, const std::string& folderName, size_t cap) {
  const std::string root = quilt_test::makeScratchFolder(folderName);
  wifi_test::writeText(root + "/ten.txt", "0123456789");
  server.setDocumentRoot(root);
  server.setPort(0);
  server.setMaxConnections(cap);
  ASSERT_TRUE(server.start());
}

std::vector<int> connectMany(uint16_t port, int count) {
  std::vector<int> fds;
  for (int i = 0; i < count; ++i) fds.push_back(net_test::connectToLoopback(port));
  return fds;
}

void closeAll(std::vector<int>& fds) {
  for (int fd : fds) {
    if (fd >= 0) close(fd);
  }
  fds.clear();
}

TEST(HTTPServerLimits, ClientsBeyondTheCapWaitUntilOneEnds) {
  quilt::HTTPServer server;
  ASSERT_NO_FATAL_FAILURE(startCappedServer(server, "http-server-cap", 2));
  const uint16_t port = server.port();

  const std::vector<int> served = {200};
  // Two clients fill the server; a third asks too and is answered once one of the two has gone, the two
  // served throughout.
  const auto outcome = net_test::onWorker([&] {
    std::vector<int> held = connectMany(port, 2);
    std::vector<std::vector<int>> statuses;
    for (int fd : held) statuses.push_back(statusesOf(ask(fd)));
    const int third = net_test::connectToLoopback(port);
    if (!sendGet(third)) return statuses;
    statuses.push_back(statusesOf(ask(held[1])));
    close(held[0]);
    statuses.push_back(statusesOf(readReply(third, 10)));
    statuses.push_back(statusesOf(ask(held[1])));
    close(held[1]);
    close(third);
    return statuses;
  });
  EXPECT_EQ(outcome, (std::vector<std::vector<int>>{served, served, served, served, served}));
}

// A crowd many times the cap, each client asking once and leaving: every one is answered, late rather
// than refused, and the server never holds more clients than the cap.
TEST(HTTPServerLimits, ACrowdBeyondTheCapIsServedInTurn) {
  quilt::HTTPServer server;
  const size_t cap = 4;
  ASSERT_NO_FATAL_FAILURE(startCappedServer(server, "http-server-crowd", cap));
  const uint16_t port = server.port();
  const int crowd = 40;
  std::atomic<size_t> mostHeld{0};
  const std::vector<std::vector<int>> outcome = net_test::onWorker(
      [&] {
        std::vector<std::vector<int>> statuses(crowd);
        std::vector<std::thread> clients;
        for (int i = 0; i < crowd; ++i) {
          clients.emplace_back([&, i] {
            const int fd = net_test::connectToLoopback(port);
            if (fd < 0) return;
            if (sendGet(fd)) statuses[static_cast<size_t>(i)] = statusesOf(readReply(fd, 20));
            const size_t held = server.numberOfHTTPConnections();  // thread-safe
            for (size_t most = mostHeld; held > most && !mostHeld.compare_exchange_weak(most, held);) {
            }
            close(fd);
          });
        }
        for (auto& client : clients) client.join();
        return statuses;
      },
      60);
  EXPECT_EQ(outcome, std::vector<std::vector<int>>(crowd, std::vector<int>{200}));
  EXPECT_LE(mostHeld.load(), cap);
}

// A descriptor limit that leaves the process about `spare` more descriptors than it has open (new ones
// take the lowest free numbers below the limit).
rlim_t limitWithSpareDescriptors(int spare) {
  int open = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++open;
  return static_cast<rlim_t>(open + spare);
}

// The server in a child process whose descriptor limit leaves room for only a few connections. The
// clients in this process fill it up, and it must keep serving, stay quiet and idle, and accept again.
TEST(HTTPServerLimits, OutOfDescriptorsTheServerWaitsForAConnectionToEnd) {
  const std::string root = quilt_test::makeScratchFolder("http-server-descriptors");
  wifi_test::writeText(root + "/ten.txt", "0123456789");
  const std::string logPath = root + "/child.log";
  int report[2], stop[2];
  ASSERT_EQ(pipe(report), 0);
  ASSERT_EQ(pipe(stop), 0);
  // The child serves until this process is done with it (closing `stop`), and for 4 s at least: long enough
  // for a server that spins to show it in its processor time.
  const double leastServingSeconds = 4;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    close(stop[1]);
    FILE* log = std::freopen(logPath.c_str(), "w", stderr);
    quilt::HTTPServer server;
    server.setDocumentRoot(root);
    server.setPort(0);
    server.setMaxConnections(1000);  // the descriptors run out first
    // The listening sockets, the served file and a few connections.
    const rlimit limit{limitWithSpareDescriptors(8), limitWithSpareDescriptors(8)};
    if (!log || setrlimit(RLIMIT_NOFILE, &limit) != 0 || !server.start()) _exit(2);
    const uint16_t port = server.port();
    if (write(report[1], &port, sizeof port) != sizeof port) _exit(3);
    core::RunLoop& loop = core::RunLoop::main();
    bool stopped = false;
    core::TaskId stopWatch = 0;
    stopWatch = loop.watchFd(stop[0], core::FdEvents::Readable, [&](core::FdEvents) {
      stopped = true;
      loop.removeWatch(stopWatch);  // the closed pipe stays readable
    });
    const auto began = std::chrono::steady_clock::now();
    const auto served = [&] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    bool servedLongEnough = false;
    loop.performAfterDelay(leastServingSeconds, [&] { servedLongEnough = true; });
    loop.runUntil([&] { return stopped && servedLongEnough; }, 60);
    loop.removeWatch(stopWatch);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double figures[2] = {static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6,
                               served()};
    if (write(report[1], figures, sizeof figures) != sizeof figures) _exit(4);
    std::fflush(stderr);
    _exit(0);
  }
  close(report[1]);
  close(stop[0]);
  uint16_t port = 0;
  ASSERT_EQ(read(report[0], &port, sizeof port), static_cast<ssize_t>(sizeof port));

  const int first = net_test::connectToLoopback(port);
  EXPECT_EQ(statusesOf(ask(first)), std::vector<int>{200});
  // Far more clients than descriptors: the server takes what it can, the rest wait to be accepted.
  std::vector<int> crowd = connectMany(port, 30);
  usleep(1000000);
  // Answered, though the file may not open while every descriptor is taken.
  EXPECT_EQ(statusesOf(ask(first)).size(), 1u) << "a client it has is still answered";
  closeAll(crowd);
  usleep(300000);
  const int late = net_test::connectToLoopback(port);
  EXPECT_EQ(statusesOf(ask(late)), std::vector<int>{200}) << "a new client is accepted once others end";
  close(late);
  close(first);

  close(stop[1]);
  double figures[2] = {-1, 0};  // the child's processor seconds, and the seconds it served
  EXPECT_EQ(read(report[0], figures, sizeof figures), static_cast<ssize_t>(sizeof figures));
  close(report[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_LT(figures[0], figures[1] / 4) << "the server waited instead of spinning on the listening socket";
  std::string log;
  if (std::FILE* file = std::fopen(logPath.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) log.append(buffer, n);
    std::fclose(file);
  }
  size_t failures = 0;
  for (size_t at = log.find("couldn't accept"); at != std::string::npos;
       at = log.find("couldn't accept", at + 1))
    ++failures;
  EXPECT_GE(failures, 1u) << log;
  EXPECT_LE(failures, 2u) << "the failure is logged once, not for every wake-up";
}

}  // namespace
