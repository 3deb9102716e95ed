// Posting to a blog through the real view against the loopback fake: the panel, the checks, the blog
// list and its picker, the two sign-ins, the photo into the web album and the post read back by Python's
// own readers, success by "<published>", and the alerts of an empty list, a missing blog and a failure.
#include "share/services/blogger.h"

#include <gtest/gtest.h>

#include "share/kit/account_store.h"
#include "share/kit/alert_text.h"
#include "share/kit/url_encoding.h"
#include "share/services/share_services.h"
#include "share/share_targets.h"
#include "tests/net/net_test_support.h"
#include "tests/share/captured_log.h"
#include "tests/share/google_test_support.h"
#include "tests/share/readers/python_reader.h"

namespace {

using quilt::Blogger;
using quilt::localizedText;
using share_fakes::CannedReply;
using share_test::atomReply;
using share_test::googleFixture;

// Route of the blog list feed, which is fetched only after the sign-in with service "blogger" (the
// routes check in the second test shows this order).
constexpr const char* kBlogFeedPath = "/feeds/default/blogs";
// Route that takes the photo upload, which comes before any post is sent.
constexpr const char* kDefaultAlbumPath = "/data/feed/api/user/default/albumid/default";
// The "{namespace}" prefix that the Python readers put on tag names, joined with a local name to
// find an Atom child such as kAtom + "title".
constexpr const char* kAtom = "{http://www.w3.org/2005/Atom}";
// The same kind of prefix for the XHTML elements inside the post's content div.
constexpr const char* kXhtml = "{http://www.w3.org/1999/xhtml}";

// Each test builds the real Blogger view on a screen whose hosts point at the loopback fake, so
// every request the view makes is recorded by the fake and can be checked afterwards.
struct BloggerView : share_test::GoogleServiceScreen {
  std::shared_ptr<Blogger> view;

