// The hosted blog signed in with a user name and an API key, against the loopback fake at its fixed
// endpoint: the category list fetched under the busy overlay (also after a failed check, with the values
// of the last check that passed), the untyped replies read, the calls read back by Python's XML-RPC
// reader, and the login stored enciphered after the success; each failure's alert.
#include "share/services/naver.h"

#include <gtest/gtest.h>

#include "foundation/service_endpoints.h"
#include "platform/graphics/image_codecs.h"
#include "share/kit/account_store.h"
#include "tests/share/blog_view_test_support.h"
#include "tests/share/python_xmlrpc_reader.h"

namespace {

using quilt::localizedText;
using quilt::Naver;
using share_fakes::CannedReply;
using share_test::faultResponse;
using share_test::methodResponse;
using share_test::xmlRpcArray;
using share_test::xmlRpcStruct;

constexpr const char* kUser = "quilt_maker";
constexpr const char* kKey = "0f3a9c2e-77b1-4d6a";
constexpr const char* kImageAddress = "http://blogfiles.example.net/20261214_1/quiltorama";

// A category as the service lists it, with untyped values: the name stands before "title".
std::string category(const std::string& name) {
  return xmlRpcStruct(
      {{"description", name}, {"title", name}, {"htmlUrl", "http://blog.example.net/" + name}});
}

const std::string kCategories = methodResponse(xmlRpcArray({category("Travel"), category("Garden")}));
const std::string kImage =
    methodResponse(xmlRpcStruct({{"url", std::string("<string>") + kImageAddress + "</string>"}}));
const std::string kPost = methodResponse("2811");

struct NaverView : share_test::BlogViewTest<Naver> {
  void SetUp() override {
    BlogViewTest::SetUp();
    answerAll(fake);
    pointAt(fake.baseURL());
    open();
  }
  void pointAt(const std::string& address) { pointHostAt(quilt::kNaverAPIHostSetting, address); }
  static void answerAll(share_fakes::FakeService& blog) {
    blog.onXmlRpcMethod("metaWeblog.getCategories", CannedReply::text(200, kCategories, "text/xml"));
    blog.onXmlRpcMethod("metaWeblog.newMediaObject", CannedReply::text(200, kImage, "text/xml"));
    blog.onXmlRpcMethod("metaWeblog.newPost", CannedReply::text(200, kPost, "text/xml"));
  }
  void fill() {
    view->textField("title")->setText("Spring quilt");
    view->textField("tags")->setText("quilt, spring");
    view->textField("user")->setText(kUser);
    view->textField("password")->setText(kKey);
  }
  // Fetches the list and slides it away again.
  void fetchAndClose() {
    fetchCategories();
    if (!view->picker()) return;
    view->listPickerDidCancel(*view->picker());
    host.advance(Naver::kSlideSeconds + 0.1);
  }
  std::vector<std::string> categoryCalls() const {
    return share_test::readXmlRpcCallsWithPython(bodiesTo("metaWeblog.getCategories"));
  }
};

TEST_F(NaverView, TheFormAsksForTheKeyAndStacksThePrivacyChoices) {
  EXPECT_FALSE(view->textField("blogurl"));
  const auto key = view->textField("password");
  ASSERT_TRUE(key);
  EXPECT_FALSE(key->isSecureTextEntry());
  EXPECT_EQ(key->placeholder(), localizedText("ENTER_APIKEY"));
  EXPECT_EQ(view->captionLabel("password")->text(), localizedText("API_KEY"));
  const auto radios = view->radioButtons("publish");
  ASSERT_EQ(radios.size(), 2u);
  EXPECT_EQ(radios[1]->frame().origin.x, radios[0]->frame().origin.x);
  EXPECT_GT(radios[1]->frame().origin.y, radios[0]->frame().maxY());
  EXPECT_LT(radios[1]->frame().maxY(), view->textField("user")->frame().origin.y);
  EXPECT_TRUE(radios[0]->isSelected());
  // While a request runs only the buttons of the top band and the category's sleep.
  view->sleepView(false);
  EXPECT_FALSE(view->sendButton()->isEnabled());
  EXPECT_FALSE(view->rowButton("category")->isEnabled());
  EXPECT_TRUE(view->clearCaptionButton()->isEnabled());
  EXPECT_TRUE(key->isEnabled());
  EXPECT_TRUE(view->textView("description")->isEditable());
  view->sleepView(true);
  // Editing the key slides the panel 200 points up.
  key->becomeFirstResponder();
  host.advance(Naver::kSlideSeconds + 0.1);
  EXPECT_EQ(view->frame().origin.y, Naver::kSlideOffset);
}

TEST_F(NaverView, PostsTheCollageInThePickedCategory) {
  fill();
  view->rowButton("category")->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  ASSERT_TRUE(view->progressHUD());
  host.runPending();
  EXPECT_EQ(view->progressHUD()->labelText(), localizedText("Loading..."));
  ASSERT_TRUE(runBoth([&] { return view->picker() != nullptr; }, 30));
  EXPECT_EQ(view->picker()->style().leftKey, "CLOSE");
  EXPECT_EQ(view->picker()->style().slideSeconds, Naver::kSlideSeconds);
  host.advance(Naver::kSlideSeconds + 0.1);
  EXPECT_EQ(pickerRows(), (std::vector<std::string>{"Garden", "Travel"}));
  tapRow(1);
  EXPECT_EQ(view->valueLabel("category")->text(), "Travel");
  EXPECT_FALSE(view->picker());

  EXPECT_EQ(send(), localizedText("UPLOAD_COMPLETE"));
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
  EXPECT_EQ(share_test::findAlert(window), nullptr);

  ASSERT_EQ(fake.requests().size(), 3u);
  for (const auto& request : fake.requests()) EXPECT_EQ(request.path, "/xmlrpc");
  const auto jpeg = gfx::encodeJPEG(*photo, Naver::kDefaultJpegQuality);
  ASSERT_TRUE(jpeg);
  const std::string login = R"("quilt_maker", "quilt_maker", "0f3a9c2e-77b1-4d6a")";
  const auto calls = metaWeblogCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], R"({"method": "metaWeblog.getCategories", "params": [)" + login + "]}");
  EXPECT_EQ(calls[1], mediaCall(login, *jpeg, "quiltorama"));
  EXPECT_EQ(calls[2], R"({"method": "metaWeblog.newPost", "params": [)" + login +
                          R"(, {"categories": "Travel", "description": "<img src = \")" + kImageAddress +
                          R"(\"><br />Created with Quiltorama", "tags": "quilt, spring", )"
                          R"("title": "Spring quilt"}, true]})");

  // Both the user name and the key are stored enciphered, and the next view opens with them.
  const quilt::AccountStore store(database);
  EXPECT_EQ(store.getFromDB(Naver::kTable, "id", true), kUser);
  EXPECT_NE(store.getFromDB(Naver::kTable, "id", false), kUser);
  EXPECT_EQ(store.getFromDB(Naver::kTable, "pass", true), kKey);
  EXPECT_NE(store.getFromDB(Naver::kTable, "pass", false), kKey);
  open();
  EXPECT_EQ(view->textField("user")->text(), kUser);
  EXPECT_EQ(view->textField("password")->text(), kKey);
}

