// The two networks' sign-ins and signed calls against the standard OAuth provider (oauthlib, on loopback):
// the music network's three OAuth 1.0 steps over real HTTP with the test's browser following the provider's
// authorise page back to the loopback callback, then its album list, post and profile check as the provider
// verifies them; and the social network's sign-in as the provider's implicit grant in the user-agent form,
// with the token it issued carried by the Graph calls.
#include <gtest/gtest.h>

#include "foundation/service_settings.h"
#include "platform/core/user_defaults.h"
#include "share/services/facebook_graph.h"
#include "share/services/myspace.h"
#include "tests/share/oauth_provider_client.h"
#include "tests/share/service_view_fixture.h"

namespace {

using share_fakes::CannedReply;
using share_test::jsonReply;

constexpr const char* kConsumerKey = "c47e09b2a85d4f13b6e2d9a0f3718c5e";
constexpr const char* kConsumerSecret = "peer-consumer-secret";
constexpr const char* kAppId = "304917562238406";

template <class Service>
struct AgainstTheProvider : share_test::ServiceViewTest<Service> {
  share_test::OAuthProvider provider;
  explicit AgainstTheProvider(const std::string& database) : share_test::ServiceViewTest<Service>(database) {}
  void SetUp() override {
    share_test::ServiceViewTest<Service>::SetUp();
    const int started = provider.start();
    if (started == share_test::kProviderSkipped) GTEST_SKIP() << "oauthlib is not installed";
    ASSERT_EQ(started, 0);
  }
  // The provider's verdict on a call the fake received, with the list of what it refused.
  std::string verdict(const share_fakes::RecordedRequest& request) {
    const auto checked = provider.verifyResource(request, this->fake.url(request.target));
    return checked.valid ? "valid" : request.method + " " + request.path + ": " + checked.reason;
  }
};

struct MyspacePeer : AgainstTheProvider<quilt::Myspace> {
  MyspacePeer() : AgainstTheProvider("myspace_peer.sqlite") {}
  void SetUp() override {
    AgainstTheProvider::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    provider.addClient(kConsumerKey, kConsumerSecret);
    provider.endSecretsWith(share_test::kAwkwardSecretEnding);
    auto& defaults = core::UserDefaults::standard();
    defaults.set(quilt::kMyspaceAPIHostSetting, core::Value(provider.url + "/oauth"));
    defaults.set(quilt::kMyspaceOpenSocialHostSetting, core::Value(fake.baseURL()));
    defaults.set(quilt::kMyspaceConsumerKeySetting, core::Value(kConsumerKey));
    defaults.set(quilt::kMyspaceConsumerSecretSetting, core::Value(kConsumerSecret));
    fake.onPath("/1.0/albums/@me/@self",
                jsonReply(200, R"({"entry":[{"album":{"id":"myspace.com.album.7","caption":"Quilts"}}]})"));
    fake.onPath("/1.0/mediaitems/@me/@self/myspace.com.album.7", jsonReply(201, R"({"statusLink":"x/9"})"));
    fake.onPath("/1.0/people/@me/@self", jsonReply(200, R"({"person":{"id":"myspace.com.person.1"}})"));
  }
  void TearDown() override {
    share_test::removeDefaults({quilt::kMyspaceAPIHostSetting, quilt::kMyspaceOpenSocialHostSetting,
                                quilt::kMyspaceConsumerKeySetting, quilt::kMyspaceConsumerSecretSetting});
    AgainstTheProvider::TearDown();
  }
};

TEST_F(MyspacePeer, SignsInWithTheProviderAndItsCallsAreVerified) {
  open();
  tap(view->loginButton());
  ASSERT_TRUE(runBoth([&] { return idle() && !view->loginView() && browser->pagesShown > 0; }, 30));
  browser->waitUntilIdle();
  host.advance(1);
  // The provider issued the access token only for the request token and the verifier the browser brought.
  ASSERT_TRUE(view->msHaveAccessToken()) << share_test::findAlert(window);
  EXPECT_EQ(loginTitle(), quilt::localizedText("LOG_OUT"));

  // The album list and the post, as the provider checks them.
  tap(view->rowButton("album"));
  ASSERT_TRUE(runBoth([&] { return idle() && view->picker(); }));
  host.advance(0.3);
  tap(view->picker()->tableView()->cellForRowAtIndexPath({0, 0}));
  host.advance(0.3);
  view->textField("title")->setText("Spring & Fall = Ünïcode 100% (quilt)");
  EXPECT_EQ(sendAndAwaitResult(*view), quilt::localizedText("UPLOAD_COMPLETE"));
  ASSERT_EQ(fake.requests().size(), 2u);
  for (const auto& request : fake.requests()) EXPECT_EQ(verdict(request), "valid");

  // Opened again, the stored login is checked with the profile call, signed with the stored token.
  core::UserDefaults::standard().set(quilt::kMyspaceAPIHostSetting, core::Value(fake.baseURL()));
  open();
  ASSERT_TRUE(runBoth([&] { return idle(); }));
  EXPECT_TRUE(view->msHaveAccessToken());
  const auto profile = fake.requestsTo("path:/1.0/people/@me/@self");
  ASSERT_EQ(profile.size(), 1u);
  EXPECT_EQ(verdict(profile[0]), "valid");
}

// Why the exchange carries the verifier: a standard provider issues the access token only with it. The
// request token is exchanged once, so each try starts a sign-in of its own.
TEST_F(MyspacePeer, TheProviderExchangesTheRequestTokenOnlyWithItsVerifier) {
  for (const bool withVerifier : {false, true}) {
    SCOPED_TRACE(withVerifier);
    const auto granted = net_test::onWorker([&] {
      const quilt::MyspaceTokenReply request = quilt::fetchMyspaceRequestToken();
      if (!request.fields) return quilt::MyspaceTokenReply{};
      // The token and secret as the view signs with them: decoded from the form reply.
      const std::string token = quilt::decodedFormValue(request.fields->at("oauth_token"));
      const auto back =
          provider.authorize(quilt::myspaceAuthorizePage(token, "http://127.0.0.1:9/cb", "en-US"));
      const auto verifier =
          back ? quilt::parseAmpersandQuery(back->substr(back->find('?') + 1)) : quilt::ReplyFields{};
      return quilt::fetchMyspaceAccessToken(token,
                                            quilt::decodedFormValue(request.fields->at("oauth_token_secret")),
                                            withVerifier ? verifier.at("oauth_verifier") : "");
    });
    EXPECT_EQ(granted.fields.has_value(), withVerifier) << granted.text;
  }
}

struct FacebookPeer : AgainstTheProvider<quilt::FacebookGraph> {
  FacebookPeer() : AgainstTheProvider("facebook_peer.sqlite") {}
  void SetUp() override {
    AgainstTheProvider::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    provider.addClient(kAppId, "app-secret");
    core::UserDefaults::standard().set(quilt::kFacebookAPIHostSetting,
                                       core::Value(provider.url + "/user_agent"));
    fake.onPath("/me/groups", jsonReply(200, R"({"data":[{"id":"111"}]})"));
    fake.onPath("/111", jsonReply(200, R"({"id":"111","name":"Patchwork Circle"})"));
    fake.onPath("/111/photos", jsonReply(200, R"({"id":"9"})"));
  }
  void TearDown() override {
    share_test::removeDefaults({quilt::kFacebookAPIHostSetting});
    AgainstTheProvider::TearDown();
  }
};

TEST_F(FacebookPeer, TheImplicitGrantsTokenSignsTheGraphCalls) {
  open();
  tap(view->loginButton());
  ASSERT_TRUE(view->dialog());
  ASSERT_TRUE(runBoth([&] { return !view->dialog(); }, 30));
  browser->waitUntilIdle();
  ASSERT_FALSE(view->accessToken().empty());
  EXPECT_TRUE(provider.issuedBearerToken(view->accessToken()));

  // The Graph calls go to the fake, carrying the issued token.
  core::UserDefaults::standard().set(quilt::kFacebookAPIHostSetting, core::Value(fake.baseURL()));
  tap(view->rowButton("group"));
  ASSERT_TRUE(runBoth([&] { return idle() && view->picker(); }));
  host.advance(0.6);
  tap(view->picker()->tableView()->cellForRowAtIndexPath({0, 1}));
  host.advance(0.6);
  EXPECT_EQ(sendAndAwaitResult(*view), quilt::localizedText("UPLOAD_COMPLETE"));
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
  for (const char* path : {"path:/me/groups", "path:/111"}) {
    const auto asked = fake.requestsTo(path);
    ASSERT_EQ(asked.size(), 1u) << path;
    EXPECT_EQ(share_fakes::formField(asked[0].formFields(), "access_token"), view->accessToken()) << path;
  }
  const auto post = fake.requestsTo("path:/111/photos");
  ASSERT_EQ(post.size(), 1u);
  const auto body = share_fakes::decodeMultipart(*post[0].header("Content-Type"), post[0].body);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->parts.back().text(), view->accessToken());
}

}  // namespace
