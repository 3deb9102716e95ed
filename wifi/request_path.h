// Where a request's path leads below the server's folder. The path is percent-decoded and its "." and
// ".." segments are resolved before anything is compared, and the comparison is of whole path
// components, so no spelling of a path reaches a file outside the folder.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quilt {

struct ResolvedPath {
  std::string filePath;  // absolute, below the root
  std::string relative;  // the components below the root joined by "/", e.g. "WebResource/css/a.css"
};

// Longest request path looked at; longer ones name nothing.
inline constexpr size_t kMaxRequestPathLength = 2048;

// Nothing for a path that leaves the root (also through a symbolic link), a broken or NUL escape, a
// backslash or control character, or an over-long path. A path ending in "/" names its "index.html". The
// query ("?...") is not part of the path. The file need not exist; where it does, both paths name its real
// place (symbolic links followed), so that what is served is judged by what would be read.
std::optional<ResolvedPath> resolveRequestPath(const std::string& documentRoot, std::string_view target);

// A regular file opened for reading, found by a request path: its descriptor (owned), where it lies, and its
// size when it was opened.
struct ServedFile {
  ServedFile() = default;
  ~ServedFile();
  ServedFile(ServedFile&& other) noexcept;
  ServedFile& operator=(ServedFile&& other) noexcept;
  ServedFile(const ServedFile&) = delete;
  ServedFile& operator=(const ServedFile&) = delete;
  // The descriptor, which the caller then owns.
  int release();

  int fd = -1;
  ResolvedPath path;
  uint64_t size = 0;
};

// The folder a server serves, opened once and its real place found once, so that a request is judged and
// its file opened in one look-up below the folder: where no symbolic link lies on the way (the usual
// case) the path as spelled is where the file really lies. A path with a link on the way is judged by its
// real place as resolveRequestPath() judges it. Main thread only.
class ServedFolder {
 public:
  explicit ServedFolder(std::string root);
  ~ServedFolder();
  ServedFolder(const ServedFolder&) = delete;
  ServedFolder& operator=(const ServedFolder&) = delete;

  const std::string& root() const { return root_; }
  // False when the folder could not be found when this was made.
  bool isOpen() const { return folder_ >= 0 && realRoot_.has_value(); }
  // The regular file the request path names, opened without blocking (a FIFO or a device is never
  // waited on), when `servable` allows its path relative to the folder's real place; else nothing.
  std::optional<ServedFile> open(std::string_view target,
                                 const std::function<bool(const std::string& relative)>& servable) const;

 private:
  std::optional<ServedFile> openResolved(const ResolvedPath& where, bool spelledPathIsReal) const;

  std::string root_;  // as given, without a trailing "/"
  std::optional<std::string> realRoot_;
  int folder_ = -1;  // the folder itself, to open files below it
};

// Percent-decoding of a path: nothing for a broken escape.
std::optional<std::string> percentDecoded(std::string_view text);

}  // namespace quilt
