// Fuzz target for what the Wi-Fi server reads from a client: the request head line by line, the "Range"
// value, the request path and a multipart upload body with its file's name and whether it holds a second
// file. A head must be refused or give
// a method and target without control characters and one body length; ranges must lie inside the body and
// never overlap; a path must stay below the folder; a file name must be plain UTF-8 without a path. The
// corpus in http_request_corpus/ is replayed by ctest in every build.
#include <strings.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/property_list.h"
#include "tests/fuzz/fuzz_check.h"
#include "wifi/http_request.h"
#include "wifi/multipart_upload.h"
#include "wifi/range_request.h"
#include "wifi/request_path.h"

namespace {

std::string& scratchRootPath() {
  static std::string root;
  return root;
}

void removeScratchRoot() {
  std::error_code ignored;
  std::filesystem::remove_all(scratchRootPath(), ignored);
}

// A folder to resolve paths in, with one file to open ("a/b.txt"), removed when the process ends.
const std::string& scratchRoot() {
  std::string& root = scratchRootPath();
  if (root.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "http-request-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root = pattern;
    std::atexit(removeScratchRoot);
    std::filesystem::create_directory(root + "/a");
    std::FILE* file = std::fopen((root + "/a/b.txt").c_str(), "w");
    if (!file) std::abort();
    std::fclose(file);
  }
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  quilt::HTTPRequestMessage request;
  size_t start = 0;
  bool accepted = true;
  while (accepted && start < text.size() && !request.isHeaderComplete()) {
    size_t end = text.find("\r\n", start);
    end = end == std::string_view::npos ? text.size() : end + 2;
    const auto line = text.substr(start, end - start);
    accepted = request.appendLine({reinterpret_cast<const uint8_t*>(line.data()), line.size()});
    start = end;
  }
  if (request.isHeaderComplete()) {
    fuzzCheck(!request.method().empty() && request.target().rfind('/', 0) == 0,
              "a head has method and target");
    // The body's length is never in doubt: every length field of an accepted head says the same.
    std::string_view headText = text.substr(0, start);
    while (headText.substr(0, 2) == "\r\n") headText.remove_prefix(2);  // skipped before a request
    if (const auto head = net::parseRequestHead(headText)) {
      for (const auto& [name, value] : head->headers) {
        if (strcasecmp(name.c_str(), "Content-Length") == 0)
          fuzzCheck(request.header("Content-Length") == value, "one body length");
      }
    }
    for (char c : request.target()) fuzzCheck(static_cast<unsigned char>(c) > 32, "no control in the target");
  }

  for (uint64_t length : {uint64_t{0}, uint64_t{1}, uint64_t{10}, uint64_t{1} << 40}) {
    const auto ranges = quilt::parseRangeRequest(text, length);
    for (size_t i = 0; i < ranges.ranges.size(); ++i) {
      const auto& range = ranges.ranges[i];
      fuzzCheck(range.length > 0 && range.location < length && range.length <= length - range.location,
                "a range lies inside the body");
      for (size_t j = i + 1; j < ranges.ranges.size(); ++j)
        fuzzCheck(quilt::rangeIntersection(range, ranges.ranges[j]).length == 0, "ranges do not overlap");
    }
  }

  const std::string& root = scratchRoot();
  static const quilt::ServedFolder folder(root);
  const auto resolved = quilt::resolveRequestPath(root, text);
  if (const auto file = folder.open(text, [](const std::string&) { return true; })) {
    fuzzCheck(resolved && file->path.relative == resolved->relative && file->path.relative == "a/b.txt",
              "the served folder opens only the one file, where the resolver says it lies");
  }
  if (resolved) {
    fuzzCheck(resolved->filePath.rfind(root + "/", 0) == 0, "the path stays below the folder");
    size_t from = 0;
    while (from <= resolved->relative.size()) {
      size_t to = resolved->relative.find('/', from);
      if (to == std::string::npos) to = resolved->relative.size();
      const std::string_view part = std::string_view(resolved->relative).substr(from, to - from);
      fuzzCheck(!part.empty() && part != "." && part != "..", "only plain components are left");
      from = to + 1;
    }
  }
  // The photo found in a body must not depend on how the body was cut into pieces, and is bytes of it.
  std::string whole, bytewise, wholeName, bytewiseName;
  bool furtherFile[2] = {};
  for (size_t pieceSize : {text.size() + 1, size_t{1}}) {
    quilt::MultipartFileExtractor extractor("b");
    std::string& stored = pieceSize == 1 ? bytewise : whole;
    for (size_t at = 0; at < text.size(); at += pieceSize) {
      const auto piece = text.substr(at, pieceSize);
      extractor.feed({reinterpret_cast<const uint8_t*>(piece.data()), piece.size()},
                     [&](std::span<const uint8_t> bytes) { stored.append(bytes.begin(), bytes.end()); });
    }
    (pieceSize == 1 ? bytewiseName : wholeName) = extractor.fileName();
    furtherFile[pieceSize == 1] = extractor.foundFurtherFilePart();
    fuzzCheck(!extractor.foundFurtherFilePart() || extractor.fileComplete(),
              "a further file is looked for only after the first");
  }
  fuzzCheck(furtherFile[0] == furtherFile[1], "a further file is found however the body was cut");
  fuzzCheck(whole == bytewise, "the stored photo does not depend on the pieces");
  fuzzCheck(wholeName == bytewiseName, "the sender's file name does not depend on the pieces");
  // A sender's file name is shown to the user: one plain UTF-8 name, never a path or control characters.
  const std::string name = quilt::multipartFileName(text);
  fuzzCheck(name.size() <= 255 && core::isValidUtf8(name), "a name is short UTF-8 text");
  for (char c : name)
    fuzzCheck(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F && c != '/' && c != '\\',
              "a name holds no control character or path separator");
  fuzzCheck(whole.empty() || text.find(whole) != std::string_view::npos,
            "the stored photo is bytes of the body");
  return 0;
}
