// The scratch world of the Wi-Fi tests: the application home (Documents, tmp, the settings) and the
// config folder in one temporary folder, the phone's device profile, and the build's bundle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/paths.h"
#include "tests/core/scratch_folder.h"

namespace {

std::string makeScratch() {
  const std::string root = quilt_test::makeScratchHome("wifi-tests");
  quilt_test::writeTestDeviceProfile(root);
  if (!getenv("QUILT_BUNDLE_DIR")) setenv("QUILT_BUNDLE_DIR", QUILT_BUNDLE_DIR, 1);
  if (!core::ensureHomeDirectories()) std::abort();
  return root;
}

// Set before main(), so the environment is in place before anything reads it.
const std::string kScratch = makeScratch();

}  // namespace
