#include "tests/share/share_test_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/paths.h"
#include "platform/core/user_defaults.h"

namespace share_test {

namespace {

namespace fs = std::filesystem;

std::string makeScratch() {
  std::string pattern = (fs::temp_directory_path() / "share-tests-XXXXXX").string();
  const char* made = mkdtemp(pattern.data());
  if (!made) std::abort();
  const fs::path root(made);
  setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  if (!getenv("QUILT_BUNDLE_DIR")) setenv("QUILT_BUNDLE_DIR", QUILT_BUNDLE_DIR, 1);
  if (!core::ensureHomeDirectories()) std::abort();
  return root.string();
}

class ScratchEnvironment : public testing::Environment {
 public:
  void SetUp() override { scratchRoot(); }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(scratchRoot(), ec);
  }
};

const testing::Environment* const kRegistered = testing::AddGlobalTestEnvironment(new ScratchEnvironment);

}  // namespace

const std::string& scratchRoot() {
  static const std::string root = makeScratch();
  return root;
}

void removeDefaults(std::initializer_list<const char*> keys) {
  for (const char* key : keys) core::UserDefaults::standard().remove(key);
}

}  // namespace share_test
