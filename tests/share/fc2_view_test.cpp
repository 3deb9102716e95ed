// The hosted blog at its fixed XML-RPC endpoint, against the loopback fake: the category picked from the
// "title" values, the image (named by the time, made smaller until the service takes it), the post, and
// the MovableType tail (the category's id looked up by name, given to the post, the post published), all
// read back by Python's XML-RPC reader; the login stored after the last step only; each step's failure.
#include "share/services/fc2.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <chrono>
#include <random>
#include <regex>

#include "foundation/service_endpoints.h"
#include "platform/graphics/image_codecs.h"
#include "share/kit/account_store.h"
#include "tests/share/blog_view_test_support.h"
#include "tests/share/python_xmlrpc_reader.h"

namespace {

using quilt::FC2;
using quilt::localizedText;
using share_fakes::CannedReply;
using share_test::faultResponse;
using share_test::methodResponse;
using share_test::xmlRpcArray;
using share_test::xmlRpcStruct;

// The user name typed into the form; after a post it is expected back from the account store under
// "id", read without the flag.
constexpr const char* kUser = "quilter";
// The password holds a two-byte UTF-8 character beside "&" and "<", which XML must escape; the
// post test expects Python to read it back as "päss & <more>" in every call, so a slip in the
// writer's escaping or encoding shows in each of them.
constexpr const char* kPassword = "p\xc3\xa4ss & <more>";
// The address the fake's newMediaObject answer hands back; the post test expects it inside the img
// tag of the post's description.
constexpr const char* kImageAddress = "http://blog-imgs.example.net/q/quilter/quiltorama.jpg";

// Wraps the text in a string element as it stands, with no escaping; every text passed here in
// this file holds no "<" or "&".
std::string typed(const std::string& text) {
  return "<string>" + text + "</string>";
}
// A category of metaWeblog.getCategories: its name is the "title" value.
std::string category(const std::string& id, const std::string& name) {
  // The description is derived from the name: category("11", "Travel") carries description "Travel
  // posts" and title "Travel".
  return xmlRpcStruct(
      {{"categoryId", typed(id)}, {"description", typed(name + " posts")}, {"title", typed(name)}});
}
// A category of mt.getCategoryList: the id before the name.
std::string listedCategory(const std::string& id, const std::string& name) {
  // The order of the two members matters: a reply that lists categoryName before categoryId leaves
  // the post without a category id, as the failure table shows.
  return xmlRpcStruct({{"categoryId", typed(id)}, {"categoryName", typed(name)}});
}

// The reply lists Travel before Garden, yet the picker is expected to show Garden, Travel, so row
// 1 is Travel.
const std::string kCategories =
    methodResponse(xmlRpcArray({category("11", "Travel"), category("12", "Garden")}));
// The same two categories in mt.getCategoryList's shape; the post looks "Travel" up here by name
// and sends its id "11" to mt.setPostCategories.
const std::string kCategoryList =
    methodResponse(xmlRpcArray({listedCategory("11", "Travel"), listedCategory("12", "Garden")}));
// The image answer: a struct whose "url" string is kImageAddress.
const std::string kImage = methodResponse(xmlRpcStruct({{"url", typed(kImageAddress)}}));
// A true boolean result, the answer given for both mt.setPostCategories and mt.publishPost.
const std::string kDone = methodResponse("<boolean>1</boolean>");

// A picture like a photo of fabric: soft colour bands with fine grain all over, which JPEG keeps at a
// size that falls with the quality. `grain` is the grain's strength (0-255).
gfx::ImagePtr grainyPhoto(int width, int height, int grain) {
  // Each pixel is written straight into the surface's memory: flush before reading the data
  // pointer and mark_dirty after writing, as cairo requires for direct access.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // A fixed seed gives the same pixels on every run, so the JPEG sizes at each quality, and
  // therefore the expected step, are the same every time.
  std::mt19937 random(7);
  // Noise runs from -grain to +grain; at 255 it swamps the colour bands entirely.
  std::uniform_int_distribution<int> noise(-grain, grain);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Rows start at y * stride, not y * width * 4, because cairo may pad each row.
      auto* pixel = reinterpret_cast<uint32_t*>(data + y * stride) + x;
      const auto channel = [&](int base) {
        return static_cast<uint32_t>(std::clamp(base + noise(random), 0, 255));
      };
      *pixel = 0xFF000000u | channel(128 + x * 100 / width) << 16 | channel(90 + y * 120 / height) << 8 |
               channel(60 + (x + y) * 60 / (width + height));
    }
  cairo_surface_mark_dirty(surface);
  auto image = gfx::Image::fromSurface(surface);
  cairo_surface_destroy(surface);
  return image;
}

