// What the application knows about the device it runs as: the phone screen it shows and the machine.
//
// The screen comes from $XDG_CONFIG_HOME/quiltorama/device.ini, lines "key=value":
//   scale=2      1 or 2 (pixels per point)
//   height=480   480 or 568 (points; 568 is the tall phone)
// with '#' and ';' comment lines. A missing file gives the defaults (2, 480); a value out of range falls
// back to its default and is logged. The rest is read from the system.
#pragma once

#include <cstdint>
#include <string>

namespace core {

struct DeviceProfile {
  int scale = 2;
  int screenHeight = 480;
  bool pad = false;             // this application only ever plays a phone
  std::string osVersion;        // the kernel release, e.g. "6.1.0-18-amd64"
  uint64_t physicalMemory = 0;  // bytes
  int cpuCount = 1;
};

// Reads the screen settings from the given file and the machine facts from the system.
DeviceProfile loadDeviceProfile(const std::string& iniPath);

// The process-wide profile, loaded once from <configDirectory()>/device.ini on first use.
const DeviceProfile& deviceProfile();

}  // namespace core
