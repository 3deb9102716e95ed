// The music network's signed calls, each sent on a worker: OAuth 1.0 with HMAC-SHA1 in an Authorization
// header (realm empty, ending in a blank), every request a GET but the photo's POST, and the JSON replies
// the view relies on. Tokens and secrets are taken decoded; the header and the query carry them encoded
// once, the signature's base string twice, as OAuth 1.0 has it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/http_types.h"
#include "share/kit/oauth_signing.h"
#include "share/kit/reply_parsing.h"

namespace quilt {

inline constexpr double kMyspaceRequestTimeout = 30;
inline constexpr const char* kMyspacePermissions = "AllowActivitiesAutoPublish|AddPhotosAlbums";

// An album of the user's: its caption (what the list shows) and id (where a photo goes).
struct MyspaceAlbum {
  std::string caption;
  std::string id;
  friend bool operator==(const MyspaceAlbum&, const MyspaceAlbum&) = default;
};

// --- reading the replies ---

// The albums of "entry": each element's inner objects that have both "id" and "caption", in order.
std::vector<MyspaceAlbum> myspaceAlbums(std::string_view reply);
// The new item's address: the top-level "statusLink" text of a JSON object, when it is not empty.
std::optional<std::string> myspaceStatusLink(std::string_view reply);
// The profile's "person" "id" (a number or a string, as text), when the reply has one that is not empty.
std::optional<std::string> myspaceProfileId(std::string_view reply);
// Whether the token reply's pairs hold the token and its secret, neither of them empty.
bool holdsMyspaceTokenPair(const ReplyFields& fields);
// The "lang" of the sign-in page from a locale name: "ko_KR.UTF-8" -> "ko-KR"; a name without a country,
// "C", "POSIX" or nothing give "en-US".
std::string myspaceLanguageTag(std::string_view locale);

// --- the requests ---

// The header of a request signed with the consumer's key and secret, the token and its secret (empty for
// none), and the request's other signed parameters (the verifier, the caption, the type).
std::string myspaceAuthorization(const std::string& method, const std::string& baseURL,
                                 const std::string& token, const std::string& tokenSecret,
                                 const OAuthParameters& signedParameters, const std::string& nonce,
                                 const std::string& timestamp);

// The sign-in page for a request token, coming back to the callback address.
std::string myspaceAuthorizePage(const std::string& requestToken, const std::string& callback,
                                 const std::string& languageTag);

// The token steps: the reply's pairs as sent (still encoded) when its status is 2xx and they hold the
// token and its secret, neither empty; otherwise the reply's text ("" when there was none) for the view's
// alert.
struct MyspaceTokenReply {
  std::optional<ReplyFields> fields;
  std::string text;
};
MyspaceTokenReply fetchMyspaceRequestToken();
// The verifier goes with the exchange when the sign-in brought one.
MyspaceTokenReply fetchMyspaceAccessToken(const std::string& requestToken, const std::string& requestSecret,
                                          const std::string& verifier);
// The profile answers with the user's id while the token holds.
std::optional<std::string> checkMyspaceToken(const std::string& token, const std::string& tokenSecret);
// The user's albums; empty when the list fails (a reply of a status outside 2xx too).
std::vector<MyspaceAlbum> fetchMyspaceAlbums(const std::string& token, const std::string& tokenSecret);
// The photo as the raw body into the album, captioned; the request as it is sent.
net::HttpRequest myspacePhotoPost(const std::string& token, const std::string& tokenSecret,
                                  const std::string& albumId, const std::string& caption,
                                  std::vector<uint8_t> jpeg);
// True when the service's reply of success names the new item's "statusLink".
bool sendMyspacePhoto(const net::HttpRequest& post);

}  // namespace quilt