TEST_F(NaverView, TheCategoryRequestGoesOutWithTheLastValuesThatPassedTheCheck) {
  // Nothing has passed the check yet: the request carries empty values.
  fetchAndClose();
  EXPECT_EQ(dismissAlert(), warning("ENTER_USERNAME"));
  fill();
  fetchAndClose();
  EXPECT_EQ(dismissAlert(), "");
  view->textField("password")->setText("");
  view->textField("user")->setText("someone else");
  fetchAndClose();
  EXPECT_EQ(dismissAlert(), warning("ENTER_APIKEY"));
  // Offline: the connection alert, and the request all the same.
  share_test::setOnline(false);
  fetchAndClose();
  EXPECT_EQ(dismissAlert(), localizedText("ERROR_INTERNET_CONNECTION_CHECK_TITLE") + "|" +
                                localizedText("ERROR_INTERNET_CONNECTION_CHECK_MSG"));
  const std::string last =
      R"({"method": "metaWeblog.getCategories", "params": ["quilt_maker", "quilt_maker", )"
      R"("0f3a9c2e-77b1-4d6a"]})";
  EXPECT_EQ(categoryCalls(),
            (std::vector<std::string>{R"({"method": "metaWeblog.getCategories", "params": ["", "", ""]})",
                                      last, last, last}));
  // The send checks and sends nothing.
  share_test::setOnline(true);
  send();
  EXPECT_EQ(dismissAlert(), warning("ENTER_APIKEY"));
  EXPECT_EQ(fake.requestsTo("xmlrpc:metaWeblog.newMediaObject").size(), 0u);
}

// Replies with a success status that are not the service's answer, and the calls redirected to a page:
// none is a post; the service's own answer still is one.
TEST_F(NaverView, OnlyTheServicesOwnAnswerIsAPost) {
  expectOnlyAnswersPost({{.method = "metaWeblog.newMediaObject",
                          .success = CannedReply::text(200, kImage, "text/xml"),
                          .refused = failure("ERROR_UPLOAD_FAIL_MSG"),
                          .later = {"metaWeblog.newPost"}},
                         // A refusal tells the service's reason, not its code.
                         {.method = "metaWeblog.newPost",
                          .success = CannedReply::text(200, kPost, "text/xml"),
                          .refused = localizedText("ERROR_FAIL") + "|Invalid API key",
                          .valueClose = "</value>"}},
                        CannedReply::text(200, faultResponse("401", "Invalid API key")), [&] { fill(); });
}

