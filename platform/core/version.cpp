#include "platform/core/version.h"

#include <cstdint>

namespace core {

namespace {
// Reads one dotted component from s at pos, advancing past it and its dot.
uint64_t nextComponent(std::string_view s, size_t& pos) {
  uint64_t value = 0;
  while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
    if (value < UINT64_MAX / 10) value = value * 10 + static_cast<uint64_t>(s[pos] - '0');
    ++pos;
  }
  while (pos < s.size() && s[pos] != '.') ++pos;  // ignore a suffix such as "b2"
  if (pos < s.size()) ++pos;
  return value;
}
}  // namespace

int compareVersions(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    const uint64_t x = nextComponent(a, i), y = nextComponent(b, j);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace core
