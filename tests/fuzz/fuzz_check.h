// What the fuzz targets check. A failed check says which property broke and stops the run, so that
// libFuzzer keeps the input and a corpus replay fails.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "platform/core/property_list.h"

inline void fuzzCheck(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", property);
  std::abort();
}

// Value equality in which a NaN equals a NaN (no other value does).
inline bool sameValue(const core::Value& a, const core::Value& b) {
  if (a.type() != b.type()) return false;
  if (a.type() == core::Value::Type::Real) {
    const double x = *a.asReal(), y = *b.asReal();
    return x == y || (std::isnan(x) && std::isnan(y));
  }
  if (const core::Array* x = a.asArray()) {
    const core::Array& y = *b.asArray();
    if (x->size() != y.size()) return false;
    for (size_t i = 0; i < x->size(); ++i)
      if (!sameValue((*x)[i], y[i])) return false;
    return true;
  }
  if (const core::Dictionary* x = a.asDictionary()) {
    const core::Dictionary& y = *b.asDictionary();
    if (x->size() != y.size()) return false;
    for (auto i = x->begin(), j = y.begin(); i != x->end(); ++i, ++j)
      if (i->first != j->first || !sameValue(i->second, j->second)) return false;
    return true;
  }
  return a == b;
}

// Whether two written property lists (archives among them) hold the same values. Their bytes may differ
// where the writer shares equal values between places in one write and not in another.
inline bool sameList(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  auto x = core::parsePropertyList(a), y = core::parsePropertyList(b);
  return x && y && sameValue(*x, *y);
}
