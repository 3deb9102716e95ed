// The editor tests read the built bundle and write settings (the last font, the sticker mode, the recent
// colours): point the settings at an empty scratch folder so no test sees or changes those of the person
// running them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace quilt {
namespace {

namespace fs = std::filesystem;

class ScratchHome : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "editor-tests-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    setenv("XDG_DATA_HOME", (root_ / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    // The panels and pickers read the bundle built beside the tests (art, patterns, texts).
    if (!getenv("QUILT_BUNDLE_DIR")) setenv("QUILT_BUNDLE_DIR", QUILT_BUNDLE_DIR, 1);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

 private:
  fs::path root_;
};

const ::testing::Environment* const kScratchHome = ::testing::AddGlobalTestEnvironment(new ScratchHome);

}  // namespace
}  // namespace quilt
