// The kit's OAuth 1.0 signing against a standard provider (oauthlib, tests/share/oauth_provider): the
// three steps of a sign-in over real HTTP, then signed calls with awkward values checked by the provider as
// the loopback fake received them; and the implicit grant of OAuth 2. The provider is also what the
// services' own tests check their requests with, so its refusals are tested here too: a provider that
// accepted everything would prove nothing there.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>

#include "platform/net/http_client.h"
#include "share/kit/oauth_header.h"
#include "share/kit/oauth_signing.h"
#include "share/kit/url_encoding.h"
#include "tests/net/net_test_support.h"
#include "tests/share/fakes/fake_service.h"
#include "tests/share/oauth_provider_client.h"

namespace {

using namespace quilt;
using share_test::OAuthProvider;

// The consumer secret holds a blank and an "&", so it must be encoded in the signing key, where a
// bare "&" separates the consumer secret from the token secret.
constexpr char kConsumerKey[] = "quilt-consumer";
constexpr char kConsumerSecret[] = "consumer secret & more";

// An empty token means there is none yet, as for the temporary credentials; authorization then
// leaves out oauth_token.
struct Credentials {
  std::string token, secret;
};

// The Authorization header of a request signed as RFC 5849 says: the oauth entries (plus `extra`, such as
// the verifier), the query's and a form body's fields all signed, the entries written encoded.
std::string authorization(const std::string& method, const std::string& baseURL,
                          const OAuthParameters& fields, const Credentials& token,
                          const OAuthParameters& extra = {}) {
  // A fresh nonce and timestamp for every call. The provider refuses a nonce it has seen, so each
  // header can be verified only once.
  OAuthParameters entries = {{"oauth_consumer_key", kConsumerKey},
                             {"oauth_nonce", nonce()},
                             {"oauth_signature_method", "HMAC-SHA1"},
                             {"oauth_timestamp", timestamp()},
                             {"oauth_version", "1.0"}};
  // Leaving out an empty token lets the same helper sign the request-token step, which has no
  // token yet.
  if (!token.token.empty()) entries.emplace_back("oauth_token", token.token);
  entries.insert(entries.end(), extra.begin(), extra.end());
  // The signature covers the entries plus the query and body fields. Only the entries go into the
  // header; the fields travel in the address and the body.
  OAuthParameters signedParameters = entries;
  signedParameters.insert(signedParameters.end(), fields.begin(), fields.end());
  const std::string signature = oauthHmacSha1Signature(
      oauthSignatureBaseString(method, baseURL, signedParameters), kConsumerSecret, token.secret);
  // The signature is appended only after it is computed, so it is not part of its own base string.
  entries.emplace_back("oauth_signature", signature);
  // Every entry, the signature included, is encoded exactly once here, because the header writer
  // adds no encoding.
  for (auto& entry : entries) entry.second = encodeOAuthString(entry.second);
  // The default style: no realm and no trailing blank.
  return oauthAuthorizationHeader(entries);
}

// Names and values are encoded the same way as the signed text, so the provider decodes exactly
// what was signed. For example, {"a","x/y"},{"b","1"} gives "a=x%2Fy&b=1".
std::string formBody(const OAuthParameters& fields) {
  std::string body;
  for (const auto& [name, value] : fields)
    body += (body.empty() ? "" : "&") + encodeOAuthString(name) + "=" + encodeOAuthString(value);
  return body;
}

net::HttpRequest formPost(const std::string& url, const std::string& header, const std::string& body) {
  net::HttpRequest request;
  request.method = "POST";
  request.url = url;
  request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
  // An empty header leaves out the Authorization field altogether, which is the "not signed at
  // all" case.
  if (!header.empty()) request.headers.emplace_back("Authorization", header);
  request.body.assign(body.begin(), body.end());
  return request;
}

// A POST sent from a worker (the HTTP client refuses the main thread) while the main loop, which runs the
// fake's server, goes on.
net::HttpResult post(const std::string& url, const std::string& header, const std::string& body) {
  return net_test::sendFromWorker(formPost(url, header, body));
}

// Splits on "&" and drops pieces without "=". Values are percent-decoded, or set to "" if decoding
// fails, while names are kept as they are. A repeated name keeps its last value, so "a=1&b&a=x%2F"
// gives {a: "x/"}.
std::map<std::string, std::string> formFields(const std::string& text) {
  std::map<std::string, std::string> fields;
  size_t start = 0;
  while (start < text.size()) {
    // find gives npos after the last pair, and min clamps it to the end of the text.
    const size_t end = std::min(text.find('&', start), text.size());
    const std::string pair = text.substr(start, end - start);
    const size_t equals = pair.find('=');
    if (equals != std::string::npos)
      fields[pair.substr(0, equals)] = decode_url(pair.substr(equals + 1)).value_or("");
    start = end + 1;
  }
  return fields;
}

// A failed request reads as an empty body, so the failure messages still print.
std::string bodyText(const net::HttpResult& result) {
  return result ? std::string(result->body.begin(), result->body.end()) : std::string();
}

class OAuthProviderTest : public ::testing::Test {
 protected:
  // Every test needs the provider up and this consumer known to it. When the Python packages are
  // missing, the whole suite is skipped rather than failed.
  void SetUp() override {
    const int started = provider.start();
    if (started == share_test::kProviderSkipped) GTEST_SKIP() << "oauthlib is not installed";
    ASSERT_EQ(started, 0);
    provider.addClient(kConsumerKey, kConsumerSecret);
  }

