// The OAuth 1.0 token steps of the toolbox services: their parameter texts and headers in the services'
// order, and signatures that a provider recomputing them (RFC 5849, with an HMAC of the fake's own) finds
// right for keys, tokens and secrets with reserved characters; the replies' tokens and secrets decoded once,
// and only from a reply of a success status.
#include "share/kit/oauth_token_steps.h"

#include <gtest/gtest.h>

#include "share/kit/url_encoding.h"
#include "tests/net/net_test_support.h"
#include "tests/share/fakes/fake_service.h"
#include "tests/share/fakes/false_successes.h"
#include "tests/share/fakes/oauth_header.h"

namespace {

using quilt::OAuthService;

TEST(OAuthTokenSteps, TheParameterTextAndTheHeaderInTheirOrder) {
  // The request step has no token or verifier. The parameter text still adds the signature method
  // and version, and it sorts the names alphabetically.
  const quilt::OAuthStepEntries request{.consumerKey = "K", .nonce = "N-1", .timestamp = "1300000000"};
  EXPECT_EQ(
      quilt::oauthStepParameterText(request),
      "oauth_consumer_key=K&oauth_nonce=N-1&oauth_signature_method=HMAC-SHA1&oauth_timestamp=1300000000&"
      "oauth_version=1.0");
  // The header keeps its own order, with realm first and nonce after timestamp. The signature is
  // written as given, so "S%3D" is not escaped again.
  EXPECT_EQ(
      quilt::oauthStepHeader(request, "S%3D"),
      R"(OAuth realm="", oauth_consumer_key="K", oauth_signature_method="HMAC-SHA1", )"
      R"(oauth_signature="S%3D", oauth_timestamp="1300000000", oauth_nonce="N-1", oauth_version="1.0")");
  // The access step adds a token and a verifier. In the text they fall into sorted place, with
  // oauth_token after the timestamp and oauth_verifier before the version. In the header the token
  // follows the consumer key and the verifier comes last.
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
  // The second case puts &, =, +, / and % into every field. The third mixes multibyte UTF-8 and
  // spaces.
  const std::vector<Case> cases = {
      {"9f2c1a2d77a15e80a3a1c0d8e06c8f57", "req1tok", "req1sec", "ver1"},
      {"s&cret=+/%", "to+ken/1=", "se&c=ret%", "v-e_r.i~f"},
      {"caf\xc3\xa9", "t o k", "\xe5\xb8\x83", "12345"},
  };
  for (const Case& c : cases) {
    // Here the steps are only built, and nothing is sent to these URLs.
    const OAuthService service{"consumer-key", c.consumerSecret, "http://127.0.0.1:9/oauth/request_token",
                               "http://127.0.0.1:9/oauth/access_token"};
    const auto requestStep = quilt::oauthRequestTokenRequest(service, "nonce-1", "1300000000");
    // The request-token step is a POST with an empty body and a 15-second timeout.
    EXPECT_EQ(requestStep.method, "POST");
    EXPECT_TRUE(requestStep.body.empty());
    EXPECT_EQ(requestStep.timeoutSeconds, 15);
    const auto requestHeader =
        share_fakes::parseOAuthAuthorization(*net::findHeader(requestStep.headers, "Authorization"));
    ASSERT_TRUE(requestHeader);
    // The request step has no token yet, so the provider recomputes the signature with an empty
    // token secret.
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
    // The access step is signed with the request token's secret beside the consumer secret.
    EXPECT_TRUE(share_fakes::oauthSignatureMatches(*accessHeader, "POST", service.accessTokenURL, {},
                                                   c.consumerSecret, c.requestSecret))
        << c.requestToken;
  }
}

TEST(OAuthTokenSteps, TheRepliesAreDecodedOnceAndOnlyASuccessGivesTokens) {
  // From here on, the steps are really sent to the fake.
  share_fakes::FakeService fake;
  const OAuthService service{"consumer-key", "consumer-secret", fake.url("/oauth/request_token"),
                             fake.url("/oauth/access_token")};
  using share_fakes::CannedReply;
  // Decoded once, the token "t%2B1" reads "t+1", and the secret "k%2B%2F%3D%26x+y" reads "k+/=&x
  // y", where "+" decodes to a space.
  const std::string issued = "oauth_token=t%2B1&oauth_token_secret=k%2B%2F%3D%26x+y";
  struct Case {
    CannedReply reply;
    std::optional<std::string> secret;  // the secret the step gives, when it gives tokens
  };
  // The second case has no form content type, and it still decodes, with "%20" giving "k x".
  const std::vector<Case> cases = {
      {CannedReply::text(200, issued, "application/x-www-form-urlencoded"), "k+/=&x y"},
      {CannedReply::text(200, "oauth_token=t1&oauth_token_secret=k%20x"), "k x"},
      // A refusal or an error page gives no tokens, whatever pairs it holds.
      {CannedReply::text(401, issued), std::nullopt},
      {CannedReply::text(500, "oauth_token=t1&oauth_token_secret=s1"), std::nullopt},
  };
  for (const Case& c : cases) {
    fake.onPath("/oauth/request_token", c.reply);
    fake.onPath("/oauth/access_token", c.reply);
    // Both steps are run for each reply, the access step with the request pair r/q and the
    // verifier "v".
    const auto request = net_test::onWorker([&] { return quilt::requestOAuthToken(service); });
    const auto access = net_test::onWorker([&] {
      return quilt::exchangeOAuthVerifier(service, {{"oauth_token", "r"}, {"oauth_token_secret", "q"}}, "v");
    });
    EXPECT_EQ(request.has_value(), c.secret.has_value()) << c.reply.body;
    EXPECT_EQ(access.has_value(), c.secret.has_value()) << c.reply.body;
    // Secrets are compared only where tokens were expected and both steps gave them.
    if (!c.secret || !request || !access) continue;
    EXPECT_EQ(request->at("oauth_token_secret"), *c.secret);
    // The request step returns the pair map, while the access step returns credentials with a
    // secret field.
    EXPECT_EQ(access->secret, *c.secret);
  }
  // The decoded token goes back escaped once, as the provider issued it.
  fake.onPath("/oauth/request_token", CannedReply::text(200, issued));
  fake.onPath("/oauth/access_token", CannedReply::text(200, issued));
  const auto request = net_test::onWorker([&] { return quilt::requestOAuthToken(service); });
  ASSERT_TRUE(request);
  EXPECT_EQ(request->at("oauth_token"), "t+1");
  // The decoded request pair goes straight into the exchange.
  ASSERT_TRUE(net_test::onWorker([&] { return quilt::exchangeOAuthVerifier(service, *request, "v"); }));
  const auto header = share_fakes::parseOAuthAuthorization(*fake.requests().back().header("Authorization"));
  ASSERT_TRUE(header);
  // The header carries "t%2B1" on the wire, and parsing it back gives "t+1", so the token was
  // escaped exactly once. The signature must verify with the decoded secret.
  EXPECT_EQ(*header->find("oauth_token"), "t+1");
  EXPECT_TRUE(share_fakes::oauthSignatureMatches(*header, "POST", service.accessTokenURL, {},
                                                 "consumer-secret", "k+/=&x y"));
  // The call entries escape the token once, giving "t%2B1" and not "t%252B1".
  EXPECT_EQ(quilt::oauthCallEntries("K", {"t+1", "k", "v"}, "N", "T").token, "t%2B1");
}

TEST(OAuthTokenSteps, RepliesThatAreNoTokenReplyGiveNoTokens) {
  share_fakes::FakeService fake;
  const OAuthService service{"consumer-key", "consumer-secret", fake.url("/oauth/request_token"),
                             fake.url("/oauth/access_token")};
  using share_fakes::CannedReply;
  const CannedReply issued = CannedReply::text(200, "oauth_token=t%2B1&oauth_token_secret=k%2B%2F%3D%26x+y",
                                               "application/x-www-form-urlencoded");
  // The table of false successes, built around the issued reply and a 401 refusal, gets two more
  // bodies with a status of 200 and no usable secret.
  auto table =
      share_fakes::falseSuccesses(fake, issued, CannedReply::text(401, "oauth_problem=signature_invalid"));
  // The token without its secret, as a reply cut before it reads.
  table.push_back(
      {"the token alone", CannedReply::text(200, "oauth_token=t1&oauth_callback_confirmed=true")});
  // An empty secret counts as no tokens.
  table.push_back({"the secret empty", CannedReply::text(200, "oauth_token=t1&oauth_token_secret=")});
  // Runs both steps against whatever the fake now serves and reports whether each gave tokens.
  const auto steps = [&] {
    const auto request = net_test::onWorker([&] { return quilt::requestOAuthToken(service); });
    const auto access = net_test::onWorker([&] {
      return quilt::exchangeOAuthVerifier(service, {{"oauth_token", "r"}, {"oauth_token_secret", "q"}}, "v");
    });
    return std::pair(request.has_value(), access.has_value());
  };
  for (const auto& each : table) {
    SCOPED_TRACE(each.name);
    fake.onPath("/oauth/request_token", each.reply);
    fake.onPath("/oauth/access_token", each.reply);
    // Every entry must leave both steps without tokens.
    EXPECT_EQ(steps(), std::pair(false, false));
  }
  // The well-formed reply must then give tokens from both steps. This shows that the failures
  // above came from the replies, not from the fake or the service.
  fake.onPath("/oauth/request_token", issued);
  fake.onPath("/oauth/access_token", issued);
  EXPECT_EQ(steps(), std::pair(true, true));
}

}  // namespace
