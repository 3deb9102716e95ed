// The scratch world every foundation test runs in: the application home, the config folder and the
// bundle point into one temporary folder, set up before any test reads them.
#pragma once

#include <initializer_list>
#include <string>

namespace quilt_test {

// The temporary folder holding home/, config/ and bundle/.
const std::string& scratchRoot();
// Removes the stored settings of these keys.
void removeDefaults(std::initializer_list<const char*> keys);

}  // namespace quilt_test
