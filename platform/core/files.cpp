/*
 * Wraps std::filesystem queries and changes with error_code overloads, so failures become strings
 * or neutral answers and nothing throws. One template reads whole files, into either a vector or a
 * LargeBlock. An atomic write goes to a randomly named and locked temporary sibling, is fsynced,
 * and is renamed over the target. removeAbandonedTemporaries uses the same name pattern and the
 * same lock to find what such writes left behind. A fault set for tests is shared with every
 * writer through an atomic flag.
 */
#include "platform/core/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace fs = std::filesystem;

namespace {

// Loaded once at the start of each atomic write, so a fault set meanwhile never splits a write. It
// stays set until it is reset to None.
std::atomic<AtomicWriteFault> injectedFault{AtomicWriteFault::None};

// Gives "<what> <path>: <reason>", for example "cannot open /a/b: " followed by the system's text
// for the error.
std::string failure(const char* what, const std::string& path, const std::error_code& ec) {
  return std::string(what) + " " + path + ": " + ec.message();
}

// Wraps a raw errno in the generic category, so both overloads format it the same way.
std::string failure(const char* what, const std::string& path, int err) {
  return failure(what, path, std::error_code(err, std::generic_category()));
}

// A name that no other writer picks: "<target>.tmp-<16 random hex digits>".
constexpr std::string_view kTemporaryMark = ".tmp-";
// Must match the %016llx width below, because isTemporaryOf accepts exactly this many digits.
constexpr size_t kTemporaryDigits = 16;

// The sibling is in the target's own folder, so rename() never has to cross filesystems.
std::string temporarySibling(const std::string& path) {
  uint64_t bits = 0;
  // On a failed or short getrandom, the process id in the high half XOR a per-process counter
  // keeps names apart within one process. A clash with an existing file still fails the O_EXCL
  // open rather than sharing a file.
  if (getrandom(&bits, sizeof bits, 0) != static_cast<ssize_t>(sizeof bits)) {
    static std::atomic<uint64_t> counter{0};
    bits = (static_cast<uint64_t>(getpid()) << 32) ^ ++counter;
  }
  // The mark (5 bytes), 16 digits and a NUL make 22 bytes, within 32. For "notes.db" and bits 0x2a
  // this gives "notes.db.tmp-000000000000002a".
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, "%s%016llx", kTemporaryMark.data(),
                static_cast<unsigned long long>(bits));
  return path + suffix;
}

// Whether `name` is a temporary sibling of the file named `target`.
bool isTemporaryOf(std::string_view name, std::string_view target) {
  // Checked first so the substr calls below stay in range. For target "a.db" only names of
  // 4+5+16=25 characters can match.
  if (name.size() != target.size() + kTemporaryMark.size() + kTemporaryDigits) return false;
  if (name.substr(0, target.size()) != target ||
      name.substr(target.size(), kTemporaryMark.size()) != kTemporaryMark)
    return false;
  const std::string_view digits = name.substr(target.size() + kTemporaryMark.size());
  // Lowercase only, as %llx writes it, so a name with uppercase digits is never treated as a
  // temporary file.
  return std::all_of(digits.begin(), digits.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Loops because write() may take fewer bytes than asked and may be interrupted. On false, errno
// still holds the failure for the caller.
bool writeAll(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

// symlink_status does not follow links, so a dangling link counts as existing. Any error, such as
// a denied lookup, answers false.
bool fileExists(const std::string& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

bool isDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool isRegularFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// Checked first (this check follows links), so a folder gives nothing instead of a file_size
// error.
std::optional<uint64_t> fileSize(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  const auto size = fs::file_size(path, ec);
  if (ec) return std::nullopt;
  return static_cast<uint64_t>(size);
}

// Folders that cannot be read are skipped instead of ending the walk. An error while advancing
// stops the walk and keeps the sum so far. Linked folders are not entered, since
// follow_directory_symlink is not set.
uint64_t folderSize(const std::string& path) {
  std::error_code ec;
  fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec);
  if (ec) return 0;
  uint64_t total = 0;
  for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code entryError;
    // An entry whose type or size cannot be read adds nothing.
    if (it->is_regular_file(entryError)) {
      const auto size = it->file_size(entryError);
      if (!entryError) total += size;
    }
  }
  return total;
}

IoStatus createDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) return tl::unexpected(failure("cannot create folder", path, ec));
  // The second check makes success mean that a folder really exists afterwards, whatever
  // create_directories reported.
  if (!fs::is_directory(path, ec))
    return tl::unexpected("cannot create folder " + path + ": a file is in the way");
  return {};
}

