// The sign-in's loopback listener when other programs crowd it: a process out of file descriptors and a
// crowd of idle connections. The listener must stay idle instead of waking for the waiting clients again
// and again, cut the idle ones at its request time-out, and then answer the browser's real return.
#include <dirent.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/run_loop.h"
#include "platform/net/web_auth_session.h"
#include "tests/net/net_test_support.h"

namespace {

// The descriptors the process has open (the listing's own left out), and the limit that leaves it exactly
// `spare` more: new descriptors take the lowest free numbers below the limit.
std::set<int> openDescriptors() {
  std::set<int> open;
  DIR* listing = opendir("/proc/self/fd");
  if (!listing) return open;
  for (const dirent* entry; (entry = readdir(listing));) {
    if (entry->d_name[0] != '.') open.insert(std::atoi(entry->d_name));
  }
  open.erase(dirfd(listing));
  closedir(listing);
  return open;
}
rlim_t limitLeaving(const std::set<int>& open, int spare) {
  int number = 0;
  for (int free = 0;; ++number) {
    if (!open.count(number) && ++free == spare) return static_cast<rlim_t>(number + 1);
  }
}

int openDescriptorsOf(pid_t process) {
  int open = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator it("/proc/" + std::to_string(process) + "/fd", error), end;
       !error && it != end; it.increment(error))
    ++open;
  return open;
}

// The processor time the process has taken so far, in clock ticks (user and system).
long processorTicksOf(pid_t process) {
  std::ifstream file("/proc/" + std::to_string(process) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  // After the name: the state (field 3), then fields 4 to 13, then utime and stime.
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number >= 14) ticks += std::stol(field);
  }
  return ticks;
}

bool readable(int fd, int milliseconds) {
  pollfd waiting{fd, POLLIN, 0};
  return poll(&waiting, 1, milliseconds) == 1;
}

struct RecordingListener : net::WebAuthSession::Delegate {
  void webAuthSessionDidReceiveCallback(const std::string&) override { ++callbacks; }
  void webAuthSessionDidTimeOut() override {}
  int callbacks = 0;
};

constexpr int kSpareDescriptors = 8;

// The undefined-behaviour sanitizer checks a virtual call's object type on the first call of each type and
// reads the object through a pipe it makes for the purpose; with no descriptor left that pipe fails and the
// check reports a type fault that is none. The clock's first due call (copying its task) is such a call, and
// the listener's time-out is the first due call of the child, made while every descriptor is taken: one
// due call is made here first, with room for the pipe, so the time-out's check is already known.
void warmTheTypeChecksOfTheClock(core::RunLoop& loop, rlimit lowered) {
  const rlimit room{lowered.rlim_cur + 2, lowered.rlim_max};
  if (setrlimit(RLIMIT_NOFILE, &room) != 0) _exit(8);
  loop.performAfterDelay(0, [] {});
  loop.advanceBy(0);
  if (setrlimit(RLIMIT_NOFILE, &lowered) != 0) _exit(9);
}

// The child: a sign-in listening on the virtual clock under a descriptor limit that leaves it
// kSpareDescriptors more. It tells the parent its callback address and how many descriptors it holds when
// they are all taken, lets the listener's request time-out pass when the parent writes a byte, and ends
// with 0 once the browser's return has been reported.
[[noreturn]] void runListener(int reportFd, int commandFd) {
  auto& loop = core::RunLoop::main();
  loop.useVirtualClock();
  net::setBrowserOpener(std::make_shared<net_test::RecordingBrowserOpener>());
  const auto listener = std::make_shared<RecordingListener>();
  net::WebAuthSession session("http://www.example.com/oauth/callback", 3600,
                              net::WebAuthSession::ResultIn::Query);
  if (!session.open("https://auth.example.com/authorize", listener)) _exit(2);
  bool commanded = false;
  loop.watchFd(commandFd, core::FdEvents::Readable, [&](core::FdEvents) { commanded = true; });
  const std::set<int> open = openDescriptors();
  const rlim_t limit = limitLeaving(open, kSpareDescriptors);
  // The soft limit only: the hard one stays, so the child may raise its own limit again.
  rlimit current{};
  if (getrlimit(RLIMIT_NOFILE, &current) != 0) _exit(3);
  const rlimit lowered{limit, current.rlim_max};
  if (setrlimit(RLIMIT_NOFILE, &lowered) != 0) _exit(3);
  const std::string told =
      session.redirectURI() + " " + std::to_string(open.size() + kSpareDescriptors) + "\n";
  if (write(reportFd, told.data(), told.size()) != static_cast<ssize_t>(told.size())) _exit(4);
  while (listener->callbacks == 0) {
    if (!loop.runUntil([&] { return commanded || listener->callbacks > 0; }, 60)) _exit(5);
    if (!commanded) continue;
    commanded = false;
    char command = 0;
    if (read(commandFd, &command, 1) != 1) _exit(6);
    warmTheTypeChecksOfTheClock(loop, lowered);
    loop.advanceBy(net::WebAuthSession::kListenerLimits.requestSeconds + 0.5);
  }
  _exit(listener->callbacks == 1 ? 0 : 7);
}

