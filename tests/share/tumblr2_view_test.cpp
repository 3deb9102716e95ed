// The photo blog's view: the OAuth 1.0 sign-in on the web host, the first blog of the signed blog list
// chosen, the blog picker, the signed multipart photo post (its caption and type signed with the OAuth
// entries), the JSON replies' results, the sign-out that keeps the blog and a sign-in afresh.
#include "share/services/tumblr2.h"

#include <gtest/gtest.h>

#include "foundation/service_settings.h"
#include "share/kit/account_store.h"
#include "share/services/share_services.h"
#include "tests/share/fakes/oauth_header.h"
#include "tests/share/oauth_view_test_support.h"

namespace {

using quilt::localizedText;
using quilt::Tumblr2;
using share_fakes::CannedReply;
using share_test::FakeOAuthProvider;

// The consumer key and secret shared by the fake provider and by signedCall, so a signature the
// view computes can be recomputed here from the same pair.
constexpr const char* kKey = "Vt7Lm2QxRb9Nw4KpZs6Hc1YdJf8Ge3Ua5Tk0Wn2Xr7Bq4Mz9Pe";
constexpr const char* kSecret = "Hq7Bq1Oo4Hb1Hp3Hh8Zf5Ro0Dp4Nv8Ap6Ii6Qa3Ke6On9Ql8Oy";
// The reply every sign-in gets: two blogs in order, the first with a url and the second with only
// its name; the view's blogs come out as each name with the tumblr.com domain, quilts first.
constexpr const char* kBlogs =
    R"({"meta":{"status":200,"msg":"OK"},"response":{"user":{"name":"maker","blogs":[)"
    R"({"name":"quilts","url":"http://quilts.tumblr.com/"},{"name":"patches","primary":false}]}}})";

// Each test gets its own database, a fake OAuth provider under /oauth on the fake host, and a 320
// by 480 view placed on the screen.
struct Tumblr2View : share_test::OAuthViewScreen {
  FakeOAuthProvider provider{fake, "/oauth", kKey, kSecret};
  // A fresh database per test keeps a blog or token stored by one test out of the next; a second
  // view made from this same database reads what the first one kept.
  std::string database = freshDatabase("tumblr2");
  std::shared_ptr<Tumblr2> view;