  // Going online and pointing the hosts at the fake come first, and the fresh database must exist
  // before the view, because the view is built on it.
  void SetUp() override {
    share_test::setOnline(true);
    pointHostsAtFake();
    freshDatabase("blogger");
    // Each service's sign-in has its own token.
    fake.onPath(share_test::kClientLoginRoute, [](const share_fakes::RecordedRequest& request) {
      // The decoded form is optional, so a body that does not decode falls back to "none" rather
      // than failing inside the handler.
      const auto fields = share_fakes::decodeFormURLEncoded(request.bodyText());
      const auto service = fields ? share_fakes::formField(*fields, "service") : std::nullopt;
      return share_test::signedInReply(service.value_or("none") + "-token");
    });
    // The 320×480 frame is the one all the fixed panel frames in the first test are measured
    // against.
    view = quilt::ShareView::create<Blogger>(gfx::Rect(0, 0, 320, 480), database);
    view->setDelegate(recorder);
    view->setPhoto(share_test::solidPhoto(64, 48));
    // A fixed boundary lets the post's Content-Type header be compared as an exact string.
    view->setBoundary("Larkstone_Boundary");
    window->addSubview(view);
    // Runs the host's pending work so the view has finished setting up before a test touches it.
    host.runPending();
  }
  // Each value carries a character that needs escaping ('<', '&', quotes, a space), so the form
  // body, the XML post and the log search all see text that changes when it is encoded.
  void fill() {
    view->textField("title")->setText("Our <new> quilt");
    view->textView("description")->setText("Sewn & quilted in \"spring\"");
    view->textField("user")->setText("maker@example.org");
    view->textField("password")->setText("pa ss&word");
  }
  // Returns the picker once its slide has ended, or null when no picker appears; the failure tests
  // depend on that null.
  std::shared_ptr<quilt::ListPicker> openBlogList() {
    // Tapping the blog row starts the sign-in and the feed fetch. The overlay must be gone before
    // the picker is looked for.
    view->rowButton("blog")->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(overlayGone(*view));
    return pickerAfterSlide(view->picker());
  }
  // Row 0 leads to posts under /feeds/7701234567890123456 and row 1 to /feeds/8809876543210987654,
  // as the routes the later tests expect show.
  void chooseBlog(int row) {
    const auto picker = openBlogList();
    ASSERT_TRUE(picker);
    tapRow(*picker, row);
    // Waits the picker's slide time plus 0.05 s, so its slide-out has finished before the test
    // sends.
    host.advance(picker->style().slideSeconds + 0.05);
  }
  // Turns the request log into paths, adding the form's service field to each sign-in path. Only
  // then can the "lh2" and "blogger" sign-ins be told apart ("?" when the field is absent).
  std::vector<std::string> routes() const {
    std::vector<std::string> found;
    for (const auto& request : fake.requests()) {
      std::string route = request.path;
      if (route == share_test::kClientLoginRoute) {
        const auto fields = share_fakes::decodeFormURLEncoded(request.bodyText());
        route += " " + share_fakes::formField(*fields, "service").value_or("?");
      }
      found.push_back(route);
    }
    return found;
  }
};

TEST_F(BloggerView, ThePanelAndItsSlides) {
  // All frames below are fixed by the 320-point-wide panel from SetUp.
  EXPECT_EQ(view->textField("title")->frame(), gfx::Rect(90, 121, 230, 23));
  EXPECT_EQ(view->textField("title")->placeholder(), localizedText("FLICKR_INPUT_TITLE"));
  // The description keeps its row and its right edge, and starts after its caption's words.
  const gfx::Rect description = view->textView("description")->frame();
  // A right edge of 310, the same as the title row's 80 + 230 column.
  EXPECT_EQ(description.maxX(), 80 + 230);
  EXPECT_EQ(description.minY(), 141);
  EXPECT_EQ(description.height(), 95);
  EXPECT_GE(description.minX(), 80);
  // The caption may reach at most 8 points into the description's left edge.
  EXPECT_LT(view->captionLabel("description")->frame().maxX(), description.minX() + 8);
  EXPECT_EQ(view->textView("description")->text(), "Created with Quiltorama");
  EXPECT_EQ(view->captionLabel("blog")->text(), localizedText("Blog:"));
  EXPECT_EQ(view->valueLabel("blog")->frame(), gfx::Rect(75, 243, 195, 23));
  EXPECT_EQ(view->rowButton("blog")->frame(), gfx::Rect(270, 240, 30, 30));
  EXPECT_EQ(view->textField("password")->frame(), gfx::Rect(103, 312, 197, 23));
  // The clear-caption button is never added to the view hierarchy.
  EXPECT_FALSE(view->clearCaptionButton()->superview());
  EXPECT_FALSE(view->needInitialKeyboardOpen());
  // The title is no login field; the user field slides the panel to -80 in 0.5 s, and it stays there
  // when the edit ends.
  view->textField("title")->becomeFirstResponder();
  // 0.6 s goes past the 0.5 s slide, so a move would have finished; the title leaves the panel at
  // 0.
  host.advance(0.6);
  EXPECT_EQ(view->presentationFrame().origin.y, 0);
  view->textField("user")->becomeFirstResponder();
  // Halfway through the 0.5 s slide the panel is still above -80.
  host.advance(0.3);
  EXPECT_GT(view->presentationFrame().origin.y, -80);
  host.advance(0.3);
  EXPECT_EQ(view->presentationFrame().origin.y, -80);
  // Return on the user field hands focus to the password field.
  view->textField("user")->keyPressed(ui::Key::Return);
  EXPECT_TRUE(view->textField("password")->isFirstResponder());
  host.advance(0.6);
  EXPECT_EQ(view->presentationFrame().origin.y, -80);
  // Return on the last field ends the login edit and slides the panel back to 0.
  view->textField("password")->keyPressed(ui::Key::Return);
  host.advance(0.6);
  EXPECT_EQ(view->presentationFrame().origin.y, 0);

  // The registry must map kShareBlogger to a Blogger, or the shared share screen could not open
  // this view.
  quilt::ShareServiceRegistry registry;
  quilt::registerShareServices(registry);
  EXPECT_TRUE(std::dynamic_pointer_cast<Blogger>(
      registry.make(quilt::kShareBlogger, gfx::Rect(0, 0, 320, 480), database)));
}

TEST_F(BloggerView, TheChecksAndAnEmptyTitleThatSkipsTheNetworkCheck) {
  const std::string offline = localizedText("ERROR_INTERNET_CONNECTION_CHECK_TITLE") + "|" +
                              localizedText("ERROR_INTERNET_CONNECTION_CHECK_MSG");
  // Each check below refills the form, so only the one field under test is missing.
  fill();
  view->textField("user")->setText("");
  view->sendButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(dismissAlert(), localizedText("WARNING") + "|" + localizedText("ENTER_USERNAME"));
  fill();
  view->textField("password")->setText("");
  // The blog row runs the same credential checks as the send button.
  view->rowButton("blog")->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(dismissAlert(), localizedText("WARNING") + "|" + localizedText("ENTER_PASSWORD"));
  share_test::setOnline(false);
  fill();
  view->rowButton("blog")->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(dismissAlert(), offline);
  // The offline check stops before any sign-in, so the fake saw nothing.
  EXPECT_TRUE(fake.requests().empty());
  // With no blog chosen the send stops at its warning.
  share_test::setOnline(true);
  view->sendButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(dismissAlert(), localizedText("WARNING") + "|" + localizedText("SELECT_BLOG"));
  EXPECT_FALSE(view->progressHUD());
  // An empty title passes without asking the network: the list is fetched however the check answers.
  share_test::setOnline(false);
  // A filled title with the same offline state stopped with an alert above; here only the title
  // differs.
  view->textField("title")->setText("");
  fake.onPath(kBlogFeedPath, atomReply(200, googleFixture("blog_feed.xml")));
  EXPECT_TRUE(openBlogList());
  EXPECT_EQ(dismissAlert(), "");
  // The list needs only the blog sign-in and the feed fetch.
  EXPECT_EQ(routes(), (std::vector<std::string>{"/accounts/ClientLogin blogger", kBlogFeedPath}));
}

TEST_F(BloggerView, TheBlogListPicksTheBlogAndTheSignInIsStored) {
  fake.onPath(kBlogFeedPath, atomReply(200, googleFixture("blog_feed.xml")));
  fill();
  auto picker = openBlogList();
  ASSERT_TRUE(picker);
  // Exactly two requests: the sign-in, then the feed.
  ASSERT_EQ(fake.requests().size(), 2u);
  const auto login = share_fakes::decodeFormURLEncoded(fake.requests()[0].bodyText());
  ASSERT_TRUE(login);
  EXPECT_EQ(share_fakes::formField(*login, "service"), "blogger");
  EXPECT_EQ(share_fakes::formField(*login, "source"), "Larkstone-Quiltorama-1.41");
  // The password comes back unchanged after form decoding, so the space and the '&' survived the
  // form encoding.
  EXPECT_EQ(share_fakes::formField(*login, "Passwd"), "pa ss&word");
  const auto& feed = fake.requests()[1];
  EXPECT_EQ(feed.method, "GET");
  // The feed request carries the token the fake's sign-in handed out for service "blogger".
  EXPECT_EQ(feed.header("Authorization"), "GoogleLogin auth=blogger-token");
  EXPECT_EQ(feed.header("GData-Version"), "2");
  const quilt::AccountStore store(database);
  // The sign-in is stored only after it succeeded; the password is read with the flag set to true,
  // the id with it set to false.
  EXPECT_EQ(store.getFromDB(Blogger::kTable, "id", false), "maker@example.org");
  EXPECT_EQ(store.getFromDB(Blogger::kTable, "pass", true), "pa ss&word");

  EXPECT_EQ(picker->navigationBar()->topItem()->title(), localizedText("Blogs"));
  EXPECT_EQ(picker->navigationBar()->topItem()->leftBarButtonItem()->title(), localizedText("CLOSE"));
  // The fixture feed holds two blogs, listed in feed order.
  ASSERT_EQ(picker->tableView()->numberOfRowsInSection(0), 2);
  EXPECT_EQ(rowText(*picker, 0, quilt::ListPicker::kTextLabelTag), "Quilting notes");
  EXPECT_EQ(rowText(*picker, 1, quilt::ListPicker::kTextLabelTag), "Garden & travel");
  tapRow(*picker, 1);
  host.advance(picker->style().slideSeconds + 0.05);
  EXPECT_EQ(view->valueLabel("blog")->text(), "Garden & travel");
  // The chosen row sets both the shown name and the id that later builds the post path.
  EXPECT_EQ(view->blogId(), "8809876543210987654");
  // Cancelling keeps the blog.
  picker = openBlogList();
  ASSERT_TRUE(picker);
  tapCancel(*picker);
  host.advance(picker->style().slideSeconds + 0.05);
  EXPECT_FALSE(view->picker());
  EXPECT_EQ(view->valueLabel("blog")->text(), "Garden & travel");
  EXPECT_EQ(view->blogId(), "8809876543210987654");
}

TEST_F(BloggerView, TheBlogListSlidesInAndOutInHalfASecond) {
  fake.onPath(kBlogFeedPath, atomReply(200, googleFixture("blog_feed.xml")));
  fill();
  view->rowButton("blog")->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  // The picker appears only after the network round trip, so the slide timing starts from here.
  ASSERT_TRUE(runBoth([&] { return view->picker() != nullptr; }, 30));
  const auto picker = view->picker();
  const auto sliding = picker->view();
  host.advance(0.3);
  // At 0.3 s into the 0.5 s slide the list is still to the right of its resting place.
  EXPECT_GT(sliding->presentationFrame().origin.x, 0) << "still on its way in";
  host.advance(0.3);
  EXPECT_EQ(sliding->presentationFrame().origin.x, 0);
  ASSERT_TRUE(overlayGone(*view));
  tapRow(*picker, 0);
  host.advance(0.3);
  // Choosing a row starts the slide-out; the list view leaves its superview only once that slide
  // ends.
  EXPECT_TRUE(sliding->superview()) << "still on its way out";
  host.advance(0.3);
  EXPECT_FALSE(sliding->superview());
  EXPECT_EQ(view->valueLabel("blog")->text(), "Quilting notes");
}

TEST_F(BloggerView, AnEmptyListSaysSoARefusedSignInOnlyItsRefusal) {
  fill();
  struct Case {
    std::string name;
    CannedReply feed;
  };
  // Each feed gives no usable blog: one has no entries, one declares an entity in a DOCTYPE, and
  // one is an HTML error page. All three end at the same missing-blog warning and no picker.
  const std::vector<Case> cases = {
      {"no entries", atomReply(200,
                               "<feed xmlns='http://www.w3.org/2005/Atom'><id>tag:x,1999:user-1.blog-3</id>"
                               "<title>Maker's Blogs</title></feed>")},
      {"entities", atomReply(200,
                             "<!DOCTYPE feed [<!ENTITY t 'x'>]><feed><entry><id>blog-1</id><title>&t;</title>"
                             "</entry></feed>")},
      {"an error page", CannedReply::text(503, "<html>Unavailable</html>", "text/html")},
  };
  for (const Case& c : cases) {
    fake.onPath(kBlogFeedPath, c.feed);
    EXPECT_FALSE(openBlogList()) << c.name;
    EXPECT_EQ(dismissAlert(), localizedText("WARNING") + "|" + localizedText("BLOG_NOT_EXIST")) << c.name;
  }
  // A refused sign-in stops before the feed.
  fake.onPath(share_test::kClientLoginRoute, CannedReply::text(403, "Error=AccountDisabled\n"));
  EXPECT_FALSE(openBlogList());
  EXPECT_EQ(dismissAlert(), localizedText("ERROR") + "|" + localizedText("ERROR_ACCOUNT_DISABLED"));
  // Only the refusal is shown; no missing-blog warning follows it.
  EXPECT_EQ(dismissAlert(), "");
}

TEST_F(BloggerView, ThePhotoGoesToTheAlbumAndThePostShowsIt) {
  fake.onPath(kBlogFeedPath, atomReply(200, googleFixture("blog_feed.xml")));
  fake.onPath(kDefaultAlbumPath, atomReply(201, googleFixture("photo_entry.xml")));
  fake.onPath("/feeds/8809876543210987654/posts/default", atomReply(201, googleFixture("post_entry.xml")));
  fill();
  chooseBlog(1);
  // Requests from choosing the blog are left out, so only the send's own requests are compared.
  const size_t before = fake.requests().size();
  view->sendButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  const auto hud = view->progressHUD();
  ASSERT_TRUE(hud);
  finishUpload(*view);
  EXPECT_EQ(hud->labelText(), localizedText("UPLOAD_COMPLETE"));
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
  EXPECT_EQ(dismissAlert(), "");
  const auto all = routes();
  // The photo goes first under the "lh2" sign-in, and only then does the "blogger" sign-in and the
  // post follow.
  EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
            (std::vector<std::string>{"/accounts/ClientLogin lh2", kDefaultAlbumPath,
                                      "/accounts/ClientLogin blogger",
                                      "/feeds/8809876543210987654/posts/default"}));

