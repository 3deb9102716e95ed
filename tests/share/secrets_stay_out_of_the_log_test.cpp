// A whole OAuth 1.0 sign-in and a signed upload against loopback fakes, and the sign-ins and posts of the
// services that sign in on their web page, with the log captured: no
// password, token, token secret, verifier, signing key or signature may appear in it, nor any query
// that carries them, even where requests fail.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/service_settings.h"
#include "platform/core/thread.h"
#include "platform/core/user_defaults.h"
#include "platform/net/http_client.h"
#include "platform/net/web_auth_session.h"
#include "platform/ui/view_controller.h"
#include "share/kit/account_store.h"
#include "share/kit/json_parser.h"
#include "share/kit/oauth_signing.h"
#include "share/kit/reply_parsing.h"
#include "share/kit/url_encoding.h"
#include "share/services/egloos.h"
#include "share/services/facebook_graph.h"
#include "share/services/myspace.h"
#include "share/services/renren.h"
#include "share/services/tumblr2.h"
#include "share/services/weibo.h"
#include "share/signin/oauth_dialog.h"
#include "tests/net/net_test_support.h"
#include "tests/share/captured_log.h"
#include "tests/share/oauth_view_test_support.h"
#include "tests/share/sample_service.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"

namespace {

// The consumer key is not among the secrets searched below. Every other value here must stay out
// of the log.
constexpr const char* kConsumerKey = "consumer-key-visible";
constexpr const char* kConsumerSecret = "CSEC-7f3a91";
constexpr const char* kRequestToken = "RTOK-52be07";
constexpr const char* kRequestSecret = "RSEC-c0ffee";
constexpr const char* kVerifier = "VERI-8273619";
constexpr const char* kAccessToken = "ATOK-d15ea5e";
constexpr const char* kAccessSecret = "ASEC-baddcafe";
constexpr const char* kPassword = "PASS-h3ll0-w0rld";

// The Authorization header of an OAuth 1.0 request signed with HMAC-SHA1.
std::string authorization(const std::string& method, const std::string& url, const std::string& token,
                          const std::string& tokenSecret, const quilt::OAuthParameters& extra) {
  // The token and the extra parameters are added after the fixed ones. The list is signed before
  // oauth_signature is added, so the signature does not sign itself.
  quilt::OAuthParameters parameters = {{"oauth_consumer_key", kConsumerKey},
                                       {"oauth_nonce", quilt::nonce()},
                                       {"oauth_signature_method", "HMAC-SHA1"},
                                       {"oauth_timestamp", quilt::timestamp()},
                                       {"oauth_version", "1.0"}};
  // An empty token leaves oauth_token out, as in the request-token step.
  if (!token.empty()) parameters.emplace_back("oauth_token", token);
  parameters.insert(parameters.end(), extra.begin(), extra.end());
  const std::string base = quilt::oauthSignatureBaseString(method, url, parameters);
  parameters.emplace_back("oauth_signature",
                          quilt::oauthHmacSha1Signature(base, kConsumerSecret, tokenSecret));
  std::string header = "OAuth ";
  for (const auto& [name, value] : parameters) {
    // size() exceeds 6 once a pair follows the six-character "OAuth " prefix, so ", " goes only
    // between pairs.
    if (header.size() > 6) header += ", ";
    header += quilt::encodeOAuthString(name) + "=\"" + quilt::encodeOAuthString(value) + "\"";
  }
  return header;
}

// Checks an incoming request's signature as the service would.
bool signatureHolds(const net::HttpServerRequest& request, const std::string& url,
                    const std::string& tokenSecret) {
  // A missing header or any other scheme counts as a bad signature.
  const auto header = net::findHeader(request.headers, "Authorization");
  if (!header || header->rfind("OAuth ", 0) != 0) return false;
  quilt::OAuthParameters parameters;
  std::string signature;
  for (const auto& [name, quoted] : quilt::parseAuthResponse(header->substr(6), ", ")) {
    // substr(1, size - 2) drops the surrounding quotes before decoding, and a value that fails to
    // decode becomes empty.
    const std::string value = quilt::decode_url(quoted.substr(1, quoted.size() - 2)).value_or("");
    if (name == "oauth_signature")
      signature = value;
    else
      parameters.emplace_back(name, value);
  }
  // The base string is rebuilt from the URL the caller passes, the same one the client signed. An
  // empty signature never holds.
  const std::string base = quilt::oauthSignatureBaseString(request.method, url, parameters);
  return !signature.empty() && signature == quilt::oauthHmacSha1Signature(base, kConsumerSecret, tokenSecret);
}

// A service that signs in with OAuth 1.0 in the browser and posts the photo with a signed request.
class SignedService : public share_test::SampleService, public quilt::OAuthDialogDelegate {
 public:
  SignedService(const gfx::Rect& frame, std::string database, net_test::FakeService& fake)
      : share_test::SampleService(frame, fake.url("/upload")), database_(std::move(database)), fake_(fake) {}

