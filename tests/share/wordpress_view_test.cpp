// The self-hosted blog's view against the loopback fake: the category picked from the blog's list (and
// named in the post as the blog listed it), the image and the post sent, read back by Python's own XML-RPC
// reader, the mark, the login stored only after a success; each failure's alert; and a main loop that keeps
// turning while every call is on its way.
#include "share/services/wordpress.h"

#include <gtest/gtest.h>

#include "foundation/localized_text.h"
#include "platform/graphics/image_codecs.h"
#include "share/kit/account_store.h"
#include "share/pickers/list_picker.h"
#include "tests/share/blog_view_test_support.h"
#include "tests/share/fakes/fake_service.h"
#include "tests/share/python_xmlrpc_reader.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"
#include "tests/share/turns_while_waiting.h"

namespace {

using quilt::localizedText;
using quilt::Wordpress;
using share_fakes::CannedReply;
using share_fakes::FakeService;

// Where the blog that answered the recorded replies was served.
constexpr const char* kRecordedAddress = "http://127.0.0.1:42031";
constexpr const char* kUser = "o'neil";
constexpr const char* kPassword = "p\xc3\xa4ss & <more>";

struct WordpressView : share_test::BlogViewTest<Wordpress> {
  void SetUp() override {
    BlogViewTest::SetUp();
    answer("metaWeblog.getCategories", "getCategories.xml");
    answer("metaWeblog.newMediaObject", "newMediaObject.xml");
    answer("metaWeblog.newPost", "newPost.xml");
    open();
  }
  void answer(const std::string& method, const std::string& fixture) {
    fake.onXmlRpcMethod(
        method,
        CannedReply::fixture("share/wordpress/" + fixture).replacing(kRecordedAddress, fake.baseURL()));
  }
  void fill(const std::string& blog) {
    view->textField("title")->setText("Spring quilt");
    view->textField("tags")->setText("quilt, spring");
    view->textField("user")->setText(kUser);
    view->textField("password")->setText(kPassword);
    view->textField("blogurl")->setText(blog);
  }
};

TEST_F(WordpressView, PostsTheCollageInThePickedCategory) {
  fill(fake.baseURL());
  view->rowButton("category")->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  ASSERT_TRUE(view->progressHUD());
  host.runPending();
  EXPECT_EQ(view->progressHUD()->labelText(), localizedText("Loading..."));
  ASSERT_TRUE(runBoth([&] { return view->picker() != nullptr; }, 30));
  host.advance(quilt::ListPicker::kSlideSeconds + 0.1);
  // The blog's last category first; the blog's own escaping of "&" undone for the rows and the label.
  EXPECT_EQ(pickerRows(),
            (std::vector<std::string>{"Uncategorized", "Travel", "Caf\xc3\xa9 & Cr\xc3\xa8me"}));
  tapRow(2);
  EXPECT_EQ(view->valueLabel("category")->text(), "Caf\xc3\xa9 & Cr\xc3\xa8me");
  EXPECT_FALSE(view->picker());
  // Nothing is stored by a category request.
  EXPECT_FALSE(quilt::AccountStore(database).getFromDB(Wordpress::kTable, "id", false));

  view->radioButtons("publish")[1]->sendActionsForControlEvents(ui::ControlEventTouchUpInside);  // private
  EXPECT_EQ(send(), localizedText("UPLOAD_COMPLETE"));
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
  EXPECT_EQ(share_test::findAlert(window), nullptr);

  // Every call went to <blog>/xmlrpc.php, and Python reads each as the blog would.
  ASSERT_EQ(fake.requests().size(), 3u);
  for (const auto& request : fake.requests()) EXPECT_EQ(request.path, "/xmlrpc.php");
  const auto jpeg = gfx::encodeJPEG(*photo, Wordpress::kDefaultJpegQuality);
  ASSERT_TRUE(jpeg);
  const std::string login = R"("", "o'neil", "päss & <more>")";
  const std::string imageAddress = fake.baseURL() + "/wp-content/uploads/2026/12/quiltorama.jpg";
  const auto calls = share_test::readXmlRpcCallsWithPython({bodiesTo("metaWeblog.getCategories").at(0),
                                                            bodiesTo("metaWeblog.newMediaObject").at(0),
                                                            bodiesTo("metaWeblog.newPost").at(0)});
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], R"({"method": "metaWeblog.getCategories", "params": [)" + login + "]}");
  EXPECT_EQ(calls[1], R"({"method": "metaWeblog.newMediaObject", "params": [)" + login + R"(, {"bits": ")" +
                          share_test::pythonDataText(*jpeg) +
                          R"(", "name": "quiltorama.jpg", "type": "image/jpeg"}]})");
  EXPECT_EQ(calls[2], R"({"method": "metaWeblog.newPost", "params": [)" + login +
                          R"(, {"categories": ["Café &amp; Crème"], "description": "<img src = \")" +
                          imageAddress +
                          R"(\"><br />Created with Quiltorama", "mt_keywords": "quilt, spring", )"
                          R"("title": "Spring quilt"}, false]})");

  // The login is kept, the password enciphered, and the next view opens with it.
  const quilt::AccountStore store(database);
  EXPECT_EQ(store.getFromDB(Wordpress::kTable, "id", false), kUser);
  EXPECT_EQ(store.getFromDB(Wordpress::kTable, "pass", true), kPassword);
  EXPECT_NE(store.getFromDB(Wordpress::kTable, "pass", false), kPassword);
  EXPECT_EQ(store.getFromDB(Wordpress::kTable, "blogurl", false), fake.baseURL());
  open();
  EXPECT_EQ(view->textField("user")->text(), kUser);
  EXPECT_EQ(view->textField("password")->text(), kPassword);
  EXPECT_EQ(view->textField("blogurl")->text(), fake.baseURL());
}

