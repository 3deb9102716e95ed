// Numeric comparison of dotted version strings ("10.0" is newer than "4.0", "1.10" newer than "1.9").
#pragma once

#include <string_view>

namespace core {

// Negative when a is older than b, zero when equal, positive when newer. Components are compared as
// numbers; a missing component counts as 0 ("4" equals "4.0"); a non-digit ends a component.
int compareVersions(std::string_view a, std::string_view b);

}  // namespace core
