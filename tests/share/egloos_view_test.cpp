// The Korean blog service's view: the OAuth 1.0 sign-in, the category picker (the signed blog call, then
// the unsigned category list), the three switches, and the send: the signed blog, attachment and post
// calls with their bodies and the replies' results; the sign-out and a sign-in afresh.
#include "share/services/egloos.h"

#include <gtest/gtest.h>

#include <regex>

#include "foundation/service_settings.h"
#include "share/kit/account_store.h"
#include "share/services/share_services.h"
#include "tests/share/fakes/false_successes.h"
#include "tests/share/oauth_view_test_support.h"

namespace {

using quilt::Egloos;
using quilt::localizedText;
using share_fakes::CannedReply;
using share_test::FakeOAuthProvider;

// The consumer key and secret the fake provider checks signatures against. kKey also appears
// verbatim in the expected Authorization header below.
constexpr const char* kKey = "2c9e71b05a3f8d64e0b2c7a19f5d3e08b6a4c2e71";
constexpr const char* kSecret = "e8c767e655bcd2f0136ea3bdef3e095e";
// The domain in this reply becomes the path prefix of the category, attach and post calls
// registered in SetUp.
constexpr const char* kBlog = "<blog><title>Quilts</title><domain>quiltmaker</domain></blog>";
// Two categories; the second, numbered 7, has a non-ASCII name, and the test picks it to check the
// number posted.
constexpr const char* kCategories =
    "<category><item><category_no>3</category_no><category_name>Quilts</category_name></item>"
    "<item><category_no>7</category_no><category_name>\xed\x8c\xa8\xec\xb9\x98\xec\x9b\x8c\xed\x81\xac</"
    "category_name>"
    "</item></category>";
// The file_url here becomes the img src at the head of the post's content.
constexpr const char* kAttached = "<attach><file_url>http://pds.example.com/quilt.jpg</file_url></attach>";
// A non-blank post_url is what marks a post as taken.
constexpr const char* kPosted = "<post><post_url>http://quiltmaker.example.com/1</post_url></post>";

struct EgloosView : share_test::OAuthViewScreen {
  // An empty path prefix puts the provider's steps at the fake's root, for example "/authorize".
  FakeOAuthProvider provider{fake, "", kKey, kSecret};
  std::string database = freshDatabase("egloos");
  std::shared_ptr<Egloos> view;

