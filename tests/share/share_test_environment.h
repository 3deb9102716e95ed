// The scratch world every share test runs in: the application home (Documents, the user defaults) and
// the config folder point into one temporary folder, set before any test reads them. The bundle is the
// build's own.
#pragma once

#include <initializer_list>
#include <string>

namespace share_test {

const std::string& scratchRoot();
// Removes the stored settings of these keys.
void removeDefaults(std::initializer_list<const char*> keys);

}  // namespace share_test
