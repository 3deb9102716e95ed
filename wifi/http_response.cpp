/*
 * Holds the response bodies the connection reads from, plus the number helpers for ranges and
 * Content-Length. HTTPFileResponse wraps an open regular file, HTTPDownloadFileResponse adds
 * attachment headers to it, and HTTPDataResponse holds bytes in memory. Each keeps an offset that
 * setOffset moves and readDataOfLength advances, and the connection steers writes through that
 * offset.
 */
#include "wifi/http_response.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace quilt {

HTTPFileResponse::HTTPFileResponse(std::string filePath) : filePath_(std::move(filePath)) {
  // Opening a FIFO or a device could wait for a writer or the device for ever, on the thread that serves
  // every client: nothing waits here, and only a regular file is kept.
  fileHandle_ = open(filePath_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  struct stat attributes {};
  // A failed open, a failed fstat or anything but a regular file leaves fileHandle_ at -1, so
  // contentLength is 0.
  if (fileHandle_ >= 0 && (fstat(fileHandle_, &attributes) != 0 || !S_ISREG(attributes.st_mode))) {
    close(fileHandle_);
    fileHandle_ = -1;
  }
  if (fileHandle_ >= 0) length_ = static_cast<uint64_t>(attributes.st_size);
}

HTTPFileResponse::HTTPFileResponse(ServedFile file)
    : filePath_(std::move(file.path.filePath)), length_(file.size) {
  // The descriptor taken with release() is closed by this object's destructor; the size comes from
  // ServedFile and is not checked again.
  fileHandle_ = file.release();
}

HTTPFileResponse::~HTTPFileResponse() {
  if (fileHandle_ >= 0) close(fileHandle_);
}

// The size the open file had when it was opened, not what lies under the path now: a file replaced under
// the path does not change what is sent.
uint64_t HTTPFileResponse::contentLength() {
  return fileHandle_ >= 0 ? length_ : 0;
}

uint64_t HTTPFileResponse::offset() {
  return offset_;
}

void HTTPFileResponse::setOffset(uint64_t offset) {
  offset_ = offset;
}

std::vector<uint8_t> HTTPFileResponse::readDataOfLength(size_t length) {
  std::vector<uint8_t> data(length);
  size_t filled = 0;
  while (fileHandle_ >= 0 && filled < length) {
    // pread reads at offset_ without using the descriptor's own position. EINTR is retried, and
    // end of file or an error stops the loop, so the result may be shorter than asked.
    const ssize_t n = pread(fileHandle_, data.data() + filled, length - filled, static_cast<off_t>(offset_));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    filled += static_cast<size_t>(n);
    offset_ += static_cast<uint64_t>(n);
  }
  data.resize(filled);
  return data;
}

net::HttpHeaders HTTPFileResponse::httpHeaders() {
  const size_t dot = filePath_.rfind('.');
  const size_t slash = filePath_.rfind('/');
  // Only an extension of exactly "css" after the last slash counts: "a/b.css" gets text/css, while
  // "a.b/c" and "x.CSS" get no type.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
      filePath_.compare(dot + 1, std::string::npos, "css") == 0)
    return {{"Content-type", "text/css"}};
  return {};
}

net::HttpHeaders HTTPDownloadFileResponse::httpHeaders() {
  return {{"Content-type", "application/octet-stream"}, {"Content-Disposition", "Attachment"}};
}

HTTPDataResponse::HTTPDataResponse(std::vector<uint8_t> data, int status)
    : data_(std::move(data)), status_(status) {}

HTTPDataResponse::HTTPDataResponse(std::string_view text, int status)
    : data_(text.begin(), text.end()), status_(status) {}

void HTTPDataResponse::setOffset(uint64_t offset) {
  // The offset is clamped to the data size, so the subtraction in readDataOfLength cannot wrap.
  offset_ = static_cast<size_t>(std::min<uint64_t>(offset, data_.size()));
}

std::vector<uint8_t> HTTPDataResponse::readDataOfLength(size_t length) {
  // With 10 bytes, offset 8 and length 5, two bytes come back.
  const size_t count = std::min(length, data_.size() - offset_);
  std::vector<uint8_t> piece(data_.begin() + static_cast<long>(offset_),
                             data_.begin() + static_cast<long>(offset_ + count));
  offset_ += count;
  return piece;
}

DDRange rangeIntersection(DDRange a, DDRange b) {
  const uint64_t endA = a.location + a.length;
  const uint64_t endB = b.location + b.length;
  // Ends are exclusive. {0,10} and {5,10} give {5,5}; ranges that only touch, {0,10} and {10,5},
  // give {10,0}; disjoint ranges give {0,0}.
  if (endA < b.location || endB < a.location) return {0, 0};
  const uint64_t location = std::max(a.location, b.location);
  return {location, std::min(endA, endB) - location};
}

namespace {

bool isSpace(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The digits at the start of the text and how many characters they took.
std::optional<uint64_t> leadingDigits(std::string_view text, size_t& used) {
  uint64_t value = 0;
  used = 0;
  while (used < text.size() && text[used] >= '0' && text[used] <= '9') {
    const uint64_t digit = static_cast<uint64_t>(text[used] - '0');
    // Stops before value*10+digit would pass UINT64_MAX, so "18446744073709551616" gives nothing.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
    ++used;
  }
  if (used == 0) return std::nullopt;
  return value;
}

}  // namespace

// Leading white space is skipped and anything after the digits is ignored: " 42abc" gives 42.
std::optional<uint64_t> parseStringIntoUInt64(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  size_t used = 0;
  return leadingDigits(text, used);
}

// White space around the digits is allowed, but nothing else: " 42 " gives 42, while "42abc",
// "+42" and "" give nothing.
std::optional<uint64_t> parseWholeUInt64(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  size_t used = 0;
  const auto value = leadingDigits(text, used);
  if (!value || used != text.size()) return std::nullopt;
  return value;
}

}  // namespace quilt
