#include "platform/net/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <strings.h>
#include <cerrno>

#include <cstdlib>
#include <cstring>

#include "platform/core/log.h"

namespace net {

struct LoopbackHttpServer::Connection {
  int fd = -1;
  core::TaskId watch = 0;
  core::TaskId deadline = 0;  // the request's, then the answer's while it stands still
  std::string received;
  std::optional<HttpServerRequest> request;  // once the head has been read
  size_t bodyLength = 0;
  std::string outgoing;
  size_t sent = 0;
};

namespace {

std::string serialize(const HttpServerResponse& response) {
  std::string out =
      "HTTP/1.1 " + std::to_string(response.status) + " " + reasonPhrase(response.status) + "\r\n";
  bool hasType = false;
  for (const auto& [name, value] : response.headers) {
    out += name + ": " + value + "\r\n";
    if (strcasecmp(name.c_str(), "Content-Type") == 0) hasType = true;
  }
  if (!hasType) out += "Content-Type: text/plain; charset=utf-8\r\n";
  out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  out += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
  out.append(response.body.begin(), response.body.end());
  return out;
}

HttpServerResponse refusal(int status) {
  return HttpServerResponse::text(status, "text/plain; charset=utf-8", reasonPhrase(status));
}

}  // namespace

HttpServerResponse HttpServerResponse::text(int status, const std::string& contentType,
                                            const std::string& body) {
  HttpServerResponse response;
  response.status = status;
  response.headers.emplace_back("Content-Type", contentType);
  response.body.assign(body.begin(), body.end());
  return response;
}

// Connections waiting to be accepted: room for a client that opens a grid page's twenty at once (a full
// backlog drops the surplus, whose connects then wait a second for their retry).
constexpr int kListenBacklog = 64;

std::unique_ptr<LoopbackHttpServer> LoopbackHttpServer::start(Handler handler, size_t maxBodyBytes) {
  LoopbackServerLimits limits;
  limits.maxBodyBytes = maxBodyBytes;
  return start(std::move(handler), limits);
}

std::unique_ptr<LoopbackHttpServer> LoopbackHttpServer::start(Handler handler,
                                                              const LoopbackServerLimits& limits) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    core::log("loopback server: no socket: %s", std::strerror(errno));
    return nullptr;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;  // any free port
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(fd, kListenBacklog) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    core::log("loopback server: cannot listen: %s", std::strerror(errno));
    ::close(fd);
    return nullptr;
  }
  std::unique_ptr<LoopbackHttpServer> server(
      new LoopbackHttpServer(fd, ntohs(address.sin_port), std::move(handler), limits));
  server->watchListener();
  return server;
}

LoopbackHttpServer::LoopbackHttpServer(int listenFd, uint16_t port, Handler handler,
                                       const LoopbackServerLimits& limits)
    : listenFd_(listenFd), port_(port), handler_(std::move(handler)), limits_(limits) {}

LoopbackHttpServer::~LoopbackHttpServer() {
  *alive_ = false;
  auto& loop = core::RunLoop::main();
  loop.cancelDelayedCalls(this);
  loop.removeWatch(listenWatch_);
  for (auto& [id, connection] : connections_) {
    loop.removeWatch(connection->watch);
    ::close(connection->fd);
  }
  ::close(listenFd_);
}

std::string LoopbackHttpServer::baseURL() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

void LoopbackHttpServer::watchListener() {
  listenWatch_ = core::RunLoop::main().watchFd(listenFd_, core::FdEvents::Readable,
                                               [this](core::FdEvents) { acceptConnections(); });
}

void LoopbackHttpServer::acceptConnections() {
  while (connections_.size() < limits_.maxConnections) {
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      const int reason = errno;
      if (reason == EAGAIN || reason == EWOULDBLOCK) {
        shortageLogged_ = false;  // every waiting client taken: a later shortage is news again
        return;
      }
      // The client that was waiting has gone (or its network failed): the next one may be fine.
      if (reason == EINTR || reason == ECONNABORTED || reason == EPROTO || reason == ENETDOWN ||
          reason == ENETUNREACH || reason == EHOSTUNREACH)
        continue;
      // Out of descriptors or memory: the listening socket stays readable, so looking at it again
      // would only wake the loop at once, again and again.
      if (!shortageLogged_)
        core::log("loopback server: cannot take a client: %s; waiting for a connection to end",
                  std::strerror(reason));
      shortageLogged_ = true;
      return pauseAccepting(true);
    }
    const uint64_t id = nextId_++;
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    connection->watch = core::RunLoop::main().watchFd(fd, core::FdEvents::Readable,
                                                      [this, id](core::FdEvents) { readFrom(id); });
    connections_[id] = std::move(connection);
    armDeadline(id);
  }
  // As many clients as it serves: the others wait in the backlog until one of these ends.
  pauseAccepting(false);
}

void LoopbackHttpServer::pauseAccepting(bool retry) {
  auto& loop = core::RunLoop::main();
  loop.removeWatch(listenWatch_);
  listenWatch_ = 0;
  acceptPaused_ = true;
  if (retry && !acceptRetry_) {
    std::weak_ptr<bool> alive = alive_;
    acceptRetry_ = loop.performAfterDelay(
        1,
        [this, alive] {
          if (alive.expired()) return;
          acceptRetry_ = 0;
          resumeAccepting();
        },
        this);
  }
}

