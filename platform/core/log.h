// Always-on log lines on stderr: "<local time> [<thread>] message".
#pragma once

namespace core {

// printf-style; one line per call (a trailing newline is added when missing). Safe from any thread.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Names the calling thread in later log lines ("main" is set by the run loop, workers name themselves).
void setThreadLogName(const char* name);

}  // namespace core