  void SetUp() override {
    OAuthViewScreen::SetUp();
    // Both the web host and the API host point at the fake before the view is made, so the sign-in
    // pages and the API calls are both recorded there.
    setSetting(quilt::kTumblrWebHostSetting, fake.baseURL());
    setSetting(quilt::kTumblrAPIHostSetting, fake.baseURL());
    // Every test starts with the two-blog list; tests that need other list replies replace this
    // route.
    fake.onPath("/v2/user/info", CannedReply::text(200, kBlogs, "application/json"));
    view = quilt::ShareView::create<Tumblr2>(gfx::Rect(0, 0, 320, 480), database);
    place(view);
  }
  // Counts the list calls first, so the wait ends only on a list call made by this sign-in, not an
  // earlier one, and only once the progress HUD has no task left.
  bool signIn() {
    const size_t lists = fake.requestsTo("path:/v2/user/info").size();
    return tapLogin(*view->loginButton(), [&] {
      return view->isLogined() && fake.requestsTo("path:/v2/user/info").size() > lists &&
             !view->progressHUD()->taskInProgress();
    });
  }
  // Recomputes the OAuth 1.0 signature of a recorded call against its full URL; extra holds the
  // form fields that must take part in the signature, such as a multipart post's caption and type.
  bool signedCall(const share_fakes::RecordedRequest& request, const std::string& tokenSecret,
                  const share_fakes::FormFields& extra = {}) {
    return share_test::oauthSignedRequest(request, fake.url(request.path), kKey, kSecret, tokenSecret, extra);
  }
};

TEST_F(Tumblr2View, SignsInChoosesAPostsAndSignsInAfresh) {
  // The blog value label spans x 55 to 235, and its row button's 30-point square ends at x 305 on
  // the same row.
  EXPECT_EQ(view->valueLabel("blog")->frame(), gfx::Rect(55, 200, 180, 23));
  EXPECT_EQ(view->rowButton("blog")->frame(), gfx::Rect(275, 196, 30, 30));
  // The caption keeps its row and its right edge, and starts after its label's words.
  const gfx::Rect captionFrame = view->textView("caption")->frame();
  EXPECT_EQ(captionFrame.maxX(), 285);
  EXPECT_EQ(captionFrame.minY(), 90);
  // minY 90 and height 90 put the caption's bottom at 180, so the clear button at y 172 sits
  // inside its lower right.
  EXPECT_EQ(captionFrame.height(), 90);
  EXPECT_GE(captionFrame.minX(), 65);
  EXPECT_EQ(view->clearCaptionButton()->frame().origin, (gfx::Point{280, 172}));

  // After one sign-in no provider step was refused, and the token is the provider's first round.
  ASSERT_TRUE(signIn());
  EXPECT_TRUE(provider.refused().empty());
  EXPECT_EQ(view->credentials()->token, "acc1tok");
  EXPECT_EQ(view->blog(), "quilts.tumblr.com");
  // A store over the same database shows what the view saved: the first blog of the list and the
  // verifier.
  const quilt::AccountStore store(database);
  EXPECT_EQ(store.getFromDB(Tumblr2::kTable, "blog", false), "quilts.tumblr.com");
  EXPECT_EQ(store.getFromDB(Tumblr2::kTable, "verifier", false), "ver1");
  const auto lists = fake.requestsTo("path:/v2/user/info");
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].method, "GET");
  // The blog list is itself a signed GET, signed with the access token's secret acc1sec.
  EXPECT_TRUE(signedCall(lists[0], "acc1sec"));

  // The picker lists the blogs; a tap chooses one, which is stored.
  ASSERT_TRUE(tapAndAwaitOverlay(*view, *view->rowButton("blog")));
  ASSERT_TRUE(view->picker());
  EXPECT_EQ(view->picker()->navigationBar()->topItem()->title(), localizedText("CATEGORY"));
  EXPECT_EQ(view->picker()->navigationBar()->topItem()->leftBarButtonItem()->title(), localizedText("CLOSE"));
  ASSERT_EQ(view->picker()->rows().size(), 2u);
  EXPECT_EQ(view->picker()->rows()[1].text, "patches.tumblr.com");
  // Tapping the second row chooses patches, and the choice is stored at once, before any post.
  tapRow(*view, 1);
  EXPECT_EQ(view->blog(), "patches.tumblr.com");
  EXPECT_EQ(store.getFromDB(Tumblr2::kTable, "blog", false), "patches.tumblr.com");

  // The post path carries the chosen blog, so the canned reply answers only a post to patches.
  const std::string post = "/v2/blog/patches.tumblr.com/post";
  fake.onPath(post, CannedReply::text(201, R"({"meta":{"status":201,"msg":"Created"},"response":{"id":99}})",
                                      "application/json"));
  // The caption holds '&', '%' and a character beyond ASCII, so the signature holds only if the
  // view escapes them as the signature base does.
  const std::string caption = "Pieced & quilted 100% \xe5\xb8\x83";
  view->textView("caption")->setText(caption);
  // send returns the label the view shows; the recorder gets one true for the finished share.
  EXPECT_EQ(send(*view), localizedText("UPLOAD_COMPLETE"));
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
  const auto posts = fake.requestsTo("path:" + post);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_TRUE(signedCall(posts[0], "acc1sec", {{"caption", caption}, {"type", "photo"}}));
  // Without its caption and type the signature does not hold: they are signed.
  EXPECT_FALSE(signedCall(posts[0], "acc1sec"));
  // The boundary comes from the request's own Content-Type, so the body is split as the service
  // would split it.
  const auto body = share_fakes::decodeMultipart(*posts[0].header("Content-Type"), posts[0].body);
  ASSERT_TRUE(body);
  ASSERT_EQ(body->parts.size(), 3u);
  EXPECT_EQ(body->parts[0].name, "type");
  EXPECT_EQ(body->parts[0].text(), "photo");
  EXPECT_EQ(body->parts[1].name, "caption");
  EXPECT_EQ(body->parts[1].text(), caption);
  EXPECT_EQ(body->parts[2].name, "data");
  EXPECT_EQ(body->parts[2].fileName, "larkstone.jpg");
  EXPECT_TRUE(share_test::isJpeg(body->parts[2].bytes));

  // Signing out keeps the blog; the next sign-in's first blog replaces it.
  view->loginButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  // Tapping the login button while signed in signs out: the token row leaves the store, while a
  // view made afresh from the database still shows the blog.
  EXPECT_FALSE(view->isLogined());
  EXPECT_FALSE(store.getFromDB(Tumblr2::kTable, "token", false));
  EXPECT_EQ(quilt::ShareView::create<Tumblr2>(gfx::Rect(0, 0, 320, 480), database)->blog(),
            "patches.tumblr.com");
  // The second sign-in is a second full round with the provider and opens the browser again; its
  // list again has quilts first, which replaces patches.
  ASSERT_TRUE(signIn());
  EXPECT_EQ(provider.rounds(), 2);
  EXPECT_EQ(browser->opened.size(), 2u);
  EXPECT_EQ(view->blog(), "quilts.tumblr.com");
  EXPECT_TRUE(provider.refused().empty());
}