struct FC2View : share_test::BlogViewTest<FC2> {
  // Each method gets its canned answer first, then the blog host is pointed at the fake, and only
  // then is the view opened; the loops below repeat this order with a fresh fake.
  void SetUp() override {
    BlogViewTest::SetUp();
    answerAll(fake);
    pointAt(fake.baseURL());
    open();
  }
  // Sets the FC2 blog host setting, so a test can send to a fresh fake or to a closed address.
  void pointAt(const std::string& address) { pointHostAt(quilt::kFC2BlogHostSetting, address); }
  // Static so it can answer any fake; a test that registers another reply for one method
  // afterwards relies on that later reply being the one served.
  static void answerAll(share_fakes::FakeService& blog) {
    blog.onXmlRpcMethod("metaWeblog.getCategories", CannedReply::text(200, kCategories, "text/xml"));
    blog.onXmlRpcMethod("metaWeblog.newMediaObject", CannedReply::text(200, kImage, "text/xml"));
    // The post's id "3107"; the mt calls after it carry this id where the earlier calls carry blog
    // id "0".
    blog.onXmlRpcMethod("metaWeblog.newPost",
                        CannedReply::text(200, methodResponse(typed("3107")), "text/xml"));
    blog.onXmlRpcMethod("mt.getCategoryList", CannedReply::text(200, kCategoryList, "text/xml"));
    blog.onXmlRpcMethod("mt.setPostCategories", CannedReply::text(200, kDone, "text/xml"));
    blog.onXmlRpcMethod("mt.publishPost", CannedReply::text(200, kDone, "text/xml"));
  }
  // The title, user and password every send needs; the category is chosen separately by each test.
  void fill() {
    view->textField("title")->setText("Spring quilt");
    view->textField("user")->setText(kUser);
    view->textField("password")->setText(kPassword);
  }
  // Python's reading of the one call to the method ("" when there was none).
  std::string call(const std::string& method) const {
    const auto bodies = bodiesTo(method);
    if (bodies.empty()) return "";
    const auto calls = share_test::readXmlRpcCallsWithPython(bodies);
    return calls.empty() ? "no python" : calls.front();
  }
  // The image's name in a newMediaObject call, its seconds replaced by "T", and the seconds.
  static std::pair<std::string, long long> withoutTime(const std::string& call) {
    // Captures the digits of the image name as Python prints it.
    static const std::regex name(R"("name": "quiltorama_(\d+)\.jpg")");
    std::smatch found;
    // Without a match the call comes back unchanged with -1, so both the text comparison and the
    // time bounds fail visibly.
    if (!std::regex_search(call, found, name)) return {call, -1};
    // E.g. "quiltorama_1765701296.jpg" becomes "quiltorama_T.jpg", paired with 1765701296.
    return {std::regex_replace(call, name, R"("name": "quiltorama_T.jpg")"), std::stoll(found[1].str())};
  }
};

// Seconds since the Unix epoch, the same unit as the number in the image name.
long long secondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The form lacks the tags and blog address fields that other blogs have, so the category row takes
// the third field's place.
TEST_F(FC2View, TheFormHasNoTagsAndNoBlogAddress) {
  EXPECT_FALSE(view->textField("tags"));
  EXPECT_FALSE(view->textField("blogurl"));
  // The rows close up under the description.
  EXPECT_EQ(view->rowButton("category")->frame().origin.y, view->layout().fields[2].frame.origin.y);
  EXPECT_LT(view->textField("password")->frame().maxY(), 400);
  view->textField("user")->becomeFirstResponder();
  // The slide is checked only after the host advances, since focusing the field alone does not
  // move the view.
  host.advance(1);
  EXPECT_EQ(view->frame().origin.y, FC2::kSlideOffset);
  // The image name is "quiltorama_" plus the seconds plus ".jpg".
  EXPECT_EQ(FC2::imageName(1765701296), "quiltorama_1765701296.jpg");
}

