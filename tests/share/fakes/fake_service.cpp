/*
 * Runs a loopback HTTP server whose handler records every request, picks an answer by route key
 * and replies either at once or later. handle() tries to read the body as an XML-RPC call and
 * looks for a Flickr method in the query or form body. It then tries the keys "xmlrpc:", "flickr:"
 * and "path:" in that order against routes_, and falls back to a 404 page. With a delay set or
 * answers held, answerLater() starts a thread that waits on stopping_ under mutex_ until answers
 * are released and the due time passes, then posts the reply to the main run loop. stopped_ and
 * the weak pointer to alive_ let the destructor wake and join those threads and drop replies that
 * are still queued.
 */
#include "tests/share/fakes/fake_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "platform/core/run_loop.h"

namespace share_fakes {

namespace {

constexpr char kNotFoundPage[] =
    "<html><head><title>404 Not Found</title></head><body><h1>Not Found</h1></body></html>\n";

// Looks in the query first, then in the body according to its Content-Type. A multipart body that
// fails to decode or has no method part ends the search without trying the URL-encoded reading.
std::optional<std::string> flickrMethod(const RecordedRequest& request) {
  if (auto query = decodeFormURLEncoded(request.query))
    if (auto method = formField(*query, "method")) return method;
  const auto contentType = request.header("Content-Type").value_or("");
  // rfind with position 0 is a prefix test, so parameters after the type, such as "; boundary=",
  // still match.
  if (contentType.rfind("multipart/", 0) == 0) {
    if (auto body = decodeMultipart(contentType, request.body))
      for (const auto& part : body->parts)
        if (part.name == "method") return part.text();
    return std::nullopt;
  }
  if (contentType.rfind("application/x-www-form-urlencoded", 0) == 0)
    if (auto fields = decodeFormURLEncoded(request.bodyText())) return formField(*fields, "method");
  return std::nullopt;
}

}  // namespace

// Reads the whole file in binary from QUILT_FIXTURE_DIR. A missing file marks the current test
// failed, but a 500 reply is still returned so the handler has something to send.
CannedReply CannedReply::fixture(const std::string& relativePath, std::string contentType) {
  const std::string path = std::string(QUILT_FIXTURE_DIR) + "/" + relativePath;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    ADD_FAILURE() << "no fixture " << path;
    return text(500, "missing fixture " + relativePath);
  }
  std::ostringstream bytes;
  bytes << file.rdbuf();
  CannedReply reply;
  reply.contentType = std::move(contentType);
  reply.body = bytes.str();
  return reply;
}

CannedReply CannedReply::text(int status, std::string body, std::string contentType) {
  CannedReply reply;
  reply.status = status;
  reply.body = std::move(body);
  reply.contentType = std::move(contentType);
  return reply;
}

// Replaces each occurrence and resumes the search after the inserted text, so a replacement that
// contains from cannot loop. For example, from "a" and to "aa" on "a" gives "aa", and the next
// search starts at 2 and finds nothing. An empty from returns the copy unchanged, since find would
// match at every position.
CannedReply CannedReply::replacing(const std::string& from, const std::string& to) const {
  CannedReply reply = *this;
  if (from.empty()) return reply;
  for (size_t at = reply.body.find(from); at != std::string::npos; at = reply.body.find(from, at + to.size()))
    reply.body.replace(at, from.size(), to);
  return reply;
}

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
  return net::findHeader(headers, name);
}

// Query fields come first, then the fields of a URL-encoded body; a part that fails to decode adds
// nothing instead of failing the whole.
FormFields RecordedRequest::formFields() const {
  FormFields fields = decodeFormURLEncoded(query).value_or(FormFields{});
  if (header("Content-Type").value_or("").rfind("application/x-www-form-urlencoded", 0) == 0)
    for (auto& field : decodeFormURLEncoded(bodyText()).value_or(FormFields{}))
      fields.push_back(std::move(field));
  return fields;
}

// The server calls handle for each request; if the start fails, the test fails and baseURL returns
// a fixed address.
FakeService::FakeService(size_t maxBodyBytes) {
  server_ = net::LoopbackHttpServer::start(
      [this](const net::HttpServerRequest& request, net::LoopbackHttpServer::Responder respond) {
        handle(request, std::move(respond));
      },
      maxBodyBytes);
  EXPECT_TRUE(server_) << "the fake service could not listen";
}

// Setting stopped_ under the mutex wakes each waiter out of both its waits, so the joins return at
// once. Replies already posted to the main loop check the weak pointer to alive_, which expires
// when this object's members are destroyed.
FakeService::~FakeService() {
  *alive_ = false;
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  stopping_.notify_all();
  for (auto& waiter : waiters_) waiter.join();
}

std::string FakeService::baseURL() const {
  return server_ ? server_->baseURL() : std::string("http://127.0.0.1:9");
}

