// Helpers for tests that talk to loopback fakes: synchronous requests made from a worker while the main
// loop serves, a fake that records requests and answers from a table, and a browser that only records.
#pragma once

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/run_loop.h"
#include "platform/net/browser_opener.h"
#include "platform/net/http_client.h"
#include "platform/net/loopback_http_server.h"

namespace net_test {

// Runs the work on a worker thread and the main loop until it is done (or `seconds` of real time pass).
template <typename Work>
auto onWorker(Work work, double seconds = 30) {
  using Result = decltype(work());
  std::optional<Result> result;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    result.emplace(work());
    done = true;
    core::RunLoop::main().post([] {});  // wakes the loop to look at `done`
  });
  core::RunLoop::main().runUntil([&] { return done.load(); }, seconds);
  worker.join();
  return std::move(*result);
}

// The loopback address with a port, and a port on it that nobody listens on (just released).
inline sockaddr_in loopbackAddress(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return address;
}
inline uint16_t unusedLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = loopbackAddress(0);
  socklen_t length = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}
// Connects a plain socket to the loopback port; -1 when nobody listens.
inline int connectToLoopback(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in address = loopbackAddress(port);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
  close(fd);
  return -1;
}

// Reads the socket until the peer ends the stream (or an error), closes it, and answers what arrived.
inline std::string readToEndAndClose(int fd) {
  std::string received;
  char buffer[65536];
  for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
    received.append(buffer, static_cast<size_t>(n));
  close(fd);
  return received;
}

inline net::HttpResult sendFromWorker(const net::HttpRequest& request) {
  return onWorker([&] { return net::sendSynchronousRequest(request); });
}

inline net::HttpRequest get(const std::string& url) {
  net::HttpRequest request;
  request.url = url;
  request.timeoutSeconds = 10;
  return request;
}

// A server on a thread of its own that answers one request with a 200 reply whose body of `bytes` bytes
// comes one byte every `interval`, until all is sent or the client hangs up: a peer slow enough to hold a
// call for ever that never stands still long enough for an idle time-out.
class TricklingServer {
 public:
  TricklingServer(int bytes, std::chrono::milliseconds interval)
      : listenFd_(socket(AF_INET, SOCK_STREAM, 0)), wake_(eventfd(0, 0)), bytes_(bytes) {
    sockaddr_in address = loopbackAddress(0);
    socklen_t length = sizeof address;
    EXPECT_EQ(bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(listenFd_, 4), 0);
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this, interval] { serve(static_cast<int>(interval.count())); });
  }
  ~TricklingServer() {
    const uint64_t one = 1;
    EXPECT_EQ(write(wake_, &one, sizeof one), static_cast<ssize_t>(sizeof one));
    thread_.join();
    close(listenFd_);
    close(wake_);
  }
  std::string url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Body bytes sent so far.
  int sent() const { return sent_; }

 private:
  // Waits up to `milliseconds` (-1: for ever) for the socket to be readable; false once told to stop.
  bool waitFor(int fd, int milliseconds) const {
    pollfd fds[] = {{fd, POLLIN, 0}, {wake_, POLLIN, 0}};
    poll(fds, 2, milliseconds);
    return fds[1].revents == 0;
  }
  void serve(int intervalMilliseconds) {
    if (!waitFor(listenFd_, -1)) return;
    const int fd = accept(listenFd_, nullptr, nullptr);
    if (fd < 0) return;
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos && waitFor(fd, -1)) {
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      head.append(buffer, static_cast<size_t>(n));
    }
    const std::string reply =
        "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(bytes_) + "\r\n\r\n";
    bool open = send(fd, reply.data(), reply.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(reply.size());
    while (open && sent_ < bytes_) {
      open = send(fd, "x", 1, MSG_NOSIGNAL) == 1;
      if (open) ++sent_;
      if (!open || !waitFor(fd, intervalMilliseconds)) break;
      const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);  // 0: the client hung up
      open = n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
    }
    close(fd);
  }

  const int listenFd_;
  const int wake_;
  const int bytes_;
  uint16_t port_ = 0;
  std::atomic<int> sent_{0};
  std::thread thread_;
};

// A fake service: records every request and answers it with the route registered for its path (404
// for none). Runs on the main loop.
class FakeService {
 public:
  using Route = std::function<net::HttpServerResponse(const net::HttpServerRequest&)>;