TEST_F(FC2View, PostsTheCollageThenGivesItTheCategoryAndPublishesIt) {
  fill();
  fetchCategories();
  EXPECT_EQ(pickerRows(), (std::vector<std::string>{"Garden", "Travel"}));
  // Row 1 of the sorted rows is Travel, whose list id is "11".
  tapRow(1);
  EXPECT_EQ(view->valueLabel("category")->text(), "Travel");
  // The second publish button is the private choice; it shows up only as the final false of
  // newPost.
  view->radioButtons("publish")[1]->sendActionsForControlEvents(ui::ControlEventTouchUpInside);  // private

  // The send is bracketed by clock readings so the seconds in the image name can be checked to
  // fall between them.
  const long long before = secondsNow();
  EXPECT_EQ(send(), localizedText("UPLOAD_COMPLETE"));
  const long long after = secondsNow();
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
  EXPECT_EQ(share_test::findAlert(window), nullptr);

  std::vector<std::string> order;
  // Every call goes to the one endpoint path; only the route, the method name, tells them apart.
  for (const auto& request : fake.requests()) {
    EXPECT_EQ(request.path, "/xmlrpc.php");
    order.push_back(request.route);
  }
  EXPECT_EQ(order,
            (std::vector<std::string>{"xmlrpc:metaWeblog.getCategories", "xmlrpc:metaWeblog.newMediaObject",
                                      "xmlrpc:metaWeblog.newPost", "xmlrpc:mt.getCategoryList",
                                      "xmlrpc:mt.setPostCategories", "xmlrpc:mt.publishPost"}));
  // The photo is re-encoded at the default quality; the upload must carry exactly these bytes, so
  // this photo fits on the first step.
  const auto jpeg = gfx::encodeJPEG(*photo, FC2::kDefaultJpegQuality);
  ASSERT_TRUE(jpeg);
  // Every call before the post starts with blog id "0", the user and the password as Python reads
  // them.
  const std::string login = R"("0", "quilter", "päss & <more>")";
  EXPECT_EQ(call("metaWeblog.getCategories"),
            R"({"method": "metaWeblog.getCategories", "params": [)" + login + "]}");
  const auto [media, seconds] = withoutTime(call("metaWeblog.newMediaObject"));
  EXPECT_EQ(media, mediaCall(login, *jpeg, "quiltorama_T.jpg"));
  EXPECT_GE(seconds, before);
  EXPECT_LE(seconds, after);
  // The publish choice travels with the post only.
  EXPECT_EQ(call("metaWeblog.newPost"), R"({"method": "metaWeblog.newPost", "params": [)" + login +
                                            R"(, {"description": "<img src = \")" + kImageAddress +
                                            R"(\"  width=\"460\"  ><br />Created with Quiltorama", )"
                                            R"("title": "Spring quilt"}, false]})");
  EXPECT_EQ(call("mt.getCategoryList"), R"({"method": "mt.getCategoryList", "params": [)" + login + "]}");
  // After the post, the mt calls swap the blog id for the post id "3107".
  const std::string postLogin = R"("3107", "quilter", "päss & <more>")";
  EXPECT_EQ(call("mt.setPostCategories"), R"({"method": "mt.setPostCategories", "params": [)" + postLogin +
                                              R"(, [{"categoryId": "11", "isPrimary": true}]]})");
  EXPECT_EQ(call("mt.publishPost"), R"({"method": "mt.publishPost", "params": [)" + postLogin + "]}");

  // The login is saved only once the last step succeeds; "pass" read with the flag equals the
  // password and without it differs, so the stored form is not the text as typed.
  const quilt::AccountStore store(database);
  EXPECT_EQ(store.getFromDB(FC2::kTable, "id", false), kUser);
  EXPECT_EQ(store.getFromDB(FC2::kTable, "pass", true), kPassword);
  EXPECT_NE(store.getFromDB(FC2::kTable, "pass", false), kPassword);
  // Reopening the view fills both fields back from the store.
  open();
  EXPECT_EQ(view->textField("user")->text(), kUser);
  EXPECT_EQ(view->textField("password")->text(), kPassword);
}

