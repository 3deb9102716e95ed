/*
 * Reads a "Range" header value against a body of contentLength bytes and turns it into ranges of
 * start and length. A malformed item, a suffix longer than the body, or two overlapping ranges
 * discard the whole header. Well-formed items that start at or past the end are dropped, and if no
 * range remains the answer is Unsatisfiable.
 */
#include "wifi/range_request.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace quilt {

namespace {

std::string trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

RangeRequest parseRangeRequest(std::string_view value, uint64_t contentLength) {
  RangeRequest result;
  std::vector<DDRange>& ranges = result.ranges;
  const size_t equals = value.find('=');
  // Returning {} gives the defaults: WholeBody and no ranges.
  if (equals == std::string::npos) return {};
  // The unit must be "bytes", in any case and with blanks around it.
  if (!equalsIgnoringCase(trimmed(value.substr(0, equals)), "bytes")) return {};
  const std::string list = trimmed(value.substr(equals + 1));

  // A range that is well formed but lies wholly past the end: the reply is 416 unless another range of
  // the list can be served.
  bool sawUnsatisfiable = false;
  size_t start = 0;
  // Items are split at commas. After the last item, start is one past the end, which ends the
  // loop. An empty list still runs once, with an empty item.
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    const std::string item = trimmed(std::string_view(list).substr(start, end - start));
    start = end + 1;
    const size_t dash = item.find('-');
    if (dash == std::string::npos) {
      const auto n = parseWholeUInt64(item);
      if (!n) return {};
      if (*n >= contentLength) {
        sawUnsatisfiable = true;
        continue;
      }
      ranges.push_back({*n, 1});
      continue;
    }
    // Each bound is there or not; the numbers are read only where they are.
    const std::string first = item.substr(0, dash);
    const std::string last = item.substr(dash + 1);
    const bool hasFirst = !first.empty();
    const bool hasLast = !last.empty();
    uint64_t a = 0;
    uint64_t b = 0;
    if (hasFirst) {
      const auto value = parseWholeUInt64(first);
      if (!value) return {};
      a = *value;
    }
    if (hasLast) {
      const auto value = parseWholeUInt64(last);
      if (!value) return {};
      b = *value;
    }
    if (hasFirst && !hasLast) {
      if (a >= contentLength) {
        sawUnsatisfiable = true;
        continue;
      }
      // An open-ended range: with contentLength 1000, "500-" becomes start 500, length 500.
      ranges.push_back({a, contentLength - a});
    } else if (!hasFirst && hasLast) {
      // A suffix of zero bytes, "-0", asks for nothing and counts as unsatisfiable.
      if (b < 1) {
        sawUnsatisfiable = true;
        continue;
      }
      if (b > contentLength) return {};
      // A suffix range: with contentLength 1000, "-200" becomes start 800, length 200.
      ranges.push_back({contentLength - b, b});
    } else if (hasFirst && hasLast) {
      if (b < a) return {};
      if (a >= contentLength) {
        sawUnsatisfiable = true;
        continue;
      }
      // The last bound is clipped to the last byte: with contentLength 1000, "0-1999" becomes
      // start 0, length 1000.
      const uint64_t lastByte = std::min(b, contentLength - 1);
      ranges.push_back({a, lastByte - a + 1});
    } else {
      return {};
    }
  }
  if (ranges.empty()) {
    result.kind = sawUnsatisfiable ? RangeRequest::Kind::Unsatisfiable : RangeRequest::Kind::WholeBody;
    return result;
  }
  result.kind = RangeRequest::Kind::Ranges;
  if (ranges.size() == 1) return result;
  // Every pair of ranges is compared, so n ranges take n(n-1)/2 checks. Any shared byte drops the
  // whole request to WholeBody.
  for (size_t i = 0; i < ranges.size(); ++i) {
    for (size_t j = i + 1; j < ranges.size(); ++j) {
      if (rangeIntersection(ranges[i], ranges[j]).length != 0) {
        return {};
      }
    }
  }
  return result;
}

}  // namespace quilt
