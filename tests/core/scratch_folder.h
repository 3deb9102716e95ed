// A temporary folder for one test program's files, removed after its last test, and clearing settings
// between tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "platform/core/user_defaults.h"

namespace quilt_test {

// Makes "<temp>/<prefix>-XXXXXX" (ending the program when it cannot) and removes it with everything in
// it once the last test has run.
inline std::string makeScratchFolder(const std::string& prefix) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) std::abort();
  class Remover : public testing::Environment {
   public:
    explicit Remover(std::string folder) : folder_(std::move(folder)) {}
    void TearDown() override {
      std::error_code ec;
      fs::remove_all(folder_, ec);
    }

   private:
    std::string folder_;
  };
  testing::AddGlobalTestEnvironment(new Remover(pattern));
  return pattern;
}

// A scratch folder whose home/ and config/ become the application's data home and config folder.
inline std::string makeScratchHome(const std::string& prefix) {
  const std::string root = makeScratchFolder(prefix);
  setenv("XDG_DATA_HOME", (root + "/home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
  return root;
}

// The phone the tests of this process play, written into the scratch home's config folder before anything
// reads the device profile: a retina screen, 480 points tall unless QUILT_TEST_SCREEN_HEIGHT says 568. The
// profile is read once per process, so the tall-screen cases (named Tall...) run again in processes of their
// own with that variable (quilt_tall_screen_tests in tests/CMakeLists.txt).
inline void writeTestDeviceProfile(const std::string& root) {
  const char* height = std::getenv("QUILT_TEST_SCREEN_HEIGHT");
  std::filesystem::create_directories(root + "/config/quiltorama");
  std::ofstream(root + "/config/quiltorama/device.ini")
      << "scale=2\nheight=" << (height && std::string(height) == "568" ? "568" : "480") << "\n";
}

// Removes the stored settings of these keys.
inline void removeDefaults(std::initializer_list<const char*> keys) {
  for (const char* key : keys) core::UserDefaults::standard().remove(key);
}

}  // namespace quilt_test