  explicit FakeService(size_t maxBodyBytes = size_t{16} << 20) {
    server_ = net::LoopbackHttpServer::start(
        [this](const net::HttpServerRequest& request, net::LoopbackHttpServer::Responder respond) {
          requests.push_back(request);
          const auto it = routes_.find(request.path);
          respond(it == routes_.end() ? net::HttpServerResponse::text(404, "text/plain", "no route")
                                      : it->second(request));
        },
        maxBodyBytes);
    EXPECT_TRUE(server_);
  }
  void route(const std::string& path, Route answer) { routes_[path] = std::move(answer); }
  void route(const std::string& path, int status, const std::string& body,
             const std::string& contentType = "text/plain") {
    routes_[path] = [=](const net::HttpServerRequest&) {
      return net::HttpServerResponse::text(status, contentType, body);
    };
  }
  std::string url(const std::string& path) const { return server_->baseURL() + path; }
  // The requests made to the path, in order.
  std::vector<net::HttpServerRequest> requestsTo(const std::string& path) const {
    std::vector<net::HttpServerRequest> found;
    for (const auto& request : requests)
      if (request.path == path) found.push_back(request);
    return found;
  }

  std::vector<net::HttpServerRequest> requests;

 private:
  std::unique_ptr<net::LoopbackHttpServer> server_;
  std::map<std::string, Route> routes_;
};

// "scheme://host:port" of an address.
inline std::string originOf(const std::string& url) {
  const size_t scheme = url.find("://");
  return url.substr(0, url.find('/', scheme == std::string::npos ? 0 : scheme + 3));
}

// The post a sign-in's callback page makes with its script: the state the page carries and the fragment,
// from the page's own origin. Nothing when the page carries no state.
inline std::optional<net::HttpRequest> callbackPagePost(const std::string& pageURL, const std::string& page,
                                                        const std::string& fragment) {
  const size_t start = page.find("\"state=");
  if (start == std::string::npos) return std::nullopt;
  const size_t end = page.find('&', start);
  net::HttpRequest post = get(pageURL.substr(0, pageURL.find_first_of("?#")));
  post.method = "POST";
  post.headers.emplace_back("Origin", originOf(pageURL));
  post.headers.emplace_back("Content-Type", "text/plain");
  const std::string body = page.substr(start + 1, end - start) + "fragment=" + fragment;
  post.body.assign(body.begin(), body.end());
  return post;
}

// Records the pages a sign-in would have opened, and can refuse to open them.
class RecordingBrowserOpener : public net::BrowserOpener {
 public:
  bool openURL(const std::string& url) override {
    opened.push_back(url);
    return available;
  }
  std::vector<std::string> opened;
  bool available = true;
};

// A browser that goes where the opened page sends it: redirects are followed one by one, and when the
// last one carried a fragment to a page whose script hands fragments back, the fragment is posted back as
// that script would (callbackPagePost). Runs on a worker of its own; the caller keeps the main loop running
// meanwhile.
class NavigatingBrowser : public net::BrowserOpener {
 public:
  ~NavigatingBrowser() override { waitUntilIdle(); }
  bool openURL(const std::string& url) override {
    opened.push_back(url);
    waitUntilIdle();
    worker_ = std::thread([this, url] { navigate(url); });
    return true;
  }
  void waitUntilIdle() {
    if (worker_.joinable()) worker_.join();
  }
  std::vector<std::string> opened;
  std::atomic<int> pagesShown{0};

 private:
  void navigate(std::string url) {
    std::string fragment;
    for (int hop = 0; hop < 5; ++hop) {
      const size_t hash = url.find('#');
      if (hash != std::string::npos) {
        fragment = url.substr(hash + 1);
        url.resize(hash);
      }
      net::HttpRequest request = get(url);
      request.followRedirects = false;
      const auto reply = net::sendSynchronousRequest(request);
      if (!reply) return;
      const auto location = reply->header("Location");
      if (reply->statusCode / 100 == 3 && location) {
        url = *location;
        continue;
      }
      ++pagesShown;
      if (!fragment.empty() && reply->bodyText().find("location.hash") != std::string::npos) {
        if (const auto post = callbackPagePost(url, reply->bodyText(), fragment))
          net::sendSynchronousRequest(*post);
      }
      return;
    }
  }
  std::thread worker_;
};

}  // namespace net_test