TEST_F(FC2View, TheImageIsMadeSmallerInStepsUntilTheServiceTakesIt) {
  struct Case {
    const char* what;
    gfx::ImagePtr photo;
    bool fits;  // some step gets under the limit
  };
  // One photo that some quality step brings under the limit, and one of pure noise that no step
  // does.
  const std::vector<Case> cases = {
      {"a grainy photo", grainyPhoto(1200, 900, 56), true},
      {"a photo of pure noise", grainyPhoto(1200, 900, 255), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<size_t> sizes;
    // Steps 0..kMaxQualitySteps inclusive, at quality kDefaultJpegQuality - step * kQualityStep.
    for (int step = 0; step <= FC2::kMaxQualitySteps; ++step)
      sizes.push_back(gfx::encodeJPEG(*c.photo, FC2::kDefaultJpegQuality - step * FC2::kQualityStep)->size());
    const auto under =
        std::find_if(sizes.begin(), sizes.end(), [](size_t size) { return size < FC2::kImageByteLimit; });
    const int expected =
        under == sizes.end() ? FC2::kMaxQualitySteps : static_cast<int>(under - sizes.begin());
    if (c.fits) {
      ASSERT_NE(under, sizes.end());
      // At least two steps, so the test covers more than one retry.
      EXPECT_GE(expected, 2) << "the photo should need several steps";
    } else {
      ASSERT_EQ(under, sizes.end());
    }
    // A fresh fake per case, so requestsTo sees only this case's send.
    share_fakes::FakeService blog;
    answerAll(blog);
    pointAt(blog.baseURL());
    // The photo is set before open() so the view takes this case's image.
    photo = c.photo;
    open();
    fill();
    EXPECT_EQ(send(), localizedText("UPLOAD_COMPLETE"));
    const auto bodies = blog.requestsTo("xmlrpc:metaWeblog.newMediaObject");
    ASSERT_EQ(bodies.size(), 1u);
    const auto calls = share_test::readXmlRpcCallsWithPython({bodies[0].bodyText()});
    ASSERT_EQ(calls.size(), 1u);
    // The data Python reads from the upload must contain exactly the JPEG encoded at the expected
    // step.
    const auto sent = gfx::encodeJPEG(*c.photo, FC2::kDefaultJpegQuality - expected * FC2::kQualityStep);
    EXPECT_NE(calls[0].find(share_test::pythonDataText(*sent)), std::string::npos)
        << "not the step " << expected;
  }
}

// Replies with a success status that are not the service's answer, and each call of the post redirected
// to a page: none is a post; the service's own answer still is one.
TEST_F(FC2View, OnlyTheServicesOwnAnswerIsAPost) {
  const CannedReply done = CannedReply::text(200, kDone, "text/xml");
  // A refusal tells the service's reason.
  const std::string reason = localizedText("ERROR_FAIL") + "|Login failed";
  // The service saying no in a result of its own.
  const std::vector<share_fakes::FalseSuccess> no = {
      {"the result false", CannedReply::text(200, methodResponse("<boolean>0</boolean>"))}};
  // For each method, its real answer, the alert shown on a refusal and the methods after it in the
  // post; the two boolean-answering methods give "</boolean>" as their value's closing tag and add
  // a false result as one more answer that is no success; the 403 fault serves as the refusal and
  // fill() prepares each send.
  expectOnlyAnswersPost({{.method = "metaWeblog.newMediaObject",
                          .success = CannedReply::text(200, kImage, "text/xml"),
                          .refused = failure("ERROR_UPLOAD_FAIL_MSG"),
                          .later = {"metaWeblog.newPost", "mt.setPostCategories", "mt.publishPost"}},
                         {.method = "metaWeblog.newPost",
                          .success = CannedReply::text(200, methodResponse(typed("3107")), "text/xml"),
                          .refused = reason,
                          .later = {"mt.setPostCategories", "mt.publishPost"}},
                         {.method = "mt.setPostCategories",
                          .success = done,
                          .refused = reason,
                          .valueClose = "</boolean>",
                          .later = {"mt.publishPost"},
                          .more = no},
                         {.method = "mt.publishPost",
                          .success = done,
                          .refused = reason,
                          .valueClose = "</boolean>",
                          .more = no}},
                        CannedReply::text(200, faultResponse("<int>403</int>", typed("Login failed"))),
                        [&] { fill(); });
}

TEST_F(FC2View, EachStepsFailureShowsItsAlert) {
  // The fault text starts with "Error:", six characters, so the alert shows the text from the
  // seventh character on: "The image is too large."
  const std::string errorFault = faultResponse("<int>4</int>", typed("Error:The image is too large."));
  const std::string loginFault = faultResponse("<int>403</int>", typed("Login failed"));
  struct Case {
    const char* what;
    const char* method;                // the call that fails; the others answer as the service does
    std::optional<CannedReply> reply;  // none: the service cannot be reached
    bool categories;                   // the category request, else the post
    std::string label;                 // the overlay's last label after a send
    std::string alert;
    std::vector<std::string> calls{};  // the methods of the post called, when not all
    std::string categoryId = "11";     // what mt.setPostCategories carried, when it went out
    std::vector<std::string> rows{};
  };
  // A send that fails leaves "FAILED" as the overlay's last label; a completed post leaves
  // "UPLOAD_COMPLETE".
  const std::string failed = localizedText("FAILED"), done = localizedText("UPLOAD_COMPLETE");
  const std::vector<std::string> upToPost = {"metaWeblog.newMediaObject", "metaWeblog.newPost"};
  const std::vector<std::string> upToCategory = {"metaWeblog.newMediaObject", "metaWeblog.newPost",
                                                 "mt.getCategoryList", "mt.setPostCategories"};
  // Among the category cases only a fault whose text starts with "Error" shows an alert; the
  // others fail silently with no rows. The category list cases complete the post with an empty
  // category id.
  const std::vector<Case> cases = {
      {"categories: unreachable", "metaWeblog.getCategories", std::nullopt, true, "", ""},
      {"categories: a fault saying Error", "metaWeblog.getCategories",
       CannedReply::text(200, faultResponse("<int>4</int>", typed("Error: wrong password"))), true, "",
       localizedText("ERROR_FAIL") + "|Error: wrong password"},
      {"categories: a fault without Error", "metaWeblog.getCategories", CannedReply::text(200, loginFault),
       true, "", ""},
      {"categories: not XML", "metaWeblog.getCategories", CannedReply::text(200, "title Travel"), true, "",
       ""},
      {"categories: a list with an error status", "metaWeblog.getCategories",
       CannedReply::text(500, kCategories), true, "", ""},
      {"image: unreachable",
       "metaWeblog.newMediaObject",
       std::nullopt,
       false,
       failed,
       failure("ERROR_UPLOAD_FAIL_MSG"),
       {}},
      {"image: no string",
       "metaWeblog.newMediaObject",
       CannedReply::text(200, methodResponse(xmlRpcStruct({{"url", kImageAddress}}))),
       false,
       failed,
       failure("ERROR_UPLOAD_FAIL_MSG"),
       {"metaWeblog.newMediaObject"}},
      // The address there with nothing in it: the next string is no address.
      {"image: an empty address",
       "metaWeblog.newMediaObject",
       CannedReply::text(200,
                         methodResponse(xmlRpcStruct({{"url", "<string/>"}, {"type", typed("image/jpeg")}}))),
       false,
       failed,
       failure("ERROR_UPLOAD_FAIL_MSG"),
       {"metaWeblog.newMediaObject"}},
      // The service's own words from the seventh character, and no mark.
      {"image: refused with Error",
       "metaWeblog.newMediaObject",
       CannedReply::text(200, errorFault),
       false,
       localizedText("UPLOAD_ING"),
       localizedText("ERROR_FAIL") + "|The image is too large.",
       {"metaWeblog.newMediaObject"}},
      // Any other fault is a refusal too, never an address to post.
      {"image: refused without Error",
       "metaWeblog.newMediaObject",
       CannedReply::text(200, faultResponse("<int>413</int>", typed("Image too large"))),
       false,
       failed,
       failure("ERROR_UPLOAD_FAIL_MSG"),
       {"metaWeblog.newMediaObject"}},
      {"image: an address with an error status",
       "metaWeblog.newMediaObject",
       CannedReply::text(500, kImage),
       false,
       failed,
       failure("ERROR_UPLOAD_FAIL_MSG"),
       {"metaWeblog.newMediaObject"}},
      // The service answered: its reason, never that no blog answered.
      {"post: refused", "metaWeblog.newPost", CannedReply::text(200, loginFault), false, failed,
       localizedText("ERROR_FAIL") + "|Login failed", upToPost},
      {"post: an id with an error status", "metaWeblog.newPost",
       CannedReply::text(500, methodResponse(typed("3107"))), false, failed, failure("ERROR_UPLOAD_FAIL_MSG"),
       upToPost},
      {"post: no id", "metaWeblog.newPost", CannedReply::text(200, methodResponse("")), false, failed,
       failure("ERROR_UPLOAD_FAIL_MSG"), upToPost},
      {"post: not XML", "metaWeblog.newPost", CannedReply::text(500, "Internal Server Error"), false, failed,
       failure("ERROR_UPLOAD_FAIL_MSG"), upToPost},
      // No id for the category is no failure: the post goes on without one.
      {"category list: a fault",
       "mt.getCategoryList",
       CannedReply::text(200, loginFault),
       false,
       done,
       "",
       {},
       ""},
      {"category list: the name last in the walk",
       "mt.getCategoryList",
       CannedReply::text(200, methodResponse(xmlRpcArray({xmlRpcStruct(
                                  {{"categoryName", typed("Travel")}, {"categoryId", typed("11")}})}))),
       false,
       done,
       "",
       {},
       ""},
      {"category: refused", "mt.setPostCategories", CannedReply::text(200, loginFault), false, failed,
       localizedText("ERROR_FAIL") + "|Login failed", upToCategory},
      {"category: empty reply", "mt.setPostCategories", CannedReply::text(200, ""), false, failed,
       failure("ERROR_UPLOAD_FAIL_MSG"), upToCategory},
      {"category: done with an error status", "mt.setPostCategories", CannedReply::text(500, kDone), false,
       failed, failure("ERROR_UPLOAD_FAIL_MSG"), upToCategory},
      {"publish: refused", "mt.publishPost", CannedReply::text(200, loginFault), false, failed,
       localizedText("ERROR_FAIL") + "|Login failed"},
      {"publish: a web page", "mt.publishPost", CannedReply::text(404, "<html>Not Found</html>", "text/html"),
       false, failed, failure("ERROR_UPLOAD_FAIL_MSG")},
      {"publish: done with an error status", "mt.publishPost", CannedReply::text(503, kDone), false, failed,
       failure("ERROR_UPLOAD_FAIL_MSG")},
  };
  // The five post methods in the order they are called; getCategories is absent because the send
  // path below sets the category label directly.
  const std::vector<std::string> all = {"metaWeblog.newMediaObject", "metaWeblog.newPost",
                                        "mt.getCategoryList", "mt.setPostCategories", "mt.publishPost"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    share_fakes::FakeService blog;
    answerAll(blog);
    // The case's reply replaces the normal answer for its one method; without a reply the view is
    // pointed at a closed address, so this fake is never called.
    if (c.reply) blog.onXmlRpcMethod(c.method, *c.reply);
    pointAt(c.reply ? blog.baseURL() : share_test::closedAddress());
    open();
    fill();
    if (c.categories) {
      fetchCategories();
      EXPECT_EQ(pickerRows(), c.rows);
      EXPECT_EQ(dismissAlert(), c.alert);
      continue;
    }
    // The category text is set straight onto the label, so the send looks up "Travel" without
    // fetching categories.
    view->valueLabel("category")->setText("Travel");
    EXPECT_EQ(send(), c.label);
    EXPECT_EQ(dismissAlert(), c.alert);
    std::vector<std::string> called;
    for (const auto& request : blog.requests())
      called.push_back(request.route.substr(std::string("xmlrpc:").size()));
    // A reachable case with no list of calls expects all five methods; an unreachable case expects
    // none at all.
    EXPECT_EQ(called, c.reply && c.calls.empty() ? all : c.calls);
    // Only a completed post records a result and stores the login.
    const bool posted = c.label == done;
    EXPECT_EQ(recorder->results, posted ? std::vector<bool>{true} : std::vector<bool>{});
    EXPECT_EQ(quilt::AccountStore(database).getFromDB(FC2::kTable, "id", false).has_value(), posted);
    // When mt.setPostCategories went out, its category id is "11" from the list, or empty when the
    // list gave none.
    const auto categoryBodies = blog.requestsTo("xmlrpc:mt.setPostCategories");
    if (!categoryBodies.empty()) {
      const auto calls = share_test::readXmlRpcCallsWithPython({categoryBodies[0].bodyText()});
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_NE(calls[0].find(R"([{"categoryId": ")" + c.categoryId + R"(", )"), std::string::npos)
          << calls[0];
    }
    // Clearing the results and deleting the database gives the next case an empty store for its
    // login check.
    recorder->results.clear();
    std::filesystem::remove(database);
  }
}

}  // namespace