// The canned reply is wrapped in an Answer that returns a copy of it for every request;
// registering the same key again replaces the earlier answer.
void FakeService::onPath(const std::string& path, CannedReply reply) {
  onPath(path, [reply](const RecordedRequest&) { return reply; });
}
void FakeService::onPath(const std::string& path, Answer answer) {
  routes_["path:" + path] = std::move(answer);
}
void FakeService::onFlickrMethod(const std::string& method, CannedReply reply) {
  onFlickrMethod(method, [reply](const RecordedRequest&) { return reply; });
}
void FakeService::onFlickrMethod(const std::string& method, Answer answer) {
  routes_["flickr:" + method] = std::move(answer);
}
void FakeService::onXmlRpcMethod(const std::string& methodName, CannedReply reply) {
  onXmlRpcMethod(methodName, [reply](const RecordedRequest&) { return reply; });
}
void FakeService::onXmlRpcMethod(const std::string& methodName, Answer answer) {
  routes_["xmlrpc:" + methodName] = std::move(answer);
}

std::vector<RecordedRequest> FakeService::requestsTo(const std::string& route) const {
  std::vector<RecordedRequest> found;
  for (const auto& request : requests_)
    if (request.route == route) found.push_back(request);
  return found;
}

// Turns the main loop until answered_ reaches count or the seconds run out; delayed answers are
// counted only when they are sent from the main loop.
bool FakeService::waitForAnswers(size_t count, double seconds) {
  return core::RunLoop::main().runUntil([&] { return answered_ >= count; }, seconds);
}

void FakeService::handle(const net::HttpServerRequest& request, net::LoopbackHttpServer::Responder respond) {
  RecordedRequest recorded;
  // Slice assignment copies the request's base part into the record, leaving the route and the
  // decoded call to be filled in.
  static_cast<net::HttpServerRequest&>(recorded) = request;
  recorded.xmlRpcCall = decodeXmlRpcCall(request.bodyText());
  // The candidates are tried in order, so an XML-RPC route beats a Flickr route, which beats the
  // path; the first key present wins and becomes the recorded route.
  std::vector<std::string> candidates;
  if (recorded.xmlRpcCall) candidates.push_back("xmlrpc:" + recorded.xmlRpcCall->methodName);
  if (auto method = flickrMethod(recorded)) candidates.push_back("flickr:" + *method);
  candidates.push_back("path:" + request.path);
  const Answer* answer = nullptr;
  for (const auto& candidate : candidates) {
    if (auto it = routes_.find(candidate); it != routes_.end()) {
      recorded.route = candidate;
      answer = &it->second;
      break;
    }
  }
  // The answer runs before the record is stored, so it sees the request, but requests() does not
  // yet include it.
  CannedReply reply = answer ? (*answer)(recorded) : CannedReply::text(404, kNotFoundPage, "text/html");
  requests_.push_back(std::move(recorded));

  net::HttpServerResponse response;
  response.status = reply.status;
  response.headers = reply.headers;
  // Content-Type is appended after the reply's own headers.
  response.headers.emplace_back("Content-Type", reply.contentType);
  response.body.assign(reply.body.begin(), reply.body.end());
  bool held = false;
  {
    // held_ is shared with the waiter threads, so it is read under the mutex.
    std::lock_guard lock(mutex_);
    held = held_;
  }
  if (delaySeconds_ <= 0 && !held) {
    ++answered_;
    respond(std::move(response));
    return;
  }
  answerLater(std::move(respond), std::move(response));
}

void FakeService::holdAnswers() {
  std::lock_guard lock(mutex_);
  held_ = true;
}

void FakeService::releaseAnswers() {
  {
    std::lock_guard lock(mutex_);
    held_ = false;
  }
  // Wakes the waiters blocked until release; the same condition variable also carries the stop
  // signal.
  stopping_.notify_all();
}

void FakeService::answerLater(net::LoopbackHttpServer::Responder respond, net::HttpServerResponse response) {
  // The due time is fixed on arrival. A request held with zero delay has due equal to its arrival
  // time, so on release wait_until returns at once and the reply is posted.
  const auto due = std::chrono::steady_clock::now() + std::chrono::duration<double>(delaySeconds_);
  std::weak_ptr<bool> alive = alive_;
  waiters_.emplace_back(
      [this, due, alive, respond = std::move(respond), response = std::move(response)]() mutable {
        {
          std::unique_lock lock(mutex_);
          // The first wait lasts until answers are released or the fake stops. wait_until returns
          // true only when stopped_ has become true, and either kind of stop ends the thread
          // without replying.
          stopping_.wait(lock, [this] { return stopped_ || !held_; });
          if (stopped_ || stopping_.wait_until(lock, due, [this] { return stopped_; })) return;
        }
        // The reply is sent from the main loop, not from this thread; if the fake is gone by then,
        // the expired weak pointer drops it.
        core::RunLoop::main().post(
            [this, alive, respond = std::move(respond), response = std::move(response)]() mutable {
              if (alive.expired()) return;
              ++answered_;
              respond(std::move(response));
            });
      });
}

}  // namespace share_fakes
