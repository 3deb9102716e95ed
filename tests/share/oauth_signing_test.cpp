// OAuth 1.0 signing against RFC 5849's examples, and the services' own POST signature.
#include "share/kit/oauth_signing.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>

namespace {

using namespace quilt;

TEST(OAuthSigning, Rfc5849PhotosExample) {
  // Section 1.2: the signed request for a photo.
  const OAuthParameters parameters = {
      {"file", "vacation.jpg"},
      {"size", "original"},
      {"oauth_consumer_key", "dpf43f3p2l4k3l03"},
      {"oauth_token", "nnch734d00sl2jdk"},
      {"oauth_signature_method", "HMAC-SHA1"},
      {"oauth_timestamp", "137131202"},
      {"oauth_nonce", "chapoH"},
  };
  const std::string base = oauthSignatureBaseString("get", "http://photos.example.net/photos", parameters);
  EXPECT_EQ(base,
            "GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_key%"
            "3Ddpf43f3p2l4k3l03"
            "%26oauth_nonce%3DchapoH%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D137131202"
            "%26oauth_token%3Dnnch734d00sl2jdk%26size%3Doriginal");
  EXPECT_EQ(oauthHmacSha1Signature(base, "kd94hf93k423kf44", "pfkkdhi9sl3r4s00"),
            "MdpQcU8iPSUjWoN/UDMsK2sui9I=");
}

TEST(OAuthSigning, Rfc5849BaseStringExample) {
  // Section 3.4.1.1: repeated names, encoded names and values, empty values. The signature is the one
  // of the RFC's errata for the secrets "j49sk3j29djd" and "dh893hdasih9".
  const OAuthParameters parameters = {
      {"b5", "=%3D"},
      {"a3", "a"},
      {"c@", ""},
      {"a2", "r b"},
      {"oauth_consumer_key", "9djdj82h48djs9d2"},
      {"oauth_token", "kkk9d7dh3k39sjv7"},
      {"oauth_signature_method", "HMAC-SHA1"},
      {"oauth_timestamp", "137131201"},
      {"oauth_nonce", "7d8f3e4a"},
      {"c2", ""},
      {"a3", "2 q"},
  };
  const std::string base = oauthSignatureBaseString("POST", "http://example.com/request", parameters);
  EXPECT_EQ(
      base,
      "POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q%26a3%3Da%26b5%3D%253D%25253D%26c%"
      "2540%3D"
      "%26c2%3D%26oauth_consumer_key%3D9djdj82h48djs9d2%26oauth_nonce%3D7d8f3e4a%26oauth_signature_method"
      "%3DHMAC-SHA1%26oauth_timestamp%3D137131201%26oauth_token%3Dkkk9d7dh3k39sjv7");
  EXPECT_EQ(oauthHmacSha1Signature(base, "j49sk3j29djd", "dh893hdasih9"), "r6/TJjbCOr97/+UU0NsvSne7s5g=");
}

TEST(OAuthSigning, ServicesPostSignature) {
  // The parameter string arrives encoded; the URL goes through urlencode; the result too. (Computed
  // independently with a reference HMAC.)
  const std::string parameters = "oauth_consumer_key%3Dkey%26oauth_nonce%3Dn%26status%3Dhi%2520there";
  const std::string base = "POST&https%3A%2F%2Fapi.example.com%2Fstatuses%2Fupdate.xml&" + parameters;
  EXPECT_EQ(signText(base, "cs&ts"), "s9Npw9u6Atg89plHaUqeqc4+njk=");
  EXPECT_EQ(signatureWithString(parameters, "https://api.example.com/statuses/update.xml", "cs", "ts"),
            "s9Npw9u6Atg89plHaUqeqc4%2Bnjk%3D");
  for (const char* text : {"", "x", "a much longer text to sign with a secret"})
    EXPECT_EQ(signText(text, "secret").size(), 28u);
}

TEST(OAuthSigning, NoncesDifferAndTimestampsAreSeconds) {
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    const std::string n = nonce();
    EXPECT_EQ(n.size(), 36u);
    seen.insert(n);
  }
  EXPECT_EQ(seen.size(), 20u);
  const long now = static_cast<long>(std::time(nullptr));
  const long stamp = std::stol(timestamp());
  EXPECT_LE(std::labs(stamp - now), 2);
}

}  // namespace
