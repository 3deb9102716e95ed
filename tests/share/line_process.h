// A helper program a test talks to by lines: started with pipes on its input and output, asked by a line
// and answered by a line, and ended (its input closed, then waited for) when the object goes.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace share_test {

class LineProcess {
 public:
  // Starts the program (a path; its arguments after it). False when it could not be started.
  bool start(const std::vector<std::string>& argv);
  ~LineProcess() { finish(); }

  // The next line it writes (without the newline), waiting up to `seconds`; none when it ended or the
  // time ran out.
  std::optional<std::string> readLine(double seconds);
  // Writes the line and answers the next one it writes.
  std::optional<std::string> ask(const std::string& line, double seconds);
  // Closes its input and waits for it: answers its exit status (-1 when it did not exit by itself).
  int finish();

 private:
  pid_t pid_ = 0;
  int input_ = -1, output_ = -1, status_ = -1;
  std::string buffered_;
};

}  // namespace share_test
