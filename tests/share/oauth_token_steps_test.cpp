// The OAuth 1.0 token steps of the toolbox services: their parameter texts and headers in the services'
// order, and signatures that a provider recomputing them (RFC 5849, with an HMAC of the fake's own) finds
// right for keys, tokens and secrets with reserved characters.
#include "share/kit/oauth_token_steps.h"

#include <gtest/gtest.h>

#include "share/kit/url_encoding.h"
#include "tests/share/fakes/oauth_header.h"

namespace {

using quilt::OAuthService;

TEST(OAuthTokenSteps, TheParameterTextAndTheHeaderInTheirOrder) {
  const quilt::OAuthStepEntries request{.consumerKey = "K", .nonce = "N-1", .timestamp = "1300000000"};
  EXPECT_EQ(
      quilt::oauthStepParameterText(request),
      "oauth_consumer_key=K&oauth_nonce=N-1&oauth_signature_method=HMAC-SHA1&oauth_timestamp=1300000000&"
      "oauth_version=1.0");
  EXPECT_EQ(
      quilt::oauthStepHeader(request, "S%3D"),
      R"(OAuth realm="", oauth_consumer_key="K", oauth_signature_method="HMAC-SHA1", )"
      R"(oauth_signature="S%3D", oauth_timestamp="1300000000", oauth_nonce="N-1", oauth_version="1.0")");
  const quilt::OAuthStepEntries access{
      .consumerKey = "K", .token = "T", .verifier = "V", .nonce = "N-1", .timestamp = "1300000000"};
  EXPECT_EQ(
      quilt::oauthStepParameterText(access),
      "oauth_consumer_key=K&oauth_nonce=N-1&oauth_signature_method=HMAC-SHA1&oauth_timestamp=1300000000&"
      "oauth_token=T&oauth_verifier=V&oauth_version=1.0");
  EXPECT_EQ(quilt::oauthStepHeader(access, "S"),
            R"(OAuth realm="", oauth_consumer_key="K", oauth_token="T", oauth_signature_method="HMAC-SHA1", )"
            R"(oauth_signature="S", oauth_timestamp="1300000000", oauth_nonce="N-1", oauth_version="1.0", )"
            R"(oauth_verifier="V")");
}

TEST(OAuthTokenSteps, ProvidersFindTheSignaturesRight) {
  struct Case {
    std::string consumerSecret, requestToken, requestSecret, verifier;
  };
  const std::vector<Case> cases = {
      {"9f2c1a2d77a15e80a3a1c0d8e06c8f57", "req1tok", "req1sec", "ver1"},
      {"s&cret=+/%", "to+ken/1=", "se&c=ret%", "v-e_r.i~f"},
      {"caf\xc3\xa9", "t o k", "\xe5\xb8\x83", "12345"},
  };
  for (const Case& c : cases) {
    const OAuthService service{"consumer-key", c.consumerSecret, "http://127.0.0.1:9/oauth/request_token",
                               "http://127.0.0.1:9/oauth/access_token"};
    const auto requestStep = quilt::oauthRequestTokenRequest(service, "nonce-1", "1300000000");
    EXPECT_EQ(requestStep.method, "POST");
    EXPECT_TRUE(requestStep.body.empty());
    EXPECT_EQ(requestStep.timeoutSeconds, 15);
    const auto requestHeader =
        share_fakes::parseOAuthAuthorization(*net::findHeader(requestStep.headers, "Authorization"));
    ASSERT_TRUE(requestHeader);
    EXPECT_TRUE(share_fakes::oauthSignatureMatches(*requestHeader, "POST", service.requestTokenURL, {},
                                                   c.consumerSecret, ""))
        << c.consumerSecret;

    const auto accessStep = quilt::oauthAccessTokenRequest(service, c.requestToken, c.requestSecret,
                                                           c.verifier, "nonce-2", "1300000001");
    const auto accessHeader =
        share_fakes::parseOAuthAuthorization(*net::findHeader(accessStep.headers, "Authorization"));
    ASSERT_TRUE(accessHeader);
    // The request token travels escaped and reads back as it was.
    EXPECT_EQ(*accessHeader->find("oauth_token"), c.requestToken);
    EXPECT_TRUE(share_fakes::oauthSignatureMatches(*accessHeader, "POST", service.accessTokenURL, {},
                                                   c.consumerSecret, c.requestSecret))
        << c.requestToken;
  }
}

}  // namespace