void LoopbackHttpServer::resumeAccepting() {
  if (!acceptPaused_ || connections_.size() >= limits_.maxConnections) return;
  acceptPaused_ = false;
  if (acceptRetry_) core::RunLoop::main().cancelDelayedCall(acceptRetry_);
  acceptRetry_ = 0;
  watchListener();
}

void LoopbackHttpServer::armDeadline(uint64_t id) {
  Connection& c = *connections_.at(id);
  auto& loop = core::RunLoop::main();
  if (c.deadline) loop.cancelDelayedCall(c.deadline);
  std::weak_ptr<bool> alive = alive_;
  c.deadline = loop.performAfterDelay(
      limits_.requestSeconds,
      [this, alive, id] {
        if (alive.expired()) return;
        const auto it = connections_.find(id);
        if (it == connections_.end()) return;
        it->second->deadline = 0;
        close(id);
      },
      this);
}

void LoopbackHttpServer::readFrom(uint64_t id) {
  const auto it = connections_.find(id);
  if (it == connections_.end()) return;
  Connection& c = *it->second;
  char buffer[8192];
  for (;;) {
    const ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
    if (n > 0) {
      c.received.append(buffer, static_cast<size_t>(n));
      if (c.received.size() > kMaxHeadBytes + limits_.maxBodyBytes + 4) break;
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n < 0 && errno == EINTR) continue;
    // The peer closed (or failed) before a whole request arrived.
    close(id);
    return;
  }

  if (!c.request) {
    const size_t end = c.received.find("\r\n\r\n");
    if (end == std::string::npos) {
      if (c.received.size() > kMaxHeadBytes) respond(id, refusal(431));
      return;
    }
    if (end > kMaxHeadBytes) return respond(id, refusal(431));
    auto head = parseRequestHead(std::string_view(c.received).substr(0, end));
    if (!head) return respond(id, refusal(400));
    if (findHeader(head->headers, "Transfer-Encoding")) return respond(id, refusal(411));
    size_t length = 0;
    if (auto text = findHeader(head->headers, "Content-Length")) {
      char* stop = nullptr;
      errno = 0;
      const unsigned long long value = std::strtoull(text->c_str(), &stop, 10);
      if (text->empty() || *stop != '\0' || errno != 0 || text->find('-') != std::string::npos)
        return respond(id, refusal(400));
      if (value > limits_.maxBodyBytes) return respond(id, refusal(413));
      length = static_cast<size_t>(value);
    }
    c.request.emplace();
    static_cast<HttpRequestHead&>(*c.request) = std::move(*head);
    c.bodyLength = length;
    c.received.erase(0, end + 4);
  }
  if (c.received.size() < c.bodyLength) return;
  c.request->body.assign(c.received.begin(), c.received.begin() + static_cast<ptrdiff_t>(c.bodyLength));
  dispatch(id);
}

void LoopbackHttpServer::dispatch(uint64_t id) {
  Connection& c = *connections_.at(id);
  ++requestCount_;
  // The handler takes its time: the request is whole, and more bytes are not read as a second one.
  auto& loop = core::RunLoop::main();
  loop.removeWatch(c.watch);
  c.watch = 0;
  loop.cancelDelayedCall(c.deadline);
  c.deadline = 0;
  std::weak_ptr<bool> alive = alive_;
  auto answered = std::make_shared<bool>(false);
  Responder responder = [this, alive, id, answered](HttpServerResponse response) {
    if (alive.expired() || *answered) return;
    *answered = true;
    respond(id, std::move(response));
  };
  // The handler's answer may close the connection at once, so the request is the handler's own copy.
  const HttpServerRequest request = std::move(*c.request);
  handler_(request, std::move(responder));
}

void LoopbackHttpServer::respond(uint64_t id, HttpServerResponse response) {
  const auto it = connections_.find(id);
  if (it == connections_.end()) return;
  Connection& c = *it->second;
  c.outgoing = serialize(response);
  c.sent = 0;
  auto& loop = core::RunLoop::main();
  loop.removeWatch(c.watch);
  c.watch = 0;
  armDeadline(id);  // from now on for the answer standing still
  // Most answers fit the socket's buffer and go out at once, so they are sent even when the server is
  // closed right after answering; the rest waits until the socket takes more.
  if (!writeTo(id)) return;
  c.watch = loop.watchFd(c.fd, core::FdEvents::Writable, [this, id](core::FdEvents) { writeTo(id); });
}

bool LoopbackHttpServer::writeTo(uint64_t id) {
  const auto it = connections_.find(id);
  if (it == connections_.end()) return false;
  Connection& c = *it->second;
  const size_t before = c.sent;
  while (c.sent < c.outgoing.size()) {
    const ssize_t n = send(c.fd, c.outgoing.data() + c.sent, c.outgoing.size() - c.sent, MSG_NOSIGNAL);
    if (n > 0) {
      c.sent += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (c.sent > before) armDeadline(id);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    break;  // the peer went away
  }
  close(id);
  return false;
}

void LoopbackHttpServer::close(uint64_t id) {
  const auto it = connections_.find(id);
  if (it == connections_.end()) return;
  auto& loop = core::RunLoop::main();
  loop.removeWatch(it->second->watch);
  loop.cancelDelayedCall(it->second->deadline);
  ::shutdown(it->second->fd, SHUT_WR);
  ::close(it->second->fd);
  connections_.erase(it);
  // A descriptor and a place are free again for a client that waits.
  resumeAccepting();
}

}  // namespace net
