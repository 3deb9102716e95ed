/*
 * Keeps the errors of one parser or writer call as a chain, each new error holding a copy of the
 * one before, and counts the nesting depth each container entry adds against two limits.
 */
#include "share/kit/json_base.h"

namespace quilt {

void SBJsonBase::addErrorWithCodeDescription(unsigned code, std::string description) {
  JsonError error{code, std::move(description), nullptr};
  // The previous error is copied into its own shared object, so the chain stays valid when the
  // vector reallocates.
  if (!errorTrace_.empty()) error.underlying = std::make_shared<const JsonError>(errorTrace_.back());
  errorTrace_.push_back(std::move(error));
}

bool SBJsonBase::enterContainer() {
  ++depth_;
  if ((maxDepth_ != 0 && depth_ > maxDepth_) || depth_ > kDeepestNesting) {
    addErrorWithCodeDescription(7, "Nested too deep");
    return false;
  }
  return true;
}

// Example: errors (3, "a") then (11, "b") give ("a" (3), "b" (11)).
std::string describeErrorTrace(const std::vector<JsonError>& trace) {
  std::string text = "(";
  for (const JsonError& error : trace) {
    text += text.size() > 1 ? ", " : "";
    text += "\"" + error.description + "\" (" + std::to_string(error.code) + ")";
  }
  return text + ")";
}

}  // namespace quilt
