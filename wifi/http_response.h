// The bodies an HTTP connection sends: a file (shown inline or saved as an attachment) or bytes in
// memory, read piece by piece from a position; the byte range and the number reader of the request
// fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/http_types.h"
#include "wifi/request_path.h"

namespace quilt {

class HTTPResponse {
 public:
  virtual ~HTTPResponse() = default;
  // 0 makes the connection answer 404.
  virtual uint64_t contentLength() = 0;
  virtual uint64_t offset() = 0;
  virtual void setOffset(uint64_t offset) = 0;
  // Up to `length` bytes from the position, which moves past them; empty at the end.
  virtual std::vector<uint8_t> readDataOfLength(size_t length) = 0;
  // The open file the body is, which the connection hands to the socket to send straight from the file;
  // -1 for a body that must be read piece by piece.
  virtual int fileDescriptor() const { return -1; }
  virtual net::HttpHeaders httpHeaders() { return {}; }
  // The status of a whole-body reply; an upload that was refused says why with its own.
  virtual int status() { return 200; }
};

class HTTPFileResponse : public HTTPResponse {
 public:
  explicit HTTPFileResponse(std::string filePath);
  // A file already opened (and found to be a regular file) where a request led.
  explicit HTTPFileResponse(ServedFile file);
  ~HTTPFileResponse() override;
  HTTPFileResponse(const HTTPFileResponse&) = delete;
  HTTPFileResponse& operator=(const HTTPFileResponse&) = delete;

  const std::string& filePath() const { return filePath_; }
  uint64_t contentLength() override;
  uint64_t offset() override;
  void setOffset(uint64_t offset) override;
  std::vector<uint8_t> readDataOfLength(size_t length) override;
  int fileDescriptor() const override { return fileHandle_; }
  // "text/css" for a ".css" file (the extension compared exactly); nothing for other files.
  net::HttpHeaders httpHeaders() override;

 private:
  std::string filePath_;
  int fileHandle_ = -1;  // none when the path is no regular file that could be opened: no bytes are read
  uint64_t length_ = 0;  // the open file's size when it was opened: what the reply promises
  uint64_t offset_ = 0;
};

// A file the browser saves instead of showing.
class HTTPDownloadFileResponse : public HTTPFileResponse {
 public:
  using HTTPFileResponse::HTTPFileResponse;
  net::HttpHeaders httpHeaders() override;
};

class HTTPDataResponse : public HTTPResponse {
 public:
  explicit HTTPDataResponse(std::vector<uint8_t> data, int status = 200);
  explicit HTTPDataResponse(std::string_view text, int status = 200);
  uint64_t contentLength() override { return data_.size(); }
  uint64_t offset() override { return offset_; }
  void setOffset(uint64_t offset) override;
  std::vector<uint8_t> readDataOfLength(size_t length) override;
  int status() override { return status_; }

 private:
  std::vector<uint8_t> data_;
  size_t offset_ = 0;
  int status_;
};

struct DDRange {
  uint64_t location = 0;
  uint64_t length = 0;
  friend bool operator==(const DDRange&, const DDRange&) = default;
};

// Ranges that only touch intersect with length 0; ranges apart give (0, 0).
DDRange rangeIntersection(DDRange a, DDRange b);

// The leading decimal digits of the text (white space before them allowed, anything after them
// ignored). Nothing without digits, for a sign, or for a value beyond 64 bits.
std::optional<uint64_t> parseStringIntoUInt64(std::string_view text);
// The whole text (white space around it allowed) must be decimal digits: for the request's numbers, where
// "12abc" or "-1" must not pass as a length.
std::optional<uint64_t> parseWholeUInt64(std::string_view text);

}  // namespace quilt
