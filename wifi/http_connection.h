// One client of the HTTP server: reads HTTP/1.1 requests one after another on its socket (keep-alive),
// hands request bodies to overridable hooks, asks an overridable operation for the response and writes it
// in pieces, with byte ranges. The Wi-Fi panels' connections replace a few of its operations.
//
// Requests are bounded: lines of at most 8190 bytes, at most 100 header lines, a head that must arrive
// within the server's request time-out (which is also how long an idle connection is kept), and body
// pieces that must keep coming within it. Replies are bounded the same way: a reply that the client stops
// reading for longer than that time-out ends the connection. Main thread only.
//
// Answers chosen deliberately after the HTTP RFCs (9110, 9112), where a looser server might answer
// otherwise:
// - A range list whose ranges all start at or past the end of the body ("bytes=10-" of ten bytes) is
//   unsatisfiable: 416 with "Content-Range: bytes */<length>", not the whole body.
// - A request line whose version is not HTTP/1.x ("HTTP/2.0") is malformed in this text form of the
//   protocol: 400. HTTP/1.0 is well formed but not served: 505.
// - A path ending in "/", "/" itself included, names that folder's "index.html".
// - Disagreeing Content-Length fields are answered 400 and the connection closes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/net/async_socket.h"
#include "wifi/http_request.h"
#include "wifi/http_response.h"
#include "wifi/request_path.h"

namespace quilt {

class HTTPServer;

class HTTPConnection : public net::AsyncSocketDelegate {
 public:
  // Socket tags of the request and reply cycle.
  enum Tag : long {
    kHttpRequestHeader = 15,
    kHttpRequestBody = 16,
    kHttpPartialResponseHeader = 25,
    kHttpPartialResponseBody = 26,
    kHttpPartialRangeResponseBody = 28,
    kHttpPartialRangesResponseBody = 29,
    kHttpResponse = 30,
    kHttpFinalResponse = 45,
    kHttpDiscardedRequest = 46,  // what a refused client still sends, read and dropped before closing
  };
  // How long a refused client's remaining bytes are read before the connection closes.
  static constexpr double kLingerTime = 2;
  static constexpr long kLimitMaxHeaderLineLength = 8190;
  static constexpr int kLimitMaxHeaderLines = 100;
  static constexpr size_t kReadChunkSize = 32768;
  static constexpr size_t kWriteChunkSize = 131072;

  HTTPConnection(std::shared_ptr<net::AsyncSocket> socket, HTTPServer& server);
  ~HTTPConnection() override;
  HTTPConnection(const HTTPConnection&) = delete;
  HTTPConnection& operator=(const HTTPConnection&) = delete;

  // Tells the server that this connection is over; the server lets it go on a later pass.
  void die();

  // What a subclass replaces.
  virtual bool supportsMethodAtPath(const std::string& method, const std::string& path);
  // The file a request path names below the document root, or nothing (see request_path.h). Only paths
  // that isServablePath() allows.
  virtual std::optional<std::string> filePathForURI(const std::string& path);
  // Which files below the document root may be served at all (the relative path, "a/b.css"): all here.
  virtual bool isServablePath(const std::string& relativePath);
  // A file response for an existing regular file (folders are never read as files), else nothing.
  virtual std::unique_ptr<HTTPResponse> httpResponseForMethodURI(const std::string& method,
                                                                 const std::string& path);
  virtual void prepareForBodyWithSize(uint64_t size);
  virtual void processDataChunk(std::span<const uint8_t> data);
  // Bodies announced longer than this are answered 413 without being read.
  virtual uint64_t maxBodyLength() const;
  // The body of an error the connection answers by itself (such as that 413), for a client that shows it
  // to a person: none here.
  virtual std::string errorReplyText(int status) const;

  static std::string dateAsString(time_t when);

  // AsyncSocketDelegate
  void onSocketDidConnectToHost(net::AsyncSocket& socket, const std::string& host, uint16_t port) override;
  void onSocketDidReadData(net::AsyncSocket& socket, std::vector<uint8_t> data, long tag) override;
  void onSocketDidWriteDataWithTag(net::AsyncSocket& socket, long tag) override;
  void onSocketDidDisconnect(net::AsyncSocket& socket) override;

 protected:
  const HTTPRequestMessage& request() const { return request_; }
  HTTPServer& server() const { return server_; }
  // The regular file a request path names below the document root, opened where isServablePath() allows
  // the place it really lies (what filePathForURI() names, in one look-up); else nothing.
  std::optional<ServedFile> openServedFile(const std::string& path);

 private:
  void readRequestLine();
  void readNextBodyChunk();
  void onHeaderLine(std::span<const uint8_t> line);
  void onHeaderComplete();
  void replyToHTTPRequest();
  void writeResponseHead(int status, net::HttpHeaders headers, long tag);
  void writeNextPiece(long tag);
  void handleError(int status, long finalTag, const std::string& logLine,
                   const std::string& extraHeaders = "");
  void finishResponse();
  // How long a reply's write may stand still before the client counts as gone: a client that stops
  // reading must not hold its socket and the served file for ever.
  double writeTimeout() const;
  double remainingHeaderTime() const;
  void lingerBeforeClosing();

  std::shared_ptr<net::AsyncSocket> asyncSocket_;
  HTTPServer& server_;
  HTTPRequestMessage request_;
  int numHeaderLines_ = 0;
  double headerDeadline_ = 0;
  double lingerDeadline_ = 0;  // loop time by which the current head must be complete; 0 before one started
  std::unique_ptr<HTTPResponse> httpResponse_;
  std::vector<DDRange> ranges_;
  std::vector<std::vector<uint8_t>> rangesHeaders_;
  std::string rangesBoundry_;
  size_t rangeIndex_ = 0;
  uint64_t bodyLength_ = 0;  // the whole body's length as promised in the reply's head
  uint64_t requestContentLength_ = 0;
  uint64_t requestContentLengthReceived_ = 0;
};

}  // namespace quilt
