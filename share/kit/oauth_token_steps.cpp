#include "share/kit/oauth_token_steps.h"

#include "platform/core/log.h"
#include "share/kit/oauth_header.h"
#include "share/kit/oauth_signing.h"
#include "share/kit/url_encoding.h"
#include "share/kit/web_error.h"

namespace quilt {

namespace {

constexpr const char* kSignatureMethod = "HMAC-SHA1";
constexpr const char* kVersion = "1.0";

std::string fieldOr(const ReplyFields& fields, const char* name) {
  const auto found = fields.find(name);
  return found == fields.end() ? std::string() : found->second;
}

net::HttpRequest signedTokenRequest(const OAuthService& service, const std::string& url,
                                    const OAuthStepEntries& entries, const std::string& tokenSecret) {
  const std::string signature =
      oauthStepSignature("POST", url, oauthStepParameterText(entries), service.consumerSecret, tokenSecret);
  net::HttpRequest request;
  request.method = "POST";
  request.url = url;
  request.timeoutSeconds = service.timeoutSeconds;
  request.headers.emplace_back("Authorization", oauthStepHeader(entries, signature));
  return request;
}

// The reply's name=value pairs, decoded once: the token and its secret as the provider issued them. A
// failure before a reply, or a reply with an error status, reads as empty.
ReplyFields replyFields(const net::HttpRequest& request, const char* step) {
  const WebResult reply = requireSuccessStatus(sendWebRequest(request));
  if (!reply) {
    core::log("%s failed: %s", step, reply.error().detail.c_str());
    return {};
  }
  return parseFormEncodedReply(reply->bodyText());
}

}  // namespace

OAuthStepEntries oauthCallEntries(const std::string& consumerKey, const OAuthCredentials& credentials,
                                  const std::string& nonce, const std::string& timestamp) {
  return {consumerKey, encode_url(credentials.token), credentials.verifier, nonce, timestamp};
}

std::string oauthStepParameterText(const OAuthStepEntries& entries) {
  std::string text = "oauth_consumer_key=" + entries.consumerKey + "&oauth_nonce=" + entries.nonce +
                     "&oauth_signature_method=" + kSignatureMethod + "&oauth_timestamp=" + entries.timestamp;
  if (!entries.token.empty()) text += "&oauth_token=" + entries.token + "&oauth_verifier=" + entries.verifier;
  return text + "&oauth_version=" + kVersion;
}

std::string oauthStepSignature(const std::string& method, const std::string& url,
                               const std::string& parameterText, const std::string& consumerSecret,
                               const std::string& tokenSecret) {
  const std::string base = method + "&" + encode_url(url) + "&" + encode_url(parameterText);
  return encode_url(signText(base, encode_url(consumerSecret) + "&" + encode_url(tokenSecret)));
}

std::string oauthStepHeader(const OAuthStepEntries& entries, const std::string& escapedSignature) {
  OAuthParameters header = {{"oauth_consumer_key", entries.consumerKey}};
  if (!entries.token.empty()) header.emplace_back("oauth_token", entries.token);
  header.insert(header.end(), {{"oauth_signature_method", kSignatureMethod},
                               {"oauth_signature", escapedSignature},
                               {"oauth_timestamp", entries.timestamp},
                               {"oauth_nonce", entries.nonce},
                               {"oauth_version", kVersion}});
  if (!entries.token.empty()) header.emplace_back("oauth_verifier", entries.verifier);
  return oauthAuthorizationHeader(header, {.realm = ""});
}

net::HttpRequest oauthRequestTokenRequest(const OAuthService& service, const std::string& nonce,
                                          const std::string& timestamp) {
  return signedTokenRequest(service, service.requestTokenURL,
                            {.consumerKey = service.consumerKey, .nonce = nonce, .timestamp = timestamp}, "");
}

net::HttpRequest oauthAccessTokenRequest(const OAuthService& service, const std::string& requestToken,
                                         const std::string& requestSecret, const std::string& verifier,
                                         const std::string& nonce, const std::string& timestamp) {
  return signedTokenRequest(service, service.accessTokenURL,
                            {.consumerKey = service.consumerKey,
                             .token = encode_url(requestToken),
                             .verifier = verifier,
                             .nonce = nonce,
                             .timestamp = timestamp},
                            requestSecret);
}

std::optional<ReplyFields> requestOAuthToken(const OAuthService& service) {
  ReplyFields auths = replyFields(oauthRequestTokenRequest(service, nonce(), timestamp()), "request token");
  // The pair, as the access step is signed with both: a token alone is a reply cut short or no token reply.
  if (fieldOr(auths, "oauth_token").empty() || fieldOr(auths, "oauth_token_secret").empty())
    return std::nullopt;
  return auths;
}

std::optional<OAuthCredentials> exchangeOAuthVerifier(const OAuthService& service, const ReplyFields& auths,
                                                      const std::string& verifier) {
  const ReplyFields reply = replyFields(
      oauthAccessTokenRequest(service, fieldOr(auths, "oauth_token"), fieldOr(auths, "oauth_token_secret"),
                              verifier, nonce(), timestamp()),
      "access token");
  const std::string token = fieldOr(reply, "oauth_token"), secret = fieldOr(reply, "oauth_token_secret");
  if (token.empty() || secret.empty()) return std::nullopt;
  return OAuthCredentials{token, secret, verifier};
}

}  // namespace quilt