  // The three steps of a sign-in: temporary credentials, the browser's authorization, the access token.
  Credentials signIn() {
    // Step one is signed with the consumer secret alone, with no token and an empty body.
    const std::string requestURL = provider.url + "/oauth/request_token";
    const auto temporary = post(requestURL, authorization("POST", requestURL, {}, {}), "");
    EXPECT_TRUE(temporary && temporary->statusCode == 200) << bodyText(temporary);
    auto fields = formFields(bodyText(temporary));
    const Credentials requestToken{fields["oauth_token"], fields["oauth_token_secret"]};

    // The callback carries its own query, which must survive the redirect. Its address is only
    // read back as text and is never contacted.
    const auto redirect =
        provider.authorize(provider.url + "/oauth/authorize?oauth_token=" + requestToken.token,
                           "http://127.0.0.1:9/return?state=s");
    EXPECT_TRUE(redirect);
    // If no redirect came, find gives npos and npos + 1 wraps to 0, so the whole empty string is
    // parsed and the checks below fail instead of crashing.
    const auto query = formFields(redirect.value_or("").substr(redirect.value_or("").find('?') + 1));
    EXPECT_EQ(query.count("state"), 1u) << "the callback's own query is kept";
    const std::string accessURL = provider.url + "/oauth/access_token";
    // The verifier is signed through `extra`. A missing one is sent empty, which the provider
    // refuses.
    const auto access = post(
        accessURL,
        authorization("POST", accessURL, {}, requestToken,
                      {{"oauth_verifier", query.count("oauth_verifier") ? query.at("oauth_verifier") : ""}}),
        "");
    EXPECT_TRUE(access && access->statusCode == 200) << bodyText(access);
    fields = formFields(bodyText(access));
    return {fields["oauth_token"], fields["oauth_token_secret"]};
  }

