// Where a request's path leads below the server's folder. The path is percent-decoded and its "." and
// ".." segments are resolved before anything is compared, and the comparison is of whole path
// components, so no spelling of a path reaches a file outside the folder.
#pragma once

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

// Percent-decoding of a path: nothing for a broken escape.
std::optional<std::string> percentDecoded(std::string_view text);

}  // namespace quilt
