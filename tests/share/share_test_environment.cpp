#include "tests/share/share_test_environment.h"

#include <cstdlib>

#include "platform/core/paths.h"

namespace share_test {

namespace {

std::string makeScratch() {
  const std::string root = quilt_test::makeScratchHome("share-tests");
  // A retina phone, 568 points tall for the tall-screen cases' processes.
  quilt_test::writeTestDeviceProfile(root);
  if (!getenv("QUILT_BUNDLE_DIR")) setenv("QUILT_BUNDLE_DIR", QUILT_BUNDLE_DIR, 1);
  if (!core::ensureHomeDirectories()) std::abort();
  return root;
}

// Set before main(), so the environment is in place before anything reads it.
const std::string& kScratch = scratchRoot();

}  // namespace

const std::string& scratchRoot() {
  static const std::string root = makeScratch();
  return root;
}

}  // namespace share_test