  OAuthProvider provider;
};

TEST_F(OAuthProviderTest, SignedCallsWithAwkwardValuesAreAcceptedAfterSignIn) {
  const Credentials access = signIn();
  ASSERT_FALSE(access.token.empty());

  share_fakes::FakeService fake;
  fake.onPath("/statuses/update", share_fakes::CannedReply::text(200, "ok"));
  struct Case {
    const char* what;
    // Already in encoded form, for example "?tag=a&tag=b"; its decoded pairs are repeated in
    // query_fields for signing.
    std::string query;  // sent and signed as it stands
    OAuthParameters query_fields, body_fields;
  };
  const Case cases[] = {
      {"reserved characters", "", {}, {{"status", "a&b=c?d/e:f;g,h#i[j]k@l!m$n'o(p)q*r"}}},
      {"plus, percent and spaces", "", {}, {{"status", "1 + 1 = 2 at 100% of  two spaces"}}},
      {"a bar and a tilde", "", {}, {{"status", "x|y ~z"}}},
      {"repeated keys in query and body",
       "?tag=a&tag=b",
       {{"tag", "a"}, {"tag", "b"}},
       {{"tag", "c"}, {"tag", "a"}}},
      {"non-ASCII text", "", {}, {{"status", "Café 東京 ☕"}}},
      {"empty value", "?empty=", {{"empty", ""}}, {{"status", ""}}},
  };
  // The base string is built from the address without its query, and the query's fields are signed
  // separately together with the body's. This is why `base` is signed but `base + c.query` is
  // sent.
  for (const auto& c : cases) {
    const std::string base = fake.url("/statuses/update");
    OAuthParameters signedFields = c.query_fields;
    signedFields.insert(signedFields.end(), c.body_fields.begin(), c.body_fields.end());
    const auto reply =
        post(base + c.query, authorization("POST", base, signedFields, access), formBody(c.body_fields));
    ASSERT_TRUE(reply && reply->statusCode == 200)
        << c.what << " " << fake.baseURL() << " " << provider.url << " " << fake.requests().size()
        << (reply ? "" : reply.error().message);
    // The provider is given the address as sent, query included, so it reads the same fields the
    // client signed.
    const auto verdict = provider.verifyResource(fake.requests().back(), base + c.query);
    EXPECT_TRUE(verdict.valid) << c.what << ": " << verdict.reason;
  }
}

TEST_F(OAuthProviderTest, ForgedReplayedAndUnknownRequestsAreRefused) {
  const Credentials access = signIn();
  share_fakes::FakeService fake;
  fake.onPath("/upload", share_fakes::CannedReply::text(200, "ok"));
  const std::string base = fake.url("/upload");
  const OAuthParameters fields = {{"title", "harbour"}};

  // The first check of a signed request passes. The identical second check must fail only on the
  // reused nonce.
  ASSERT_TRUE(post(base, authorization("POST", base, fields, access), formBody(fields)));
  const auto signedRequest = fake.requests().back();
  EXPECT_TRUE(provider.verifyResource(signedRequest, base).valid);
  const auto replayed = provider.verifyResource(signedRequest, base);
  EXPECT_FALSE(replayed.valid) << "the same nonce twice";
  EXPECT_EQ(replayed.reason, "nonce or timestamp refused");

  struct Case {
    const char* what;
    std::string header, body, url;
  };
  // Every case gets a fresh nonce from authorization, so each refusal must come from the
  // signature, the token or the missing parameters, never from the nonce; the loop checks this.
  const Case cases[] = {
      {"body changed after signing", authorization("POST", base, fields, access), "title=harbor", base},
      {"signed for another address", authorization("POST", base + "x", fields, access), formBody(fields),
       base},
      {"token secret wrong", authorization("POST", base, fields, {access.token, "guess"}), formBody(fields),
       base},
      {"token never issued", authorization("POST", base, fields, {"made-up-token", access.secret}),
       formBody(fields), base},
      {"no signature", "OAuth oauth_consumer_key=\"quilt-consumer\"", formBody(fields), base},
      // Told apart from a replay: a call with no OAuth parameters at all was never signed.
      {"not signed at all", "", formBody(fields), base},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(post(c.url, c.header, c.body)) << c.what;
    const auto verdict = provider.verifyResource(fake.requests().back(), c.url);
    EXPECT_FALSE(verdict.valid) << c.what;
    EXPECT_FALSE(verdict.reason.empty()) << c.what;
    EXPECT_EQ(verdict.reason.find("nonce"), std::string::npos) << c.what << ": " << verdict.reason;
  }
  // The last request the fake received is the unsigned one, which must be named as carrying no
  // OAuth parameters.
  const auto unsignedCall = provider.verifyResource(fake.requests().back(), base);
  EXPECT_EQ(unsignedCall.reason, "not an OAuth request: no readable OAuth parameters");
}

TEST_F(OAuthProviderTest, VerifierIsSingleUseAndBoundToItsToken) {
  const std::string requestURL = provider.url + "/oauth/request_token";
  auto unknownConsumer = authorization("POST", requestURL, {}, {});
  // The key is swapped after signing, so the signature is made with the real secret but names a
  // consumer the provider does not know. sizeof minus one is the key's length without its
  // terminating NUL.
  unknownConsumer.replace(unknownConsumer.find(kConsumerKey), sizeof kConsumerKey - 1, "someone-else");
  const auto refused = post(requestURL, unknownConsumer, "");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->statusCode, 401);