IoStatus removeTree(const std::string& path) {
  std::error_code ec;
  // A missing path removes nothing and sets no error.
  fs::remove_all(path, ec);
  if (ec) return tl::unexpected(failure("cannot remove", path, ec));
  return {};
}

IoStatus copyTree(const std::string& from, const std::string& to) {
  std::error_code ec;
  // Checked before copying so that a missing source gets an error naming only `from`. A dangling
  // link passes, because copy_symlinks copies links as links.
  const auto status = fs::symlink_status(from, ec);
  if (ec || status.type() == fs::file_type::not_found)
    return tl::unexpected(
        failure("cannot copy", from, ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory)));
  fs::copy(
      from, to,
      fs::copy_options::recursive | fs::copy_options::overwrite_existing | fs::copy_options::copy_symlinks,
      ec);
  if (ec) return tl::unexpected(failure("cannot copy", from + " to " + to, ec));
  return {};
}

IoResult<std::vector<std::string>> listDirectory(const std::string& path) {
  std::error_code ec;
  fs::directory_iterator it(path, ec);
  if (ec) return tl::unexpected(failure("cannot list", path, ec));
  std::vector<std::string> names;
  // An error while advancing discards the names gathered so far.
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) return tl::unexpected(failure("cannot list", path, ec));
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

// What reading a whole file needs of its buffer: room for exactly `bytes` bytes, keeping those read.
bool resizeBuffer(std::vector<uint8_t>& buffer, size_t bytes) {
  // resize keeps the bytes already read, which the doubling loop relies on.
  buffer.resize(bytes);
  return true;
}
// A file's buffer lives only while the file is decoded.
bool resizeBuffer(LargeBlock& buffer, size_t bytes) {
  if (bytes <= buffer.size()) {
    buffer.shrinkTo(bytes);
    return true;
  }
  // A failed grow answers false, which readWholeFile reports as ENOMEM.
  return buffer.growTo(bytes, LargeBlock::Lifetime::Passing);
}

// The buffer never exceeds maxBytes+1, so filling it completely proves the file is too large. A
// 1000-byte regular file gets 1001 bytes: one read takes 1000, the next returns 0, and the buffer
// shrinks to 1000. A pipe starts at 64 KiB and doubles to 128, 256 and so on up to the cap.
template <typename Buffer>
IoResult<Buffer> readWholeFile(const std::string& path, size_t maxBytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return tl::unexpected(failure("cannot open", path, errno));
  // Every early return goes through these two lambdas or tooLarge, so the descriptor is closed
  // exactly once.
  auto tooLarge = [&] {
    ::close(fd);
    return tl::unexpected("cannot read " + path + ": larger than " + std::to_string(maxBytes) + " bytes");
  };
  auto readFailure = [&](int err) {
    ::close(fd);
    return tl::unexpected(failure("cannot read", path, err));
  };
  // A regular file is read in one go into a buffer of its size (and a byte more, to see its end without
  // another round); anything else, or a file that grows meanwhile, in doubling blocks.
  size_t capacity = 65536;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    if (static_cast<uint64_t>(info.st_size) > maxBytes) return tooLarge();
    capacity = static_cast<size_t>(info.st_size) + 1;
  }
  Buffer bytes;
  if (!resizeBuffer(bytes, std::min(capacity, maxBytes + 1))) return readFailure(ENOMEM);
  size_t filled = 0;
  for (;;) {
    // A full buffer past maxBytes can only be the maxBytes+1 cap; otherwise the buffer doubles,
    // still capped.
    if (filled == bytes.size()) {
      if (filled > maxBytes) return tooLarge();
      if (!resizeBuffer(bytes, std::min(bytes.size() * 2, maxBytes + 1))) return readFailure(ENOMEM);
    }
    const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return readFailure(errno);
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  if (filled > maxBytes) return tooLarge();
  ::close(fd);
  // Drops the spare byte and any unused room. Shrinking cannot fail, so the result is not checked.
  resizeBuffer(bytes, filled);
  return bytes;
}

}  // namespace

