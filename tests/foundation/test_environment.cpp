#include "tests/foundation/test_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/user_defaults.h"

namespace quilt_test {

namespace {

namespace fs = std::filesystem;

void writeText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string makeScratch() {
  std::string pattern = (fs::temp_directory_path() / "foundation-tests-XXXXXX").string();
  const char* made = mkdtemp(pattern.data());
  if (!made) std::abort();
  const fs::path root(made);
  setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  setenv("QUILT_BUNDLE_DIR", (root / "bundle").c_str(), 1);
  // A tall retina phone.
  writeText(root / "config/quiltorama/device.ini", "scale=2\nheight=568\n");
  writeText(root / "bundle/English.lproj/Localizable.strings",
            "\"GUIDE_SHAKE\" = \"Shake the phone\";\n"
            "\"GUDIE_FRAME_BORDER\" = \"Border width\";\n"
            "\"MANY_PHOTO_GRID\" = \"Too many photos for a grid\";\n"
            "\"FX_SELECT_PHOTO_INFORM\" = \"Select a photo first\";\n");
  writeText(root / "bundle/ko.lproj/Localizable.strings", "\"GUIDE_SHAKE\" = \"\\UD754\\UB4E4\\UC5B4\";\n");
  return root.string();
}

class ScratchEnvironment : public testing::Environment {
 public:
  // Before the first test, so the environment is in place before anything reads it.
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

}  // namespace quilt_test
