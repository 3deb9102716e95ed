#include "wifi/request_path.h"

#include <climits>
#include <cstdlib>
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

std::optional<ResolvedPath> resolveRequestPath(const std::string& documentRoot, std::string_view target) {
  if (documentRoot.empty() || target.empty() || target.front() != '/') return std::nullopt;
  const size_t question = target.find('?');
  if (question != std::string_view::npos) target = target.substr(0, question);
  if (target.size() > kMaxRequestPathLength) return std::nullopt;
  const auto decoded = percentDecoded(target);
  if (!decoded) return std::nullopt;
  for (char c : *decoded) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127 || c == '\\') return std::nullopt;
  }

  std::vector<std::string> components;
  size_t start = 0;
  while (start <= decoded->size()) {
    size_t end = decoded->find('/', start);
    if (end == std::string::npos) end = decoded->size();
    const std::string part = decoded->substr(start, end - start);
    if (part == "..") {
      if (components.empty()) return std::nullopt;
      components.pop_back();
    } else if (!part.empty() && part != ".") {
      components.push_back(part);
    }
    start = end + 1;
  }
  const bool namesFolder = decoded->back() == '/' || components.empty();
  if (namesFolder) components.push_back("index.html");

  ResolvedPath result;
  for (const auto& part : components) {
    if (!result.relative.empty()) result.relative += '/';
    result.relative += part;
  }
  std::string root = documentRoot;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  result.filePath = root + "/" + result.relative;

  // A symbolic link below the root may still point out of it: where the item exists, its real place must
  // lie inside the root's real place. And what may be served is judged by that real place too, so a link
  // in a served folder to another file of the root does not serve that file.
  const auto realRoot = realPath(root);
  if (!realRoot) return std::nullopt;
  if (const auto real = realPath(result.filePath)) {
    if (!isWithin(*real, *realRoot) || *real == *realRoot) return std::nullopt;
    result.relative = real->substr(realRoot->size() + (*realRoot == "/" ? 0 : 1));
    result.filePath = root + "/" + result.relative;
  }
  return result;
}

}  // namespace quilt