  // The photo: its entry with a blank summary, then the JPEG.
  const auto& photo = fake.requests()[before + 1];
  EXPECT_EQ(photo.header("Authorization"), "GoogleLogin auth=lh2-token");
  // Python's multipart reader must split the body into exactly an Atom part and a JPEG part.
  const auto photoRead = share_test::readMultipartWithPython(*photo.header("Content-Type"), photo.body);
  ASSERT_TRUE(photoRead);
  const auto& parts = *photoRead->find("parts")->asArray();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(share_test::elementText(
                share_test::childElement(*parts[0].find("atom"), std::string(kAtom) + "summary")),
            " ");
  EXPECT_EQ(parts[1].find("jpeg")->asBool(), true);

  // The post: its header fields in order, and the entry as an Atom reader sees it.
  const auto& post = fake.requests()[before + 3];
  std::vector<std::string> names;
  // Only these five headers are picked out, so their relative order is checked whatever other
  // headers the request carries.
  for (const auto& [name, value] : post.headers)
    if (name == "Authorization" || name == "Content-Type" || name == "Content-Length" ||
        name == "MIME-version" || name == "GData-Version")
      names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"Authorization", "Content-Type", "Content-Length",
                                             "MIME-version", "GData-Version"}));
  EXPECT_EQ(post.header("Authorization"), "GoogleLogin auth=blogger-token");
  EXPECT_EQ(post.header("Content-Type"), "application/atom+xml; boundary=Larkstone_Boundary");
  // The declared length must equal the body's byte count.
  EXPECT_EQ(post.header("Content-Length"), std::to_string(post.body.size()));
  // rfind at position 0 tests that the body starts with this XML declaration and the Atom entry
  // tag.
  EXPECT_EQ(post.bodyText().rfind(
                "<?xml version=\"1.0\" encoding=\"utf-8\"?><entry xmlns='http://www.w3.org/2005/Atom'>", 0),
            0u);
  const auto entry = share_test::readAtomWithPython(post.body);
  ASSERT_TRUE(entry);
  EXPECT_EQ(share_test::textOf(*entry, "tag"), std::string(kAtom) + "entry");
  const auto* title = share_test::childElement(*entry, std::string(kAtom) + "title");
  // The reader gives back "<new>", so the title was escaped in the XML and not sent as markup.
  EXPECT_EQ(share_test::elementText(title), "Our <new> quilt");
  EXPECT_EQ(share_test::attributeOf(title, "type"), "text");
  const auto* content = share_test::childElement(*entry, std::string(kAtom) + "content");
  EXPECT_EQ(share_test::attributeOf(content, "type"), "xhtml");
  ASSERT_TRUE(content);
  const auto* div = share_test::childElement(*content, std::string(kXhtml) + "div");
  ASSERT_TRUE(div);
  EXPECT_EQ(share_test::elementText(share_test::childElement(*div, std::string(kXhtml) + "p")),
            "Sewn & quilted in \"spring\"");
  EXPECT_TRUE(share_test::childElement(*div, std::string(kXhtml) + "br"));
  // The image address is the one taken from the album's reply to the photo upload.
  EXPECT_EQ(share_test::attributeOf(share_test::childElement(*div, std::string(kXhtml) + "img"), "src"),
            "http://lh3.example.org/photos/quiltorama.jpg");
}

