/*
 * Classifies an interface from entries under the given sysfs folder. A wireless or phy80211 entry,
 * or DEVTYPE=wlan in uevent, means Wi-Fi, and DEVTYPE=wwan means cellular. Anything else is wired.
 * A device entry marks the interface as hardware. Each name is checked before use, so it cannot
 * reach outside that folder.
 */
#include "platform/net/interface_kind.h"

#include <filesystem>
#include <fstream>

namespace net {

namespace {

// Interface names are at most 15 bytes and never hold a slash; anything else did not come from the kernel.
bool isPlainInterfaceName(const std::string& name) {
  if (name.empty() || name.size() > 15 || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\0' || static_cast<unsigned char>(c) <= ' ') return false;
  }
  return true;
}

}  // namespace

InterfaceKind interfaceKind(const std::string& sysfsNetDirectory, const std::string& interfaceName) {
  if (!isPlainInterfaceName(interfaceName)) return InterfaceKind::Wired;
  const std::filesystem::path device = std::filesystem::path(sysfsNetDirectory) / interfaceName;
  std::error_code error;
  // With the error code, exists() does not throw, and an entry it cannot read counts as absent.
  if (std::filesystem::exists(device / "wireless", error) ||
      std::filesystem::exists(device / "phy80211", error)) {
    return InterfaceKind::WiFi;
  }
  // A missing uevent fails to open, the loop reads nothing, and the answer is Wired.
  std::ifstream uevent(device / "uevent");
  std::string line;
  while (std::getline(uevent, line)) {
    if (line == "DEVTYPE=wwan") return InterfaceKind::Cellular;
    if (line == "DEVTYPE=wlan") return InterfaceKind::WiFi;
  }
  return InterfaceKind::Wired;
}

bool isHardwareInterface(const std::string& sysfsNetDirectory, const std::string& interfaceName) {
  if (!isPlainInterfaceName(interfaceName)) return false;
  std::error_code error;
  return std::filesystem::exists(std::filesystem::path(sysfsNetDirectory) / interfaceName / "device", error);
}

}  // namespace net
