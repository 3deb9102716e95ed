// The JSON writer: a dictionary or an array (or a proxy standing for one) to compact or human-readable
// text. Failures answer nothing and leave the trace: code 1 for values JSON cannot hold (NaN, the
// infinities), 4 for a document that is not an object or an array, 7 for nesting deeper than maxDepth.
#pragma once

#include <optional>
#include <string>

#include "share/kit/json_base.h"
#include "share/kit/json_value.h"

namespace quilt {

class SBJsonWriter : public SBJsonBase {
 public:
  std::optional<std::string> stringWithObject(const JsonValue& value);
  std::optional<std::string> stringWithObjectError(const JsonValue& value, JsonError* error);

  // Members in ascending key order instead of the object's own order.
  bool sortKeys() const { return sortKeys_; }
  void setSortKeys(bool sort) { sortKeys_ = sort; }
  // Each element and member on its own line, indented two spaces per level, " : " between key and value.
  bool humanReadable() const { return humanReadable_; }
  void setHumanReadable(bool readable) { humanReadable_ = readable; }

 private:
  bool appendValue(const JsonValue& value, std::string& out);
  bool appendArray(const JsonArray& array, std::string& out);
  bool appendDictionary(const JsonObject& object, std::string& out);
  void appendString(const std::string& text, std::string& out);
  std::string indent() const;

  bool sortKeys_ = false;
  bool humanReadable_ = false;
};

// One call with the default options: the text, or nothing with "-JSONRepresentation failed. Error trace
// is: ..." logged.
std::optional<std::string> JSONRepresentation(const JsonValue& value);

}  // namespace quilt
