// A private X server for tests: Xvfb on a display of its own, stopped with the object.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace media_test {

class PrivateXServer {
 public:
  // Display numbers are picked from the process id, and another is tried when one is taken: test
  // processes running side by side would otherwise race for the same free number.
  PrivateXServer() {
    for (int attempt = 0; attempt < 20 && name_.empty(); ++attempt)
      start(300 + static_cast<int>((getpid() * 37 + attempt * 101) % 20000));
  }
  ~PrivateXServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  bool running() const { return !name_.empty(); }
  const std::string& displayName() const { return name_; }

 private:
  // Starts Xvfb on the display: it writes the number once it accepts connections, and exits when the
  // display is taken.
  void start(int display) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    const pid_t pid = fork();
    if (pid == 0) {
      // The server ends with the test process, also one that a sanitizer or a crash stops on the way.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(pipeFds[0]);
      const std::string number = ":" + std::to_string(display), fd = std::to_string(pipeFds[1]);
      // -noreset: no reset (and refused connections) whenever the last client disconnects.
      execlp("Xvfb", "Xvfb", number.c_str(), "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp",
             "-screen", "0", "64x64x24", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipeFds[1]);
    std::string written;
    char c;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') written += c;
    close(pipeFds[0]);
    if (pid > 0 && written == std::to_string(display)) {
      pid_ = pid;
      name_ = ":" + written;
    } else if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }

  pid_t pid_ = -1;
  std::string name_;
};

}  // namespace media_test