  // Asks for a request token on a worker, then opens the sign-in panel. Workers hold no view: the panel
  // stays with this view, which the workers reach only through the main loop.
  void signIn() {
    // Only a weak pointer reaches the worker and the main-loop step. A view removed during the
    // request is not kept alive, and the step then does nothing.
    std::weak_ptr<SignedService> weak = std::static_pointer_cast<SignedService>(sharedView());
    dialog_ = std::make_shared<quilt::OAuthDialog>();
    dialog_->setCallbackURL("http://quiltorama.example.com/oauth/done");
    // The redirect URI is read on the main thread, before the worker starts, and copied in.
    const std::string callback = dialog_->redirectURI();
    const std::string url = fake_.url("/oauth/request_token");
    core::detachThread("sign-in", [weak, callback, url] {
      net::HttpRequest request;
      request.method = "POST";
      request.url = url;
      request.headers.emplace_back("Authorization",
                                   authorization("POST", url, "", "", {{"oauth_callback", callback}}));
      const auto reply = net::sendSynchronousRequest(request);
      core::RunLoop::main().post([weak, reply] {
        auto view = weak.lock();
        // A failed or non-200 request-token reply shows no panel, so signedIn stays false.
        if (!view || !reply || reply->statusCode != 200) return;
        const auto fields = quilt::parseAmpersandQuery(reply->bodyText());
        // The request secret is kept on the view for the access-token step, which signs with it.
        view->requestSecret_ = fields.at("oauth_token_secret");
        view->dialog_->setDelegate(view);
        view->dialog_->setURL(view->fake_.url("/oauth/authorize"));
        view->dialog_->setToken(fields.at("oauth_token"));
        view->dialog_->show();
      });
    });
  }

  void OAuthDialogDidGetVerifier(const std::shared_ptr<quilt::OAuthDialog>& dialog,
                                 const std::string& verifier) override {
    std::weak_ptr<SignedService> weak = std::static_pointer_cast<SignedService>(sharedView());
    const std::string url = fake_.url("/oauth/access_token");
    // Token, secret and database path are copied here, so the worker touches no member of the
    // view.
    const std::string token = dialog->token(), secret = requestSecret_, database = database_;
    core::detachThread("access token", [weak, url, token, secret, verifier, database] {
      net::HttpRequest request;
      request.method = "POST";
      request.url = url;
      request.headers.emplace_back("Authorization",
                                   authorization("POST", url, token, secret, {{"oauth_verifier", verifier}}));
      const auto reply = net::sendSynchronousRequest(request);
      // On failure nothing is stored and the dialog stays up, so signedIn stays false and the
      // test's wait runs out.
      if (!reply || reply->statusCode != 200) return;
      const auto fields = quilt::parseAmpersandQuery(reply->bodyText());
      const quilt::AccountStore store(database);
      // The worker opens its own store on the same file, writing to the table the test made with
      // checkDB before signIn.
      store.setToDB(kTable, "token", fields.at("oauth_token"), false);
      store.setToDB(kTable, "secret", fields.at("oauth_token_secret"), false);
      store.setToDB(kTable, "verifier", verifier, false);
      // Dismissal is posted to the main loop, and the disappearance callback then sets signedIn.
      core::RunLoop::main().post([weak] {
        if (auto view = weak.lock()) view->dialog_->dismiss();
      });
    });
  }
  // signedIn is set whenever the panel goes away, after the tokens were stored if the exchange
  // succeeded.
  void OAuthDialogDidDisappeared(const std::shared_ptr<quilt::OAuthDialog>&) override {
    dialog_.reset();
    signedIn = true;
  }

