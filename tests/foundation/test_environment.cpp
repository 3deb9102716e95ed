/*
 * The foundation tests share one scratch folder, created on first use. Creating it points
 * QUILT_BUNDLE_DIR at the folder's bundle, then writes a device profile and English and Korean
 * strings tables there. scratchRoot keeps the path in a function-local static, so the setup runs
 * only once. A namespace-scope reference forces that first call during static initialisation.
 */
#include "tests/foundation/test_environment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quilt_test {

namespace {

namespace fs = std::filesystem;

void writeText(const fs::path& path, const std::string& text) {
  // The parent folders are created first because opening the stream does not create them.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string makeScratch() {
  const fs::path root(makeScratchHome("foundation-tests"));
  // The last argument 1 overwrites any value already set in the environment.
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

// Set before main(), so the environment is in place before anything reads it.
const std::string& kScratch = scratchRoot();

}  // namespace

const std::string& scratchRoot() {
  // The static is initialised only on the first call, so later calls return the same folder
  // without rebuilding it.
  static const std::string root = makeScratch();
  return root;
}

}  // namespace quilt_test
