/*
 * Formats a printf-style message, stamps it with local time to the millisecond and the thread's
 * log name (or its kernel thread id when unnamed), then writes it to stderr as one line while
 * holding a mutex.
 */
#include "platform/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

#include <sys/time.h>
#include <unistd.h>
#include <sys/syscall.h>

namespace core {

namespace {
thread_local std::string tlsThreadName;
std::mutex writeMutex;  // keeps lines from different threads whole
}  // namespace

void setThreadLogName(const char* name) { tlsThreadName = name ? name : ""; }

void log(const char* format, ...) {
  char message[2048];
  va_list args;
  va_start(args, format);
  // A message longer than 2047 bytes is cut to fit the buffer; the line is dropped only when
  // formatting itself fails.
  const int n = std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  if (n < 0) return;

  timeval now{};
  gettimeofday(&now, nullptr);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);

  std::string thread = tlsThreadName;
  if (thread.empty()) thread = std::to_string(static_cast<long>(syscall(SYS_gettid)));
  const size_t len = std::char_traits<char>::length(message);
  // A newline is added only when the message lacks one, so each call ends exactly one line.
  const bool newline = len > 0 && message[len - 1] == '\n';

  std::lock_guard<std::mutex> lock(writeMutex);
  std::fprintf(stderr, "%s.%03ld [%s] %s%s", stamp, static_cast<long>(now.tv_usec / 1000), thread.c_str(), message,
               newline ? "" : "\n");
}

}  // namespace core
