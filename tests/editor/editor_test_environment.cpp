// The scratch world every editor test runs in: the settings (the last font, the sticker mode, the recent
// colours) live in a temporary folder, so no test sees or changes those of the person running them; the
// panels and pickers read the bundle built beside the tests. The phone is a retina one, 480 points tall
// unless QUILT_TEST_SCREEN_HEIGHT says 568: the tall-screen cases (named Tall...) run again in processes of
// their own with it (see tests/CMakeLists.txt), because the device profile is read once per process.
#include <cstdlib>
#include <string>

#include "tests/core/scratch_folder.h"

namespace quilt {
namespace {

std::string makeScratch() {
  const std::string root = quilt_test::makeScratchHome("editor-tests");
  quilt_test::writeTestDeviceProfile(root);
  if (!std::getenv("QUILT_BUNDLE_DIR")) setenv("QUILT_BUNDLE_DIR", QUILT_BUNDLE_DIR, 1);
  return root;
}

// Set before main(), so the environment is in place before anything reads it.
const std::string kScratch = makeScratch();

}  // namespace
}  // namespace quilt
