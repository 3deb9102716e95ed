#include "platform/core/random.h"

#include <mutex>

namespace core {

namespace {

// xoshiro256** seeded through splitmix64: fast, well distributed, and the same sequence on every
// platform and library version, so a seeded test sees the same draws everywhere.
class Generator {
 public:
  Generator() { seed(1); }

  void seed(uint64_t value) {
    for (uint64_t& word : s_) {
      value += 0x9E3779B97F4A7C15ull;
      uint64_t z = value;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      word = z ^ (z >> 31);
    }
  }

  uint64_t next() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
  }

 private:
  static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t s_[4];
};

std::mutex mutex;
Generator generator;

}  // namespace

void seedRandom(uint64_t seed) {
  std::lock_guard<std::mutex> lock(mutex);
  generator.seed(seed);
}

int64_t randomInt(int64_t n) {
  if (n <= 0) return 0;
  const uint64_t bound = static_cast<uint64_t>(n);
  // Reject the top partial block so every value is equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  std::lock_guard<std::mutex> lock(mutex);
  uint64_t x;
  do x = generator.next();
  while (x >= limit);
  return static_cast<int64_t>(x % bound);
}

double randomReal() {
  std::lock_guard<std::mutex> lock(mutex);
  return static_cast<double>(generator.next() >> 11) * 0x1.0p-53;
}

uint32_t randomUInt32() {
  std::lock_guard<std::mutex> lock(mutex);
  return static_cast<uint32_t>(generator.next() >> 32);
}

}  // namespace core
