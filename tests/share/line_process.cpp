/*
 * Runs a helper program with its standard input and output on two pipes and exchanges
 * newline-ended lines with it. start spawns the child and keeps the parent's write end in input_
 * and read end in output_. readLine fills buffered_ from output_ until a whole line is there or
 * the deadline passes, and ask writes one line and then reads one back. finish closes input_,
 * reaps the child and then closes output_, and the destructor calls it as well.
 */
#include "tests/share/line_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace share_test {

bool LineProcess::start(const std::vector<std::string>& argv) {
  int input[2], output[2];
  // O_CLOEXEC keeps these pipe ends out of the child; dup2 clears the flag on the copies that
  // become the child's stdin and stdout.
  if (pipe2(input, O_CLOEXEC) != 0) return false;
  if (pipe2(output, O_CLOEXEC) != 0) {
    close(input[0]);
    close(input[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const int failed = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops the child's ends, so closing input_ gives the child end of file and read
  // returns 0 once the child has exited.
  close(input[0]);
  close(output[1]);
  input_ = input[1];
  output_ = output[0];
  // The descriptors are already set, so finish closes both; pid_ 0 makes it skip waitpid.
  if (failed != 0) {
    pid_ = 0;
    finish();
    return false;
  }
  return true;
}

std::optional<std::string> LineProcess::readLine(double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (true) {
    if (const auto newline = buffered_.find('\n'); newline != std::string::npos) {
      std::string line = buffered_.substr(0, newline);
      buffered_.erase(0, newline + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0 || output_ < 0) return std::nullopt;
    pollfd readable{output_, POLLIN, 0};
    // A timeout (0) or an error such as EINTR (-1) loops back, and the deadline check above then
    // ends the wait.
    if (poll(&readable, 1, static_cast<int>(left)) <= 0) continue;
    char chunk[4096];
    const ssize_t got = read(output_, chunk, sizeof chunk);
    // 0 means the child closed its output; a partial line without a newline stays in buffered_.
    if (got <= 0) return std::nullopt;
    buffered_.append(chunk, static_cast<size_t>(got));
  }
}

std::optional<std::string> LineProcess::ask(const std::string& line, double seconds) {
  const std::string text = line + "\n";
  if (input_ < 0 || write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    return std::nullopt;
  return readLine(seconds);
}

int LineProcess::finish() {
  if (input_ >= 0) close(input_);
  input_ = -1;
  if (pid_ > 0) {
    int status = 0;
    waitpid(pid_, &status, 0);
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid_ = 0;
  }
  if (output_ >= 0) close(output_);
  output_ = -1;
  return status_;
}

}  // namespace share_test
