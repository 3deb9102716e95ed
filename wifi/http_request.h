// An HTTP request read line by line: the request line and the header fields, then the blank line that
// completes the head.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/net/http_request_head.h"

namespace quilt {

class HTTPRequestMessage {
 public:
  // Longest head taken in all (the lines are bounded one by one by the connection as well).
  static constexpr size_t kMaxHeadBytes = 64 * 1024;

  // One line with its CR LF. False when the bytes cannot belong to a request head: a line without its
  // CR LF, a NUL, a head grown past its bound, or a completed head that is malformed. A head whose
  // Content-Length fields disagree is malformed: a proxy in front that took another of them than this
  // server would see a different request boundary, so such a request could smuggle one past it.
  [[nodiscard]] bool appendLine(std::span<const uint8_t> line);
  bool isHeaderComplete() const { return head_.has_value(); }

  // Of a complete head.
  const std::string& method() const { return head_->method; }
  const std::string& target() const { return head_->target; }  // as sent, query included
  const std::string& version() const { return version_; }      // "HTTP/1.1"
  std::optional<std::string> header(std::string_view name) const {
    return net::findHeader(head_->headers, name);
  }

 private:
  std::string text_;
  bool sawRequestLine_ = false;
  std::string version_;
  std::optional<net::HttpRequestHead> head_;
};

}  // namespace quilt
