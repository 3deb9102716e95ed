// The two signed requests of a Twitter post and what their replies say: the xAuth sign-in that trades the
// user name and password for an access token, and the status update carrying the caption and the image
// address. Both are OAuth 1.0 requests signed with HMAC-SHA1 as RFC 5849 says (every value percent-encoded
// with only letters, digits and "-._~" kept), so a password or caption holding blanks, "+", "|" or any
// other reserved character signs as the service checks it. The password travels in the form body, never
// in the address, which servers write to their logs. No views: any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/net/http_types.h"
#include "share/kit/reply_parsing.h"

namespace quilt {

// The consumer that signs both requests, and the values a request is signed with.
struct TwitterConsumer {
  std::string key;
  std::string secret;
};
struct TwitterSigning {
  std::string nonce;
  std::string timestamp;
};

inline constexpr const char* kTwitterSignInPath = "/oauth/access_token";
inline constexpr const char* kTwitterStatusPath = "/1/statuses/update.xml";

// The outcome codes of a post.
enum TwitterOutcome : int {
  kTwitterSignInFailed = 1,  // the sign-in failed, or the image host gave no address
  kTwitterPosted = 2,
  kTwitterRefused = 3,
  kTwitterDuplicate = 5,
};

// POST to the sign-in URL with the body x_auth_mode=client_auth&x_auth_password=P&x_auth_username=U
// (application/x-www-form-urlencoded) and the Authorization header: oauth_nonce, oauth_signature_method,
// oauth_timestamp, oauth_consumer_key, oauth_signature, oauth_version, in this order. 30 s.
net::HttpRequest twitterSignInRequest(const std::string& url, const TwitterConsumer& consumer,
                                      const std::string& user, const std::string& password,
                                      const TwitterSigning& signing);

// POST to the status URL with "?status=" and the encoded "caption imageURL", an empty body, signed with the
// access token; the header as the sign-in's with oauth_token after oauth_consumer_key. 30 s.
net::HttpRequest twitterStatusRequest(const std::string& url, const TwitterConsumer& consumer,
                                      const std::string& token, const std::string& tokenSecret,
                                      const std::string& status, const TwitterSigning& signing);

// The sign-in's reply: name=value pairs split at "&". It signed in when the pairs name the token and its
// secret, both filled.
ReplyFields parsingAccessToken(std::string_view reply);
bool signedIn(const ReplyFields& authData);

// The status update's XML reply: a reply that is no whole document (cut short, a page) or whose first
// "//id" node (the status's own) is missing or empty is a refusal; an id without "//error" is posted; with an
// error, "Status is a duplicate." is a duplicate and any other text a refusal.
int twitterStatusOutcome(std::span<const uint8_t> reply);

}  // namespace quilt
