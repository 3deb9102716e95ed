// The OAuth 1.0 steps the toolbox services share: the request token, the access token for a verifier, and
// the signed entries of a call made with the access token. Their parameter texts are written in one fixed
// order (already the sorted order a provider uses) with the values as the caller encodes them; the base
// string is the method, "&", the escaped address and the escaped parameter text; the key is the escaped
// consumer secret, "&" and the escaped token secret (nothing after "&" for the request token).
#pragma once

#include <optional>
#include <string>

#include "platform/net/http_types.h"
#include "share/kit/reply_parsing.h"

namespace quilt {

// A service's consumer and its token endpoints.
struct OAuthService {
  std::string consumerKey{};
  std::string consumerSecret{};
  std::string requestTokenURL{};
  std::string accessTokenURL{};
  double timeoutSeconds = 15;
};

// What a sign-in leaves: the access token, its secret and the verifier it was granted for.
struct OAuthCredentials {
  std::string token{};
  std::string secret{};
  std::string verifier{};
};

// The entries of one signed step. `token` and `verifier` are written as given into the parameter text
// and the header alike (a service escapes its request token there, or not).
struct OAuthStepEntries {
  std::string consumerKey{};
  std::string token{};     // "" for the request token step: no token and no verifier entries
  std::string verifier{};  // written whenever there is a token
  std::string nonce{};
  std::string timestamp{};
};

// The entries of a call made with the access token: the token escaped (credentials hold it as issued), the
// verifier as the sign-in brought it.
OAuthStepEntries oauthCallEntries(const std::string& consumerKey, const OAuthCredentials& credentials,
                                  const std::string& nonce, const std::string& timestamp);

// "oauth_consumer_key=K&oauth_nonce=N&oauth_signature_method=HMAC-SHA1&oauth_timestamp=T
//  [&oauth_token=TOKEN&oauth_verifier=V]&oauth_version=1.0"
std::string oauthStepParameterText(const OAuthStepEntries& entries);

// The escaped HMAC-SHA1 signature of the step (see the top of this file).
std::string oauthStepSignature(const std::string& method, const std::string& url,
                               const std::string& parameterText, const std::string& consumerSecret,
                               const std::string& tokenSecret);

// The header: OAuth realm="", oauth_consumer_key, [oauth_token,] oauth_signature_method,
// oauth_signature, oauth_timestamp, oauth_nonce, oauth_version[, oauth_verifier].
std::string oauthStepHeader(const OAuthStepEntries& entries, const std::string& escapedSignature);

// The two token requests: POST, empty body, the service's time-out.
net::HttpRequest oauthRequestTokenRequest(const OAuthService& service, const std::string& nonce,
                                          const std::string& timestamp);
// Signed with the request token (escaped in the text and the header) and its secret.
net::HttpRequest oauthAccessTokenRequest(const OAuthService& service, const std::string& requestToken,
                                         const std::string& requestSecret, const std::string& verifier,
                                         const std::string& nonce, const std::string& timestamp);

// The request token step on the calling worker: the reply's fields, decoded, when its status is 2xx and
// they hold "oauth_token" and "oauth_token_secret", both filled.
std::optional<ReplyFields> requestOAuthToken(const OAuthService& service);
// The access token step for the request token's fields and the verifier: the credentials (decoded) when
// the reply's status is 2xx and it holds "oauth_token" and "oauth_token_secret".
std::optional<OAuthCredentials> exchangeOAuthVerifier(const OAuthService& service, const ReplyFields& auths,
                                                      const std::string& verifier);

}  // namespace quilt
