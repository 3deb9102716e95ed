// The Authorization header of OAuth 1.0 requests: RFC 5849's example, and the orders, realms and endings
// the services write.
#include "share/kit/oauth_header.h"

#include <gtest/gtest.h>

#include "share/kit/url_encoding.h"

namespace {

using quilt::OAuthHeaderStyle;
using quilt::OAuthParameters;

// The expected header is built end to end: a base string over the method, the address and all
// seven parameters, then HMAC-SHA1 with both secrets. The signature is percent-encoded before it
// goes into the entries, because oauthAuthorizationHeader writes each value as given, as the "%2F"
// and "%3D" in the expected text show.
TEST(OAuthHeader, Rfc5849PhotosExample) {
  // Section 1.2: the signature of the example request, encoded, in the header with the realm first.
  const std::string base = quilt::oauthSignatureBaseString("GET", "http://photos.example.net/photos",
                                                           {{"file", "vacation.jpg"},
                                                            {"size", "original"},
                                                            {"oauth_consumer_key", "dpf43f3p2l4k3l03"},
                                                            {"oauth_token", "nnpp935s01sl7vtp"},
                                                            {"oauth_signature_method", "HMAC-SHA1"},
                                                            {"oauth_timestamp", "137131202"},
                                                            {"oauth_nonce", "chapoH"}});
  // The consumer secret comes before the token secret; with the two swapped the key differs and
  // the expected signature would not match.
  const std::string signature = quilt::oauthHmacSha1Signature(base, "kd94hf93k423kf44", "pfsferu6ol9j7j98");
  // The entries are listed in the order the header must show them. The realm is not one of them:
  // it comes from the style and is written first.
  const OAuthParameters entries = {{"oauth_consumer_key", "dpf43f3p2l4k3l03"},
                                   {"oauth_token", "nnpp935s01sl7vtp"},
                                   {"oauth_signature_method", "HMAC-SHA1"},
                                   {"oauth_timestamp", "137131202"},
                                   {"oauth_nonce", "chapoH"},
                                   {"oauth_signature", quilt::encodeOAuthString(signature)}};
  // With endsWithBlank false, nothing follows the closing quote of the last entry.
  EXPECT_EQ(
      quilt::oauthAuthorizationHeader(entries, {.realm = "Photos", .endsWithBlank = false}),
      "OAuth realm=\"Photos\", oauth_consumer_key=\"dpf43f3p2l4k3l03\", oauth_token=\"nnpp935s01sl7vtp\", "
      "oauth_signature_method=\"HMAC-SHA1\", oauth_timestamp=\"137131202\", oauth_nonce=\"chapoH\", "
      "oauth_signature=\"MdpQcU8iPSUjWoN%2FUDMsK2sui9I%3D\"");
}

// Each case pins one rule. Entries keep the order given, not a sorted one, so the nonce can come
// first. A realm of "" still writes realm="", while nullopt or a default style writes none.
// endsWithBlank adds one trailing space. With no entries the text is "OAuth " even under the
// default style, so that blank belongs to the scheme, not to the ending.
TEST(OAuthHeader, TheServicesOrdersRealmsAndEndings) {
  const struct {
    const char* name;
    OAuthParameters entries;
    OAuthHeaderStyle style;
    const char* header;
  } cases[] = {
      {"request token with an empty realm",
       {{"oauth_consumer_key", "k"},
        {"oauth_signature_method", "HMAC-SHA1"},
        {"oauth_signature", "s%3D"},
        {"oauth_timestamp", "1"},
        {"oauth_nonce", "n"},
        {"oauth_version", "1.0"}},
       {.realm = "", .endsWithBlank = false},
       "OAuth realm=\"\", oauth_consumer_key=\"k\", oauth_signature_method=\"HMAC-SHA1\", "
       "oauth_signature=\"s%3D\", oauth_timestamp=\"1\", oauth_nonce=\"n\", oauth_version=\"1.0\""},
      {"sign-in by password: no realm, nonce first",
       {{"oauth_nonce", "n"},
        {"oauth_signature_method", "HMAC-SHA1"},
        {"oauth_timestamp", "1"},
        {"oauth_consumer_key", "k"},
        {"oauth_signature", "s"},
        {"oauth_version", "1.0"}},
       {},
       "OAuth oauth_nonce=\"n\", oauth_signature_method=\"HMAC-SHA1\", oauth_timestamp=\"1\", "
       "oauth_consumer_key=\"k\", oauth_signature=\"s\", oauth_version=\"1.0\""},
      {"resource call ending with a blank",
       {{"oauth_nonce", "n"}, {"oauth_token", "t"}, {"oauth_version", "1.0"}},
       {.realm = std::nullopt, .endsWithBlank = true},
       "OAuth oauth_nonce=\"n\", oauth_token=\"t\", oauth_version=\"1.0\" "},
      {"realm and a blank at the end",
       {{"oauth_consumer_key", "k"}},
       {.realm = "", .endsWithBlank = true},
       "OAuth realm=\"\", oauth_consumer_key=\"k\" "},
      {"no entries", {}, {}, "OAuth "},
  };
  // The case name is streamed into each failure so the broken case can be told apart.
  for (const auto& c : cases)
    EXPECT_EQ(quilt::oauthAuthorizationHeader(c.entries, c.style), c.header) << c.name;
}

}  // namespace
