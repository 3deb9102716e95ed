/*
 * Builds a request head one CR LF line at a time. Lines are joined into text_ without their
 * terminators, and the version is taken from the request line's last word. The blank line parses
 * the whole text and rejects heads whose Content-Length fields disagree. After that, every further
 * line is refused.
 */
#include "wifi/http_request.h"

#include <strings.h>

#include <algorithm>

namespace quilt {

namespace {

// Every Content-Length field of the head says the same (repeating one value is harmless).
bool contentLengthsAgree(const net::HttpHeaders& headers) {
  const std::optional<std::string> first = net::findHeader(headers, "Content-Length");
  for (const auto& [name, value] : headers) {
    if (strcasecmp(name.c_str(), "Content-Length") == 0 && value != *first) return false;
  }
  return true;
}

}  // namespace

bool HTTPRequestMessage::appendLine(std::span<const uint8_t> line) {
  // Once a head is complete, no further line is taken.
  if (head_ || line.size() < 2 || line[line.size() - 2] != '\r' || line.back() != '\n') return false;
  if (std::find(line.begin(), line.end(), uint8_t{0}) != line.end()) return false;
  const std::string_view text(reinterpret_cast<const char*>(line.data()), line.size() - 2);
  if (text.empty()) {
    // No lines are stored yet, so leading blank lines are simply skipped.
    if (!sawRequestLine_) return true;  // blank lines before a request are skipped
    head_ = net::parseRequestHead(text_);
    if (head_ && !contentLengthsAgree(head_->headers)) head_.reset();
    return head_.has_value();
  }
  // The line's CR LF counts against kMaxHeadBytes, though it is not stored.
  if (text_.size() + line.size() > kMaxHeadBytes) return false;
  if (!sawRequestLine_) {
    sawRequestLine_ = true;
    const size_t lastSpace = text.rfind(' ');
    // "GET / HTTP/1.1" gives "HTTP/1.1". A line without a space gives "".
    version_ = lastSpace == std::string_view::npos ? "" : std::string(text.substr(lastSpace + 1));
  } else {
    text_ += "\r\n";
  }
  text_ += text;
  return true;
}

}  // namespace quilt
