#include "platform/net/web_auth_session.h"

#include <strings.h>

#include <mutex>

#include "platform/core/log.h"
#include "platform/core/run_loop.h"

namespace net {

namespace {

std::mutex gOpenerMutex;
std::shared_ptr<BrowserOpener> gOpener;

// Shown in the browser once it has come back. The script hands a fragment (which the browser never
// sends to a server) back to the application, then clears it from the address bar.
constexpr const char* kCallbackPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Quiltorama</title></head>
<body style="font-family: sans-serif; text-align: center; margin-top: 4em">
<p id="message">You can close this page and return to Quiltorama.</p>
<script>
var fragment = window.location.hash.substring(1);
if (fragment) {
  history.replaceState(null, "", window.location.pathname);
  fetch(window.location.pathname, {method: "POST", headers: {"Content-Type": "text/plain"}, body: fragment});
}
</script>
</body></html>
)";

bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

}  // namespace

void setBrowserOpener(std::shared_ptr<BrowserOpener> opener) {
  std::lock_guard lock(gOpenerMutex);
  gOpener = std::move(opener);
}

std::shared_ptr<BrowserOpener> browserOpener() {
  std::lock_guard lock(gOpenerMutex);
  return gOpener ? gOpener : systemBrowserOpener();
}

std::string WebAuthSession::callbackPath(const std::string& callbackURL) {
  const size_t scheme = callbackURL.find("://");
  const size_t start = callbackURL.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  if (start == std::string::npos) return "/";
  const size_t end = callbackURL.find_first_of("?#", start);
  return callbackURL.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

WebAuthSession::WebAuthSession(std::string callbackURL, double timeoutSeconds)
    : callbackURL_(std::move(callbackURL)),
      path_(callbackPath(callbackURL_)),
      timeoutSeconds_(timeoutSeconds) {}

WebAuthSession::~WebAuthSession() {
  cancel();
}

bool WebAuthSession::listen() {
  if (server_) return true;
  server_ =
      LoopbackHttpServer::start([this](const HttpServerRequest& request,
                                       LoopbackHttpServer::Responder respond) { handle(request, respond); },
                                64 * 1024);
  return server_ != nullptr;
}

std::string WebAuthSession::redirectURI() {
  return listen() ? server_->baseURL() + path_ : std::string();
}

bool WebAuthSession::open(const std::string& authorizationURL, std::weak_ptr<Delegate> delegate) {
  if (!listen()) return false;
  delegate_ = std::move(delegate);
  if (!browserOpener()->openURL(authorizationURL)) return false;
  std::weak_ptr<bool> alive = alive_;
  core::RunLoop::main().performAfterDelay(
      timeoutSeconds_,
      [this, alive] {
        if (alive.expired() || !server_) return;
        core::log("sign-in: no answer from the browser in time");
        const auto delegate = delegate_.lock();
        cancel();
        if (delegate) delegate->webAuthSessionDidTimeOut();
      },
      this);
  return true;
}

void WebAuthSession::cancel() {
  core::RunLoop::main().cancelDelayedCalls(this);
  server_.reset();
  // Reports already on their way are dropped.
  alive_ = std::make_shared<bool>(true);
}

void WebAuthSession::handle(const HttpServerRequest& request, LoopbackHttpServer::Responder respond) {
  if (!startsWithIgnoringCase(request.path, path_)) {
    respond(HttpServerResponse::text(404, "text/plain; charset=utf-8", "Not Found"));
    return;
  }
  if (request.method == "GET") {
    respond(HttpServerResponse::text(200, "text/html; charset=utf-8", kCallbackPage));
    const char* joiner = callbackURL_.find('?') == std::string::npos ? "?" : "&";
    if (!request.query.empty()) report(callbackURL_ + joiner + request.query);
    return;
  }
  if (request.method == "POST") {
    const std::string fragment = request.bodyText();
    respond(HttpServerResponse::text(204, "text/plain; charset=utf-8", ""));
    if (!fragment.empty() && fragment.find_first_of("\r\n") == std::string::npos)
      report(callbackURL_ + "#" + fragment);
    return;
  }
  respond(HttpServerResponse::text(405, "text/plain; charset=utf-8", "Method Not Allowed"));
}

void WebAuthSession::report(const std::string& callbackURL) {
  // Reported from the run loop, outside the server's own call, as the delegate may end the session.
  std::weak_ptr<bool> alive = alive_;
  core::RunLoop::main().post([this, alive, callbackURL] {
    if (alive.expired()) return;
    if (auto delegate = delegate_.lock()) delegate->webAuthSessionDidReceiveCallback(callbackURL);
  });
}

}  // namespace net
