// The test side of the standard OAuth provider (tests/share/oauth_provider/oauth_provider.py "serve"): its
// loopback address and endpoints, the consumers it knows, the browser's part of a sign-in, and its verdict
// on a signed request the loopback fake received.
#pragma once

#include <optional>
#include <string>

#include "share/kit/json_value.h"
#include "tests/share/fakes/fake_service.h"
#include "tests/share/line_process.h"

namespace share_test {

// The exit status of a peer whose packages are not installed (scripts/setup installs them).
inline constexpr int kProviderSkipped = 77;

// A token secret's (or an access token's) ending that a reply escapes in every way there is: "+" and "/"
// and "=" and "&", and a blank, which a form reply writes as "+". Signed with the secret or the token as
// the reply spells it, or escaped twice, a request is refused.
inline constexpr const char* kAwkwardSecretEnding = "+/=&x y";

struct OAuthProvider {
  LineProcess process;
  // "http://127.0.0.1:<port>". Its endpoints: url + "/oauth/request_token" (the consumer's signature checked,
  // no oauth_callback needed), "/oauth/authorize" (the browser's page), "/oauth/access_token" (request token
  // and verifier exchanged) and "/oauth2/authorize" (the implicit grant, response_type=token).
  std::string url;

  // Starts it: 0, or kProviderSkipped where oauthlib is missing, or 1 (with the failure added).
  int start();
  // A consumer (OAuth 1.0) and client id (OAuth 2) it accepts.
  void addClient(const std::string& key, const std::string& secret);
  // Every token secret it issues from now on ends with `ending` (its form replies escape it).
  void endSecretsWith(const std::string& ending);
  // The same for every access token: a client writes it escaped once in its header and signed text.
  void endAccessTokensWith(const std::string& ending);

  // The browser's part: the authorize page at `authorizeURL` opened (the callback, when given, stands for
  // the return address the browser knows), answered with where the provider redirects: the callback with
  // oauth_token and oauth_verifier, or with #access_token=... for OAuth 2. Nothing when it does not redirect.
  std::optional<std::string> authorize(const std::string& authorizeURL, const std::string& callback = "");

  struct Verdict {
    bool valid = false;
    std::string reason;  // the checks that failed, as the provider names them
  };
  // A request the fake received, checked as the provider checks it: signed by a known consumer with an
  // access token it issued (a protected resource), or by the consumer alone. `signedURL` is the address
  // the client signed (the fake's address and the request's target).
  Verdict verifyResource(const share_fakes::RecordedRequest& request, const std::string& signedURL);
  Verdict verifySignatureOnly(const share_fakes::RecordedRequest& request, const std::string& signedURL);
  // True when the implicit grant issued this access token.
  bool issuedBearerToken(const std::string& token);
  // An xAuth sign-in the fake received, answered as the service would: the consumer's signature verified,
  // x_auth_mode=client_auth and this user name and password; then an access token is issued (which
  // verifyResource accepts) and `reply` is the form reply "oauth_token=...&oauth_token_secret=...".
  struct XAuthAnswer {
    Verdict verdict;
    std::string reply;
  };
  XAuthAnswer xAuthAccessToken(const share_fakes::RecordedRequest& request, const std::string& signedURL,
                               const std::string& user, const std::string& password);

 private:
  void endIssuedWith(const char* what, const std::string& ending);
  Verdict verify(const char* mode, const share_fakes::RecordedRequest& request, const std::string& signedURL);
  // A command carrying the request as the fake received it (method, signed address, headers, body).
  static quilt::JsonObject requestCommand(const char* command, const share_fakes::RecordedRequest& request,
                                          const std::string& signedURL);
  std::optional<quilt::JsonValue> ask(const quilt::JsonValue& command);
};

// The request as it reached the fake, sent on to the provider at `path` (its own path unless given) with
// the same method, header fields (the Host field too, so the provider reads the address the view signed)
// and body; the provider's answer (status, body, Content-Type, Location) comes back as the fake's.
share_fakes::CannedReply handOn(const OAuthProvider& provider, const share_fakes::RecordedRequest& request,
                                const std::string& path = "");

}  // namespace share_test
