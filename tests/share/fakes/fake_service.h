// The loopback fake service the web-service tests share: an HTTP server on 127.0.0.1 (a free port) run
// by the main loop, answering each request by its XML-RPC methodName, its Flickr "method=" (in the query
// or a URL-encoded or form-data body) or its path, in that order, from canned replies (usually fixture
// files), optionally after a delay in real time, and recording every request for the test to read back.
// A request no route takes is answered 404 with a small HTML page, as a web server that is no service.
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/loopback_http_server.h"
#include "tests/share/fakes/form_body.h"
#include "tests/share/fakes/xmlrpc_call.h"

namespace share_fakes {

struct CannedReply {
  int status = 200;
  std::string contentType = "text/xml";
  std::string body;
  net::HttpHeaders headers;  // more header fields

  // tests/fixtures/<relativePath>; a missing file fails the test and answers 500.
  static CannedReply fixture(const std::string& relativePath, std::string contentType = "text/xml");
  static CannedReply text(int status, std::string body, std::string contentType = "text/plain");
  // The same reply with every `from` in its body replaced (a recorded reply's address by the fake's).
  CannedReply replacing(const std::string& from, const std::string& to) const;
};

struct RecordedRequest : net::HttpServerRequest {
  std::string route;                     // "xmlrpc:NAME", "flickr:NAME", "path:/P", or "" when none took it
  std::optional<XmlRpcCall> xmlRpcCall;  // when the body is one
  std::optional<std::string> header(std::string_view name) const;
  // The query's fields, then a URL-encoded body's (the fields an OAuth provider signs).
  FormFields formFields() const;
};

class FakeService {
 public:
  using Answer = std::function<CannedReply(const RecordedRequest&)>;

  explicit FakeService(size_t maxBodyBytes = size_t{16} << 20);
  ~FakeService();
  FakeService(const FakeService&) = delete;
  FakeService& operator=(const FakeService&) = delete;

  // "http://127.0.0.1:<port>" and that plus a path.
  std::string baseURL() const;
  std::string url(const std::string& path) const { return baseURL() + path; }

  void onPath(const std::string& path, CannedReply reply);
  void onPath(const std::string& path, Answer answer);
  void onFlickrMethod(const std::string& method, CannedReply reply);
  void onFlickrMethod(const std::string& method, Answer answer);
  void onXmlRpcMethod(const std::string& methodName, CannedReply reply);
  void onXmlRpcMethod(const std::string& methodName, Answer answer);

  // Every later answer leaves this many seconds of real time after its request arrived (whatever clock
  // the run loop keeps); the main loop goes on meanwhile.
  void setDelay(double seconds) { delaySeconds_ = seconds; }
  // Every later answer waits until releaseAnswers() (and then its delay), however long the client takes to
  // show what it shows meanwhile: a test that captures a screen while a reply is on its way holds it.
  void holdAnswers();
  void releaseAnswers();

  // Every request so far, in the order they arrived, and those one route took.
  const std::vector<RecordedRequest>& requests() const { return requests_; }
  std::vector<RecordedRequest> requestsTo(const std::string& route) const;
  // Runs the main loop until `count` requests have been answered (or `seconds` pass); false on time-out.
  bool waitForAnswers(size_t count, double seconds = 30);

 private:
  void handle(const net::HttpServerRequest& request, net::LoopbackHttpServer::Responder respond);
  void answerLater(net::LoopbackHttpServer::Responder respond, net::HttpServerResponse response);

  std::unique_ptr<net::LoopbackHttpServer> server_;
  std::map<std::string, Answer> routes_;
  std::vector<RecordedRequest> requests_;
  size_t answered_ = 0;
  double delaySeconds_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // Delayed answers wait on threads of their own, cut short when the fake goes.
  std::mutex mutex_;
  std::condition_variable stopping_;
  bool stopped_ = false;
  bool held_ = false;
  std::vector<std::thread> waiters_;
};

}  // namespace share_fakes
