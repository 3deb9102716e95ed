#include "platform/core/uuid.h"

#include <cstdint>
#include <cstdio>
#include <random>

#include <sys/random.h>

namespace core {

std::string makeUuid() {
  uint8_t b[16];
  size_t filled = 0;
  while (filled < sizeof b) {
    const ssize_t n = getrandom(b + filled, sizeof b - filled, 0);
    if (n <= 0) break;
    filled += static_cast<size_t>(n);
  }
  if (filled < sizeof b) {
    // getrandom cannot fail on a running Linux system short of a bad buffer; keep going regardless.
    std::random_device device;
    for (uint8_t& byte : b) byte = static_cast<uint8_t>(device());
  }
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  char text[37];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14],
                b[15]);
  return text;
}

}  // namespace core
