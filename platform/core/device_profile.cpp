/*
 * Builds the device profile from an ini file of screen settings plus facts read from the system.
 * applyScreenSettings overwrites only the fields whose values parse and are allowed, so every
 * other field keeps its default. deviceProfile computes the result once per process.
 */
#include "platform/core/device_profile.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <string_view>

#include <sys/utsname.h>
#include <unistd.h>

#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace core {

namespace {

std::string_view trim(std::string_view s) {
  const size_t start = s.find_first_not_of(" \t\r");
  if (start == std::string_view::npos) return {};
  const size_t end = s.find_last_not_of(" \t\r");
  return s.substr(start, end - start + 1);
}

// The whole text as a decimal integer, or nothing.
std::optional<int> parseInt(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars must consume the whole text, so "2x" gives nothing and the value counts as out of
  // range.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void applyScreenSettings(const std::string& iniPath, DeviceProfile& profile) {
  std::ifstream in(iniPath);
  if (!in) return;
  std::string raw;
  int lineNumber = 0;
  while (std::getline(in, raw)) {
    ++lineNumber;
    const std::string_view line = trim(raw);
    // Blank lines, '#' and ';' comments and '[section]' headers are skipped; keys are read the
    // same whatever section they sit in.
    if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[') continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      log("device profile %s:%d: ignoring a line without '='", iniPath.c_str(), lineNumber);
      continue;
    }
    const std::string key(trim(line.substr(0, eq)));
    const std::string value(trim(line.substr(eq + 1)));
    const auto number = parseInt(value);
    if (key == "scale") {
      // A bad value leaves the field unchanged; the message names the built-in default.
      if (number && (*number == 1 || *number == 2))
        profile.scale = *number;
      else
        log("device profile %s:%d: scale \"%s\" is not 1 or 2; using %d", iniPath.c_str(), lineNumber,
            value.c_str(), DeviceProfile().scale);
    } else if (key == "height") {
      if (number && (*number == 480 || *number == 568))
        profile.screenHeight = *number;
      else
        log("device profile %s:%d: height \"%s\" is not 480 or 568; using %d", iniPath.c_str(), lineNumber,
            value.c_str(), DeviceProfile().screenHeight);
    } else {
      log("device profile %s:%d: unknown key \"%s\"", iniPath.c_str(), lineNumber, key.c_str());
    }
  }
}

}  // namespace

DeviceProfile loadDeviceProfile(const std::string& iniPath) {
  DeviceProfile profile;
  applyScreenSettings(iniPath, profile);
  utsname names{};
  if (uname(&names) == 0) profile.osVersion = names.release;
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0)
    profile.physicalMemory = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
  const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
  // Falls back to 1 when sysconf fails.
  profile.cpuCount = cpus > 0 ? static_cast<int>(cpus) : 1;
  return profile;
}

const DeviceProfile& deviceProfile() {
  // A function-local static is initialized once, even when the first calls come concurrently, so
  // the file is read only once.
  static const DeviceProfile profile = loadDeviceProfile(configDirectory() + "/device.ini");
  return profile;
}

}  // namespace core
