// Tells Wi-Fi, cellular and wired interfaces apart from what the kernel shows under /sys/class/net.
#pragma once

#include <string>

#include "platform/net/network_monitor.h"

namespace net {

// The kind of the named interface, looked up below sysfsNetDirectory (normally "/sys/class/net").
// A name that could lead outside that folder, or one that is not there, answers Wired.
InterfaceKind interfaceKind(const std::string& sysfsNetDirectory, const std::string& interfaceName);

// Whether the interface is a network card (the kernel shows its "device"), as opposed to a bridge, tunnel or
// other interface made in software, such as the bridges of containers and virtual machines.
bool isHardwareInterface(const std::string& sysfsNetDirectory, const std::string& interfaceName);

}  // namespace net
