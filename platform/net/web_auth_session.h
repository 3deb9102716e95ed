// A sign-in in the user's browser that comes back to the application (the practice of RFC 8252 for
// native applications): the authorisation page opens in the browser, and the service's redirect to the
// callback address is caught on a loopback port.
//
// The callback address the service is told is the loopback one, "http://127.0.0.1:<port>/<path>", whose
// path is fresh and unguessable for every session (128 random bits), as is the session's state. A
// request to any other path or host is answered "not found"; refusals are logged without their content.
// One callback is reported per session: later ones are refused.
//
// Where the service puts its result decides what is taken:
// - In the query (OAuth 1.0 verifiers): a redirect to the path that carries a query is reported at once.
// - In the fragment (implicit grants): the fragment never reaches a server, so the page served on the path
//   posts it back with a script, together with the state written into the page; the post is taken only
//   from the page's own origin with the right state (web_auth_callback.h). A query that names a token is
//   refused: the path is no secret from the user's other programs, which can read it on the browser's
//   command line, and only the page knows the state. A query without one (a refusal) is reported.
// The page with the state is served once; a later request for it gets a page that says so and carries
// no state.
//
// What is reported is the service's own callback address followed by what the browser brought ("?" (or
// "&" after a query of its own) and the query, or "#" and the fragment), so the caller reads it as it would
// have read the redirect. Main thread only; reports arrive on the main run loop, never from inside a call of
// the caller.
#pragma once

#include <memory>
#include <string>

#include "platform/net/browser_opener.h"
#include "platform/net/loopback_http_server.h"
#include "platform/net/web_auth_callback.h"

namespace net {

// The browser opener sign-ins use: the system's unless tests (or the start-up routine) set another.
void setBrowserOpener(std::shared_ptr<BrowserOpener> opener);
std::shared_ptr<BrowserOpener> browserOpener();

class WebAuthSession {
 public:
  enum class ResultIn { Query, Fragment };

  // The loopback listener's bounds: a browser opens a few connections at once and sends its request as
  // soon as it has connected.
  static constexpr LoopbackServerLimits kListenerLimits{kMaxPostedFragmentBytes + 1024, 16, 10};

  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void webAuthSessionDidReceiveCallback(const std::string& callbackURL) = 0;
    // No callback arrived within the time-out; the session has stopped.
    virtual void webAuthSessionDidTimeOut() = 0;
  };

  // callbackURL: the service's callback address, which the reports begin with; resultIn: where the
  // service puts its result.
  WebAuthSession(std::string callbackURL, double timeoutSeconds, ResultIn resultIn);
  ~WebAuthSession();
  WebAuthSession(const WebAuthSession&) = delete;
  WebAuthSession& operator=(const WebAuthSession&) = delete;

  // Binds the loopback port if not yet bound; false when it cannot be.
  bool listen();
  // The loopback callback address (binding the port first); empty when no port can be bound.
  std::string redirectURI();
  // Opens the page in the browser and starts the time-out. False when the port or the browser fail.
  bool open(const std::string& authorizationURL, std::weak_ptr<Delegate> delegate);
  // Stops listening and the time-out; nothing is reported afterwards.
  void cancel();
  bool isOpen() const { return server_ != nullptr; }
  // A callback has been reported: the session takes no other.
  bool hasCompleted() const { return completed_; }

 private:
  void handle(const HttpServerRequest& request, LoopbackHttpServer::Responder respond);
  void takeGet(const HttpServerRequest& request, const LoopbackHttpServer::Responder& respond);
  void takePost(const HttpServerRequest& request, const LoopbackHttpServer::Responder& respond);
  void complete(const std::string& callbackURL);

  const std::string callbackURL_;
  const std::string path_;
  const std::string state_;
  const double timeoutSeconds_;
  const ResultIn resultIn_;
  std::unique_ptr<LoopbackHttpServer> server_;
  bool pageServed_ = false;  // the page with the state
  std::weak_ptr<Delegate> delegate_;
  bool completed_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace net
