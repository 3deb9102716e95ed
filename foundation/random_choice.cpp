#include "foundation/random_choice.h"

#include <algorithm>
#include <cstdint>

#include "foundation/app_values.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace quilt {

namespace {

// low + (a draw modulo the range size); the range holds `size` values.
int drawIn(int low, int64_t size) {
  return static_cast<int>(low + core::randomInt(size));
}

int64_t rangeSize(int low, int high) {
  return int64_t{high} - int64_t{low} + 1;
}

}  // namespace

int pickDistinctRandoms(int low, int high, std::span<int> values) {
  if (values.empty()) return low;
  const int64_t size = rangeSize(low, high);
  if (size <= 0) {
    core::log("pickDistinctRandoms: empty range %d..%d", low, high);
    std::fill(values.begin(), values.end(), low);
    return low;
  }
  if (size < static_cast<int64_t>(values.size()))
    core::log("pickDistinctRandoms: %zu values asked from a range of %lld", values.size(),
              static_cast<long long>(size));
  int last = low;
  for (size_t i = 0; i < values.size(); ++i) {
    // Once every value of the range is taken, later slots may repeat them.
    const bool distinct = static_cast<int64_t>(i) < size;
    const std::span<const int> taken = values.first(i);
    int v;
    do {
      v = drawIn(low, size);
    } while (distinct && std::find(taken.begin(), taken.end(), v) != taken.end());
    values[i] = v;
    last = v;
  }
  return last;
}

int randomIntExcept(int low, int high, int excluded) {
  const int64_t size = rangeSize(low, high);
  if (size <= 0 || (size == 1 && low == excluded)) {
    core::log("randomIntExcept: no value in %d..%d other than %d", low, high, excluded);
    return low;
  }
  int v;
  do {
    v = drawIn(low, size);
  } while (v == excluded);
  return v;
}

gfx::Color randomCellColor() {
  return cellColorAtIndex(static_cast<int>(core::randomUInt32() % kCellColorCount));
}

}  // namespace quilt