TEST_F(Tumblr2View, TheBlogListsRepliesAndThePostsReplies) {
  // setToken stands in for a sign-in, so the list and post replies can be driven directly.
  view->setToken(quilt::OAuthCredentials{"acc9tok", "acc9sec", "ver9"});
  struct ListCase {
    int status;
    std::string reply;
    bool opens;
  };
  // A refusal, an empty list, a page, an empty body, a good body under 503 and one good list: only
  // the last opens the picker.
  const std::vector<ListCase> lists = {
      {401, R"({"meta":{"status":401,"msg":"Not Authorized"},"response":[]})", false},
      {200, R"({"meta":{"status":200},"response":{"user":{"blogs":[]}}})", false},
      {200, "<html>maintenance</html>", false},
      {200, "", false},
      // A list that comes with an error status is no list.
      {503, R"({"meta":{"status":200},"response":{"user":{"blogs":[{"name":"only"}]}}})", false},
      {200, R"({"meta":{"status":200},"response":{"user":{"blogs":[{"name":"only"}]}}})", true},
  };
  for (const ListCase& c : lists) {
    fake.onPath("/v2/user/info", CannedReply::text(c.status, c.reply, "application/json"));
    ASSERT_TRUE(tapAndAwaitOverlay(*view, *view->rowButton("blog")));
    EXPECT_EQ(view->picker() != nullptr, c.opens) << c.reply;
    if (c.opens) {
      EXPECT_EQ(view->picker()->rows().size(), 1u);
      // Closing with the left button and letting the slide finish leaves the blog empty, so the
      // one row was not chosen.
      view->picker()->navigationBar()->topItem()->leftBarButtonItem()->trigger();
      host.advance(view->picker()->style().slideSeconds + 0.1);
      EXPECT_EQ(view->blog(), "");  // closing chooses nothing
    } else {
      // The alert has an empty title, hence the bare bar before its message.
      EXPECT_EQ(dismissAlert(), "|" + localizedText("Get Blog Lists Failed.")) << c.reply;
    }
  }

  // A blog set by hand sends every post below to one fixed path.
  view->setBlog("quilts.tumblr.com");
  struct PostCase {
    int status;
    std::string reply;
    std::string label;
  };
  const std::vector<PostCase> posts = {
      {201, R"({"meta":{"status":201}})", "UPLOAD_COMPLETE"},
      {400, R"({"meta":{"status":400,"msg":"Bad Request"},"response":{"errors":["no"]}})", "FAILED"},
      // Only the service's JSON with its status 201 is a post.
      {200, R"({"meta":{"msg":"no status"}})", "FAILED"},
      {200, R"({"meta":{"status":"201"}})", "FAILED"},
      {200, R"({"response":{"id":99}})", "FAILED"},
      {200, "taken, says the page", "FAILED"},
      {200, R"({"meta":{"status":400,"msg":"Bad Req)", "FAILED"},
      {200, "", "FAILED"},
      // Whatever a reply outside 2xx holds, the post was not taken.
      {500, "<html><body><h1>Internal Server Error</h1></body></html>", "FAILED"},
      {401, "oauth_problem=signature_invalid", "FAILED"},
      {503, R"({"meta":{"status":201}})", "FAILED"},
  };
  for (const PostCase& c : posts) {
    fake.onPath("/v2/blog/quilts.tumblr.com/post", CannedReply::text(c.status, c.reply, "application/json"));
    // Counting from before each send keeps each case apart from the ones before it.
    const size_t finished = recorder->results.size();
    EXPECT_EQ(send(*view), localizedText(c.label)) << c.reply;
    // Only a post the service took closes the view.
    EXPECT_EQ(recorder->results.size(), finished + (c.label == "UPLOAD_COMPLETE" ? 1 : 0)) << c.reply;
  }
}