TEST_F(BloggerView, AFailedPostShowsTheServicesWords) {
  fake.onPath(kBlogFeedPath, atomReply(200, googleFixture("blog_feed.xml")));
  fake.onPath(kDefaultAlbumPath, atomReply(201, googleFixture("photo_entry.xml")));
  fill();
  // Row 0, so the posts below go to /feeds/7701234567890123456.
  chooseBlog(0);
  struct Case {
    CannedReply reply;
    std::string alert;
  };
  const std::vector<Case> cases = {
      {CannedReply::text(400, "Blog has been locked"), "Blog has been locked"},
      // An error page is no post, even one that holds what a published entry holds.
      {atomReply(500, googleFixture("post_entry.xml")), googleFixture("post_entry.xml")},
  };
  for (const Case& c : cases) {
    fake.onPath("/feeds/7701234567890123456/posts/default", c.reply);
    std::shared_ptr<quilt::MBProgressHUD> hud;
    EXPECT_EQ(sendAndAwaitAlert(*view, &hud),
              localizedText("ERROR") + "|" + quilt::readableAlertText(c.alert));
    ASSERT_TRUE(hud);
    // After a failure the HUD never shows completion, the delegate gets no result, and the send
    // button is enabled again for a retry.
    EXPECT_NE(hud->labelText(), localizedText("UPLOAD_COMPLETE"));
    EXPECT_TRUE(recorder->results.empty());
    EXPECT_TRUE(view->sendButton()->isEnabled());
    // The failure came at the post, after the photo had gone through.
    EXPECT_EQ(fake.requests().back().path, "/feeds/7701234567890123456/posts/default");
  }
}

