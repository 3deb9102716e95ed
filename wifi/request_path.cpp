#include "wifi/request_path.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

namespace quilt {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The real path of an existing item, or nothing.
std::optional<std::string> realPath(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return std::nullopt;
  std::string result(resolved);
  free(resolved);
  return result;
}

bool isWithin(const std::string& path, const std::string& folder) {
  if (folder == "/") return true;
  return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                            path[folder.size()] == '/');
}

}  // namespace

std::optional<std::string> percentDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexValue(text[i + 1]);
    const int low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

namespace {

// The path as spelled, percent-decoded, its "." and ".." segments resolved: nothing where it leaves the
// root or is malformed. Links are not looked at.
std::optional<ResolvedPath> spelledRequestPath(std::string_view root, std::string_view target) {
  if (root.empty() || target.empty() || target.front() != '/') return std::nullopt;
  const size_t question = target.find('?');
  if (question != std::string_view::npos) target = target.substr(0, question);
  if (target.size() > kMaxRequestPathLength) return std::nullopt;
  const auto decoded = percentDecoded(target);
  if (!decoded) return std::nullopt;
  for (char c : *decoded) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127 || c == '\\') return std::nullopt;
  }

  std::vector<std::string_view> components;
  const std::string_view path = *decoded;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      if (components.empty()) return std::nullopt;
      components.pop_back();
    } else if (!part.empty() && part != ".") {
      components.push_back(part);
    }
    start = end + 1;
  }
  const bool namesFolder = path.back() == '/' || components.empty();
  if (namesFolder) components.push_back("index.html");

  ResolvedPath result;
  for (const auto& part : components) {
    if (!result.relative.empty()) result.relative += '/';
    result.relative += part;
  }
  result.filePath.reserve(root.size() + 1 + result.relative.size());
  result.filePath.append(root).append("/").append(result.relative);
  return result;
}

std::string withoutTrailingSlashes(std::string root) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

// A symbolic link below the root may still point out of it: where the item exists, its real place must
// lie inside the root's real place. And what may be served is judged by that real place too, so a link
// in a served folder to another file of the root does not serve that file.
std::optional<ResolvedPath> placedWhereItReallyLies(ResolvedPath spelled, const std::string& root,
                                                    const std::string& realRoot) {
  if (const auto real = realPath(spelled.filePath)) {
    if (!isWithin(*real, realRoot) || *real == realRoot) return std::nullopt;
    spelled.relative = real->substr(realRoot.size() + (realRoot == "/" ? 0 : 1));
    spelled.filePath = root + "/" + spelled.relative;
  }
  return spelled;
}

constexpr int kServedFileFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

// Opens the path below the folder in one look-up that fails (ELOOP) where a symbolic link lies on the way.
int openWithoutLinks(int folder, const std::string& relative) {
  open_how how{};
  how.flags = kServedFileFlags;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
  return static_cast<int>(syscall(SYS_openat2, folder, relative.c_str(), &how, sizeof how));
}

// The failures of openat2 itself rather than of the path: an older kernel, or a sandbox that refuses it.
bool lacksOpenWithoutLinks(int error) {
  return error == ENOSYS || error == EPERM || error == E2BIG || error == EINVAL;
}

}  // namespace

std::optional<ResolvedPath> resolveRequestPath(const std::string& documentRoot, std::string_view target) {
  const std::string root = withoutTrailingSlashes(documentRoot);
  auto spelled = spelledRequestPath(root, target);
  if (!spelled) return std::nullopt;
  const auto realRoot = realPath(root);
  if (!realRoot) return std::nullopt;
  return placedWhereItReallyLies(std::move(*spelled), root, *realRoot);
}

ServedFile::~ServedFile() {
  if (fd >= 0) close(fd);
}

ServedFile::ServedFile(ServedFile&& other) noexcept
    : fd(other.release()), path(std::move(other.path)), size(other.size) {}

ServedFile& ServedFile::operator=(ServedFile&& other) noexcept {
  if (this != &other) {
    if (fd >= 0) close(fd);
    fd = other.release();
    path = std::move(other.path);
    size = other.size;
  }
  return *this;
}

int ServedFile::release() {
  return std::exchange(fd, -1);
}

ServedFolder::ServedFolder(std::string root) : root_(withoutTrailingSlashes(std::move(root))) {
  if (root_.empty()) return;
  realRoot_ = realPath(root_);
  folder_ = ::open(root_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

ServedFolder::~ServedFolder() {
  if (folder_ >= 0) close(folder_);
}

std::optional<ServedFile> ServedFolder::open(
    std::string_view target, const std::function<bool(const std::string& relative)>& servable) const {
  if (!realRoot_ || folder_ < 0) return std::nullopt;
  auto spelled = spelledRequestPath(root_, target);
  if (!spelled) return std::nullopt;
  if (servable(spelled->relative)) {
    if (auto file = openResolved(*spelled, true)) return file;
    // Anything but a link on the way (or no way of telling) means there is nothing to serve.
    if (errno != ELOOP && !lacksOpenWithoutLinks(errno)) return std::nullopt;
  }
  const auto real = placedWhereItReallyLies(std::move(*spelled), root_, *realRoot_);
  if (!real || !servable(real->relative)) return std::nullopt;
  return openResolved(*real, false);
}

// Opens the file where it lies, without following a link (a link put there since it was judged is not
// followed either), and keeps it only when it is a regular file. Answers nothing with errno set.
std::optional<ServedFile> ServedFolder::openResolved(const ResolvedPath& where,
                                                     bool spelledPathIsReal) const {
  int fd = openWithoutLinks(folder_, where.relative);
  if (fd < 0 && lacksOpenWithoutLinks(errno)) {
    // Without openat2 only a path already judged by its real place is opened.
    if (spelledPathIsReal) return std::nullopt;
    fd = ::open(where.filePath.c_str(), kServedFileFlags | O_NOFOLLOW);
  }
  if (fd < 0) return std::nullopt;
  struct stat attributes {};
  if (fstat(fd, &attributes) != 0 || !S_ISREG(attributes.st_mode)) {
    close(fd);
    errno = ENOENT;
    return std::nullopt;
  }
  ServedFile file;
  file.fd = fd;
  file.path = where;
  file.size = static_cast<uint64_t>(attributes.st_size);
  return file;
}

}  // namespace quilt
