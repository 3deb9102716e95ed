#include "platform/core/paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

#include "platform/core/files.h"

namespace core {

namespace fs = std::filesystem;

namespace {

// An environment variable that holds an absolute path (the XDG rule: relative values are ignored).
std::string absoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value && value[0] == '/') return value;
  return {};
}

std::string executableDirectory() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path().string();
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file: a quoted path, absolute or "$HOME/...".
std::string picturesFromUserDirs(const std::string& file, const std::string& home) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const std::string prefix = "XDG_PICTURES_DIR=";
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, prefix.size(), prefix) != 0) continue;
    std::string value = line.substr(start + prefix.size());
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
      value.pop_back();
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    // "$HOME/" alone means the feature is switched off; the default folder applies then.
    auto trimmed = [](std::string path) {
      while (path.size() > 1 && path.back() == '/') path.pop_back();
      return path;
    };
    if (value.empty() || value[0] != '/' || trimmed(value) == trimmed(home)) return {};
    return value;
  }
  return {};
}

}  // namespace

std::string userHomeDirectory() {
  if (std::string home = absoluteEnv("HOME"); !home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

std::string applicationHomeDirectory() {
  std::string base = absoluteEnv("XDG_DATA_HOME");
  if (base.empty()) base = userHomeDirectory() + "/.local/share";
  return base + "/" + kApplicationId;
}

std::string documentsDirectory() {
  return applicationHomeDirectory() + "/Documents";
}
std::string libraryDirectory() {
  return applicationHomeDirectory() + "/Library";
}
std::string preferencesDirectory() {
  return libraryDirectory() + "/Preferences";
}
std::string temporaryDirectory() {
  return applicationHomeDirectory() + "/tmp";
}

std::string configDirectory() {
  std::string base = absoluteEnv("XDG_CONFIG_HOME");
  if (base.empty()) base = userHomeDirectory() + "/.config";
  return base + "/" + kApplicationId;
}

std::string bundleDirectory() {
  if (const char* dir = std::getenv("QUILT_BUNDLE_DIR"); dir && *dir) return dir;
  const std::string exeDir = executableDirectory();
  if (!exeDir.empty()) {
    if (isDirectory(exeDir + "/bundle")) return exeDir + "/bundle";
    return fs::path(exeDir).parent_path().string() + "/share/" + kApplicationId;
  }
  return std::string("/usr/share/") + kApplicationId;
}

std::string picturesDirectory() {
  const std::string home = userHomeDirectory();
  std::string config = absoluteEnv("XDG_CONFIG_HOME");
  if (config.empty()) config = home + "/.config";
  if (std::string dir = picturesFromUserDirs(config + "/user-dirs.dirs", home); !dir.empty()) return dir;
  return home + "/Pictures";
}

tl::expected<void, std::string> ensureHomeDirectories() {
  for (const std::string& dir : {documentsDirectory(), preferencesDirectory(), temporaryDirectory()}) {
    if (auto made = createDirectories(dir); !made) return made;
  }
  return {};
}

}  // namespace core