TEST_F(BloggerView, APhotoTheAlbumDoesNotTakeEndsTheSendBeforeAnyPost) {
  fake.onPath(kBlogFeedPath, atomReply(200, googleFixture("blog_feed.xml")));
  fake.onPath("/feeds/7701234567890123456/posts/default", atomReply(201, googleFixture("post_entry.xml")));
  fill();
  chooseBlog(0);
  struct Case {
    std::string name;
    CannedReply album;
    std::string alert;
  };
  // One album reply per case: too large, an error status around a valid photo entry, and a 201
  // entry without the photo's address. Each must stop the send.
  const std::vector<Case> cases = {
      {"too large", CannedReply::text(413, "Request Entity Too Large", "text/html"),
       "Request Entity Too Large"},
      {"an error page that holds a photo entry", atomReply(500, googleFixture("photo_entry.xml")),
       googleFixture("photo_entry.xml")},
      {"no address", atomReply(201, "<entry xmlns='http://www.w3.org/2005/Atom'><title>x</title></entry>"),
       "<entry xmlns='http://www.w3.org/2005/Atom'><title>x</title></entry>"},
  };
  for (const Case& c : cases) {
    fake.onPath(kDefaultAlbumPath, c.album);
    std::shared_ptr<quilt::MBProgressHUD> hud;
    EXPECT_EQ(sendAndAwaitAlert(*view, &hud),
              localizedText("ERROR") + "|" + quilt::readableAlertText(c.alert))
        << c.name;
    ASSERT_TRUE(hud);
    EXPECT_NE(hud->labelText(), localizedText("UPLOAD_COMPLETE")) << c.name;
    // The album request is the last one, so no blog sign-in or post followed it.
    EXPECT_EQ(fake.requests().back().path, kDefaultAlbumPath) << c.name << ": nothing after the photo";
  }
  // Over all three cases not a single request reached the post route.
  EXPECT_TRUE(fake.requestsTo("path:/feeds/7701234567890123456/posts/default").empty());
  EXPECT_TRUE(recorder->results.empty());
  EXPECT_TRUE(view->sendButton()->isEnabled());
}

