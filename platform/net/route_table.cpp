/*
 * Parses the text of /proc/net/route into route entries and picks the kernel's choice among them.
 * parseRouteTable() cuts the text into lines, splitFields() cuts each line into blank-separated
 * fields, and parseLine() converts the hexadecimal and decimal fields. parseLine() drops any line
 * that fails to parse, the header included, and any route that is down, rejecting or has a gappy
 * mask. bestRoute() then scans the entries once, keeping the longest matching prefix, and on a tie
 * the lowest metric.
 */
#include "platform/net/route_table.h"

#include <arpa/inet.h>

#include <bit>
#include <charconv>

namespace net {

namespace {

// The kernel's route flag bits for a route that is up, one through a gateway, and one that
// rejects.
constexpr uint32_t kRouteUp = 0x0001;
constexpr uint32_t kRouteGateway = 0x0002;
constexpr uint32_t kRouteReject = 0x0200;

std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

std::optional<uint32_t> parseNumber(std::string_view field, int base, size_t maxDigits) {
  // The digit bound refuses over-long fields, and from_chars also refuses a sign, a 0x prefix and
  // any value past uint32.
  if (field.empty() || field.size() > maxDigits) return std::nullopt;
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value, base);
  // Trailing characters fail the whole field, so 10x is refused rather than read as 10.
  if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return value;
}

// The table prints each address as the hexadecimal of its network-order bytes read as a native word.
std::optional<IPv4Address> parseAddress(std::string_view field) {
  if (field.size() != 8) return std::nullopt;
  const auto word = parseNumber(field, 16, 8);
  if (!word) return std::nullopt;
  return IPv4Address{ntohl(*word)};
}

bool isContiguousMask(uint32_t mask) {
  const uint32_t inverse = ~mask;
  // A contiguous mask's inverse is a run of low ones, so adding 1 clears them all: 0xFFFFFF00
  // gives 0xFF & 0x100 = 0, while 0xFF00FF00 gives 0x00FF00FF & 0x00FF0100, which is not 0; mask 0
  // wraps to 0 and passes.
  return (inverse & (inverse + 1)) == 0;
}

std::optional<RouteEntry> parseLine(std::string_view line) {
  // Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT
  const std::vector<std::string_view> fields = splitFields(line);
  // Short lines, blank ones included, are skipped.
  if (fields.size() < 8) return std::nullopt;
  const auto destination = parseAddress(fields[1]);
  const auto gateway = parseAddress(fields[2]);
  const auto flags = parseNumber(fields[3], 16, 8);
  const auto metric = parseNumber(fields[6], 10, 10);
  const auto mask = parseAddress(fields[7]);
  if (!destination || !gateway || !flags || !metric || !mask) return std::nullopt;
  if (!(*flags & kRouteUp) || (*flags & kRouteReject) || !isContiguousMask(mask->bits)) return std::nullopt;
  RouteEntry entry;
  entry.interfaceName = std::string(fields[0]);
  entry.destination = *destination;
  entry.gateway = *gateway;
  entry.mask = *mask;
  entry.metric = *metric;
  entry.viaGateway = (*flags & kRouteGateway) != 0;
  return entry;
}

}  // namespace

std::vector<RouteEntry> parseRouteTable(std::string_view text) {
  std::vector<RouteEntry> routes;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line needs no newline, and a trailing newline ends the loop without an extra empty
    // line.
    if (end == std::string_view::npos) end = text.size();
    if (auto entry = parseLine(text.substr(start, end - start))) routes.push_back(std::move(*entry));
    start = end + 1;
  }
  return routes;
}

std::optional<RouteEntry> bestRoute(const std::vector<RouteEntry>& routes, IPv4Address address) {
  const RouteEntry* best = nullptr;
  for (const RouteEntry& route : routes) {
    // A mask of 0 matches every address, so a default route covers anything that no longer prefix
    // does.
    if ((address.bits & route.mask.bits) != (route.destination.bits & route.mask.bits)) continue;
    if (best) {
      const int prefix = std::popcount(route.mask.bits);
      const int bestPrefix = std::popcount(best->mask.bits);
      // An equal metric keeps the earlier entry, so the table's order breaks any remaining tie.
      if (prefix < bestPrefix || (prefix == bestPrefix && route.metric >= best->metric)) continue;
    }
    best = &route;
  }
  if (!best) return std::nullopt;
  return *best;
}

}  // namespace net
