// The hosted blog with an API id, against the loopback fake at <blog>/api: the category picked from the
// names the service lists before each "title", the image and the post (620 wide) read back by Python's
// XML-RPC reader, the login with the API id stored after the success; each failure's alert.
#include "share/services/tistory.h"

#include <gtest/gtest.h>

#include "platform/graphics/image_codecs.h"
#include "share/kit/account_store.h"
#include "tests/share/blog_view_test_support.h"
#include "tests/share/python_xmlrpc_reader.h"

namespace {

using quilt::localizedText;
using quilt::Tistory;
using share_fakes::CannedReply;
using share_test::faultResponse;
using share_test::methodResponse;
using share_test::xmlRpcArray;
using share_test::xmlRpcStruct;

// The user and password carry a quote, UTF-8, "&" and "<>", so each XML-RPC call must escape them;
// the reader's view of the calls shows them back as typed.
constexpr const char* kUser = "o'neil";
constexpr const char* kPassword = "p\xc3\xa4ss & <more>";
constexpr const char* kApiId = "4821-77";
// The address the image upload answers with; the post must carry this same address in its img tag.
constexpr const char* kImageAddress = "http://cfile.example.net/image/2a9f.jpg";

// A category as the service lists it: the name in the member before "title" (which holds the name with
// the count of posts).
std::string category(const std::string& id, const std::string& name) {
  // "description" stands before "title" and holds the bare name, while "title" adds " (3)", so a
  // picker row without the count shows which member was read.
  return xmlRpcStruct({{"categoryId", "<string>" + id + "</string>"},
                       {"description", "<string>" + name + "</string>"},
                       {"title", "<string>" + name + " (3)</string>"},
                       {"htmlUrl", "<string>http://blog.example.net/category/" + id + "</string>"}});
}

// The second name is escaped in the reply as "&amp;"; the picker must show it unescaped.
const std::string kCategories =
    methodResponse(xmlRpcArray({category("1", "Travel"), category("2", "Caf\xc3\xa9 &amp; Cr\xc3\xa8me")}));
// The upload reply holds the address inside a <string>; the failure cases show that a bare
// address, an unclosed string or an error status fails.
const std::string kImage =
    methodResponse(xmlRpcStruct({{"url", std::string("<string>") + kImageAddress + "</string>"}}));
// The post id as a typed string; an untyped id is taken as a failure.
const std::string kPost = methodResponse("<string>3107</string>");

// Every test starts with the view open against a fake that answers all three metaWeblog calls with
// success.
struct TistoryView : share_test::BlogViewTest<Tistory> {
  void SetUp() override {
    BlogViewTest::SetUp();
    answerAll(fake);
    open();
  }
  // Static so that each failure case can set up its own fresh service the same way and then
  // replace just one method's reply.
  static void answerAll(share_fakes::FakeService& blog) {
    blog.onXmlRpcMethod("metaWeblog.getCategories", CannedReply::text(200, kCategories, "text/xml"));
    blog.onXmlRpcMethod("metaWeblog.newMediaObject", CannedReply::text(200, kImage, "text/xml"));
    blog.onXmlRpcMethod("metaWeblog.newPost", CannedReply::text(200, kPost, "text/xml"));
  }
  // The blog address is a parameter so the failure cases can point the form at a closed address.
  void fill(const std::string& blog) {
    view->textField("title")->setText("Spring quilt");
    view->textField("tags")->setText("quilt, spring");
    view->textField("user")->setText(kUser);
    view->textField("password")->setText(kPassword);
    view->textField("blogurl")->setText(blog);
    view->textField("blogapiid")->setText(kApiId);
  }
};

TEST_F(TistoryView, TheFormHasTheAPIIdRowUnderTheBlogAddress) {
  const auto apiId = view->textField("blogapiid");
  ASSERT_TRUE(apiId);
  EXPECT_EQ(view->captionLabel("blogapiid")->text(), localizedText("BLOG_API_ID"));
  EXPECT_EQ(apiId->placeholder(), localizedText("TISTORY_INPUT_BLOGAPIID"));
  EXPECT_EQ(apiId->keyboardType(), ui::KeyboardType::NumbersAndPunctuation);
  EXPECT_FALSE(apiId->isSecureTextEntry());
  // The API id row must sit wholly below the blog address row.
  EXPECT_GT(apiId->frame().origin.y, view->textField("blogurl")->frame().maxY());
  // A login field: editing it slides the panel up.
  apiId->becomeFirstResponder();
  // Advancing a second lets the slide finish before the panel's place is read.
  host.advance(1);
  EXPECT_EQ(view->frame().origin.y, view->layout().editingOffset);
  EXPECT_EQ(view->textField("blogurl")->text(), "http://");
}

TEST_F(TistoryView, PostsTheCollageInThePickedCategory) {
  fill(fake.baseURL());
  // The names come from the getCategories reply, listed last first.
  fetchCategories();
  // The last category of the reply first; each read from the member before its "title".
  EXPECT_EQ(pickerRows(), (std::vector<std::string>{"Caf\xc3\xa9 & Cr\xc3\xa8me", "Travel"}));
  // Row 0 is the last category of the reply.
  tapRow(0);
  EXPECT_EQ(view->valueLabel("category")->text(), "Caf\xc3\xa9 & Cr\xc3\xa8me");
  // No login is stored before a post has succeeded.
  EXPECT_FALSE(quilt::AccountStore(database).getFromDB(Tistory::kTable, "id", false));

  EXPECT_EQ(send(), localizedText("UPLOAD_COMPLETE"));
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
  EXPECT_EQ(share_test::findAlert(window), nullptr);

  // Three calls, all to the one /api endpoint: categories, image, then post.
  ASSERT_EQ(fake.requests().size(), 3u);
  for (const auto& request : fake.requests()) EXPECT_EQ(request.path, "/api");
  // Encoded at the view's own quality so the media call can be compared byte for byte.
  const auto jpeg = gfx::encodeJPEG(*photo, Tistory::kDefaultJpegQuality);
  ASSERT_TRUE(jpeg);
  // Every call begins with the API id, the user and the password, in that order.
  const std::string login = R"("4821-77", "o'neil", "päss & <more>")";
  const auto calls = metaWeblogCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], R"({"method": "metaWeblog.getCategories", "params": [)" + login + "]}");
  EXPECT_EQ(calls[1], mediaCall(login, *jpeg, "quiltorama.jpg"));
  // The post carries the picked name, an img of the uploaded address at width 620 followed by the
  // trailer, the tags as keywords, the title, and true as the publish flag.
  EXPECT_EQ(calls[2], R"({"method": "metaWeblog.newPost", "params": [)" + login +
                          R"(, {"categories": ["Café & Crème"], "description": "<img src = \")" +
                          kImageAddress +
                          R"(\"  width=\"620\"  ><br />Created with Quiltorama", )"
                          R"("mt_keywords": "quilt, spring", "title": "Spring quilt"}, true]})");

  const quilt::AccountStore store(database);
  EXPECT_EQ(store.getFromDB(Tistory::kTable, "id", false), kUser);
  // Read with deciphering the password matches, and read raw it does not, so it is stored
  // enciphered.
  EXPECT_EQ(store.getFromDB(Tistory::kTable, "pass", true), kPassword);
  EXPECT_NE(store.getFromDB(Tistory::kTable, "pass", false), kPassword);
  EXPECT_EQ(store.getFromDB(Tistory::kTable, "blogapiid", false), kApiId);
  EXPECT_EQ(store.getFromDB(Tistory::kTable, "blogurl", false), fake.baseURL());
  // Reopening fills the form from the stored login.
  open();
  EXPECT_EQ(view->textField("user")->text(), kUser);
  EXPECT_EQ(view->textField("password")->text(), kPassword);
  EXPECT_EQ(view->textField("blogapiid")->text(), kApiId);
  EXPECT_EQ(view->textField("blogurl")->text(), fake.baseURL());
}