  const auto temporary = post(requestURL, authorization("POST", requestURL, {}, {}), "");
  auto fields = formFields(bodyText(temporary));
  const Credentials requestToken{fields["oauth_token"], fields["oauth_token_secret"]};
  // A token that was never issued gets no redirect, so authorize returns nothing.
  EXPECT_FALSE(
      provider.authorize(provider.url + "/oauth/authorize?oauth_token=not-issued", "http://127.0.0.1:9/"));
  const auto redirect = provider.authorize(
      provider.url + "/oauth/authorize?oauth_token=" + requestToken.token, "http://127.0.0.1:9/");
  ASSERT_TRUE(redirect);
  const std::string verifier = formFields(redirect->substr(redirect->find('?') + 1))["oauth_verifier"];
  const std::string accessURL = provider.url + "/oauth/access_token";

  // A wrong verifier is refused without using up the request token, since the right verifier still
  // succeeds next.
  const auto wrongVerifier =
      post(accessURL, authorization("POST", accessURL, {}, requestToken, {{"oauth_verifier", "wrong"}}), "");
  ASSERT_TRUE(wrongVerifier);
  EXPECT_EQ(wrongVerifier->statusCode, 401);
  const auto granted =
      post(accessURL, authorization("POST", accessURL, {}, requestToken, {{"oauth_verifier", verifier}}), "");
  ASSERT_TRUE(granted);
  EXPECT_EQ(granted->statusCode, 200) << bodyText(granted);
  // The same token and verifier a second time are refused, because a request token is exchanged
  // only once.
  const auto again =
      post(accessURL, authorization("POST", accessURL, {}, requestToken, {{"oauth_verifier", verifier}}), "");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->statusCode, 401) << "a request token is exchanged once";
}

TEST_F(OAuthProviderTest, ImplicitGrantRedirectsWithATokenItKnows) {
  const std::string callback = "http://127.0.0.1:9/return";
  // Here the redirect_uri is encoded, so its own "/" and ":" do not split the outer query.
  const auto redirect =
      provider.authorize(provider.url + "/oauth2/authorize?client_id=" + kConsumerKey +
                         "&response_type=token&state=s1&redirect_uri=" + encode_url(callback));
  ASSERT_TRUE(redirect);
  ASSERT_EQ(redirect->rfind(callback + "#", 0), 0u) << *redirect;
  // Skips the callback and the "#" to parse only the fragment's fields.
  const auto fragment = formFields(redirect->substr(callback.size() + 1));
  EXPECT_EQ(fragment.count("state") ? fragment.at("state") : "", "s1");
  ASSERT_TRUE(fragment.count("access_token"));
  EXPECT_TRUE(provider.issuedBearerToken(fragment.at("access_token")));
  EXPECT_FALSE(provider.issuedBearerToken("made-up"));

  // An unknown client id must not be redirected with a token.
  EXPECT_FALSE(provider.authorize(provider.url + "/oauth2/authorize?client_id=stranger&response_type=token" +
                                  "&redirect_uri=" + encode_url(callback)))
      << "an unknown client is not redirected with a token";
}

// The social network's sign-in page took the user-agent form of the early drafts ("type=user_agent"); the
// strict endpoint refuses it, and the endpoint configured as that service behaved grants it.
TEST_F(OAuthProviderTest, TheUserAgentFormIsGrantedOnlyWhereConfigured) {
  const std::string callback = "http://127.0.0.1:9/return";
  // Here the redirect_uri is left unencoded, as that service's page wrote it.
  const std::string query = std::string("?client_id=") + kConsumerKey + "&redirect_uri=" + callback +
                            "&type=user_agent&display=touch&scope=publish_stream,user_groups";
  const auto strict = provider.authorize(provider.url + "/oauth2/authorize" + query);
  // The strict endpoint passes if it does not redirect at all or redirects without a token.
  EXPECT_TRUE(!strict || strict->find("access_token=") == std::string::npos) << *strict;
  const auto granted = provider.authorize(provider.url + "/user_agent/oauth/authorize" + query);
  ASSERT_TRUE(granted);
  // The configured endpoint must put the token first in the fragment, right after the callback.
  ASSERT_EQ(granted->rfind(callback + "#access_token=", 0), 0u) << *granted;
  const auto fragment = formFields(granted->substr(callback.size() + 1));
  EXPECT_TRUE(provider.issuedBearerToken(fragment.at("access_token")));
}

}  // namespace
