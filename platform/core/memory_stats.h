// The host's memory figures and the log line that reports them at key points of the program.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace core {

struct MemoryStats {
  uint64_t freeBytes = 0;   // memory available to new work without swapping ("MemAvailable")
  uint64_t usedBytes = 0;   // total - free
  uint64_t totalBytes = 0;  // "MemTotal"
};

// Reads the figures from the text of /proc/meminfo; nothing when the text lacks them or they make no sense.
std::optional<MemoryStats> parseMemoryInfo(std::string_view text);

// The figures of this host now.
std::optional<MemoryStats> readMemoryStats();

// This process's memory, in bytes: resident now and at its peak, address space now and at its peak.
struct ProcessMemory {
  uint64_t resident = 0, residentPeak = 0;
  uint64_t mapped = 0, mappedPeak = 0;
};

// Reads the figures from the text of /proc/self/status; nothing when the text lacks them.
std::optional<ProcessMemory> parseProcessStatus(std::string_view text);
// The figures of this process now.
std::optional<ProcessMemory> readProcessMemory();
// Starts the resident peak afresh from the current size, where the system allows it, so that the peak of
// one piece of work can be measured.
void restartResidentPeak();

// Logs "<tag>> free: <bytes> used: <bytes> total: <bytes>", or the line without "<tag>> " for a null tag.
// When the figures cannot be read it logs "Failed to fetch vm statistics" instead.
void logMemoryUsage(const char* tag);

}  // namespace core
