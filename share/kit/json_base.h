// What the JSON parser and writer share: the errors of the last call (oldest first, each wrapping the
// one before it), the nesting depth of the call in progress and its limit.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace quilt {

inline constexpr const char* kJsonErrorDomain = "org.quiltorama.json";

struct JsonError {
  unsigned code = 0;
  std::string description;
  std::shared_ptr<const JsonError> underlying;  // the error recorded before this one in the same call
};

class SBJsonBase {
 public:
  static constexpr unsigned kDefaultMaxDepth = 512;
  // Nesting never goes deeper than this, whatever maxDepth says: each level costs stack on the way in.
  static constexpr unsigned kDeepestNesting = 2000;

  const std::vector<JsonError>& errorTrace() const { return errorTrace_; }
  unsigned maxDepth() const { return maxDepth_; }
  // 0: no limit of the caller's (kDeepestNesting still holds).
  void setMaxDepth(unsigned depth) { maxDepth_ = depth; }

  void addErrorWithCodeDescription(unsigned code, std::string description);
  void clearErrorTrace() { errorTrace_.clear(); }

 protected:
  // Enters a container: false (and error 7) when that goes deeper than the limit.
  bool enterContainer();
  void leaveContainer() { --depth_; }

  unsigned depth_ = 0;

 private:
  std::vector<JsonError> errorTrace_;
  unsigned maxDepth_ = kDefaultMaxDepth;
};

// The descriptions of a trace, oldest first, for log lines.
std::string describeErrorTrace(const std::vector<JsonError>& trace);

}  // namespace quilt