// Replies with a success status that are no published entry or no whole photo entry, and the post or
// the photo redirected to a page: none is a post; the services' own entries still are one.
TEST_F(BloggerView, OnlyThePublishedEntryIsAPost) {
  const std::string post = "/feeds/7701234567890123456/posts/default";
  const CannedReply photo = atomReply(201, googleFixture("photo_entry.xml"));
  const CannedReply published = atomReply(201, googleFixture("post_entry.xml"));
  fake.onPath(kBlogFeedPath, atomReply(200, googleFixture("blog_feed.xml")));
  fill();
  chooseBlog(0);
  // The photo's entry cut off after its address: the address is there, the rest of the entry is not.
  CannedReply photoCut = photo;
  photoCut.body.resize(photo.body.find("<media:thumbnail"));
  struct Step {
    std::string path;
    CannedReply success;
    CannedReply refusal;
    CannedReply cut;
  };
  // Each step pairs a stage with its real success, a real refusal and a cut-off success, and the
  // false-success table is built from them.
  const std::vector<Step> steps = {
      {kDefaultAlbumPath, photo, CannedReply::text(413, "Request Entity Too Large", "text/html"), photoCut},
      {post, published, CannedReply::text(400, "Blog has been locked"), share_test::cutAfterDate(published)},
  };
  for (const Step& step : steps) {
    // Both routes are reset to success, so in each pass only the step's own stage misbehaves.
    fake.onPath(kDefaultAlbumPath, photo);
    fake.onPath(post, published);
    auto table = share_fakes::falseSuccesses(fake, step.success, step.refusal);
    table.push_back({"the entry cut off", step.cut});
    for (const share_fakes::FalseSuccess& c : table) {
      SCOPED_TRACE(step.path + ": " + c.name);
      fake.onPath(step.path, c.reply);
      const size_t before = fake.requests().size();
      // Every false success must fail with the alert failedReplyAlert derives from that reply.
      EXPECT_EQ(sendAndAwaitFailure(*view), share_test::failedReplyAlert(c.reply));
      // Nothing is posted after a photo the album did not take.
      if (step.path == kDefaultAlbumPath) {
        for (size_t i = before; i < fake.requests().size(); ++i) EXPECT_NE(fake.requests()[i].path, post);
      }
    }
    // The step's route ends on its success, so the final send after the loop meets only real
    // successes.
    fake.onPath(step.path, step.success);
  }
  // A last send must still succeed, showing that the failures left the view able to post.
  view->sendButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  finishUpload(*view);
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
  EXPECT_EQ(dismissAlert(), "");
}

