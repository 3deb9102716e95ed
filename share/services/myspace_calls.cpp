/*
 * Builds, signs and sends MySpace's OAuth 1.0 requests and reads their replies: the request token,
 * the access token, the profile check, the album list and the photo post, plus the sign-in page
 * address and its language tag. Each fetch builds its request with signedRequest, whose HMAC-SHA1
 * Authorization header comes from myspaceAuthorization, sends it through sendLogged, and reads the
 * body only on a success status. Any failure becomes an empty result rather than an error: no
 * fields, nullopt, an empty list, or false. The functions keep no state, wait for the reply, and
 * take tokens already decoded.
 */
#include "share/services/myspace_calls.h"

#include "foundation/service_endpoints.h"
#include "foundation/service_settings.h"
#include "platform/core/log.h"
#include "share/kit/json_parser.h"
#include "share/kit/oauth_header.h"
#include "share/kit/reply_status.h"
#include "share/kit/url_encoding.h"
#include "share/kit/web_error.h"

namespace quilt {

namespace {

std::optional<JsonValue> parsed(std::string_view reply) {
  // nullopt for a body that is not JSON.
  return SBJsonParser().objectWithString(reply);
}

// The request sent on this worker; its address is logged without the query, a failure by its kind.
std::optional<net::HttpResponse> sendLogged(const net::HttpRequest& request) {
  // Logs only the part before '?', so the query values (a caption, for example) never reach the
  // log.
  core::log("url = %s", request.url.substr(0, request.url.find('?')).c_str());
  const WebResult reply = sendWebRequest(request);
  if (!reply) {
    core::log("Error = %s %d", webErrorKindName(reply.error().kind), reply.error().transportCode);
    return std::nullopt;
  }
  return *reply;
}

net::HttpRequest signedRequest(const std::string& method, const std::string& baseURL,
                               const std::string& query, const std::string& token,
                               const std::string& tokenSecret, const OAuthParameters& signedParameters) {
  net::HttpRequest request;
  request.method = method;
  // The query goes only into the URL; signing uses baseURL, so any query value must also be passed
  // in signedParameters, as myspacePhotoPost does.
  request.url = query.empty() ? baseURL : baseURL + "?" + query;
  request.timeoutSeconds = kMyspaceRequestTimeout;
  // A fresh nonce and timestamp for every request.
  request.headers.emplace_back("Authorization", myspaceAuthorization(method, baseURL, token, tokenSecret,
                                                                     signedParameters, nonce(), timestamp()));
  return request;
}

MyspaceTokenReply readTokenReply(const std::optional<net::HttpResponse>& reply) {
  MyspaceTokenReply read;
  // No reply leaves text empty, which accessTokenGranted reports as kOAuthProblem.
  if (!reply) return read;
  read.text = reply->bodyText();
  // An error page is no token, whatever pairs it carries; its text still says why for the alert.
  if (!isSuccessStatus(*reply)) return read;
  // Pairs are read from the body even when a token refusal sends extra pairs; only the two token
  // pairs decide.
  ReplyFields fields = parseAmpersandQuery(read.text);
  // Two pairs are not enough: a refusal such as "error=...&error_description=..." has two as well.
  if (holdsMyspaceTokenPair(fields)) read.fields = std::move(fields);
  return read;
}

}  // namespace

// Expects {"entry":[ {name: {"id":…,"caption":…}}, … ]}; every member of every entry object is
// read as one album. For example {"entry":[{"a":{"id":"7","caption":"Trips"}}]} gives one album,
// caption "Trips" with id "7".
std::vector<MyspaceAlbum> myspaceAlbums(std::string_view reply) {
  std::vector<MyspaceAlbum> albums;
  const auto value = parsed(reply);
  const JsonValue* entry = value ? value->find("entry") : nullptr;
  const JsonArray* entries = entry ? entry->asArray() : nullptr;
  if (!entries) {
    core::log("myspace: the album list has no entry");
    return albums;
  }
  for (const JsonValue& element : *entries) {
    const JsonObject* members = element.asObject();
    if (!members) continue;
    for (const auto& [name, inner] : *members) {
      const JsonValue* id = inner.find("id");
      const JsonValue* caption = inner.find("caption");
      const auto idText = id ? id->asText() : std::nullopt;
      const auto captionText = caption ? caption->asText() : std::nullopt;
      // Members lacking a readable id or caption are skipped without a log.
      if (idText && captionText) albums.push_back({*captionText, *idText});
    }
  }
  return albums;
}

std::optional<std::string> myspaceStatusLink(std::string_view reply) {
  const auto value = parsed(reply);
  // Only a top-level object with a non-empty string statusLink counts; sendMyspacePhoto treats
  // that alone as a successful post.
  const JsonValue* link = value && value->asObject() ? value->find("statusLink") : nullptr;
  const std::string* text = link ? link->asString() : nullptr;
  if (!text || text->empty()) return std::nullopt;
  return *text;
}

std::optional<std::string> myspaceProfileId(std::string_view reply) {
  const auto value = parsed(reply);
  const JsonValue* person = value ? value->find("person") : nullptr;
  // person.id must be non-empty; an empty id counts as no login.
  const JsonValue* id = person && person->asObject() ? person->find("id") : nullptr;
  auto text = id ? id->asText() : std::nullopt;
  if (!text || text->empty()) return std::nullopt;
  return text;
}

bool holdsMyspaceTokenPair(const ReplyFields& fields) {
  const auto token = fields.find("oauth_token");
  const auto secret = fields.find("oauth_token_secret");
  // Both must be present and non-empty; a reply with only one of them yields no token.
  return token != fields.end() && !token->second.empty() && secret != fields.end() && !secret->second.empty();
}

std::string myspaceLanguageTag(std::string_view locale) {
  // Cuts at the first '.' or '@', so "fr_CA.UTF-8" and "fr_CA@euro" both become "fr_CA" before
  // splitting.
  const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
  const size_t separator = name.find('_');
  const auto letters = [](std::string_view part, size_t length) {
    if (part.size() != length) return false;
    for (char c : part)
      if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
  };
  // "C" or "en", with no '_', falls back to "en-US".
  if (separator == std::string_view::npos) return "en-US";
  const std::string_view language = name.substr(0, separator), country = name.substr(separator + 1);
  // The language needs 2 or 3 letters and the country exactly 2: "fr_CA" gives "fr-CA", while
  // "zh_Hant_TW" (country "Hant_TW") gives "en-US". Case is kept as given.
  if (!(letters(language, 2) || letters(language, 3)) || !letters(country, 2)) return "en-US";
  return std::string(language) + "-" + std::string(country);
}

std::string myspaceAuthorization(const std::string& method, const std::string& baseURL,
                                 const std::string& token, const std::string& tokenSecret,
                                 const OAuthParameters& signedParameters, const std::string& nonce,
                                 const std::string& timestamp) {
  const std::string consumerKey = serviceSetting(kMyspaceConsumerKeySetting);
  OAuthParameters parameters = {{"oauth_consumer_key", consumerKey},
                                {"oauth_nonce", nonce},
                                {"oauth_signature_method", "HMAC-SHA1"},
                                {"oauth_timestamp", timestamp},
                                {"oauth_version", "1.0"}};
  // The request-token step passes no token, so oauth_token is left out of both the signature and
  // the header.
  if (!token.empty()) parameters.emplace_back("oauth_token", token);
  // Every extra parameter (caption, type, verifier) is signed; only oauth_verifier among them also
  // goes into the header below.
  parameters.insert(parameters.end(), signedParameters.begin(), signedParameters.end());
  const std::string signature =
      oauthHmacSha1Signature(oauthSignatureBaseString(method, baseURL, parameters),
                             serviceSetting(kMyspaceConsumerSecretSetting), tokenSecret);
  OAuthParameters entries = {{"oauth_consumer_key", encodeOAuthString(consumerKey)}};
  if (!token.empty()) entries.emplace_back("oauth_token", encodeOAuthString(token));
  for (const auto& [name, value] : signedParameters)
    if (name == "oauth_verifier") entries.emplace_back(name, encodeOAuthString(value));
  // The timestamp is written unencoded, the nonce and signature encoded.
  entries.insert(entries.end(), {{"oauth_signature_method", "HMAC-SHA1"},
                                 {"oauth_signature", encodeOAuthString(signature)},
                                 {"oauth_timestamp", timestamp},
                                 {"oauth_nonce", encodeOAuthString(nonce)},
                                 {"oauth_version", "1.0"}});
  return oauthAuthorizationHeader(entries, {.realm = "", .endsWithBlank = true});
}

std::string myspaceAuthorizePage(const std::string& requestToken, const std::string& callback,
                                 const std::string& languageTag) {
  // The request token is inserted as the reply spelled it, without encoding it again; the
  // callback, language and permissions are URL-encoded.
  return serviceEndpoint(kMyspaceAPIHostSetting, "/authorize") + "?oauth_callback=" + urlencode(callback) +
         "&oauth_token=" + requestToken + "&lang=" + urlencode(languageTag) +
         "&myspaceid.permissions=" + urlencode(kMyspacePermissions);
}

MyspaceTokenReply fetchMyspaceRequestToken() {
  // No token and an empty token secret: the signature uses the consumer secret alone.
  return readTokenReply(sendLogged(
      signedRequest("GET", serviceEndpoint(kMyspaceAPIHostSetting, "/request_token"), "", "", "", {})));
}

MyspaceTokenReply fetchMyspaceAccessToken(const std::string& requestToken, const std::string& requestSecret,
                                          const std::string& verifier) {
  OAuthParameters extra;
  // Only a non-empty verifier is signed and sent.
  if (!verifier.empty()) extra.emplace_back("oauth_verifier", verifier);
  net::HttpRequest request = signedRequest("GET", serviceEndpoint(kMyspaceAPIHostSetting, "/access_token"),
                                           "", requestToken, requestSecret, extra);
  request.headers.emplace_back("Content-Type", "application/json");
  return readTokenReply(sendLogged(request));
}

std::optional<std::string> checkMyspaceToken(const std::string& token, const std::string& tokenSecret) {
  const auto reply = sendLogged(signedRequest(
      "GET", serviceEndpoint(kMyspaceAPIHostSetting, "/1.0/people/@me/@self"), "", token, tokenSecret, {}));
  // nullopt both for a failed request and for a reply without a person id.
  return reply && isSuccessStatus(*reply) ? myspaceProfileId(reply->bodyText()) : std::nullopt;
}

std::vector<MyspaceAlbum> fetchMyspaceAlbums(const std::string& token, const std::string& tokenSecret) {
  const auto reply =
      sendLogged(signedRequest("GET", serviceEndpoint(kMyspaceOpenSocialHostSetting, "/1.0/albums/@me/@self"),
                               "", token, tokenSecret, {}));
  // Albums are listed from the OpenSocial host, not the API host used for the login.
  return reply && isSuccessStatus(*reply) ? myspaceAlbums(reply->bodyText()) : std::vector<MyspaceAlbum>{};
}

net::HttpRequest myspacePhotoPost(const std::string& token, const std::string& tokenSecret,
                                  const std::string& albumId, const std::string& caption,
                                  std::vector<uint8_t> jpeg) {
  // The album id comes from the service's list: escaped, it stays one segment of the path.
  const std::string baseURL = serviceEndpoint(kMyspaceOpenSocialHostSetting, "/1.0/mediaitems/@me/@self/") +
                              encodeOAuthString(albumId);
  net::HttpRequest request =
      signedRequest("POST", baseURL, "type=image&caption=" + encodeOAuthString(caption), token, tokenSecret,
                    {{"caption", caption}, {"type", "image"}});
  request.headers.emplace_back("Content-Type", "image/jpg");
  request.headers.emplace_back("Content-Length", std::to_string(jpeg.size()));
  // The body is the raw JPEG, with its length set in Content-Length to match.
  request.body = std::move(jpeg);
  return request;
}

bool sendMyspacePhoto(const net::HttpRequest& post) {
  const auto reply = sendLogged(post);
  // A 2xx status alone is not enough; the reply must also name a statusLink.
  return reply && isSuccessStatus(*reply) && myspaceStatusLink(reply->bodyText());
}

}  // namespace quilt
