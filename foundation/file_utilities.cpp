/*
 * Builds paths under the Documents, temporary and bundle folders, and wraps the platform's file
 * queries and changes for the rest of the application. Every path is joined by one helper that
 * leaves exactly one slash between its two parts. Queries pass straight to the core functions, and
 * a file size that cannot be read counts as 0. Operations that change the disk return
 * core::IoStatus. copyFileReplacing stages its copy under a free name beside the destination and
 * renames it into place only once the copy is complete.
 */
#include "foundation/file_utilities.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "platform/core/bundle.h"
#include "platform/core/date_format.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace quilt {

namespace {

// "base" + "/" + "component", with one slash between them whatever either side brings.
std::string appendPathComponent(const std::string& base, const std::string& component) {
  // Trailing slashes are dropped from the base, except that a lone "/" is kept as the root.
  // Leading slashes are skipped on the component. For example, ("/docs//", "/a") gives "/docs/a"
  // and ("/", "x") gives "/x".
  std::string head = base;
  while (head.size() > 1 && head.back() == '/') head.pop_back();
  size_t skip = 0;
  while (skip < component.size() && component[skip] == '/') ++skip;
  // A component made only of slashes, or an empty one, gives the cleaned base. An empty base gives
  // the component without its leading slashes.
  if (skip == component.size()) return head;
  if (head.empty()) return component.substr(skip);
  if (head != "/") head += '/';
  return head + component.substr(skip);
}

}  // namespace

std::string documentPath(const std::string& relativePath) {
  return appendPathComponent(core::documentsDirectory(), relativePath);
}

std::string temporaryPath(const std::string& name) {
  return appendPathComponent(core::temporaryDirectory(), name);
}

std::string resourcePath(const std::string& name) {
  return appendPathComponent(core::Bundle::main().directory(), name);
}

std::string lastPathComponentOf(const std::string& path) {
  // For example, "a/b//" ends at 3, the last slash before that is at 1, and the result is "b". "/"
  // and "///" give "/", and an empty path gives "".
  size_t end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;
  if (end == 1 && path[0] == '/') return "/";
  const size_t slash = path.rfind('/', end - 1);
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(start, end - start);
}

bool fileExistsAtPath(const std::string& path) {
  return core::fileExists(path);
}

bool isDirectoryAtPath(const std::string& path) {
  return core::isDirectory(path);
}

std::optional<core::Date> fileCreationDate(const std::string& path) {
  // Birth and change times are both requested because a file system that keeps no birth time
  // leaves STATX_BTIME out of stx_mask. With AT_SYMLINK_NOFOLLOW, a symbolic link reports its own
  // dates.
  struct statx info {};
  if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_CTIME, &info) != 0)
    return std::nullopt;
  const struct statx_timestamp& t = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_ctime;
  // Whole seconds plus the nanoseconds as a fraction of a second.
  return core::dateFromUnixTime(static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9);
}

uint64_t fileSizeAtPath(const std::string& path) {
  return core::fileSize(path).value_or(0);
}

uint64_t folderSizeAtPath(const std::string& path) {
  return core::folderSize(path);
}

core::IoStatus createDirectoryIfNeeded(const std::string& path) {
  if (core::fileExists(path)) {
    if (core::isDirectory(path)) return {};
    return tl::unexpected("cannot create folder " + path + ": something else is in the way");
  }
  return core::createDirectories(path);
}

core::IoStatus recreateDirectory(const std::string& path) {
  if (auto removed = core::removeTree(path); !removed) return removed;
  return createDirectoryIfNeeded(path);
}

core::IoStatus removeFileAtPath(const std::string& path) {
  return core::removeTree(path);
}

std::string uniquePathFor(const std::string& path) {
  if (!core::fileExists(path)) return path;
  // Counts up from 1 until a name is free. When b.jpg and b.jpg.1 exist, the answer is b.jpg.2.
  for (unsigned long n = 1;; ++n) {
    std::string candidate = path + "." + std::to_string(n);
    if (!core::fileExists(candidate)) return candidate;
  }
}

bool copyFileReplacing(const std::string& sourcePath, const std::string& destinationPath) {
  namespace fs = std::filesystem;
  auto fail = [&](const std::string& reason) {
    core::log("copy fail: %s", reason.c_str());
    core::log("src : %s", sourcePath.c_str());
    core::log("dst : %s", destinationPath.c_str());
    return false;
  };
  if (!core::fileExists(sourcePath)) return fail("no such file: " + sourcePath);
  // The copy goes to a free name beside the destination, so the old destination stays until the copy
  // is complete.
  const std::string staging = uniquePathFor(destinationPath + ".copying");
  if (auto copied = core::copyTree(sourcePath, staging); !copied) {
    (void)core::removeTree(staging);
    return fail(copied.error());
  }
  std::error_code ec;
  fs::rename(staging, destinationPath, ec);
  if (ec) {
    // rename() replaces a file or an empty folder; a folder with content has to go first.
    if (auto removed = core::removeTree(destinationPath); !removed) {
      (void)core::removeTree(staging);
      return fail(removed.error());
    }
    ec.clear();
    fs::rename(staging, destinationPath, ec);
    if (ec) {
      (void)core::removeTree(staging);
      return fail("cannot move the copy into place: " + ec.message());
    }
  }
  return true;
}

}  // namespace quilt
