// The world of the foundation tests that read the bundle the build assembles (its strings tables in every
// language) rather than the small bundle of tests/foundation/test_environment.cpp: the settings live in a
// temporary folder, and the bundle is the build's unless the environment names another.
#include <cstdlib>
#include <string>

#include "tests/core/scratch_folder.h"

namespace quilt_test {
namespace {

std::string makeScratch() {
  const std::string root = makeScratchHome("foundation-built-bundle-tests");
  setenv("QUILT_BUNDLE_DIR", QUILT_BUNDLE_DIR, 0);
  return root;
}

// Set before main(), so the environment is in place before anything reads it.
const std::string kScratch = makeScratch();

}  // namespace
}  // namespace quilt_test