  void SetUp() override {
    OAuthViewScreen::SetUp();
    // The API host must point at the fake before the view is created.
    setSetting(quilt::kEgloosAPIHostSetting, fake.baseURL());
    fake.onPath("/blog.xml", CannedReply::text(200, kBlog));
    fake.onPath("/quiltmaker/category.xml", CannedReply::text(200, kCategories));
    fake.onPath("/quiltmaker/attach.xml", CannedReply::text(200, kAttached));
    fake.onPath("/quiltmaker/post.xml", CannedReply::text(200, kPosted));
    // The view is made after every reply is registered, so even its first calls reach a prepared
    // fake.
    view = quilt::ShareView::create<Egloos>(gfx::Rect(0, 0, 320, 480), database);
    place(view);
  }
  // Taps the login button and waits until the view reports itself signed in and its sign-in dialog
  // has left the window.
  bool signIn() {
    return tapLogin(*view->loginButton(),
                    [&] { return view->isLogined() && view->dialog() && !view->dialog()->superview(); });
  }
  // Verifies the signature against the full fake URL of the request's path, the consumer pair and
  // the given token secret.
  bool signedCall(const share_fakes::RecordedRequest& request, const std::string& tokenSecret) {
    return share_test::oauthSignedRequest(request, fake.url(request.path), kKey, kSecret, tokenSecret);
  }
  // Sends: the overlay's last label and the alert's "title|message" ("" for none).
  std::pair<std::string, std::string> sendForResult() {
    // The overlay is recorded before the tap. If no new overlay appears, the view stopped at a
    // check, so only an alert is returned.
    const auto before = view->progressHUD();
    view->sendButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    const auto hud = view->progressHUD();
    if (!hud || hud == before) return {"", dismissAlert()};
    // An alert may appear while the task runs. The helper waits for either an alert or the task's
    // end, dismisses any alert, then waits for the task.
    runBoth([&] { return share_test::findAlert(window) != nullptr || !hud->taskInProgress(); }, 30);
    const std::string alert = dismissAlert();
    runBoth([&] { return !hud->taskInProgress(); }, 30);
    host.runPending();
    const std::string label = hud->labelText().value_or("");
    // Advancing past linger plus fade, with a small margin, removes this overlay before the next
    // send in a loop.
    host.advance(quilt::MBProgressHUD::kLinger + quilt::MBProgressHUD::kFadeDuration + 0.1);
    return {label, alert};
  }
  // Returns one named form field, or nullopt when the form lacks it.
  std::optional<std::string> field(const share_fakes::RecordedRequest& request, const char* name) {
    return share_fakes::formField(request.formFields(), name);
  }
};

TEST_F(EgloosView, SignsInPicksACategoryPostsAndSignsInAfresh) {
  EXPECT_EQ(view->loginButton()->titleForState(ui::ControlStateNormal), localizedText("LOGIN"));
  for (const char* pair : {"publish", "comment", "trackback"})
    EXPECT_TRUE(view->radioButtons(pair)[0]->isSelected());
  EXPECT_EQ(view->radioButtons("trackback")[1]->frame().origin, (gfx::Point{190, 376}));
  ASSERT_TRUE(signIn());
  EXPECT_TRUE(provider.refused().empty());
  // The first page opened is the provider's authorize address for the first request token,
  // followed by a callback parameter. rfind at 0 checks it as a prefix.
  EXPECT_EQ(browser->opened[0].rfind(fake.url("/authorize?oauth_token=req1tok&oauth_callback="), 0), 0u);
  const quilt::AccountStore store(database);
  EXPECT_EQ(store.getFromDB(Egloos::kTable, "token", false), "acc1tok");
  EXPECT_EQ(store.getFromDB(Egloos::kTable, "secret", false), "acc1sec");
  // Sign-in stores token and secret but no verifier row.
  EXPECT_FALSE(store.getFromDB(Egloos::kTable, "verifier", false));
  EXPECT_EQ(view->loginButton()->titleForState(ui::ControlStateNormal), localizedText("LOGOUT"));

  // The category list: the signed blog call, then the blog's list without a signature.
  ASSERT_TRUE(tapAndAwaitOverlay(*view, *view->rowButton("category")));
  ASSERT_TRUE(view->picker());
  ASSERT_EQ(view->picker()->rows().size(), 2u);
  // Row 1 picks the second category, so the post must later carry category_no 7.
  tapRow(*view, 1);
  EXPECT_EQ(view->valueLabel("category")->text(), "\xed\x8c\xa8\xec\xb9\x98\xec\x9b\x8c\xed\x81\xac");
  const auto blogCalls = fake.requestsTo("path:/blog.xml");
  ASSERT_EQ(blogCalls.size(), 1u);
  EXPECT_EQ(blogCalls[0].method, "GET");
  EXPECT_TRUE(signedCall(blogCalls[0], "acc1sec"));
  // The header's parameters come in a fixed order: a 36-character nonce of upper hex and hyphens,
  // method, timestamp, token, consumer key, signature, version.
  EXPECT_TRUE(std::regex_match(
      *blogCalls[0].header("Authorization"),
      std::regex(
          R"(OAuth oauth_nonce="[-0-9A-F]{36}", oauth_signature_method="HMAC-SHA1", oauth_timestamp="\d+", )"
          R"(oauth_token="acc1tok", oauth_consumer_key="2c9e71b05a3f8d64e0b2c7a19f5d3e08b6a4c2e71", )"
          R"(oauth_signature="[^"]+", oauth_version="1.0")")));
  // The category list is fetched unsigned.
  EXPECT_FALSE(fake.requestsTo("path:/quiltmaker/category.xml")[0].header("Authorization"));

  // The texts carry '&', '=', '%', '+', a newline and non-ASCII bytes, to test form escaping and
  // the conversion of line breaks.
  view->textField("title")->setText("Our quilt & more = 100%");
  view->textView("description")->setText("Pieced\nand quilted +1");
  view->textField("tags")->setText("quilt, \xed\x8c\xa8\xec\xb9\x98");
  for (const char* pair : {"publish", "comment", "trackback"})
    view->radioButtons(pair)[1]->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  // A success shows UPLOAD_COMPLETE with no alert, and the recorder gets exactly one true result.
  EXPECT_EQ(sendForResult(), std::make_pair(localizedText("UPLOAD_COMPLETE"), std::string()));
  EXPECT_EQ(recorder->results, std::vector<bool>{true});

  const auto attach = fake.requestsTo("path:/quiltmaker/attach.xml");
  ASSERT_EQ(attach.size(), 1u);
  EXPECT_TRUE(signedCall(attach[0], "acc1sec"));
  // The attachment is multipart with one file_data part, named Quiltorama_ plus digits plus .jpg,
  // sent as binary JPEG bytes.
  const auto body = share_fakes::decodeMultipart(*attach[0].header("Content-Type"), attach[0].body);
  ASSERT_TRUE(body);
  ASSERT_EQ(body->parts.size(), 1u);
  EXPECT_EQ(body->parts[0].name, "file_data");
  EXPECT_TRUE(std::regex_match(body->parts[0].fileName, std::regex(R"(Quiltorama_\d+\.jpg)")));
  EXPECT_EQ(body->parts[0].header("Content-Transfer-Encoding"), "binary");
  EXPECT_TRUE(share_test::isJpeg(body->parts[0].bytes));

  const auto posts = fake.requestsTo("path:/quiltmaker/post.xml");
  ASSERT_EQ(posts.size(), 1u);
  const auto& post = posts[0];
  EXPECT_EQ(post.header("Content-Type"), "application/x-www-form-urlencoded;charset=UTF-8");
  // A provider signs the form's fields with the OAuth entries.
  EXPECT_TRUE(signedCall(post, "acc1sec"));
  // The second button of each switch gives comment_enabled 0, trackback_enabled 0 and post_hidden
  // 1.
  EXPECT_EQ(field(post, "post_title"), "Our quilt & more = 100%");
  // The content is the attached image, then the description with each "\n" turned into "<br />".
  EXPECT_EQ(field(post, "post_content"),
            "<img src=\"http://pds.example.com/quilt.jpg\"><br />Pieced<br />and quilted +1");
  EXPECT_EQ(field(post, "post_tags"), "quilt, \xed\x8c\xa8\xec\xb9\x98");
  EXPECT_EQ(field(post, "category_no"), "7");
  EXPECT_EQ(field(post, "comment_enabled"), "0");
  EXPECT_EQ(field(post, "trackback_enabled"), "0");
  EXPECT_EQ(field(post, "post_hidden"), "1");
  // The field names are read in body order to pin the order the post sends them.
  std::vector<std::string> order;
  for (const auto& [name, value] :
       share_fakes::decodeFormURLEncoded(post.bodyText()).value_or(share_fakes::FormFields{}))
    order.push_back(name);
  EXPECT_EQ(order, (std::vector<std::string>{"post_title", "post_content", "category_no", "comment_enabled",
                                             "trackback_enabled", "post_tags", "post_hidden"}));

  // Tapping login while signed in signs out and deletes both the token and secret rows.
  view->loginButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_FALSE(view->isLogined());
  EXPECT_FALSE(store.getFromDB(Egloos::kTable, "token", false));
  EXPECT_FALSE(store.getFromDB(Egloos::kTable, "secret", false));
  ASSERT_TRUE(signIn());
  // A second provider round and a second opened page show the sign-in ran again in full.
  EXPECT_EQ(provider.rounds(), 2);
  EXPECT_EQ(browser->opened.size(), 2u);
  // A new view on the same database starts signed in, so the second login was stored.
  EXPECT_TRUE(quilt::ShareView::create<Egloos>(gfx::Rect(0, 0, 320, 480), database)->isLogined());
  EXPECT_TRUE(provider.refused().empty());
}

TEST_F(EgloosView, FailuresOfEachStepAsATable) {
  // setToken skips the sign-in, so every case starts already signed in.
  view->setToken(quilt::OAuthCredentials{"acc9tok", "acc9sec", ""});
  view->textField("title")->setText("Quilt");
  struct Case {
    std::string blog, attach, post;
    std::string label, message;
    int blogStatus = 200, attachStatus = 200, postStatus = 200;
  };
  const std::string failed = localizedText("ERROR_UPLOAD_FAIL_MSG");
  // Only this error body has its domain text shown as the alert message, whatever the status.
  // Other failures show the generic upload-failure text.
  const std::string closed = "<error><category><domain>The blog is closed</domain></category></error>";
  const std::vector<Case> cases = {
      {"<blog><title>no domain</title></blog>", kAttached, kPosted, "FAILED", failed},
      {"not xml at all", kAttached, kPosted, "FAILED", failed},
      {kBlog, "<attach><file_size>9</file_size></attach>", kPosted, "FAILED", failed},
      {kBlog, kAttached, "<post><post_title>Quilt</post_title></post>", "FAILED", failed},
      // The new post's address there with nothing in it.
      {kBlog, kAttached, "<post><post_url></post_url></post>", "FAILED", failed},
      {kBlog, kAttached, "<post><post_url/><post_title>Quilt</post_title></post>", "FAILED", failed},
      {kBlog, kAttached, closed, "FAILED", "The blog is closed"},
      // An error page is no success at any step, whatever it holds; a refusal's reason still shows.
      {kBlog, kAttached, kPosted, "FAILED", failed, 500},
      {kBlog, kAttached, kPosted, "FAILED", failed, 200, 503},
      {kBlog, kAttached, kPosted, "FAILED", failed, 200, 200, 500},
      {kBlog, kAttached, closed, "FAILED", "The blog is closed", 200, 200, 403},
      {kBlog, kAttached, kPosted, "UPLOAD_COMPLETE", ""},
  };
  // The same view sends once per case, with all three replies and statuses replaced each time.
  for (const Case& c : cases) {
    fake.onPath("/blog.xml", CannedReply::text(c.blogStatus, c.blog));
    fake.onPath("/quiltmaker/attach.xml", CannedReply::text(c.attachStatus, c.attach));
    fake.onPath("/quiltmaker/post.xml", CannedReply::text(c.postStatus, c.post));
    const auto [label, alert] = sendForResult();
    EXPECT_EQ(label, localizedText(c.label))
        << c.blog << c.attach << c.post << c.blogStatus << c.attachStatus << c.postStatus;
    // A failure's alert reads as the ERROR_FAIL title, "|", then the message.
    EXPECT_EQ(alert, c.message.empty() ? "" : localizedText("ERROR_FAIL") + "|" + c.message) << c.post;
  }
}

// A blog whose id comes empty has nowhere to take the photo: nothing is attached and the send fails.
TEST_F(EgloosView, ABlogWithAnEmptyIdGetsNoPhoto) {
  view->setToken(quilt::OAuthCredentials{"acc9tok", "acc9sec", ""});
  view->textField("title")->setText("Quilt");
  // The domain comes empty both as an empty element and as a self-closing one.
  for (const char* blog : {"<blog><title>Quilts</title><domain></domain></blog>", "<blog><domain/></blog>"}) {
    fake.onPath("/blog.xml", CannedReply::text(200, blog));
    EXPECT_EQ(sendForResult().first, localizedText("FAILED")) << blog;
    // Nothing was sent after the blog's answer.
    ASSERT_FALSE(fake.requests().empty());
    // The last request recorded is the blog call itself.
    EXPECT_EQ(fake.requests().back().path, "/blog.xml") << blog;
  }
  // No result is recorded for a send that never got past the blog.
  EXPECT_TRUE(recorder->results.empty());
}

// Only the service's own answer carries a send on: at each step (the blog, the attachment, the post) a
// reply of status 200 that is not that answer, or the call redirected to a page, fails the send, no step
// after it is sent with what it did not answer, and nothing is posted; the answers themselves still post.
TEST_F(EgloosView, RepliesThatAreNoAnswerFailTheirStep) {
  view->setToken(quilt::OAuthCredentials{"acc9tok", "acc9sec", ""});
  view->textField("title")->setText("Quilt");
  const CannedReply refusal =
      CannedReply::text(403, "<error><category><domain>The blog is closed</domain></category></error>");
  const std::pair<const char*, const char*> steps[] = {
      {"/blog.xml", kBlog}, {"/quiltmaker/attach.xml", kAttached}, {"/quiltmaker/post.xml", kPosted}};
  // Counts the requests made so far to one step's path.
  const auto sent = [&](size_t step) {
    return fake.requestsTo(std::string("path:") + steps[step].first).size();
  };
  for (size_t step = 0; step < std::size(steps); ++step) {
    const CannedReply answer = CannedReply::text(200, steps[step].second);
    for (const auto& each : share_fakes::falseSuccesses(fake, answer, refusal)) {
      SCOPED_TRACE(std::string(steps[step].first) + ": " + each.name);
      fake.onPath(steps[step].first, each.reply);
      std::vector<size_t> before;
      // The counts for the later steps are taken before the send; equal counts after it mean none
      // of those steps were called.
      for (size_t later = step + 1; later < std::size(steps); ++later) before.push_back(sent(later));
      EXPECT_EQ(sendForResult().first, localizedText("FAILED"));
      for (size_t later = step + 1; later < std::size(steps); ++later)
        EXPECT_EQ(sent(later), before[later - step - 1]) << steps[later].first;
      EXPECT_TRUE(recorder->results.empty());
    }
    // Each step's genuine answer is restored after its table, so the next step's cases get past
    // it.
    fake.onPath(steps[step].first, answer);
  }
  // With all three genuine answers back, the send succeeds.
  EXPECT_EQ(sendForResult(), std::make_pair(localizedText("UPLOAD_COMPLETE"), std::string()));
}

// A token and a secret holding reserved characters, as the service may issue them, sign every call: the
// token escaped once in the header and in the signed text, the post's as the blog's and the attachment's.
TEST_F(EgloosView, ATokenHoldingReservedCharactersSignsEveryCall) {
  // Both the token and the secret hold '+', '/' and '='; the secret also has '&' and a space.
  const quilt::OAuthCredentials issued{"acc+/=tok", "acc+/=&sec ret", ""};
  view->setToken(issued);
  view->textField("title")->setText("Quilt + more");
  EXPECT_EQ(sendForResult(), std::make_pair(localizedText("UPLOAD_COMPLETE"), std::string()));
  for (const char* path : {"/blog.xml", "/quiltmaker/attach.xml", "/quiltmaker/post.xml"}) {
    SCOPED_TRACE(path);
    const auto calls = fake.requestsTo(std::string("path:") + path);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(signedCall(calls[0], issued.secret));
    const std::string header = calls[0].header("Authorization").value_or("");
    // Escaped once, '+' reads "%2B". Escaped twice it would read "%252B", and the header would not
    // match.
    EXPECT_NE(header.find("oauth_token=\"acc%2B%2F%3Dtok\""), std::string::npos) << header;
  }
}

TEST_F(EgloosView, TheChecksAndAnEmptyDomainOpenNoList) {
  view->textField("title")->setText("");
  // An empty title stops the send before any overlay, so the label half is "".
  EXPECT_EQ(sendForResult(), std::make_pair(std::string(), localizedText("WARNING") + "|" +
                                                               localizedText("FLICKR_INPUT_TITLE")));
  share_test::setOnline(false);
  view->textField("title")->setText("Quilt");
  EXPECT_EQ(sendForResult().second, localizedText("ERROR_INTERNET_CONNECTION_CHECK_TITLE") + "|" +
                                        localizedText("ERROR_INTERNET_CONNECTION_CHECK_MSG"));
  // Neither check reaches the network.
  EXPECT_TRUE(fake.requests().empty());
  share_test::setOnline(true);
  // A 401 on the blog call opens no picker and shows no alert, and the category list is never
  // fetched.
  fake.onPath("/blog.xml", CannedReply::text(401, "<error>unauthorized</error>"));
  ASSERT_TRUE(tapAndAwaitOverlay(*view, *view->rowButton("category")));
  EXPECT_FALSE(view->picker());
  EXPECT_EQ(dismissAlert(), "");
  EXPECT_TRUE(fake.requestsTo("path:/quiltmaker/category.xml").empty());
}

TEST(EgloosReplies, TheReadersFindTheirNodes) {
  const auto bytes = [](const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); };
  EXPECT_EQ(quilt::egloosBlogDomain(bytes(kBlog)), "quiltmaker");
  // Given two domain nodes, the first one wins.
  EXPECT_EQ(quilt::egloosBlogDomain(bytes("<blog><domain>a</domain><domain>b</domain></blog>")), "a");
  // A domain under another root element gives "".
  EXPECT_EQ(quilt::egloosBlogDomain(bytes("<other><domain>a</domain></other>")), "");
  EXPECT_EQ(quilt::egloosFileURL(bytes(kAttached)), "http://pds.example.com/quilt.jpg");
  EXPECT_EQ(quilt::egloosCategoryNames(bytes(kCategories)),
            (std::vector<std::string>{"Quilts", "\xed\x8c\xa8\xec\xb9\x98\xec\x9b\x8c\xed\x81\xac"}));
  const std::string one =
      "<category><item><category_no>1</category_no><category_name>Only</category_name></item></category>";
  EXPECT_EQ(quilt::egloosCategoryNames(bytes(one)).size(), 1u);
  EXPECT_EQ(quilt::egloosCategoryNumber(bytes(kCategories), "Quilts"), "3");
  // An unknown category name gives "".
  EXPECT_EQ(quilt::egloosCategoryNumber(bytes(kCategories), "Gone"), "");
  EXPECT_TRUE(quilt::egloosPostTaken(bytes(kPosted)));
  EXPECT_FALSE(quilt::egloosPostTaken(bytes("<post/>")));
  // A post_url holding only a blank is not taken.
  EXPECT_FALSE(quilt::egloosPostTaken(bytes("<post><post_url> </post_url></post>")));
  EXPECT_FALSE(quilt::egloosPostTaken(bytes("")));
  // Every "\n" becomes "<br />", the trailing one included, after the image tag.
  EXPECT_EQ(quilt::egloosPostContent("u", "a\nb\n"), "<img src=\"u\"><br />a<br />b<br />");
  // The header ends with one blank (a server trims it off when it reads the header).
  const auto request = quilt::egloosBlogInfoRequest({"t", "s", ""}, "n", "1");
  // The blog request's Authorization header ends with one blank after the version.
  EXPECT_TRUE(net::findHeader(request.headers, "Authorization")->ends_with("oauth_version=\"1.0\" "));
}

TEST_F(EgloosView, TheShareScreenMakesTheView) {
  quilt::ShareServiceRegistry registry;
  quilt::registerShareServices(registry);
  // The registry maps kShareEgloos to a view of this class; the cast fails if it makes any other
  // type.
  EXPECT_TRUE(std::dynamic_pointer_cast<Egloos>(
      registry.make(quilt::kShareEgloos, gfx::Rect(0, 0, 320, 480), database)));
}

}  // namespace