TEST_F(NaverView, EachFailureShowsItsAlert) {
  // "title" among the last two entries of the walk: the first struct's first member.
  const std::string titleFirst = methodResponse(
      xmlRpcArray({xmlRpcStruct({{"title", "Orphan"}, {"description", "Orphan"}}), category("Travel")}));
  const std::vector<share_test::BlogFailureCase> cases = {
      {"categories: unreachable", "metaWeblog.getCategories", std::nullopt, true, ""},
      {"categories: a fault", "metaWeblog.getCategories",
       CannedReply::text(200, faultResponse("401", "Invalid API key")), true, ""},
      // A value written typed counts with the text inside it.
      {"categories: typed values",
       "metaWeblog.getCategories",
       CannedReply::text(
           200, methodResponse(xmlRpcArray({xmlRpcStruct(
                    {{"description", "<string>Travel</string>"}, {"title", "<string>Trips</string>"}})}))),
       true,
       "",
       {"Travel"}},
      {"categories: title first in the reply",
       "metaWeblog.getCategories",
       CannedReply::text(200, titleFirst),
       true,
       "",
       {"Travel"}},
      {"categories: not XML", "metaWeblog.getCategories", CannedReply::text(502, "Bad Gateway"), true, ""},
      {"categories: a list with an error status", "metaWeblog.getCategories",
       CannedReply::text(500, kCategories), true, ""},
      {"image: unreachable", "metaWeblog.newMediaObject", std::nullopt, false,
       failure("ERROR_UPLOAD_FAIL_MSG")},
      {"image: no string", "metaWeblog.newMediaObject",
       CannedReply::text(200, methodResponse(xmlRpcStruct({{"url", kImageAddress}}))), false,
       failure("ERROR_UPLOAD_FAIL_MSG")},
      {"image: an empty string", "metaWeblog.newMediaObject",
       CannedReply::text(200, methodResponse("<string></string>")), false, failure("ERROR_UPLOAD_FAIL_MSG")},
      // A fault's first string is its reason, never the image's address.
      {"image: a fault", "metaWeblog.newMediaObject",
       CannedReply::text(200, faultResponse("<int>801</int>", "<string>Error: login failed</string>")), false,
       failure("ERROR_UPLOAD_FAIL_MSG")},
      {"image: an address with an error status", "metaWeblog.newMediaObject", CannedReply::text(500, kImage),
       false, failure("ERROR_UPLOAD_FAIL_MSG")},
      // The fault's reason, not its code.
      {"post: an untyped fault", "metaWeblog.newPost",
       CannedReply::text(200, faultResponse("401", "Invalid API key")), false,
       localizedText("ERROR_FAIL") + "|Invalid API key"},
      {"post: an untyped fault with an error status", "metaWeblog.newPost",
       CannedReply::text(403, faultResponse("401", "Invalid API key")), false,
       localizedText("ERROR_FAIL") + "|Invalid API key"},
      {"post: a fault of its code only", "metaWeblog.newPost",
       CannedReply::text(200, faultResponse("401", "")), false, failure("ERROR_UPLOAD_FAIL_MSG")},
      {"post: a typed fault", "metaWeblog.newPost",
       CannedReply::text(200, faultResponse("<int>401</int>", "<string>Invalid API key</string>")), false,
       failure("ERROR_UPLOAD_FAIL_MSG")},
      {"post: the id in a string element", "metaWeblog.newPost",
       CannedReply::text(200, methodResponse("<string>2811</string>")), false,
       failure("ERROR_UPLOAD_FAIL_MSG")},
      {"post: empty reply", "metaWeblog.newPost", CannedReply::text(200, ""), false,
       failure("ERROR_UPLOAD_FAIL_MSG")},
      {"post: an id with an error status", "metaWeblog.newPost", CannedReply::text(502, kPost), false,
       failure("ERROR_UPLOAD_FAIL_MSG")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    share_fakes::FakeService blog;
    answerAll(blog);
    if (c.reply) blog.onXmlRpcMethod(c.method, *c.reply);
    pointAt(c.reply ? blog.baseURL() : share_test::closedAddress());
    open();
    fill();
    expectFailure(c);
    // Nothing is posted after the image failed.
    if (c.method == std::string("metaWeblog.newMediaObject")) {
      EXPECT_TRUE(blog.requestsTo("xmlrpc:metaWeblog.newPost").empty());
    }
  }
}

}  // namespace
