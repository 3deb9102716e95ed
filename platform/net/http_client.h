// The HTTP client of the web services, on libcurl: TLS certificates verified, http and https only,
// redirects followed as http_redirect.h says (never carrying a body or credentials to another origin,
// never from https to http), cookies kept for the run in one store that every request shares.
//
// Every call ends by its deadline (HttpRequest::deadlineSeconds, by default four idle time-outs plus a
// second for every 8 KB it uploads) as well as after its idle time-out, both as kHttpErrorTimedOut: a
// reply trickled a byte at a time moves too much for the one and is cut by the other.
//
// Synchronous requests are for worker threads (an upload); the main thread never waits on the network,
// so it is refused there. Asynchronous connections (thumbnails) run on a worker of their own and report
// on the main run loop. Nothing here logs a query, a header or a body: they may hold secrets.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/net/http_types.h"

namespace net {

// Sends the request and waits for the whole reply. Any HTTP status is a reply; failures are transport
// failures. On the main thread it fails at once with kHttpErrorOnMainThread.
HttpResult sendSynchronousRequest(const HttpRequest& request);

// Removes from the shared store every cookie that a request to the URL would send.
void deleteCookiesForURL(const std::string& url);
// Names of the cookies a request to the URL would send (tests, and deciding whether a login is kept).
std::vector<std::string> cookieNamesForURL(const std::string& url);

// An asynchronous request. Its handlers run on the main thread, in order: each piece of the body as it
// arrives, then once either the finished reply (without the body already handed over) or the failure.
// Nothing is reported after cancel() or once the connection is dropped; dropping it cancels the transfer.
class HttpConnection {
 public:
  struct Handlers {
    std::function<void(std::span<const uint8_t> chunk)> didReceiveData;
    std::function<void(const HttpResult& reply)> didFinish;
  };

  // Main thread.
  static std::shared_ptr<HttpConnection> start(HttpRequest request, Handlers handlers);
  ~HttpConnection();
  HttpConnection(const HttpConnection&) = delete;
  HttpConnection& operator=(const HttpConnection&) = delete;

  void cancel();
  bool isFinished() const { return finished_; }

  struct Transfer;  // what the worker shares with the connection

 private:
  HttpConnection(Handlers handlers, std::shared_ptr<Transfer> transfer);
  void deliverChunk(std::span<const uint8_t> chunk);
  void deliverEnd(const HttpResult& reply);

  Handlers handlers_;
  std::shared_ptr<Transfer> transfer_;
  bool finished_ = false;
};

}  // namespace net