TEST_F(WordpressView, WithoutAPickedCategoryThePostCarriesOneEmptyCategory) {
  fill(fake.baseURL() + "/");  // a final slash is kept as typed
  EXPECT_EQ(send(), localizedText("UPLOAD_COMPLETE"));
  ASSERT_EQ(fake.requests().size(), 2u);
  EXPECT_EQ(fake.requests()[0].path, "//xmlrpc.php");
  const auto calls = share_test::readXmlRpcCallsWithPython(bodiesTo("metaWeblog.newPost"));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].find(R"("categories": [""])"), std::string::npos) << calls[0];
  EXPECT_NE(calls[0].find("}, true]}"), std::string::npos) << calls[0];  // public, as the form starts
}

// What the user sees when the category request or the post goes wrong: the alert, the overlay's mark,
// and that no login is stored.
TEST_F(WordpressView, EachFailureShowsItsAlert) {
  const std::string faultLogin = "share/wordpress/fault_login.xml";
  const std::string oneFaultText =
      "<?xml version=\"1.0\"?><methodResponse><fault><value><struct><member><name>faultCode</name>"
      "<value><int>500</int></value></member></struct></value></fault></methodResponse>";
  const std::string noCategories =
      "<?xml version=\"1.0\"?><methodResponse><params><param><value><array><data></data></array></value>"
      "</param></params></methodResponse>";
  const std::string noAddress =
      "<?xml version=\"1.0\"?><methodResponse><params><param><value><struct><member><name>file</name>"
      "<value><string>quiltorama.jpg</string></value></member></struct></value></param></params>"
      "</methodResponse>";
  // A name in Latin-1 in a reply that declares no encoding: no UTF-8.
  const std::string notUtf8 =
      "<?xml version=\"1.0\"?><methodResponse><params><param><value><array><data><value><struct><member>"
      "<name>categoryName</name><value><string>Caf\xe9</string></value></member></struct></value></data>"
      "</array></value></param></params></methodResponse>";
  const std::string anAddress =
      "<?xml version=\"1.0\"?><methodResponse><params><param><value><struct><member><name>url</name>"
      "<value><string>http://blog.example.org/q.jpg</string></value></member></struct></value></param>"
      "</params></methodResponse>";
  // The address there with nothing in it, before the member that follows it.
  const std::string emptyAddress =
      "<?xml version=\"1.0\"?><methodResponse><params><param><value><struct><member><name>url</name>"
      "<value><string></string></value></member><member><name>type</name><value><string>image/jpeg</string>"
      "</value></member></struct></value></param></params></methodResponse>";
  const std::string anId =
      "<?xml version=\"1.0\"?><methodResponse><params><param><value><string>17</string></value></param>"
      "</params></methodResponse>";
  const std::string emptyPostReply =
      "<?xml "
      "version=\"1.0\"?><methodResponse><params><param><value></value></param></params></methodResponse>";
  // A blog with XML-RPC turned off answers its fault with the status 405.
  CannedReply disabled = CannedReply::fixture("share/wordpress/fault_disabled.xml");
  disabled.status = 405;
  const std::string disabledReason = "XML-RPC services are disabled on this site.";
  CannedReply failingList = CannedReply::fixture("share/wordpress/getCategories.xml");
  failingList.status = 500;
  const CannedReply cutList =
      share_test::cutAfterLast(CannedReply::fixture("share/wordpress/getCategories.xml"), "</struct>");
  struct Case {
    const char* what;
    const char* method;                // the call that fails; the others answer as the blog does
    std::optional<CannedReply> reply;  // none: the blog cannot be reached
    bool categories;                   // the category request, else the post
    std::string alert;
    std::vector<std::string> rows{};
  };
  const std::vector<Case> cases = {
      {"categories: unreachable", "metaWeblog.getCategories", std::nullopt, true,
       failure("ERROR_BLOG_URL_ERROR_MSG")},
      {"categories: wrong password", "metaWeblog.getCategories", CannedReply::fixture(faultLogin), true,
       localizedText("ERROR_FAIL") + "|Incorrect username or password."},
      {"categories: a fault with one text", "metaWeblog.getCategories", CannedReply::text(200, oneFaultText),
       true, ""},
      {"categories: none", "metaWeblog.getCategories", CannedReply::text(200, noCategories), true, ""},
      {"categories: a web page, not a blog", "metaWeblog.getCategories",
       CannedReply::text(404, "<html><body>Not Found</body></html>", "text/html"), true,
       failure("ERROR_BLOG_URL_ERROR_MSG")},
      // A blog that is there but failing is no wrong address.
      {"categories: a list with a server error status", "metaWeblog.getCategories", failingList, true,
       failure("ERROR_SERVICE_UNAVAILABLE")},
      {"categories: a server error page", "metaWeblog.getCategories",
       CannedReply::text(503, "<html><body>Service Unavailable</body></html>", "text/html"), true,
       failure("ERROR_SERVICE_UNAVAILABLE")},
      {"categories: a list cut off", "metaWeblog.getCategories", cutList, true,
       failure("ERROR_BLOG_URL_ERROR_MSG")},
      {"categories: a name that is no UTF-8", "metaWeblog.getCategories", CannedReply::text(200, notUtf8),
       true, failure("ERROR_BLOG_URL_ERROR_MSG")},
      {"image: unreachable", "metaWeblog.newMediaObject", std::nullopt, false,
       failure("ERROR_UPLOAD_FAIL_MSG")},
      {"image: wrong password", "metaWeblog.newMediaObject", CannedReply::fixture(faultLogin), false,
       failure("ERROR_UPLOAD_FAIL_MSG")},
      {"image: XML-RPC turned off", "metaWeblog.newMediaObject", disabled, false,
       failure("ERROR_UPLOAD_FAIL_MSG")},
      {"image: no address", "metaWeblog.newMediaObject", CannedReply::text(200, noAddress), false,
       failure("ERROR_UPLOAD_FAIL_MSG")},
      {"image: an empty address", "metaWeblog.newMediaObject", CannedReply::text(200, emptyAddress), false,
       failure("ERROR_UPLOAD_FAIL_MSG")},
      {"image: not XML", "metaWeblog.newMediaObject", CannedReply::text(200, "url http://x"), false,
       failure("ERROR_UPLOAD_FAIL_MSG")},
      {"image: an address with an error status", "metaWeblog.newMediaObject",
       CannedReply::text(500, anAddress), false, failure("ERROR_UPLOAD_FAIL_MSG")},
      // A refused post shows the fault's reason, not its code.
      {"post: refused", "metaWeblog.newPost", CannedReply::fixture(faultLogin), false,
       localizedText("ERROR_FAIL") + "|Incorrect username or password."},
      {"post: refused with an error status", "metaWeblog.newPost", disabled, false,
       localizedText("ERROR_FAIL") + "|" + disabledReason},
      {"post: a fault with one text", "metaWeblog.newPost", CannedReply::text(200, oneFaultText), false,
       failure("ERROR_UPLOAD_FAIL_MSG")},
      {"post: no id", "metaWeblog.newPost", CannedReply::text(200, emptyPostReply), false,
       failure("ERROR_UPLOAD_FAIL_MSG")},
      {"post: empty reply", "metaWeblog.newPost", CannedReply::text(200, ""), false,
       failure("ERROR_UPLOAD_FAIL_MSG")},
      {"post: an id with an error status", "metaWeblog.newPost", CannedReply::text(502, anId), false,
       failure("ERROR_UPLOAD_FAIL_MSG")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An address nothing listens on any more: the port of a fake that is gone.
    std::string closedAddress;
    {
      const FakeService gone;
      closedAddress = gone.baseURL();
    }
    FakeService blog;
    for (const auto& [method, fixture] :
         std::vector<std::pair<std::string, std::string>>{{"metaWeblog.getCategories", "getCategories.xml"},
                                                          {"metaWeblog.newMediaObject", "newMediaObject.xml"},
                                                          {"metaWeblog.newPost", "newPost.xml"}}) {
      if (method == c.method && c.reply)
        blog.onXmlRpcMethod(method, *c.reply);
      else
        blog.onXmlRpcMethod(
            method,
            CannedReply::fixture("share/wordpress/" + fixture).replacing(kRecordedAddress, blog.baseURL()));
    }
    open();
    fill(c.reply ? blog.baseURL() : closedAddress);
    if (c.categories) {
      fetchCategories();
      EXPECT_EQ(pickerRows(), c.rows);
    } else {
      EXPECT_EQ(send(), localizedText("FAILED"));
      EXPECT_TRUE(recorder->results.empty());
    }
    EXPECT_EQ(dismissAlert(), c.alert);
    EXPECT_FALSE(quilt::AccountStore(database).getFromDB(Wordpress::kTable, "id", false));
    // Nothing is posted after the image failed.
    if (c.method == std::string("metaWeblog.newMediaObject")) {
      EXPECT_TRUE(blog.requestsTo("xmlrpc:metaWeblog.newPost").empty());
    }
  }
}

// Replies with a success status that hold no image address or post id, and the calls redirected to a
// page: none is a post; the blog's own answer still is one.
TEST_F(WordpressView, OnlyTheBlogsOwnAnswerIsAPost) {
  const auto recorded = [&](const std::string& fixture) {
    return CannedReply::fixture("share/wordpress/" + fixture).replacing(kRecordedAddress, fake.baseURL());
  };
  const std::vector<share_fakes::FalseSuccess> anotherType = {
      {"a result of another type",
       CannedReply::text(200, share_test::methodResponse("<boolean>1</boolean>"))}};
  expectOnlyAnswersPost({{.method = "metaWeblog.newMediaObject",
                          .success = recorded("newMediaObject.xml"),
                          .refused = failure("ERROR_UPLOAD_FAIL_MSG"),
                          .later = {"metaWeblog.newPost"},
                          .more = anotherType},
                         // The refusal's reason, not its code.
                         {.method = "metaWeblog.newPost",
                          .success = recorded("newPost.xml"),
                          .refused = localizedText("ERROR_FAIL") + "|Incorrect username or password.",
                          .more = anotherType}},
                        CannedReply::fixture("share/wordpress/fault_login.xml"),
                        [&] { fill(fake.baseURL()); });
}

TEST_F(WordpressView, OfflineOrAMissingFieldSendsNothing) {
  fill(fake.baseURL());
  view->textField("password")->setText("");
  fetchCategories();
  EXPECT_EQ(dismissAlert(), localizedText("WARNING") + "|" + localizedText("ENTER_PASSWORD"));
  view->textField("password")->setText(kPassword);
  view->textField("title")->setText("");
  send();
  EXPECT_EQ(dismissAlert(), localizedText("WARNING") + "|" + localizedText("FLICKR_INPUT_TITLE"));
  view->textField("title")->setText("Spring quilt");
  share_test::setOnline(false);
  send();
  EXPECT_EQ(dismissAlert(), localizedText("ERROR_INTERNET_CONNECTION_CHECK_TITLE") + "|" +
                                localizedText("ERROR_INTERNET_CONNECTION_CHECK_MSG"));
  EXPECT_TRUE(fake.requests().empty());
}

TEST_F(WordpressView, TheMainLoopTurnsWhileEveryCallIsOnItsWay) {
  // Each of the three calls is answered only after ten turns of the main loop with it on its way.
  share_test::AnswersAfterTurns slow(fake, 10);
  fill(fake.baseURL());
  view->rowButton("category")->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  ASSERT_TRUE(slow.turnUntil(host, [&] { return view->picker() != nullptr; }));
  host.advance(quilt::ListPicker::kSlideSeconds + 0.1);
  tapRow(1);
  view->sendButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  const auto hud = view->progressHUD();
  ASSERT_TRUE(hud);
  ASSERT_TRUE(slow.turnUntil(host, [&] { return !hud->taskInProgress(); }));
  EXPECT_EQ(hud->labelText(), localizedText("UPLOAD_COMPLETE"));
  ASSERT_EQ(fake.requests().size(), 3u);
  EXPECT_EQ(slow.callsAnswered(), 3u);
  EXPECT_EQ(slow.releases(), 3) << "each call waited for turns of its own";
}

}  // namespace
