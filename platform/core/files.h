// File and folder helpers on std::filesystem that report every failure to the caller.
//
// Paths are plain strings. Functions that can fail return an IoStatus (or an expected value) whose error
// text names the path and the system's reason; queries that only look (exists, sizes) never fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <tl/expected.hpp>

#include "platform/core/large_block.h"

namespace core {

using IoStatus = tl::expected<void, std::string>;
template <typename T>
using IoResult = tl::expected<T, std::string>;

bool fileExists(const std::string& path);  // anything at all, a dangling link included
bool isDirectory(const std::string& path);
bool isRegularFile(const std::string& path);
// Size of a regular file; nothing for a missing item or a folder.
std::optional<uint64_t> fileSize(const std::string& path);
// Sum of the sizes of the regular files below the folder (links are not followed); 0 when missing.
uint64_t folderSize(const std::string& path);

// mkdir -p: succeeds when the folder exists afterwards; fails when something else is in the way.
[[nodiscard]] IoStatus createDirectories(const std::string& path);
// Removes a file or a whole folder; a missing item is not an error.
[[nodiscard]] IoStatus removeTree(const std::string& path);
// Copies a file or a folder with everything in it to `to`, replacing files that are already there.
[[nodiscard]] IoStatus copyTree(const std::string& from, const std::string& to);
// The names (not paths) of the entries of a folder, sorted bytewise.
[[nodiscard]] IoResult<std::vector<std::string>> listDirectory(const std::string& path);

// Whole file in memory. Files larger than maxBytes are refused before anything is read.
inline constexpr size_t kDefaultMaxFileRead = size_t{512} << 20;
[[nodiscard]] IoResult<std::vector<uint8_t>> readFile(const std::string& path,
                                                      size_t maxBytes = kDefaultMaxFileRead);
// The same into a LargeBlock, whose fresh memory costs less to fill: for files of megabytes, like photos.
[[nodiscard]] IoResult<LargeBlock> readLargeFile(const std::string& path,
                                                 size_t maxBytes = kDefaultMaxFileRead);

// Replaces the file at `path` with `bytes` so that readers see either the old file or the new one: the
// bytes go to a temporary file in the same folder, are flushed to disk and renamed over the target. On
// failure the temporary file is removed, the old file is left as it was and the reason is returned.
[[nodiscard]] IoStatus writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes);
[[nodiscard]] IoStatus writeFileAtomically(const std::string& path, std::string_view text);

// Writes the bytes to a new file, never replacing anything: answers false (and writes nothing) when
// something already has the name. For scratch copies: nothing is flushed to disk. A failure part-way
// removes the file again.
[[nodiscard]] IoResult<bool> writeNewFile(const std::string& path, std::span<const uint8_t> bytes);

// Removes what atomic writes of `path` left behind when their process ended before the rename (killed,
// power lost): "<path>.tmp-<16 hex digits>" files in the same folder that no writer holds any more.
// Answers how many were removed. Run at start-up by the owner of the file; a write in progress in another
// process is left alone.
int removeAbandonedTemporaries(const std::string& path);

// Tests make one step of the next atomic writes fail, as a full disk or an I/O error would.
enum class AtomicWriteFault { None, Write, Sync, Rename };
void setAtomicWriteFaultForTesting(AtomicWriteFault fault);

}  // namespace core
