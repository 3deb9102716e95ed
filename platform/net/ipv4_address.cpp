/*
 * Converts IPv4 addresses between network-order in_addr, dotted-quad text and one host-order
 * number.
 */
#include "platform/net/ipv4_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace net {

IPv4Address IPv4Address::fromInAddr(const in_addr& address) {
  return IPv4Address{ntohl(address.s_addr)};
}

std::optional<IPv4Address> IPv4Address::parse(std::string_view text) {
  // inet_pton accepts exactly four decimal parts, unlike inet_aton's shorthand forms.
  const std::string copy(text);
  if (copy.find('\0') != std::string::npos) return std::nullopt;
  in_addr address{};
  if (inet_pton(AF_INET, copy.c_str(), &address) != 1) return std::nullopt;
  return fromInAddr(address);
}

std::string IPv4Address::toString() const {
  // Example: 0xC0A80001 gives 192, 168, 0 and 1.
  return std::to_string(bits >> 24) + "." + std::to_string((bits >> 16) & 0xFF) + "." +
         std::to_string((bits >> 8) & 0xFF) + "." + std::to_string(bits & 0xFF);
}

}  // namespace net