// A photo or a post that finds nobody answering says what the other services say then, never an empty
// alert.
TEST_F(BloggerView, AnUploadThatReachesNobodySaysItFailed) {
  fake.onPath(kBlogFeedPath, atomReply(200, googleFixture("blog_feed.xml")));
  fake.onPath(kDefaultAlbumPath, atomReply(201, googleFixture("photo_entry.xml")));
  fill();
  chooseBlog(0);
  // A loopback port with nobody listening, so the connection itself fails.
  const std::string nobody = "http://127.0.0.1:" + std::to_string(net_test::unusedLoopbackPort());
  for (const char* host : {quilt::kPicasaHostSetting, quilt::kBloggerHostSetting}) {
    SCOPED_TRACE(host);
    // Hosts are pointed back at the fake first, so in each pass only one host is unreachable:
    // first the album, then the blog.
    pointHostsAtFake();
    core::UserDefaults::standard().set(host, core::Value(nobody));
    EXPECT_EQ(sendAndAwaitFailure(*view),
              localizedText("ERROR_FAIL") + "|" + localizedText("ERROR_UPLOAD_FAIL_MSG"));
  }
}

TEST_F(BloggerView, AFailedSignInOfAnotherAccountPostsNothingAndStoresNothing) {
  fake.onPath(kBlogFeedPath, atomReply(200, googleFixture("blog_feed.xml")));
  fake.onPath(kDefaultAlbumPath, atomReply(201, googleFixture("photo_entry.xml")));
  const std::string post = "/feeds/7701234567890123456/posts/default";
  fake.onPath(post, CannedReply::text(400, "Blog has been locked"));
  fill();
  chooseBlog(0);
  // The first send signs in with the stored account and fails only at the locked blog.
  EXPECT_EQ(sendAndAwaitAlert(*view), localizedText("ERROR") + "|Blog has been locked");

  // Another account, while the account service fails; the blog would take a post now.
  fake.onPath(share_test::kClientLoginRoute,
              CannedReply::text(503, "<html>Service Unavailable</html>", "text/html"));
  fake.onPath(post, atomReply(201, googleFixture("post_entry.xml")));
  view->textField("user")->setText("someone.else@example.org");
  view->textField("password")->setText("wrong");
  const size_t before = fake.requests().size();
  std::shared_ptr<quilt::MBProgressHUD> hud;
  // The failing account service produces no alert at all, only an unfinished HUD.
  EXPECT_EQ(sendAndAwaitAlert(*view, &hud), "");
  ASSERT_TRUE(hud);
  EXPECT_NE(hud->labelText(), localizedText("UPLOAD_COMPLETE"));
  const auto all = routes();
  EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
            std::vector<std::string>{"/accounts/ClientLogin lh2"});
  EXPECT_TRUE(recorder->results.empty());
  // The blog list of the same failing service shows nothing.
  EXPECT_FALSE(openBlogList());
  EXPECT_EQ(dismissAlert(), "");
  const quilt::AccountStore store(database);
  // The failed sign-in leaves the first account's id and password stored.
  EXPECT_EQ(store.getFromDB(Blogger::kTable, "id", false), "maker@example.org");
  EXPECT_EQ(store.getFromDB(Blogger::kTable, "pass", true), "pa ss&word");
}