TEST_F(TistoryView, EachFailureShowsItsAlert) {
  // A fault reason beginning "Error" is shown after the failure title; a reason without it is not
  // shown.
  const std::string wrongId =
      faultResponse("<int>4</int>", "<string>Error: no blog has this API ID</string>");
  const std::string noError = faultResponse("<int>403</int>", "<string>Login failed</string>");
  // "title" as the reply's very first member: nothing stands before it.
  const std::string titleFirst = methodResponse(xmlRpcArray(
      {xmlRpcStruct({{"title", "<string>Orphan</string>"}, {"description", "<string>Orphan</string>"}}),
       category("2", "Travel")}));
  // Each case names the call, the reply put in its place (none means the address cannot be
  // reached), true for the category cases and false for the send cases, the alert expected (empty
  // for none) and, where given, the picker rows.
  const std::vector<share_test::BlogFailureCase> cases = {
      {"categories: unreachable", "metaWeblog.getCategories", std::nullopt, true,
       failure("ERROR_BLOG_URL_ERROR_MSG")},
      {"categories: a fault saying Error", "metaWeblog.getCategories", CannedReply::text(200, wrongId), true,
       localizedText("ERROR_FAIL") + "|Error: no blog has this API ID"},
      {"categories: a fault without Error", "metaWeblog.getCategories", CannedReply::text(200, noError), true,
       ""},
      {"categories: title first in the reply",
       "metaWeblog.getCategories",
       CannedReply::text(200, titleFirst),
       true,
       "",
       {"Travel"}},
      {"categories: a web page", "metaWeblog.getCategories",
       CannedReply::text(404, "<html><body>Not Found</body></html>", "text/html"), true,
       failure("ERROR_BLOG_URL_ERROR_MSG")},
      {"image: unreachable", "metaWeblog.newMediaObject", std::nullopt, false,
       failure("ERROR_UPLOAD_FAIL_MSG")},
      {"image: no string", "metaWeblog.newMediaObject",
       CannedReply::text(200, methodResponse(xmlRpcStruct({{"url", "http://x/y.jpg"}}))), false,
       failure("ERROR_UPLOAD_FAIL_MSG")},
      {"image: an open string only", "metaWeblog.newMediaObject", CannedReply::text(200, "<string>http://x"),
       false, failure("ERROR_UPLOAD_FAIL_MSG")},
      {"image: empty reply", "metaWeblog.newMediaObject", CannedReply::text(200, ""), false,
       failure("ERROR_UPLOAD_FAIL_MSG")},
      // A fault's first string is its reason, never the image's address.
      {"image: a fault saying Error", "metaWeblog.newMediaObject",
       CannedReply::text(200, faultResponse("<int>801</int>", "<string>Error: login failed</string>")), false,
       failure("ERROR_UPLOAD_FAIL_MSG")},
      {"image: a fault", "metaWeblog.newMediaObject",
       CannedReply::text(200, faultResponse("<int>413</int>", "<string>Image too large</string>")), false,
       failure("ERROR_UPLOAD_FAIL_MSG")},
      {"image: an address with an error status", "metaWeblog.newMediaObject", CannedReply::text(503, kImage),
       false, failure("ERROR_UPLOAD_FAIL_MSG")},
      {"post: a fault saying Error", "metaWeblog.newPost", CannedReply::text(200, wrongId), false,
       localizedText("ERROR_FAIL") + "|Error: no blog has this API ID"},
      {"post: a fault without Error", "metaWeblog.newPost", CannedReply::text(200, noError), false,
       failure("ERROR_UPLOAD_FAIL_MSG")},
      {"post: an untyped id", "metaWeblog.newPost", CannedReply::text(200, methodResponse("3107")), false,
       failure("ERROR_UPLOAD_FAIL_MSG")},
      {"post: not XML", "metaWeblog.newPost", CannedReply::text(500, "Internal Server Error"), false,
       failure("ERROR_UPLOAD_FAIL_MSG")},
      {"post: an id with an error status", "metaWeblog.newPost", CannedReply::text(500, kPost), false,
       failure("ERROR_UPLOAD_FAIL_MSG")},
  };
  // Each case gets a fresh service answering every call, with only its own call's reply replaced.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    share_fakes::FakeService blog;
    answerAll(blog);
    if (c.reply) blog.onXmlRpcMethod(c.method, *c.reply);
    open();
    // With no reply the form points at a closed address, so the call cannot connect.
    fill(c.reply ? blog.baseURL() : share_test::closedAddress());
    expectFailure(c);
    // Nothing is posted after the image failed.
    if (c.method == std::string("metaWeblog.newMediaObject")) {
      EXPECT_TRUE(blog.requestsTo("xmlrpc:metaWeblog.newPost").empty());
    }
  }
}