  // Posts the photo with the stored tokens, the caption and the password in the form.
  void sendSigned() {
    const quilt::AccountStore store(database_);
    // A missing row gives an empty token or secret, which the fake's signature check then refuses.
    const std::string token = store.getFromDB(kTable, "token", false).value_or("");
    const std::string secret = store.getFromDB(kTable, "secret", false).value_or("");
    const std::string url = fake_.url("/upload");
    startUpload([this, token, secret, url] {
      auto request = photoUploadRequest(url, {{"password", kPassword}}, "media", "Quiltorama_1.jpg", 30);
      request.headers.emplace_back("Authorization", authorization("POST", url, token, secret, {}));
      const auto reply = net::sendSynchronousRequest(request);
      // Only 201 counts as created; no reply or any other status fails.
      return reply && reply->statusCode == 201 ? quilt::kUploadCreated : quilt::kUploadFailed;
    });
  }

  bool signedIn = false;

 private:
  const std::string database_;
  net_test::FakeService& fake_;
  std::string requestSecret_;
  std::shared_ptr<quilt::OAuthDialog> dialog_;
};

struct SecretsStayOutOfTheLog : share_test::HeadlessShareScreen {
  net_test::FakeService fake;
  std::shared_ptr<net_test::NavigatingBrowser> browser = std::make_shared<net_test::NavigatingBrowser>();
  std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
  int badSignatures = 0;

