// The one table of the application's settings that have a default: each key with the value written when
// the key is absent. The start-up routine and every new settings screen write the missing ones, so that
// every reader finds a stored value.
#pragma once

#include <vector>

#include "platform/core/value.h"

namespace quilt {

struct RegisteredDefault {
  const char* key;
  core::Value value;  // booleans, integers and names as such; colours as their keyed archive
};

// In the order they are written. "LastUsedVersionKey" (written by the launch counters) and the custom
// colour slots (written by the colour picker) have no default and are not listed.
const std::vector<RegisteredDefault>& registeredDefaults();

// Writes every listed key that holds no stored value with its default, then saves the settings. A key
// holding anything, even a value of another type, is left as it is. False when the save failed (logged).
bool initializePreferences();

}  // namespace quilt
