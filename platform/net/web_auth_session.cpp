#include "platform/net/web_auth_session.h"

#include <mutex>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/crypto/random_bytes.h"
#include "platform/net/web_auth_callback.h"

namespace net {

namespace {

std::mutex gOpenerMutex;
std::shared_ptr<BrowserOpener> gOpener;

// Shown in the browser once it has come back. The script hands a fragment (which the browser never
// sends to a server) back to the application with the session's state in place of STATE, then clears it
// from the address bar. The state is URL-safe text, so it stands in the script as it is.
constexpr std::string_view kCallbackPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Quiltorama</title></head>
<body style="font-family: sans-serif; text-align: center; margin-top: 4em">
<p id="message">You can close this page and return to Quiltorama.</p>
<script>
var fragment = window.location.hash.substring(1);
if (fragment) {
  history.replaceState(null, "", window.location.pathname);
  fetch(window.location.pathname, {method: "POST", headers: {"Content-Type": "text/plain"},
                                   body: "state=STATE&fragment=" + fragment});
}
</script>
</body></html>
)";
constexpr std::string_view kStatePlaceholder = "STATE";

// Shown when the page above is asked for again: the browser that was meant to have it may not be the one
// that got it, and the state is never handed out twice.
constexpr std::string_view kPageAlreadyOpened = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Quiltorama</title></head>
<body style="font-family: sans-serif; text-align: center; margin-top: 4em">
<p>This sign-in page has already been opened. If that was not you, cancel the sign-in in Quiltorama and
start it again.</p>
</body></html>
)";

// 128 bits each: neither the path nor the state can be guessed.
constexpr size_t kSecretBytes = 16;

HttpServerResponse callbackPage(const std::string& state) {
  std::string page(kCallbackPage);
  page.replace(page.find(kStatePlaceholder), kStatePlaceholder.size(), state);
  auto response = HttpServerResponse::text(200, "text/html; charset=utf-8", page);
  response.headers.emplace_back("Cache-Control", "no-store");
  return response;
}

HttpServerResponse pageAlreadyOpened() {
  return HttpServerResponse::text(409, "text/html; charset=utf-8", std::string(kPageAlreadyOpened));
}

HttpServerResponse refusal(int status, const char* reason) {
  core::log("sign-in: a request to the callback was refused: %s", reason);
  return HttpServerResponse::text(status, "text/plain; charset=utf-8", "Refused");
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

WebAuthSession::WebAuthSession(std::string callbackURL, double timeoutSeconds, ResultIn resultIn)
    : callbackURL_(std::move(callbackURL)),
      // Appended rather than "/" + text: GCC 12 warns falsely (-Wrestrict) about the latter when optimising.
      path_(std::string("/").append(crypto::randomURLSafeText(kSecretBytes))),
      state_(crypto::randomURLSafeText(kSecretBytes)),
      timeoutSeconds_(timeoutSeconds),
      resultIn_(resultIn) {}

WebAuthSession::~WebAuthSession() {
  cancel();
}

bool WebAuthSession::listen() {
  if (server_) return true;
  server_ =
      LoopbackHttpServer::start([this](const HttpServerRequest& request,
                                       LoopbackHttpServer::Responder respond) { handle(request, respond); },
                                kListenerLimits);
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
  const std::string origin = server_->baseURL();
  if (!isAddressedTo(request, origin.substr(origin.find("//") + 2)) || request.path != path_) {
    respond(HttpServerResponse::text(404, "text/plain; charset=utf-8", "Not Found"));
    return;
  }
  if (request.method == "GET") return takeGet(request, respond);
  if (request.method == "POST") return takePost(request, respond);
  respond(HttpServerResponse::text(405, "text/plain; charset=utf-8", "Method Not Allowed"));
}

void WebAuthSession::takeGet(const HttpServerRequest& request, const LoopbackHttpServer::Responder& respond) {
  if (resultIn_ == ResultIn::Fragment && queryCarriesToken(request.query))
    return respond(refusal(403, "it carries a token in its query"));
  if (pageServed_) {
    core::log("sign-in: the callback page was asked for again");
    respond(pageAlreadyOpened());
  } else {
    pageServed_ = true;
    respond(callbackPage(state_));
  }
  if (request.query.empty()) return;
  if (completed_) {
    core::log("sign-in: a second return to the callback was not taken");
    return;
  }
  const char* joiner = callbackURL_.find('?') == std::string::npos ? "?" : "&";
  complete(callbackURL_ + joiner + request.query);
}

void WebAuthSession::takePost(const HttpServerRequest& request,
                              const LoopbackHttpServer::Responder& respond) {
  if (completed_) return respond(refusal(409, "the sign-in has already come back"));
  if (!comesFromOrigin(request, server_->baseURL()))
    return respond(refusal(403, "it does not come from the callback page"));
  const auto fragment = postedFragment(request.bodyText(), state_);
  if (!fragment) return respond(refusal(403, "its state or fragment is wrong"));
  respond(HttpServerResponse::text(204, "text/plain; charset=utf-8", ""));
  complete(callbackURL_ + "#" + *fragment);
}

void WebAuthSession::complete(const std::string& callbackURL) {
  completed_ = true;
  // The browser has come back: what the time-out waited for is over.
  core::RunLoop::main().cancelDelayedCalls(this);
  // Reported from the run loop, outside the server's own call, as the delegate may end the session.
  std::weak_ptr<bool> alive = alive_;
  core::RunLoop::main().post([this, alive, callbackURL] {
    if (alive.expired()) return;
    if (auto delegate = delegate_.lock()) delegate->webAuthSessionDidReceiveCallback(callbackURL);
  });
}

}  // namespace net
