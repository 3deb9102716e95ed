// The scratch world every tray test runs in: the application home (Documents with its current-work folder,
// the settings) and the config folder point into one temporary folder; the bundle is the build's own; the
// template catalogue is built once, as the start-up routine builds it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "model/page.h"
#include "model/template/template_catalogue.h"
#include "platform/core/paths.h"
#include "tests/core/scratch_folder.h"
#include "tests/tray/tray_test_support.h"

namespace tray_test {

namespace {

std::string makeScratch() {
  const std::string root = quilt_test::makeScratchHome("tray-tests");
  quilt_test::writeTestDeviceProfile(root);
  if (!getenv("QUILT_BUNDLE_DIR")) setenv("QUILT_BUNDLE_DIR", QUILT_BUNDLE_DIR, 1);
  if (!core::ensureHomeDirectories()) std::abort();
  return root;
}

class Catalogue : public testing::Environment {
 public:
  void SetUp() override {
    quilt::registerPageArchiveClasses();
    quilt::buildTemplateCatalogue();
  }
  void TearDown() override { quilt::releaseTemplateCatalogue(); }
};

// Set before main(), so the environment is in place before anything reads it.
const std::string& kScratch = scratchRoot();
const testing::Environment* const kCatalogue = testing::AddGlobalTestEnvironment(new Catalogue);

}  // namespace

const std::string& scratchRoot() {
  static const std::string root = makeScratch();
  return root;
}

}  // namespace tray_test
