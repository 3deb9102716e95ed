// A small HTTP/1.1 server on the loopback address (127.0.0.1, a free port chosen by the system), run by
// the main run loop. It catches the browser's return from a sign-in page, and tests run the web services'
// fakes on it.
//
// One request per connection: the head (at most 16 KB) and a body announced by Content-Length are read,
// the handler answers through its responder (at once or later, on the main thread), and the connection
// closes after the answer. Malformed, oversized or chunked requests are answered 400, 413, 431 or 411
// without reaching the handler. Main thread only.
//
// Any program of the machine can connect, so the server bounds what its clients hold: at most
// `maxConnections` at once (further clients wait in the listen backlog until one ends), a request must
// arrive whole within `requestSeconds` of its connection being taken and an answer may stand still no
// longer than that, and when the process runs out of descriptors the server stops looking at waiting
// clients until a connection of its own ends or a second has passed, instead of waking for them again
// and again.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/run_loop.h"
#include "platform/net/http_request_head.h"

namespace net {

struct HttpServerRequest : HttpRequestHead {
  std::vector<uint8_t> body;
  std::string bodyText() const { return std::string(body.begin(), body.end()); }
};

struct LoopbackServerLimits {
  size_t maxBodyBytes = size_t{1} << 20;
  size_t maxConnections = 64;
  double requestSeconds = 30;
};

struct HttpServerResponse {
  int status = 200;
  HttpHeaders headers;
  std::vector<uint8_t> body;

  static HttpServerResponse text(int status, const std::string& contentType, const std::string& body);
};

class LoopbackHttpServer {
 public:
  // Answers the request once; a responder called again, or after the server has gone, does nothing.
  using Responder = std::function<void(HttpServerResponse)>;
  using Handler = std::function<void(const HttpServerRequest&, Responder)>;

  static constexpr size_t kMaxHeadBytes = 16 * 1024;

  // Nothing (and a log line) when no socket can be bound.
  static std::unique_ptr<LoopbackHttpServer> start(Handler handler, const LoopbackServerLimits& limits);
  static std::unique_ptr<LoopbackHttpServer> start(Handler handler, size_t maxBodyBytes = size_t{1} << 20);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  uint16_t port() const { return port_; }
  // "http://127.0.0.1:<port>"
  std::string baseURL() const;
  // Requests handed to the handler so far.
  int requestCount() const { return requestCount_; }
  // Clients connected now.
  size_t connectionCount() const { return connections_.size(); }

  struct Connection;

 private:
  LoopbackHttpServer(int listenFd, uint16_t port, Handler handler, const LoopbackServerLimits& limits);
  void watchListener();
  void acceptConnections();
  // Stops looking at waiting clients; `retry` looks again after a second whatever happens meanwhile.
  void pauseAccepting(bool retry);
  void resumeAccepting();
  // Closes the connection at `requestSeconds` from now unless this is called again or it closes first.
  void armDeadline(uint64_t id);
  void readFrom(uint64_t id);
  void dispatch(uint64_t id);
  void respond(uint64_t id, HttpServerResponse response);
  // Sends what the socket takes; true while some is left.
  bool writeTo(uint64_t id);
  void close(uint64_t id);

  const int listenFd_;
  const uint16_t port_;
  Handler handler_;
  const LoopbackServerLimits limits_;
  core::TaskId listenWatch_ = 0;
  core::TaskId acceptRetry_ = 0;
  bool acceptPaused_ = false;
  bool shortageLogged_ = false;  // since a waiting client was last taken
  uint64_t nextId_ = 1;
  std::map<uint64_t, std::unique_ptr<Connection>> connections_;
  int requestCount_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace net
