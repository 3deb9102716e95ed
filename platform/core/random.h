// The process-wide seedable random source every random choice of the application draws from.
//
// One sequence for the whole process, guarded by a lock so any thread may draw. Before the first
// seedRandom() the sequence starts from a fixed seed; start-up seeds it from the clock, tests with a
// number of their choice to make every draw repeatable.
#pragma once

#include <cstdint>

namespace core {

void seedRandom(uint64_t seed);

// Uniform in [0, n); 0 when n <= 0.
int64_t randomInt(int64_t n);
// Uniform in [0, 1).
double randomReal();
// Uniform over all 32-bit values.
uint32_t randomUInt32();

}  // namespace core
