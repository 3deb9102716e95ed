#include "platform/core/memory_stats.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "platform/core/log.h"

namespace core {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// The value of a "<key>: <number> kB" line, in bytes; nothing when the line is not well formed.
std::optional<uint64_t> kilobytesToBytes(std::string_view rest) {
  size_t i = 0;
  while (i < rest.size() && isBlank(rest[i])) ++i;
  uint64_t kilobytes = 0;
  const char* begin = rest.data() + i;
  const char* end = rest.data() + rest.size();
  auto [after, error] = std::from_chars(begin, end, kilobytes);
  if (error != std::errc() || after == begin) return std::nullopt;
  std::string_view unit(after, static_cast<size_t>(end - after));
  while (!unit.empty() && isBlank(unit.front())) unit.remove_prefix(1);
  while (!unit.empty() && (isBlank(unit.back()) || unit.back() == '\r')) unit.remove_suffix(1);
  if (unit != "kB") return std::nullopt;
  if (kilobytes > std::numeric_limits<uint64_t>::max() / 1024) return std::nullopt;
  return kilobytes * 1024;
}

}  // namespace

std::optional<MemoryStats> parseMemoryInfo(std::string_view text) {
  std::optional<uint64_t> total;
  std::optional<uint64_t> available;
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, colon);
    std::optional<uint64_t>* slot = key == "MemTotal" ? &total : key == "MemAvailable" ? &available : nullptr;
    if (!slot) continue;
    if (slot->has_value()) return std::nullopt;  // a repeated figure: which one would be true?
    *slot = kilobytesToBytes(line.substr(colon + 1));
    if (!slot->has_value()) return std::nullopt;
  }
  if (!total || !available || *available > *total) return std::nullopt;
  return MemoryStats{*available, *total - *available, *total};
}

std::optional<MemoryStats> readMemoryStats() {
  std::ifstream file("/proc/meminfo");
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return parseMemoryInfo(text.str());
}

void logMemoryUsage(const char* tag) {
  const auto stats = readMemoryStats();
  if (!stats) {
    log("Failed to fetch vm statistics");
    return;
  }
  const auto freeBytes = static_cast<unsigned long long>(stats->freeBytes);
  const auto usedBytes = static_cast<unsigned long long>(stats->usedBytes);
  const auto totalBytes = static_cast<unsigned long long>(stats->totalBytes);
  if (tag)
    log("%s> free: %llu used: %llu total: %llu", tag, freeBytes, usedBytes, totalBytes);
  else
    log("free: %llu used: %llu total: %llu", freeBytes, usedBytes, totalBytes);
}

}  // namespace core
