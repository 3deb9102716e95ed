// Random (version 4) UUIDs as text.
#pragma once

#include <string>

namespace core {

// "6F9619FF-8B86-4D11-B42D-00C04FC964FF": 36 characters, upper-case hex, from the system's random source
// (not the seedable one, so fixing that seed in tests never repeats a UUID).
std::string makeUuid();

}  // namespace core
