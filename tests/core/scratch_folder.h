// A temporary folder for one test program's files, removed after its last test, and clearing settings
// between tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

// Removes the stored settings of these keys.
inline void removeDefaults(std::initializer_list<const char*> keys) {
  for (const char* key : keys) core::UserDefaults::standard().remove(key);
}

}  // namespace quilt_test