// Ends the child should the test stop early.
struct ChildProcess {
  pid_t pid;
  ~ChildProcess() {
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  int wait() {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    pid = -1;
    return status;
  }
};

TEST(WebAuthListener, OutOfDescriptorsItWaitsCutsIdleClientsAndAnswersTheBrowser) {
  int report[2], command[2];
  ASSERT_EQ(pipe(report), 0);
  ASSERT_EQ(pipe(command), 0);
  ChildProcess child{fork()};
  ASSERT_GE(child.pid, 0);
  if (child.pid == 0) {
    close(report[0]);
    close(command[1]);
    runListener(report[1], command[0]);
  }
  close(report[1]);
  close(command[0]);
  std::string told;
  for (char c = 0; read(report[0], &c, 1) == 1 && c != '\n';) told += c;
  close(report[0]);
  const std::string redirect = told.substr(0, told.find(' '));
  ASSERT_EQ(redirect.rfind("http://127.0.0.1:", 0), 0u) << told;
  const int allTaken = std::stoi(told.substr(told.find(' ') + 1));
  const std::string origin = net_test::originOf(redirect);
  const auto port = static_cast<uint16_t>(std::stoi(origin.substr(origin.rfind(':') + 1)));

  // Idle clients take every descriptor the listener has left.
  std::vector<int> crowd;
  for (int i = 0; i < kSpareDescriptors; ++i) crowd.push_back(net_test::connectToLoopback(port));
  for (int i = 0; i < 1000 && openDescriptorsOf(child.pid) < allTaken; ++i) usleep(5000);
  ASSERT_EQ(openDescriptorsOf(child.pid), allTaken);

  // The browser comes back. While none of the crowd has timed out (the child's clock stands still), it
  // waits unanswered, and the listener does not keep waking for it.
  const long ticksBefore = processorTicksOf(child.pid);
  const int browser = net_test::connectToLoopback(port);
  ASSERT_GE(browser, 0);
  const std::string request = "GET " + redirect.substr(origin.size()) +
                              "?oauth_token=t&oauth_verifier=v HTTP/1.1\r\nHost: " + origin.substr(7) +
                              "\r\n\r\n";
  ASSERT_EQ(send(browser, request.data(), request.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(request.size()));
  const long windowMilliseconds = 300;
  EXPECT_FALSE(readable(browser, windowMilliseconds));
  EXPECT_LT(processorTicksOf(child.pid) - ticksBefore, sysconf(_SC_CLK_TCK) * windowMilliseconds / 1000 / 4)
      << "the listener waited instead of spinning on the waiting client";

  // The request time-out passes: the idle clients are closed without an answer, and the browser is
  // taken and answered.
  ASSERT_EQ(write(command[1], "t", 1), 1);
  EXPECT_TRUE(readable(browser, 20000));
  EXPECT_EQ(net_test::readToEndAndClose(browser).rfind("HTTP/1.1 200 ", 0), 0u);
  for (int fd : crowd) EXPECT_EQ(net_test::readToEndAndClose(fd), "");
  const int status = child.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  close(command[1]);
}

}  // namespace
