// Test output for the application's enumerations: a value prints as its stored name and number
// ("Grid (3)"), or as its number alone when it has no name.
#pragma once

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

}  // namespace quilt
