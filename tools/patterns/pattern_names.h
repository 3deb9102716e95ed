// The bundle paths of the pattern tiles the application names, from its two pattern tables. Header-only:
// its users link the foundation library, the tile recipes do not.
#pragma once

#include <set>
#include <string>

#include "foundation/app_values.h"

namespace art {

// Every name of the two pattern tables, each once.
inline std::set<std::string> patternNames() {
  std::set<std::string> names;
  for (int i = 0; i < quilt::instantPatternCount(); ++i)
    if (auto name = quilt::instantPatternName(i)) names.insert(*name);
  for (int i = 0; i < quilt::extremePatternCount(); ++i)
    if (auto name = quilt::extremePatternName(i)) names.insert(*name);
  return names;
}

}  // namespace art
