// Helpers for the Wi-Fi server tests: a scratch document folder, and raw clients that run on a worker
// while the main loop serves.
#pragma once

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "tests/net/net_test_support.h"

namespace wifi_test {

// Sends the bytes (optionally in pieces with pauses) and reads until the server closes the connection or
// `seconds` pass without a byte. The sending side is shut down after the last piece unless keepOpen.
inline std::string talk(uint16_t port, const std::vector<std::string>& pieces, double pauseSeconds = 0,
                        bool keepOpen = false, double seconds = 5) {
  return net_test::onWorker(
      [&] {
        const int fd = net_test::connectToLoopback(port);
        if (fd < 0) return std::string("no connect");
        timeval wait{static_cast<time_t>(seconds),
                     static_cast<suseconds_t>((seconds - static_cast<int>(seconds)) * 1e6)};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        for (size_t i = 0; i < pieces.size(); ++i) {
          if (i > 0 && pauseSeconds > 0) usleep(static_cast<useconds_t>(pauseSeconds * 1e6));
          const std::string& bytes = pieces[i];
          size_t sent = 0;
          while (sent < bytes.size()) {
            const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
          }
        }
        if (!keepOpen) shutdown(fd, SHUT_WR);
        return net_test::readToEndAndClose(fd);
      },
      seconds + 10);
}

inline std::string talk(uint16_t port, const std::string& bytes) {
  return talk(port, std::vector<std::string>{bytes});
}

// The status codes of the replies in a stream of replies, in order, each reply's body skipped by its
// Content-Length (a HEAD reply's length is not followed by a body: pass its index in headReplies).
inline std::vector<int> statusesOf(const std::string& stream, std::vector<size_t> headReplies = {}) {
  std::vector<int> statuses;
  size_t at = 0;
  while (stream.compare(at, 9, "HTTP/1.1 ") == 0) {
    statuses.push_back(std::atoi(stream.c_str() + at + 9));
    const size_t end = stream.find("\r\n\r\n", at);
    if (end == std::string::npos) break;
    const std::string head = stream.substr(at, end - at);
    size_t length = 0;
    const size_t field = head.find("\r\nContent-Length: ");
    if (field != std::string::npos) length = std::stoul(head.substr(field + 18));
    const bool isHead =
        std::find(headReplies.begin(), headReplies.end(), statuses.size() - 1) != headReplies.end();
    at = end + 4 + (isHead ? 0 : length);
  }
  if (at != stream.size()) statuses.push_back(-1);  // bytes that are no reply
  return statuses;
}

inline std::string bodyOf(const std::string& reply) {
  const size_t end = reply.find("\r\n\r\n");
  return end == std::string::npos ? "" : reply.substr(end + 4);
}

inline std::string headerOf(const std::string& reply, const std::string& name) {
  const size_t end = reply.find("\r\n\r\n");
  const std::string head = reply.substr(0, end);
  const size_t at = head.find("\r\n" + name + ": ");
  if (at == std::string::npos) return "";
  const size_t start = at + name.size() + 4;
  return head.substr(start, head.find("\r\n", start) - start);
}

inline void writeText(const std::string& path, const std::string& text) {
  ASSERT_TRUE(core::writeFileAtomically(path, text)) << path;
}

// What the upload page's script sends for one photo: a multipart POST whose photo part is typed
// application/octet-stream, between the file name and the submit fields.
inline const std::string kUploadBoundary = "----QuiltFormBoundaryx7Rv0Ab";

inline std::string uploadBody(const std::string& photo, const std::string& name = "photo.jpg") {
  const std::string& b = kUploadBoundary;
  return "--" + b + "\r\nContent-Disposition: form-data; name=\"Filename\"\r\n\r\n" + name + "\r\n" + "--" +
         b + "\r\nContent-Disposition: form-data; name=\"Filedata\"; filename=\"" + name +
         "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + photo + "\r\n" + "--" + b +
         "\r\nContent-Disposition: form-data; name=\"Upload\"\r\n\r\nSubmit Query\r\n--" + b + "--\r\n";
}

inline std::string uploadRequest(const std::string& photo, const std::string& target = "/upload",
                                 const std::string& name = "photo.jpg") {
  const std::string body = uploadBody(photo, name);
  return "POST " + target +
         " HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=" + kUploadBoundary +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace wifi_test
