// The scratch world every foundation test runs in: the application home, the config folder and the
// bundle point into one temporary folder, set up before any test reads them.
#pragma once

#include <string>

#include "tests/core/scratch_folder.h"

namespace quilt_test {

// The temporary folder holding home/, config/ and bundle/.
const std::string& scratchRoot();

}  // namespace quilt_test
