// Helpers for tests of the application's enumerations: test output names a value by its stored name and
// number ("Grid (3)", or the number alone when it has no name), and nthValue counts round an enumeration
// so that a table of cases can cycle through its values.
#pragma once

#include <cstddef>
#include <ostream>

#include "foundation/enum_values.h"

namespace quilt {

template <CountedEnum E>
std::ostream& operator<<(std::ostream& stream, E value) {
  if constexpr (NamedEnum<E>) {
    if (const char* name = enumName(value)) return stream << name << " (" << enumIndex(value) << ")";
  }
  return stream << enumIndex(value);
}

// The value `n` places on from the first, counting round the enumeration (n must not be negative).
template <CountedEnum E>
E nthValue(int n) {
  return allEnumValues<E>()[static_cast<size_t>(n % enumCount<E>())];
}

}  // namespace quilt
