/*
 * Reads /proc/meminfo and /proc/self/status as text and picks "key: number kB" lines out of it
 * through readFigures, which fills one optional per key and fails the whole parse on a missing,
 * repeated or malformed key. The parse functions take the text as given, so they work on any text;
 * the read functions only add the file read. logMemoryUsage reports the host figures through the
 * log.
 */
#include "platform/core/memory_stats.h"

#include <charconv>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <string>
#include <utility>

#include "platform/core/log.h"

namespace core {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// The value of a "<key>: <number> kB" line, in bytes; nothing when the line is not well formed.
std::optional<uint64_t> kilobytesToBytes(std::string_view rest) {
  // The number may be preceded by spaces or tabs after the colon.
  size_t i = 0;
  while (i < rest.size() && isBlank(rest[i])) ++i;
  uint64_t kilobytes = 0;
  const char* begin = rest.data() + i;
  const char* end = rest.data() + rest.size();
  auto [after, error] = std::from_chars(begin, end, kilobytes);
  // Fails on text with no digits or on a value too big for uint64_t.
  if (error != std::errc() || after == begin) return std::nullopt;
  std::string_view unit(after, static_cast<size_t>(end - after));
  while (!unit.empty() && isBlank(unit.front())) unit.remove_prefix(1);
  while (!unit.empty() && (isBlank(unit.back()) || unit.back() == '\r')) unit.remove_suffix(1);
  if (unit != "kB") return std::nullopt;
  // Rejects counts whose byte value would overflow uint64_t; the largest accepted is max / 1024
  // kilobytes.
  if (kilobytes > std::numeric_limits<uint64_t>::max() / 1024) return std::nullopt;
  return kilobytes * 1024;
}

// Fills every slot from the "<key>: <number> kB" lines of the text; false when a key is missing,
// repeated (which one would be true?) or not well formed.
bool readFigures(std::string_view text,
                 std::initializer_list<std::pair<std::string_view, std::optional<uint64_t>*>> slots) {
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    // The last line needs no newline: npos leaves the text empty and the loop ends after it.
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    const size_t colon = line.find(':');
    // Lines without a colon are skipped; the key before the colon must match exactly.
    if (colon == std::string_view::npos) continue;
    for (const auto& [key, slot] : slots) {
      if (line.substr(0, colon) != key) continue;
      // A second line with the same key fails the parse rather than letting one of them win.
      if (slot->has_value()) return false;
      *slot = kilobytesToBytes(line.substr(colon + 1));
      if (!slot->has_value()) return false;
    }
  }
  for (const auto& entry : slots)
    if (!entry.second->has_value()) return false;
  return true;
}

std::optional<std::string> readText(const char* path) {
  std::ifstream file(path);
  // A file that cannot be opened yields nothing, and so does the read function that asked for it.
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

std::optional<MemoryStats> parseMemoryInfo(std::string_view text) {
  std::optional<uint64_t> total;
  std::optional<uint64_t> available;
  if (!readFigures(text, {{"MemTotal", &total}, {"MemAvailable", &available}})) return std::nullopt;
  // Available above total is inconsistent and rejected; otherwise used = total - available, e.g.
  // 16 GiB total and 10 GiB available give 6 GiB used.
  if (*available > *total) return std::nullopt;
  return MemoryStats{*available, *total - *available, *total};
}

std::optional<MemoryStats> readMemoryStats() {
  const auto text = readText("/proc/meminfo");
  return text ? parseMemoryInfo(*text) : std::nullopt;
}

std::optional<ProcessMemory> parseProcessStatus(std::string_view text) {
  std::optional<uint64_t> resident, residentPeak, mapped, mappedPeak;
  if (!readFigures(
          text,
          {{"VmRSS", &resident}, {"VmHWM", &residentPeak}, {"VmSize", &mapped}, {"VmPeak", &mappedPeak}}))
    return std::nullopt;
  return ProcessMemory{*resident, *residentPeak, *mapped, *mappedPeak};
}

std::optional<ProcessMemory> readProcessMemory() {
  const auto text = readText("/proc/self/status");
  return text ? parseProcessStatus(*text) : std::nullopt;
}

// Failure to open or write the file is not reported; the peak simply keeps counting from before.
void restartResidentPeak() {
  // Writing 5 to clear_refs sets the peak to the current resident size (Linux 4.0 and later).
  std::ofstream("/proc/self/clear_refs") << "5";
}

void logMemoryUsage(const char* tag) {
  const auto stats = readMemoryStats();
  if (!stats) {
    log("Failed to fetch vm statistics");
    return;
  }
  // Cast to unsigned long long to match %llu, since uint64_t need not be that type.
  const auto freeBytes = static_cast<unsigned long long>(stats->freeBytes);
  const auto usedBytes = static_cast<unsigned long long>(stats->usedBytes);
  const auto totalBytes = static_cast<unsigned long long>(stats->totalBytes);
  if (tag)
    log("%s> free: %llu used: %llu total: %llu", tag, freeBytes, usedBytes, totalBytes);
  else
    log("free: %llu used: %llu total: %llu", freeBytes, usedBytes, totalBytes);
}

}  // namespace core
