/*
 * Runs one client's request and reply cycle on its socket, driven by the tags of reads and writes
 * that the socket reports back. Head lines go to request_ until the head is complete.
 * onHeaderComplete checks the framing and either reads the body in chunks or replies at once.
 * replyToHTTPRequest asks the virtual httpResponseForMethodURI for the body, works out the byte
 * ranges and writes the head. writeNextPiece then writes one piece per completed write, using
 * httpResponse_, ranges_ and rangeIndex_ as its cursor. finishResponse clears that state and
 * starts reading the next request. Errors tagged kHttpFinalResponse shut the sending side and
 * drain the client's bytes before closing.
 */
#include "wifi/http_connection.h"

#include <algorithm>
#include <cinttypes>
#include <ctime>

#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/core/uuid.h"
#include "platform/net/http_request_head.h"
#include "wifi/http_server.h"
#include "wifi/range_request.h"

namespace quilt {

namespace {

std::vector<uint8_t> bytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

// The end in Content-Range is inclusive: location 100, length 50 of 1000 bytes gives "bytes
// 100-149/1000".
std::string rangeText(DDRange range, uint64_t contentLength) {
  char text[80];
  snprintf(text, sizeof text, "bytes %" PRIu64 "-%" PRIu64 "/%" PRIu64, range.location,
           range.location + range.length - 1, contentLength);
  return text;
}

}  // namespace

HTTPConnection::HTTPConnection(std::shared_ptr<net::AsyncSocket> socket, HTTPServer& server)
    : asyncSocket_(std::move(socket)), server_(server) {
  // The socket reports every read, write and disconnect to this object from here on.
  asyncSocket_->setDelegate(this);
  asyncSocket_->enablePreBuffering();
}

HTTPConnection::~HTTPConnection() {
  // The delegate is cleared before disconnecting, so the socket has no delegate left to report
  // this disconnect to.
  asyncSocket_->setDelegate(nullptr);
  asyncSocket_->disconnect();
}

void HTTPConnection::die() {
  server_.connectionDidDie(*this);
}

bool HTTPConnection::supportsMethodAtPath(const std::string& method, const std::string&) {
  return method == "GET" || method == "HEAD";
}

bool HTTPConnection::isServablePath(const std::string&) {
  return true;
}

std::optional<std::string> HTTPConnection::filePathForURI(const std::string& path) {
  // Without a document root no path names a file.
  if (server_.documentRoot().empty()) return std::nullopt;
  const auto resolved = resolveRequestPath(server_.documentRoot(), path);
  if (!resolved || !isServablePath(resolved->relative)) return std::nullopt;
  return resolved->filePath;
}

std::optional<ServedFile> HTTPConnection::openServedFile(const std::string& path) {
  if (server_.documentRoot().empty()) return std::nullopt;
  // The servable check is handed to the folder as a callback, so it judges the place the opened
  // file really lies.
  return server_.servedFolder().open(
      path, [this](const std::string& relative) { return isServablePath(relative); });
}

std::unique_ptr<HTTPResponse> HTTPConnection::httpResponseForMethodURI(const std::string&,
                                                                       const std::string& path) {
  // The base class serves files only; anything not found stays null, which becomes a 404.
  auto file = openServedFile(path);
  if (!file) return nullptr;
  return std::make_unique<HTTPFileResponse>(std::move(*file));
}

void HTTPConnection::prepareForBodyWithSize(uint64_t) {}
void HTTPConnection::processDataChunk(std::span<const uint8_t>) {}

uint64_t HTTPConnection::maxBodyLength() const {
  return server_.maxBodyLength();
}

std::string HTTPConnection::errorReplyText(int) const {
  return "";
}

std::string HTTPConnection::dateAsString(time_t when) {
  // Fixed English names, not the locale's, as the HTTP Date field requires; the time is taken in
  // GMT through gmtime_r.
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  tm parts{};
  gmtime_r(&when, &parts);
  char text[64];
  snprintf(text, sizeof text, "%s, %02d %s %d %02d:%02d:%02d GMT", days[parts.tm_wday], parts.tm_mday,
           months[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

double HTTPConnection::writeTimeout() const {
  return server_.requestTimeout();
}

double HTTPConnection::remainingHeaderTime() const {
  // Never zero or negative: once the deadline has passed, the read still gets a time-out that
  // expires almost at once.
  return std::max(0.001, headerDeadline_ - core::RunLoop::main().now());
}

void HTTPConnection::readRequestLine() {
  // The deadline is set only at a head's first line, so each later line gets only what is left of
  // it and a slow sender cannot restart the clock line by line. onHeaderComplete sets it back to
  // 0.
  if (headerDeadline_ == 0) headerDeadline_ = core::RunLoop::main().now() + server_.requestTimeout();
  asyncSocket_->readDataToData(net::AsyncSocket::CRLFData(), remainingHeaderTime(), kLimitMaxHeaderLineLength,
                               kHttpRequestHeader);
}

void HTTPConnection::readNextBodyChunk() {
  const uint64_t left = requestContentLength_ - requestContentLengthReceived_;
  // Reads at most kReadChunkSize of what remains: a 70000-byte body is read as 32768, 32768 and
  // 4464 bytes.
  asyncSocket_->readDataToLength(static_cast<size_t>(std::min<uint64_t>(left, kReadChunkSize)),
                                 server_.requestTimeout(), kHttpRequestBody);
}

void HTTPConnection::onSocketDidConnectToHost(net::AsyncSocket&, const std::string&, uint16_t) {
  readRequestLine();
}

void HTTPConnection::onSocketDidReadData(net::AsyncSocket&, std::vector<uint8_t> data, long tag) {
  if (tag == kHttpRequestHeader) {
    onHeaderLine(data);
    return;
  }
  if (tag == kHttpDiscardedRequest) {
    // Bytes from a refused client are dropped. Reading goes on until lingerDeadline_ passes, and
    // each read also times out after kLingerTime.
    if (core::RunLoop::main().now() < lingerDeadline_) {
      asyncSocket_->readDataToLength(kReadChunkSize, kLingerTime, kHttpDiscardedRequest);
    } else {
      asyncSocket_->disconnect();
    }
    return;
  }
  // Any other tag carries nothing this cycle waits for.
  if (tag != kHttpRequestBody) return;
  requestContentLengthReceived_ += data.size();
  // The subclass sees each chunk once, in order, and the count is updated before it does.
  processDataChunk(data);
  if (requestContentLengthReceived_ < requestContentLength_) {
    readNextBodyChunk();
  } else {
    replyToHTTPRequest();
  }
}

void HTTPConnection::onHeaderLine(std::span<const uint8_t> line) {
  // A line that cannot belong to a head ends the connection after a 400; kHttpFinalResponse makes
  // the reply the last one.
  if (!request_.appendLine(line)) {
    handleError(400, kHttpFinalResponse, "HTTP Server: Error 400 - Bad Request");
    return;
  }
  if (!request_.isHeaderComplete()) {
    // Counts lines after the first. The 101st incomplete one closes the socket without any reply.
    if (++numHeaderLines_ > kLimitMaxHeaderLines) {
      asyncSocket_->disconnect();  // a head this long is not a request worth answering
      return;
    }
    readRequestLine();
    return;
  }
  onHeaderComplete();
}

void HTTPConnection::onHeaderComplete() {
  // Cleared so that the next request on this connection starts a fresh header deadline.
  headerDeadline_ = 0;
  const std::string& method = request_.method();
  const auto lengthText = request_.header("Content-Length");
  if (method == "POST" || method == "PUT") {
    // POST and PUT need one whole decimal Content-Length: "12abc" or a missing field gives 400.
    // Other methods may not send one at all.
    const auto length = lengthText ? parseWholeUInt64(*lengthText) : std::nullopt;
    if (!length) {
      handleError(400, kHttpFinalResponse, "HTTP Server: Error 400 - Bad Request");
      return;
    }
    requestContentLength_ = *length;
  } else {
    if (lengthText) {
      handleError(400, kHttpFinalResponse, "HTTP Server: Error 400 - Bad Request");
      return;
    }
    requestContentLength_ = 0;
  }
  requestContentLengthReceived_ = 0;
  // Bodies are not framed any other way here: a chunked one cannot be read.
  if (request_.header("Transfer-Encoding")) {
    handleError(400, kHttpFinalResponse, "HTTP Server: Error 400 - Bad Request");
    return;
  }
  if (!supportsMethodAtPath(method, request_.target())) {
    handleError(405, kHttpFinalResponse, "HTTP Server: Error 405 - Method Not Allowed: " + method);
    return;
  }
  // GET and HEAD carry no body here, so the reply follows straight away.
  if (method != "POST" && method != "PUT") {
    replyToHTTPRequest();
    return;
  }
  // Checked before any body byte is read; prepareForBodyWithSize is only reached for accepted
  // lengths.
  if (requestContentLength_ > maxBodyLength()) {
    handleError(413, kHttpFinalResponse, "HTTP Server: Error 413 - Payload Too Large");
    return;
  }
  prepareForBodyWithSize(requestContentLength_);
  if (requestContentLength_ == 0) {
    replyToHTTPRequest();
  } else {
    readNextBodyChunk();
  }
}

void HTTPConnection::replyToHTTPRequest() {
  if (request_.version() != "HTTP/1.1") {
    // Tagged kHttpResponse, so the connection stays open for the next request after this error.
    handleError(505, kHttpResponse, "HTTP Server: Error 505 - Version Not Supported: " + request_.version());
    return;
  }
  httpResponse_ = httpResponseForMethodURI(request_.method(), request_.target());
  // Any response with no bytes, an empty file included, is answered 404 like a missing one.
  const uint64_t contentLength = httpResponse_ ? httpResponse_->contentLength() : 0;
  if (contentLength == 0) {
    httpResponse_.reset();
    handleError(404, kHttpResponse, "HTTP Server: Error 404 - Not Found");
    return;
  }

  int status = httpResponse_->status();
  net::HttpHeaders headers;
  const auto rangeHeader = request_.header("Range");
  RangeRequest rangeRequest;
  // Range is honoured only on a 200 response; a parsed request of any other kind leaves the reply
  // whole.
  if (status == 200 && rangeHeader) rangeRequest = parseRangeRequest(*rangeHeader, contentLength);
  ranges_ = rangeRequest.ranges;
  const bool ranged = rangeRequest.kind == RangeRequest::Kind::Ranges;
  if (rangeRequest.kind == RangeRequest::Kind::Unsatisfiable) {
    // The response is dropped before the error reply, so writeResponseHead and writeNextPiece
    // cannot see it later.
    httpResponse_.reset();
    // The whole length, so the client can ask again within it.
    handleError(416, kHttpResponse, "HTTP Server: Error 416 - Range Not Satisfiable",
                "Content-Range: bytes */" + std::to_string(contentLength) + "\r\n");
    return;
  }
  // One range is sent bare. "bytes=0-99" of 1000 bytes gives 206, Content-Length 100 and "bytes
  // 0-99/1000".
  if (ranged && ranges_.size() == 1) {
    status = 206;
    headers.emplace_back("Content-Length", std::to_string(ranges_[0].length));
    headers.emplace_back("Content-Range", rangeText(ranges_[0], contentLength));
  } else if (ranged) {
    status = 206;
    // A fresh random boundary per reply, so no body can contain it by chance.
    rangesBoundry_ = core::makeUuid();
    // The body's own type belongs to each part; the reply as a whole is of the multipart type.
    const auto ownType = net::findHeader(httpResponse_->httpHeaders(), "Content-Type");
    const std::string partType = ownType ? "\r\nContent-Type: " + *ownType : "";
    uint64_t total = 0;
    rangesHeaders_.clear();
    for (const DDRange& range : ranges_) {
      const std::string partHeader = "\r\n--" + rangesBoundry_ + partType +
                                     "\r\nContent-Range: " + rangeText(range, contentLength) + "\r\n\r\n";
      rangesHeaders_.push_back(bytesOf(partHeader));
      total += partHeader.size() + range.length;
    }
    // The total covers every part header, every range's bytes and the closing boundary, so the
    // announced Content-Length matches what writeNextPiece sends exactly.
    total += ("\r\n--" + rangesBoundry_ + "--\r\n").size();
    headers.emplace_back("Content-Length", std::to_string(total));
    headers.emplace_back("Content-Type", "multipart/byteranges; boundary=" + rangesBoundry_);
  } else {
    // Clearing ranges_ is what tells writeNextPiece and the branches below to send the whole body.
    ranges_.clear();
    headers.emplace_back("Content-Length", std::to_string(contentLength));
  }

  const bool isHead = request_.method() == "HEAD";
  // For HEAD the head is tagged kHttpResponse, so its completion finishes the reply. Otherwise the
  // tag is one onSocketDidWriteDataWithTag ignores, and the body's writes are queued behind it at
  // once.
  writeResponseHead(status, std::move(headers), isHead ? kHttpResponse : kHttpPartialResponseHeader);
  if (isHead) return;

  if (ranges_.empty()) {
    // Bounds the whole-body write; range writes use each range's own end instead.
    bodyLength_ = contentLength;
    writeNextPiece(kHttpPartialResponseBody);
  } else if (ranges_.size() == 1) {
    httpResponse_->setOffset(ranges_[0].location);
    writeNextPiece(kHttpPartialRangeResponseBody);
  } else {
    rangeIndex_ = 0;
    // The first part's header is queued ahead of its bytes; later parts follow from
    // writeNextPiece.
    asyncSocket_->writeData(rangesHeaders_[0], writeTimeout(), kHttpPartialResponseHeader);
    httpResponse_->setOffset(ranges_[0].location);
    writeNextPiece(kHttpPartialRangesResponseBody);
  }
}

void HTTPConnection::writeResponseHead(int status, net::HttpHeaders headers, long tag) {
  std::string head = "HTTP/1.1 " + std::to_string(status) + " " + net::reasonPhrase(status) + "\r\n";
  head += "Date: " + dateAsString(time(nullptr)) + "\r\n";
  head += "Accept-Ranges: bytes\r\n";
  // The fields the connection set (length, range, the multipart type) stand; the response adds its own.
  if (httpResponse_) {
    for (auto& header : httpResponse_->httpHeaders()) {
      // A field the connection already set stays. The response's own field of that name is left
      // out.
      if (!net::findHeader(headers, header.first)) headers.push_back(std::move(header));
    }
  }
  for (const auto& [name, value] : headers) head += name + ": " + value + "\r\n";
  head += "\r\n";
  asyncSocket_->writeData(bytesOf(head), writeTimeout(), tag);
}

// The next piece of the body: of the whole body, or of the current range. Answers by writing it with the
// tag; when nothing is left, the reply is finished. A file goes to the socket as one range sent straight
// from the file; other bodies are read a piece at a time. Never more than the promised length is sent,
// and a body that ends early closes the connection, as the reply can no longer keep its length.
void HTTPConnection::writeNextPiece(long tag) {
  // A reply whose response has already been dropped has nothing more to write.
  if (!httpResponse_) return;
  uint64_t end = bodyLength_;
  // End of the current range: location 100, length 50 gives 150, and the offset runs up to that
  // end.
  if (tag != kHttpPartialResponseBody) end = ranges_[rangeIndex_].location + ranges_[rangeIndex_].length;
  const uint64_t offset = httpResponse_->offset();
  const uint64_t left = end > offset ? end - offset : 0;
  if (left > 0) {
    // A file goes out in one write of everything left. Setting the offset to the end at once means
    // the next call, made when that write completes, finds nothing left and moves on.
    if (const int file = httpResponse_->fileDescriptor(); file >= 0) {
      // The response stays until this write has completed (finishResponse) or the socket has closed.
      asyncSocket_->writeFileRange(file, offset, left, writeTimeout(), tag,
                                   net::AsyncSocket::FileHandleUse::Borrow);
      httpResponse_->setOffset(end);
      return;
    }
    std::vector<uint8_t> piece =
        httpResponse_->readDataOfLength(static_cast<size_t>(std::min<uint64_t>(left, kWriteChunkSize)));
    if (piece.empty()) {
      asyncSocket_->disconnect();
      return;
    }
    asyncSocket_->writeData(std::move(piece), writeTimeout(), tag);
    return;
  }
  // The next part's header is queued, then its bytes from that range's location.
  if (tag == kHttpPartialRangesResponseBody && ++rangeIndex_ < ranges_.size()) {
    asyncSocket_->writeData(rangesHeaders_[rangeIndex_], writeTimeout(), kHttpPartialResponseHeader);
    httpResponse_->setOffset(ranges_[rangeIndex_].location);
    writeNextPiece(kHttpPartialRangesResponseBody);
    return;
  }
  if (tag == kHttpPartialRangesResponseBody) {
    // Tagged kHttpResponse, so finishResponse runs once the closing boundary has been written.
    asyncSocket_->writeData(bytesOf("\r\n--" + rangesBoundry_ + "--\r\n"), writeTimeout(), kHttpResponse);
    return;
  }
  finishResponse();
}

void HTTPConnection::onSocketDidWriteDataWithTag(net::AsyncSocket&, long tag) {
  switch (tag) {
    case kHttpPartialResponseBody:
    case kHttpPartialRangeResponseBody:
    case kHttpPartialRangesResponseBody:
      writeNextPiece(tag);
      break;
    case kHttpResponse:
      finishResponse();
      break;
    case kHttpFinalResponse:
      lingerBeforeClosing();
      break;
    default:
      break;
  }
}

// After a refusal the client may still be sending its request: closing at once with its bytes unread
// would reset the connection and could destroy the reply before the client reads it. So the sending side
// ends first and what still comes is read and dropped, for a short while, until the client closes.
void HTTPConnection::lingerBeforeClosing() {
  asyncSocket_->shutdownWriting();
  // Checked each time dropped bytes arrive; the read's own time-out of kLingerTime ends a client
  // that has gone quiet.
  lingerDeadline_ = core::RunLoop::main().now() + kLingerTime;
  asyncSocket_->readDataToLength(kReadChunkSize, kLingerTime, kHttpDiscardedRequest);
}

void HTTPConnection::finishResponse() {
  // Dropping the response closes its file and releases its buffer. The request is reset so that
  // the next head starts empty.
  httpResponse_.reset();
  ranges_.clear();
  rangesHeaders_.clear();
  rangesBoundry_.clear();
  request_ = HTTPRequestMessage();
  numHeaderLines_ = 0;
  // Keep-alive: the next request is read on the same socket, with a new header deadline.
  readRequestLine();
}

void HTTPConnection::handleError(int status, long finalTag, const std::string& logLine,
                                 const std::string& extraHeaders) {
  core::log("%s", logLine.c_str());
  // Empty in the base class, so the reply announces Content-Length 0.
  const std::string body = errorReplyText(status);
  std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + net::reasonPhrase(status) + "\r\n";
  reply += "Content-Length: " + std::to_string(body.size()) + "\r\nDate: " + dateAsString(time(nullptr)) +
           "\r\nAccept-Ranges: bytes\r\n";
  reply += extraHeaders + "\r\n" + body;
  // finalTag decides what follows: kHttpResponse goes on to the next request, and
  // kHttpFinalResponse lingers and then closes.
  asyncSocket_->writeData(bytesOf(reply), writeTimeout(), finalTag);
}

void HTTPConnection::onSocketDidDisconnect(net::AsyncSocket&) {
  // The server is told the connection is over, whatever ended the socket.
  die();
}

}  // namespace quilt