TEST_F(Tumblr2View, APostCountsOnlyOnTheServicesAnswerOfSuccess) {
  view->setToken(quilt::OAuthCredentials{"acc9tok", "acc9sec", "ver9"});
  view->setBlog("quilts.tumblr.com");
  const std::string post = "/v2/blog/quilts.tumblr.com/post";
  // A 201 with the service's Created meta and a 400 with its errors are the two replies handed to
  // the shared check.
  const CannedReply created = CannedReply::text(
      201, R"({"meta":{"status":201,"msg":"Created"},"response":{"id":8213}})", "application/json");
  const CannedReply refused = CannedReply::text(
      400, R"({"meta":{"status":400,"msg":"Bad Request"},"response":{"errors":["no"]}})", "application/json");
  expectOnlyTheSuccessPosts(*view, post, created, refused);
}

// tumblrBlogList yields nullopt when the reply is no list of the service (a string status, blogs
// as an object, a top-level array, an empty body); otherwise entries without a string name are
// skipped.
TEST(TumblrBlogList, TheNamesWithTheDomainInReplyOrder) {
  struct Case {
    std::string reply;
    std::optional<std::vector<std::string>> blogs;
  };
  const std::vector<Case> cases = {
      {kBlogs, std::vector<std::string>{"quilts.tumblr.com", "patches.tumblr.com"}},
      {R"({"meta":{"status":"200"},"response":{"user":{"blogs":[{"name":"a"}]}}})", std::nullopt},
      {R"({"meta":{"status":200},"response":{"user":{"blogs":{"name":"a"}}}})", std::nullopt},
      {R"({"meta":{"status":200},"response":{"user":{"blogs":[{"title":"no name"},{"name":7},{"name":"b"}]}}})",
       std::vector<std::string>{"b.tumblr.com"}},
      {R"([1,2])", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(quilt::tumblrBlogList(c.reply), c.blogs) << c.reply;
}

TEST_F(Tumblr2View, ABlogNameFromTheServiceStaysOnePieceOfThePath) {
  view->setToken(quilt::OAuthCredentials{"acc9tok", "acc9sec", "ver9"});
  // Dots, slashes, '?' and '#' are percent-escaped into one path segment, so the name cannot climb
  // to another API path or start a query or fragment.
  view->setBlog("../../v2/user/info?x=1#");
  fake.onPath("/v2/blog/..%2F..%2Fv2%2Fuser%2Finfo%3Fx%3D1%23/post",
              CannedReply::text(201, R"({"meta":{"status":201}})", "application/json"));
  EXPECT_EQ(send(*view), localizedText("UPLOAD_COMPLETE"));
  const auto last = fake.requests().back();
  EXPECT_EQ(last.path, "/v2/blog/..%2F..%2Fv2%2Fuser%2Finfo%3Fx%3D1%23/post");
  // The signature is checked against the escaped path, so the view signs the very URL it sends.
  EXPECT_TRUE(signedCall(last, "acc9sec", {{"caption", view->caption()}, {"type", "photo"}}));
}

TEST_F(Tumblr2View, WithoutALoginTheSendWarnsAndTheShareScreenMakesTheView) {
  // Without a token send shows no result label, only the login warning.
  EXPECT_EQ(send(*view), "");
  EXPECT_EQ(dismissAlert(), localizedText("WARNING") + "|" + localizedText("WARNING_LOGIN_MSG"));
  // The registry's make for the Tumblr key must yield this view type.
  quilt::ShareServiceRegistry registry;
  quilt::registerShareServices(registry);
  EXPECT_TRUE(std::dynamic_pointer_cast<Tumblr2>(
      registry.make(quilt::kShareTumblr, gfx::Rect(0, 0, 320, 480), database)));
}

}  // namespace