IoResult<std::vector<uint8_t>> readFile(const std::string& path, size_t maxBytes) {
  return readWholeFile<std::vector<uint8_t>>(path, maxBytes);
}

IoResult<LargeBlock> readLargeFile(const std::string& path, size_t maxBytes) {
  return readWholeFile<LargeBlock>(path, maxBytes);
}

IoStatus writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
  // Each injected fault reports EIO at its step, as a real write, sync or rename failure would.
  const AtomicWriteFault fault = injectedFault.load();
  const std::string temp = temporarySibling(path);
  // 0666 less the umask, as any other new file of the user's.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  // O_EXCL ensures the file is new, so another writer's temporary file is never reused. The error
  // names the target, not the temporary name.
  if (fd < 0) return tl::unexpected(failure("cannot write", path, errno));
  // Held until the file has its final name (the lock ends with the descriptor, however the process
  // ends), so that removeAbandonedTemporaries() tells this file from one an interrupted write left.
  ::flock(fd, LOCK_EX);

  // Removes the temporary file and leaves the target as it was, with the step's reason.
  auto abandon = [&](const char* step, int err) -> IoStatus {
    ::unlink(temp.c_str());
    ::close(fd);
    return tl::unexpected(failure(step, path, err));
  };
  if (fault == AtomicWriteFault::Write || !writeAll(fd, bytes.data(), bytes.size()))
    return abandon("cannot write", fault == AtomicWriteFault::Write ? EIO : errno);
  // fsync comes before rename, so the target's name never points at data still only in memory.
  if (fault == AtomicWriteFault::Sync || ::fsync(fd) != 0)
    return abandon("cannot flush", fault == AtomicWriteFault::Sync ? EIO : errno);
  if (fault == AtomicWriteFault::Rename || ::rename(temp.c_str(), path.c_str()) != 0)
    return abandon("cannot replace", fault == AtomicWriteFault::Rename ? EIO : errno);
  // The data reached the disk (fsync) and has its name: closing cannot lose it any more.
  ::close(fd);
  // Make the rename itself durable; a failure here no longer endangers either version of the file.
  const std::string folder = fs::path(path).parent_path().string();
  // A bare file name has an empty parent, so the current folder is synced. A failure to open or
  // sync it is ignored, because both the data and its name are already in place.
  const int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return {};
}

IoStatus writeFileAtomically(const std::string& path, std::string_view text) {
  return writeFileAtomically(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

IoResult<bool> writeNewFile(const std::string& path, std::span<const uint8_t> bytes) {
  // O_EXCL also refuses an existing link, dangling or not, and answers false.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    return tl::unexpected(failure("cannot write", path, errno));
  }
  const bool written = writeAll(fd, bytes.data(), bytes.size());
  // Saved before close(), which may overwrite errno. The error is then the write's own or, when
  // the write succeeded, the close's.
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    const int err = written ? errno : writeError;
    ::unlink(path.c_str());
    return tl::unexpected(failure("cannot write", path, err));
  }
  return true;
}

int removeAbandonedTemporaries(const std::string& path) {
  const fs::path target(path);
  // A bare file name means the current folder.
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
  const std::string name = target.filename().string();
  auto names = listDirectory(folder);
  // A folder that cannot be listed counts as nothing removed.
  if (!names) return 0;
  int removed = 0;
  for (const std::string& entry : *names) {
    if (!isTemporaryOf(entry, name)) continue;
    const std::string temp = (fs::path(folder) / entry).string();
    // O_NOFOLLOW skips a link that has a matching name. O_NONBLOCK keeps a FIFO from blocking the
    // open, and S_ISREG then skips it.
    const int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    // A writer still holds the lock of its temporary file; the lock is free once the writer is gone.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::unlink(temp.c_str()) == 0)
      ++removed;
    ::close(fd);
  }
  // Closing each descriptor also releases any lock taken on a file that failed to unlink.
  return removed;
}

void setAtomicWriteFaultForTesting(AtomicWriteFault fault) {
  injectedFault.store(fault);
}

}  // namespace core