  void SetUp() override {
    share_test::setOnline(true);
    net::setBrowserOpener(browser);
    window->setRootViewController(root);
    // Each token step checks the signature with the secret the client should hold by then: none,
    // the request secret, then the access secret. A mismatch adds to badSignatures instead of
    // failing the reply, so the flow runs through and the count is checked once.
    fake.route("/oauth/request_token", [this](const net::HttpServerRequest& request) {
      if (!signatureHolds(request, fake.url("/oauth/request_token"), "")) ++badSignatures;
      return net::HttpServerResponse::text(200, "text/plain",
                                           std::string("oauth_token=") + kRequestToken +
                                               "&oauth_token_secret=" + kRequestSecret +
                                               "&oauth_callback_confirmed=true");
    });
    // The authorise page signs the user in at once and sends the browser back with the verifier.
    fake.route("/oauth/authorize", [](const net::HttpServerRequest& request) {
      // The authorise page decodes the callback from the query, echoes the token and appends the
      // fixed verifier.
      const auto query = quilt::parseAmpersandQuery(request.query);
      auto redirect = net::HttpServerResponse::text(302, "text/plain", "");
      redirect.headers.emplace_back("Location", quilt::decode_url(query.at("oauth_callback")).value_or("") +
                                                    "?oauth_token=" + query.at("oauth_token") +
                                                    "&oauth_verifier=" + kVerifier);
      return redirect;
    });
    fake.route("/oauth/access_token", [this](const net::HttpServerRequest& request) {
      if (!signatureHolds(request, fake.url("/oauth/access_token"), kRequestSecret)) ++badSignatures;
      return net::HttpServerResponse::text(
          200, "text/plain",
          std::string("oauth_token=") + kAccessToken + "&oauth_token_secret=" + kAccessSecret);
    });
    fake.route("/upload", [this](const net::HttpServerRequest& request) {
      if (!signatureHolds(request, fake.url("/upload"), kAccessSecret)) ++badSignatures;
      return net::HttpServerResponse::text(201, "text/xml", "<ok/>");
    });
  }
  void TearDown() override {
    // The opener is reset before the browser is drained, so no new navigation starts during the
    // wait.
    net::setBrowserOpener(nullptr);
    browser->waitUntilIdle();
    share_test::HeadlessShareScreen::TearDown();
  }
};

TEST_F(SecretsStayOutOfTheLog, ThroughASignInAndASignedUpload) {
  const std::string database = share_test::scratchRoot() + "/signed.sqlite";
  std::filesystem::remove(database);
  // The capture begins before the view exists, so all database and sign-in logging falls inside
  // it.
  share_test::CapturedLog log;

  auto view = std::make_shared<SignedService>(gfx::Rect(0, 20, 320, 460), database, fake);
  view->setDelegate(recorder);
  view->setPhoto(share_test::solidPhoto(32, 32));
  window->addSubview(view);
  // The table is made beforehand because the access-token worker writes to it without calling
  // checkDB.
  quilt::AccountStore(database).checkDB(SignedService::kTable);

  // Sign in: request token, the browser, the verifier, the access token.
  view->signIn();
  // signedIn turns true only after the panel, opened from the request-token reply, has been
  // dismissed.
  ASSERT_TRUE(runBoth([&] { return view->signedIn; }));
  browser->waitUntilIdle();
  // Only the authorise page was opened in the browser; the token steps were direct requests.
  ASSERT_EQ(browser->opened.size(), 1u);

  // The upload, signed with the access token.
  view->sendSigned();
  // finishUpload runs the upload to its end, and the recorder then holds its single result.
  finishUpload(*view);
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
  // Zero bad signatures means each step was signed with the right token secret.
  EXPECT_EQ(badSignatures, 0);
  EXPECT_EQ(fake.requestsTo("/upload").size(), 1u);

  // Failures that log: a request carrying a token in its query to a closed port, and a reply that is not
  // JSON holding a token.
  net::HttpRequest failing =
      net_test::get("http://127.0.0.1:" + std::to_string(net_test::unusedLoopbackPort()) +
                    "/me?access_token=" + kAccessToken + "&password=" + kPassword);
  // Nothing listens on the port, so the request fails and its failure is logged with a URL whose
  // query holds the access token and password.
  EXPECT_FALSE(net_test::sendFromWorker(failing));
  // The missing comma makes the text invalid JSON, so parsing fails on a text holding both
  // secrets.
  EXPECT_FALSE(quilt::JSONValue(std::string("{\"token\":\"") + kAccessToken + "\" \"secret\":\"" +
                                kAccessSecret + "\"}"));

  const std::string text = log.stop();
  // The log was written to (so the search below means something) ...
  EXPECT_NE(text.find("Query Execute success"), std::string::npos);
  EXPECT_NE(text.find("failed"), std::string::npos);
  // ... and holds none of the secrets, in any form they travelled in.
  const std::vector<std::string> secrets = {
      kConsumerSecret,   kRequestToken,
      kRequestSecret,    kVerifier,
      kAccessToken,      kAccessSecret,
      kPassword,         std::string(kConsumerSecret) + "&" + kAccessSecret,
      "oauth_signature", "oauth_verifier=",
      "access_token="};
  // The consumer secret joined to the access secret by "&" is the signing key, so a logged key is
  // caught as well as its parts.
  for (const std::string& secret : secrets)
    EXPECT_EQ(text.find(secret), std::string::npos) << secret << "\n" << text;

  // Tokens, secrets and the verifier are stored enciphered, and read back.
  const quilt::AccountStore store(database);
  // Reading back gives the plain values, so whatever form they take on disk round-trips through
  // the store.
  EXPECT_EQ(store.getFromDB(SignedService::kTable, "token", false), kAccessToken);
  EXPECT_EQ(store.getFromDB(SignedService::kTable, "verifier", false), kVerifier);
}

// The loopback callback of an implicit grant, with posts it refuses (another state, another origin, a second
// one) and the one it takes: the log says what was refused but holds neither the session's path or state
// nor the tokens of any fragment.
TEST_F(SecretsStayOutOfTheLog, ThroughTheCallbacksRefusals) {
  share_test::CapturedLog log;
  // The listener only records each callback URL delivered to it.
  struct Listener : net::WebAuthSession::Delegate {
    void webAuthSessionDidReceiveCallback(const std::string& url) override { callbacks.push_back(url); }
    void webAuthSessionDidTimeOut() override {}
    std::vector<std::string> callbacks;
  };
  const auto listener = std::make_shared<Listener>();
  // Nobody goes to the authorise page: the posts below play the browser.
  net::setBrowserOpener(std::make_shared<net_test::RecordingBrowserOpener>());
  net::WebAuthSession session("http://graph.example.com/oauth/login_success.html", 60,
                              net::WebAuthSession::ResultIn::Fragment);
  ASSERT_TRUE(session.open(fake.url("/oauth/authorize"), listener));
  const std::string redirect = session.redirectURI();
  // The path is the redirect URI after its origin and slash. It belongs to this session and must
  // not be logged.
  const std::string path = redirect.substr(net_test::originOf(redirect).size() + 1);
  const auto page = net_test::sendFromWorker(net_test::get(redirect));
  ASSERT_TRUE(page);
  const std::string forged = std::string("access_token=") + kRequestToken;
  // callbackPagePost builds the post that the fetched page would send, here carrying a forged
  // fragment.
  const auto post = net_test::callbackPagePost(redirect, page->bodyText(), forged);
  ASSERT_TRUE(post);
  const std::string body = std::string(post->body.begin(), post->body.end());
  // The body begins with the six characters "state=", and the state runs to the first "&". For
  // "state=abc&fragment=...", that gives abc.
  const std::string state = body.substr(6, body.find('&') - 6);

  net::HttpRequest wrongState = *post;
  // Reversing the state gives another value of the same length, which the callback must refuse.
  const std::string wrongBody = "state=" + std::string(state.rbegin(), state.rend()) + "&fragment=" + forged;
  wrongState.body.assign(wrongBody.begin(), wrongBody.end());
  net::HttpRequest foreign = *post;
  // A foreign Origin with a plain-text body is the second post refused with 403.
  foreign.headers = {{"Origin", "http://evil.example.com"}, {"Content-Type", "text/plain"}};
  for (const net::HttpRequest& refused : {wrongState, foreign})
    EXPECT_EQ(net_test::sendFromWorker(refused)->statusCode, 403);
  net::HttpRequest taken = *post;
  const std::string takenBody = "state=" + state + "&fragment=access_token=" + kAccessToken;
  taken.body.assign(takenBody.begin(), takenBody.end());
  // The post with the session's own state is taken with 204. Sending the original post afterwards
  // gets 409, because a callback was already taken.
  EXPECT_EQ(net_test::sendFromWorker(taken)->statusCode, 204);
  EXPECT_EQ(net_test::sendFromWorker(*post)->statusCode, 409);
  // The callback reaches the listener through the main loop, so the loop runs until it arrives,
  // for at most 10 seconds.
  core::RunLoop::main().runUntil([&] { return !listener->callbacks.empty(); }, 10);
  EXPECT_EQ(listener->callbacks.size(), 1u);

  const std::string text = log.stop();
  // The refusals were logged, which makes the absence checks below meaningful.
  EXPECT_NE(text.find("refused"), std::string::npos) << text;
  for (const std::string& secret :
       {state, path, std::string(kRequestToken), std::string(kAccessToken), std::string("access_token=")})
    EXPECT_EQ(text.find(secret), std::string::npos) << secret << "\n" << text;
}

// The social network's sign-in in its panel and a post to a group whose list partly fails, and the music
// network's browser sign-in, album list and post, through their real views: neither token, secret,
// verifier nor the queries that carry them reach the log.
TEST_F(SecretsStayOutOfTheLog, ThroughTheSocialAndMusicNetworksSignInsAndPosts) {
  constexpr const char* kGraphToken = "FBTOK-77aa|graph";
  constexpr const char* kMusicRequestToken = "MSRT-1f2e";
  constexpr const char* kMusicRequestSecret = "MSRS-3d4c";
  constexpr const char* kMusicVerifier = "MSVE-5b6a";
  constexpr const char* kMusicAccessToken = "MSAT-7980";
  constexpr const char* kMusicAccessSecret = "MSAS-a1b2";
  // Both services are pointed at the fake under /fb and /ms. The music network signs with
  // kConsumerSecret, which the secrets list includes.
  auto& defaults = core::UserDefaults::standard();
  defaults.set(quilt::kFacebookAPIHostSetting, core::Value(fake.url("/fb")));
  defaults.set(quilt::kMyspaceAPIHostSetting, core::Value(fake.url("/ms")));
  defaults.set(quilt::kMyspaceOpenSocialHostSetting, core::Value(fake.url("/ms")));
  defaults.set(quilt::kMyspaceConsumerSecretSetting, core::Value(kConsumerSecret));
  // The graph's authorise page returns the token percent-encoded in the redirect's fragment.
  fake.route("/fb/oauth/authorize", [&](const net::HttpServerRequest& request) {
    auto redirect = net::HttpServerResponse::text(302, "text/plain", "");
    const auto query = quilt::parseAmpersandQuery(request.query);
    redirect.headers.emplace_back("Location", query.at("redirect_uri") + "#access_token=" +
                                                  quilt::encode_url(kGraphToken) + "&expires_in=0");
    return redirect;
  });
  // Group 1 has a name and group 2 fails with an HTML 500, so the group list is built from a
  // partial answer.
  fake.route("/fb/me/groups", 200, R"({"data":[{"id":"1"},{"id":"2"}]})", "application/json");
  fake.route("/fb/1", 200, R"({"id":"1","name":"Circle"})", "application/json");
  fake.route("/fb/2", 500, "<html>fail</html>", "text/html");
  // Posting to group 1 is refused, so the upload ends with a failure alert, which is dismissed
  // below.
  fake.route("/fb/1/photos", 400, R"({"error":{"message":"no"}})", "application/json");
  fake.route("/ms/request_token", 200,
             std::string("oauth_token=") + kMusicRequestToken + "&oauth_token_secret=" + kMusicRequestSecret,
             "text/plain");
  fake.route("/ms/authorize", [&](const net::HttpServerRequest& request) {
    auto redirect = net::HttpServerResponse::text(302, "text/plain", "");
    const auto query = quilt::parseAmpersandQuery(request.query);
    redirect.headers.emplace_back("Location", quilt::decode_url(query.at("oauth_callback")).value_or("") +
                                                  "?oauth_token=" + kMusicRequestToken +
                                                  "&oauth_verifier=" + kMusicVerifier);
    return redirect;
  });
  fake.route("/ms/access_token", 200,
             std::string("oauth_token=") + kMusicAccessToken + "&oauth_token_secret=" + kMusicAccessSecret,
             "text/plain");
  fake.route("/ms/1.0/albums/@me/@self", 200, R"({"entry":[{"album":{"id":"5","caption":"Quilts"}}]})",
             "application/json");
  // The media post is refused with 401, so the music network's failure path runs as well.
  fake.route("/ms/1.0/mediaitems/@me/@self/0", 401, "oauth_problem=signature_invalid", "text/plain");
  const std::string database = share_test::scratchRoot() + "/social.sqlite";
  std::filesystem::remove(database);
  share_test::CapturedLog log;

  const auto graph = quilt::ShareView::create<quilt::FacebookGraph>(gfx::Rect(0, 0, 320, 480), database);
  graph->setPhoto(share_test::solidPhoto(32, 32));
  root->view()->addSubview(graph);
  graph->logInOrOut();
  // Signed in means a token is held and the sign-in panel is gone.
  ASSERT_TRUE(runBoth([&] { return !graph->accessToken().empty() && !graph->dialog(); }, 20));
  browser->waitUntilIdle();
  // Tapping the group row fetches the groups, and a picker appears once the HUD is gone, despite
  // group 2's failure.
  graph->rowButton("group")->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  ASSERT_TRUE(runBoth([&] { return !graph->progressHUD() && graph->picker(); }));
  // Choosing "Circle", the group that has a name, sets the post's target.
  graph->valueLabel("group")->setText("Circle");
  graph->sendUpload();
  finishUpload(*graph);
  dismissAlert();
  graph->removeFromSuperview();

  const auto music = quilt::ShareView::create<quilt::Myspace>(gfx::Rect(0, 0, 320, 480), database);
  music->setPhoto(share_test::solidPhoto(32, 32));
  root->view()->addSubview(music);
  music->logInOrOut();
  // For the music network, signed in means an access token is held and the login view is gone.
  ASSERT_TRUE(runBoth([&] { return music->msHaveAccessToken() && !music->loginView(); }, 20));
  browser->waitUntilIdle();
  music->rowButton("album")->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  ASSERT_TRUE(runBoth([&] { return !music->progressHUD() && music->picker(); }));
  music->sendUpload();
  finishUpload(*music);
  music->removeFromSuperview();
  // The hosts and consumer secret are removed, so later tests use their usual values.
  share_test::removeDefaults({quilt::kFacebookAPIHostSetting, quilt::kMyspaceAPIHostSetting,
                              quilt::kMyspaceOpenSocialHostSetting, quilt::kMyspaceConsumerSecretSetting});

  const std::string text = log.stop();
  // Both the requests and their failures were logged, so the search for secrets below means
  // something.
  EXPECT_NE(text.find("url = "), std::string::npos);  // the requests were logged ...
  EXPECT_NE(text.find("Error = "), std::string::npos);
  // ... without a secret in any form it travelled in.
  for (const std::string& secret :
       {std::string(kGraphToken), quilt::encode_url(kGraphToken), quilt::form_data_encode(kGraphToken),
        std::string(kMusicRequestToken), std::string(kMusicRequestSecret), std::string(kMusicVerifier),
        std::string(kMusicAccessToken), std::string(kMusicAccessSecret), std::string(kConsumerSecret),
        std::string("access_token="), std::string("oauth_signature"), std::string("oauth_verifier=")})
    EXPECT_EQ(text.find(secret), std::string::npos) << secret << "\n" << text;
}

}  // namespace

