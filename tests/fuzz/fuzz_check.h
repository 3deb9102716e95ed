// The check of a fuzz target's property: a failure says which property broke and stops the run, so that
// libFuzzer keeps the input and a corpus replay fails.
#pragma once

#include <cstdio>
#include <cstdlib>

inline void fuzzCheck(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", property);
  std::abort();
}
