// Reading a request's "Range" value against the length of what is asked for.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "wifi/http_response.h"

namespace quilt {

struct RangeRequest {
  enum class Kind {
    WholeBody,      // no usable ranges (malformed, overlapping, or not in bytes): the ordinary reply
    Ranges,         // one or more ranges, none overlapping another
    Unsatisfiable,  // well formed, but every range lies past the end
  };
  Kind kind = Kind::WholeBody;
  std::vector<DDRange> ranges;
};

RangeRequest parseRangeRequest(std::string_view value, uint64_t contentLength);

}  // namespace quilt