TEST_F(BloggerView, NoPasswordOrTokenReachesTheLog) {
  fake.onPath(kBlogFeedPath, atomReply(200, googleFixture("blog_feed.xml")));
  fake.onPath(kDefaultAlbumPath, atomReply(201, googleFixture("photo_entry.xml")));
  fake.onPath("/feeds/7701234567890123456/posts/default", CannedReply::text(400, "Blog has been locked"));
  share_test::CapturedLog log;
  fill();
  chooseBlog(0);
  view->sendButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  // Waits for the locked-blog alert, so the sign-ins and the post have all been logged.
  ASSERT_TRUE(runBoth([&] { return share_test::findAlert(window) != nullptr; }, 30));
  dismissAlert();
  finishUpload(*view);
  // A sign-in that finds nobody answering.
  core::UserDefaults::standard().set(
      quilt::kGoogleAccountHostSetting,
      core::Value("http://127.0.0.1:" + std::to_string(net_test::unusedLoopbackPort())));
  view->rowButton("blog")->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_TRUE(overlayGone(*view));
  const std::string text = log.stop();
  // Each secret is searched for raw and, for the password, URL-encoded as well; either form in the
  // log fails the test.
  for (const std::string& secret : {std::string("pa ss&word"), quilt::encode_url("pa ss&word"),
                                    std::string("lh2-token"), std::string("blogger-token")})
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

}  // namespace