namespace {

// The four services that sign in on their web page, each through a sign-in, a post and a sign-out with the
// log captured: none of their secrets, tokens, verifiers or signatures may appear in it.
struct ServiceSignInsKeepTheirSecrets : share_test::OAuthViewScreen {
  template <class View>
  std::shared_ptr<View> make(const std::string& name) {
    // Each service gets its own fresh database, named for it, and is placed on the screen.
    auto view = quilt::ShareView::create<View>(gfx::Rect(0, 0, 320, 480), freshDatabase(name));
    place(view);
    return view;
  }
  template <class View>
  void road(const std::shared_ptr<View>& view, const std::function<bool()>& signedIn) {
    ASSERT_TRUE(tapLogin(*view->loginButton(), signedIn)) << typeid(View).name();
    view->sendButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // The HUD is waited on only if one was shown, for at most 30 seconds.
    if (const auto hud = view->progressHUD()) runBoth([&] { return !hud->taskInProgress(); }, 30);
    // Advancing past the HUD's linger and fade removes it before the result alert is dismissed.
    host.advance(quilt::MBProgressHUD::kLinger + quilt::MBProgressHUD::kFadeDuration + 0.1);
    dismissAlert();
    view->loginButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_FALSE(view->isLogined());
  }
};

TEST_F(ServiceSignInsKeepTheirSecrets, ThroughTheirSignInsPostsAndSignOuts) {
  // All six hosts are pointed at the fake, so every sign-in and post stays on loopback.
  for (const char* key :
       {quilt::kWeiboAPIHostSetting, quilt::kTumblrWebHostSetting, quilt::kTumblrAPIHostSetting,
        quilt::kEgloosAPIHostSetting, quilt::kRenRenAuthHostSetting, quilt::kRenRenAPIHostSetting})
    setSetting(key, fake.baseURL());
  // Every service's token steps on the fake; their paths differ by service. The photo blog's go to the
  // microblog's paths (signed with another consumer, which this test does not check).
  share_test::FakeOAuthProvider weiboAndTumblr(fake, "/oauth", "2730468915",
                                               "9fd66d42c6e70b95169182a4ae165549");
  // The third service's tokens come from a provider at the root path with its own consumer pair.
  share_test::FakeOAuthProvider egloos(fake, "", "2c9e71b05a3f8d64e0b2c7a19f5d3e08b6a4c2e71",
                                       "e82b6d0f47a1c9355f0e8b2d716ca94b");
  // The microblog's post succeeds, the photo blog's is refused with 401, and the third service's
  // attach fails with 500. These replies send the posts down both result paths.
  fake.onPath("/statuses/upload.xml", share_fakes::CannedReply::text(200, "<status><id>1</id></status>"));
  fake.onPath("/v2/user/info",
              share_fakes::CannedReply::text(
                  200, R"({"meta":{"status":200},"response":{"user":{"blogs":[{"name":"q"}]}}})"));
  fake.onPath("/v2/blog/q.tumblr.com/post",
              share_fakes::CannedReply::text(401, R"({"meta":{"status":401}})"));
  fake.onPath("/blog.xml", share_fakes::CannedReply::text(200, "<blog><domain>q</domain></blog>"));
  fake.onPath("/q/attach.xml", share_fakes::CannedReply::text(500, "<error/>"));
  // The secrets list searches for the middle part, RSESSION-9f1e, which shows up whether the
  // separators are encoded or not.
  const std::string renrenToken = "195%7CRSESSION-9f1e%7C2592000";
  fake.onPath("/oauth/authorize", [&](const share_fakes::RecordedRequest& request) {
    const auto query = quilt::parseAmpersandQuery(request.query);
    share_fakes::CannedReply redirect = share_fakes::CannedReply::text(302, "");
    // A redirect_uri marks an implicit grant, which returns the token in the fragment. Otherwise
    // the OAuth 1.0 callback gets the verifier for the provider's current round.
    if (query.count("redirect_uri"))  // the implicit grant
      redirect.headers.emplace_back("Location", query.at("redirect_uri") + "#access_token=" + renrenToken);
    else
      redirect.headers.emplace_back("Location",
                                    quilt::decode_url(query.at("oauth_callback")).value_or("") +
                                        "?oauth_token=" + query.at("oauth_token") + "&oauth_verifier=" +
                                        share_test::FakeOAuthProvider::verifier(weiboAndTumblr.rounds()));
    return redirect;
  });
  // The capture starts after the routes are set and before any view exists.
  share_test::CapturedLog log;

  const auto weibo = make<quilt::Weibo>("weibo-secrets");
  road(weibo, [&] { return weibo->isLogined() && !weibo->dialog()->superview(); });
  const auto tumblr = make<quilt::Tumblr2>("tumblr-secrets");
  road(tumblr, [&] { return tumblr->isLogined() && !tumblr->dialog()->superview(); });
  const auto renren = make<quilt::RenRen>("renren-secrets");
  road(renren, [&] { return renren->isLogined() && !renren->dialog(); });
  const auto egloosView = make<quilt::Egloos>("egloos-secrets");
  // The title field is filled before this service's sign-in and post.
  egloosView->textField("title")->setText("Quilt");
  road(egloosView, [&] { return egloosView->isLogined() && !egloosView->dialog()->superview(); });

  const std::string text = log.stop();
  EXPECT_NE(text.find("Query Execute success"), std::string::npos);
  // The first two entries are the providers' consumer secrets given above. The rest, together with
  // each round's values added below, must not appear either.
  std::vector<std::string> secrets = {"9fd66d42c6e70b95169182a4ae165549",
                                      "e82b6d0f47a1c9355f0e8b2d716ca94b",
                                      "Hq3Zs8Wk1Lr6Tc0Nb5Vx9Pm2Jd7Fy4Gu8Ea3Ko1Ri6Sw5Dn0Yh",
                                      "0f5d8a2c61e94b73a8d2c05e9b17f4a6",
                                      "RSESSION-9f1e",
                                      "access_token=",
                                      "oauth_signature",
                                      "oauth_verifier="};
  // Every token, secret and verifier the providers hand out in rounds 1 to 3 is added to the
  // search.
  for (int round = 1; round <= 3; ++round)
    for (const std::string& secret :
         {share_test::FakeOAuthProvider::requestToken(round),
          share_test::FakeOAuthProvider::requestSecret(round),
          share_test::FakeOAuthProvider::accessToken(round),
          share_test::FakeOAuthProvider::accessSecret(round), share_test::FakeOAuthProvider::verifier(round)})
      secrets.push_back(secret);
  for (const std::string& secret : secrets)
    EXPECT_EQ(text.find(secret), std::string::npos) << secret << "\n" << text;
}

}  // namespace
