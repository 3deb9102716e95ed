/*
 * Builds Twitter's two OAuth 1.0 requests and reads their replies. Each request signs
 * protocolParameters plus its own parameters through the base string and HMAC-SHA1, keyed with the
 * consumer secret and the token secret (empty for the sign-in). The nonce and timestamp that went
 * into the signature then go into the Authorization header, so both must come from the same
 * TwitterSigning.
 */
#include "share/services/twitter_requests.h"

#include "share/kit/oauth_header.h"
#include "share/kit/oauth_signing.h"
#include "share/kit/url_encoding.h"
#include "share/kit/web_request.h"
#include "share/kit/xml_events.h"
#include "share/kit/xpath_query.h"

namespace quilt {

namespace {

constexpr const char* kSignatureMethod = "HMAC-SHA1";
constexpr const char* kVersion = "1.0";

// The header's entries in the service's order; every value percent-encoded as RFC 5849 3.5.1 says.
std::string authorizationHeader(const TwitterConsumer& consumer, const TwitterSigning& signing,
                                const std::string* token, const std::string& signature) {
  // This order is only the header's. The signed set comes from protocolParameters, and each value
  // is encoded here just once.
  OAuthParameters entries = {{"oauth_nonce", encodeOAuthString(signing.nonce)},
                             {"oauth_signature_method", kSignatureMethod},
                             {"oauth_timestamp", encodeOAuthString(signing.timestamp)},
                             {"oauth_consumer_key", encodeOAuthString(consumer.key)}};
  // Only the status request passes a token; the sign-in passes null and its header has no
  // oauth_token.
  if (token) entries.emplace_back("oauth_token", encodeOAuthString(*token));
  entries.emplace_back("oauth_signature", encodeOAuthString(signature));
  entries.emplace_back("oauth_version", kVersion);
  return oauthAuthorizationHeader(entries);
}

// Raw values, not encoded: this is the set that gets signed, not the header's text.
OAuthParameters protocolParameters(const TwitterConsumer& consumer, const TwitterSigning& signing) {
  return {{"oauth_consumer_key", consumer.key},
          {"oauth_nonce", signing.nonce},
          {"oauth_signature_method", kSignatureMethod},
          {"oauth_timestamp", signing.timestamp},
          {"oauth_version", kVersion}};
}

net::HttpRequest signedPost(const std::string& url, const std::string& authorization) {
  net::HttpRequest request;
  request.method = "POST";
  request.url = url;
  request.timeoutSeconds = kDefaultRequestTimeout;
  // Every request built here carries the form content type, including the status request with its
  // empty body.
  request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
  request.headers.emplace_back("Authorization", authorization);
  return request;
}

}  // namespace

net::HttpRequest twitterSignInRequest(const std::string& url, const TwitterConsumer& consumer,
                                      const std::string& user, const std::string& password,
                                      const TwitterSigning& signing) {
  OAuthParameters fields = {
      {"x_auth_mode", "client_auth"}, {"x_auth_password", password}, {"x_auth_username", user}};
  OAuthParameters signedParameters = protocolParameters(consumer, signing);
  // The xAuth fields join the signed set, so the signature covers the user name and password that
  // go in the body.
  signedParameters.insert(signedParameters.end(), fields.begin(), fields.end());
  const std::string signature =
      oauthHmacSha1Signature(oauthSignatureBaseString("POST", url, signedParameters), consumer.secret, "");
  net::HttpRequest request = signedPost(url, authorizationHeader(consumer, signing, nullptr, signature));
  std::string body;
  for (const auto& [name, value] : fields)
    body += (body.empty() ? "" : "&") + name + "=" + encodeOAuthString(value);
  request.body.assign(body.begin(), body.end());
  request.headers.emplace_back("Content-Length", std::to_string(request.body.size()));
  return request;
}

net::HttpRequest twitterStatusRequest(const std::string& url, const TwitterConsumer& consumer,
                                      const std::string& token, const std::string& tokenSecret,
                                      const std::string& status, const TwitterSigning& signing) {
  OAuthParameters signedParameters = protocolParameters(consumer, signing);
  signedParameters.emplace_back("oauth_token", token);
  // The status is signed raw; it is encoded only where it goes into the address.
  signedParameters.emplace_back("status", status);
  const std::string signature = oauthHmacSha1Signature(
      oauthSignatureBaseString("POST", url, signedParameters), consumer.secret, tokenSecret);
  // The status travels only in the query, so this request's body stays empty.
  return signedPost(url + "?status=" + encodeOAuthString(status),
                    authorizationHeader(consumer, signing, &token, signature));
}

ReplyFields parsingAccessToken(std::string_view reply) {
  // The token and its secret as issued: the signing escapes them once more, as RFC 5849 says.
  return parseFormEncodedReply(reply);
}

bool signedIn(const ReplyFields& authData) {
  // Two pairs are not enough: a refusal such as "error=...&error_description=..." has two as well.
  const auto filled = [&](const char* name) {
    const auto found = authData.find(name);
    return found != authData.end() && !found->second.empty();
  };
  return filled("oauth_token") && filled("oauth_token_secret");
}

int twitterStatusOutcome(std::span<const uint8_t> reply) {
  // Only a whole document is the service's reply: a lenient reading finds an id in a cut one too.
  if (!isWholeXmlDocument(reply)) return kTwitterRefused;
  // The status's own id, which comes first, with its value.
  const auto ids = queryXMLData(reply, "//id").value_or(std::vector<XmlNode>{});
  // A missing id, or an id with no text, is a refusal even when the reply has no error node.
  if (ids.empty() || ids.front().nodeContent.value_or("").empty()) return kTwitterRefused;
  const auto errors = queryXMLData(reply, "//error").value_or(std::vector<XmlNode>{});
  if (errors.empty()) return kTwitterPosted;
  // The duplicate case needs this exact text; any other error text is a refusal.
  return errors.front().nodeContent.value_or("") == "Status is a duplicate." ? kTwitterDuplicate
                                                                             : kTwitterRefused;
}

}  // namespace quilt