// Replies with a success status that are not the service's answer, and the calls redirected to a page:
// none is a post; the service's own answer still is one.
TEST_F(TistoryView, OnlyTheServicesOwnAnswerIsAPost) {
  // An upload refusal gives the upload failure and must not be followed by newPost; a post refusal
  // shows the fault's "Error" reason; the fault reply and the fill step are shared by both.
  expectOnlyAnswersPost(
      {{.method = "metaWeblog.newMediaObject",
        .success = CannedReply::text(200, kImage, "text/xml"),
        .refused = failure("ERROR_UPLOAD_FAIL_MSG"),
        .later = {"metaWeblog.newPost"}},
       {.method = "metaWeblog.newPost",
        .success = CannedReply::text(200, kPost, "text/xml"),
        .refused = localizedText("ERROR_FAIL") + "|Error: no blog has this API ID"}},
      CannedReply::text(200,
                        faultResponse("<int>4</int>", "<string>Error: no blog has this API ID</string>")),
      [&] { fill(fake.baseURL()); });
}

// Without an API id neither fetching categories nor sending reaches the service, each warning to
// enter it.
TEST_F(TistoryView, AMissingAPIIdSendsNothing) {
  fill(fake.baseURL());
  view->textField("blogapiid")->setText("");
  fetchCategories();
  EXPECT_EQ(dismissAlert(), warning("ENTER_BLOGAPIID"));
  send();
  EXPECT_EQ(dismissAlert(), warning("ENTER_BLOGAPIID"));
  // The blog address is checked before the API id.
  view->textField("blogurl")->setText("");
  send();
  EXPECT_EQ(dismissAlert(), warning("ENTER_BLOGURL"));
  // None of the attempts reached the fake.
  EXPECT_TRUE(fake.requests().empty());
}

}  // namespace
