// An IPv4 address as one number in host byte order (192.168.0.1 is 0xC0A80001).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct in_addr;

namespace net {

struct IPv4Address {
  uint32_t bits = 0;

  static IPv4Address fromInAddr(const in_addr& address);  // from network byte order
  // Dotted-quad text ("10.0.0.1"); nothing for anything else.
  static std::optional<IPv4Address> parse(std::string_view text);
  std::string toString() const;

  friend bool operator==(const IPv4Address&, const IPv4Address&) = default;
};

}  // namespace net
