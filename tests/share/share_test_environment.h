// The scratch world every share test runs in: the application home (Documents, the user defaults) and
// the config folder point into one temporary folder, set before any test reads them. The bundle is the
// build's own.
#pragma once

#include <string>

#include "tests/core/scratch_folder.h"

namespace share_test {

const std::string& scratchRoot();
using quilt_test::removeDefaults;

}  // namespace share_test
