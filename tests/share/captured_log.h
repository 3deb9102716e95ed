// Captures what the program writes to stderr (where the log goes) between its making and stop().
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

namespace share_test {

class CapturedLog {
 public:
  CapturedLog() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    file_ = std::tmpfile();
    if (file_) dup2(fileno(file_), STDERR_FILENO);
  }
  ~CapturedLog() { stop(); }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  // Puts stderr back and answers what was written meanwhile.
  std::string stop() {
    if (saved_ < 0) return text_;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
    if (file_) {
      std::rewind(file_);
      char buffer[4096];
      for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) text_.append(buffer, n);
      std::fclose(file_);
      file_ = nullptr;
    }
    return text_;
  }

 private:
  int saved_ = -1;
  std::FILE* file_ = nullptr;
  std::string text_;
};

}  // namespace share_test
