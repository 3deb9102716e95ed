// The services the program builds but no button of the share screen opens, each driven once more as a
// whole from the entry point the program has for it: the share screen's service switch (the registry the
// program fills at start-up) for the microblog and the social network's REST upload, the view class for
// the music network and the older Tumblr form, and the social network's photo import made by itself. Each
// signs in as a person would (the test plays the browser against the standard OAuth provider, or types
// the password), posts into the program's own account store, and ends on the overlay's check mark; the
// import brings the photos picked to the tray. The first test keeps the list whole: every service view
// the program has is either on the share screen's grid or driven here.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "foundation/file_utilities.h"
#include "foundation/service_settings.h"
#include "share/kit/account_store.h"
#include "share/kit/string_encryption.h"
#include "share/photohosts/search_facebook_photo.h"
#include "share/services/legacy_tumblr.h"
#include "share/services/myspace.h"
#include "share/services/renren.h"
#include "share/services/share_services.h"
#include "share/services/weibo.h"
#include "tests/share/facebook_album_fake.h"
#include "tests/share/fakes/form_body.h"
#include "tests/share/provider_roads.h"
#include "tests/share/recording_import_tray.h"
#include "tests/share/service_view_fixture.h"
#include "tests/share/share_screen_test_support.h"

namespace {

using quilt::localizedText;
using share_fakes::CannedReply;
using share_fakes::RecordedRequest;

// The text of the body's first part of that name.
std::optional<std::string> partText(const share_fakes::MultipartBody& body, const std::string& name) {
  for (const auto& part : body.parts)
    if (part.name == name) return part.text();
  return std::nullopt;
}

// The share codes whose views the program makes but whose buttons the grid leaves out.
const std::set<int> kCodesWithoutButtons = {quilt::kShareWeibo, quilt::kShareRenRen, quilt::kShareMyspace};

struct ShareScreenOfTheProgram : share_test::ShareScreen {
  std::shared_ptr<quilt::ShareServiceRegistry> services() override {
    auto registry = std::make_shared<quilt::ShareServiceRegistry>();
    quilt::registerShareServices(*registry);
    return registry;
  }
};

TEST_F(ShareScreenOfTheProgram, EveryServiceViewIsOnTheGridOrDrivenWithoutAButton) {
  showButtons();
  for (int code = quilt::kShareTwitter; code <= quilt::kShareRenRen; ++code) {
    if (!quilt::shareServiceClassName(code)) continue;
    SCOPED_TRACE(*quilt::shareServiceClassName(code));
    EXPECT_EQ(share->buttonForCode(code) == nullptr, kCodesWithoutButtons.contains(code));
  }
}

struct ServicesWithoutButtons : share_test::ProviderRoads {
  std::string database;

  void SetUp() override {
    ProviderRoads::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The program's own account store, fresh: the bundle's copy, with its uploadsite table.
    std::filesystem::remove(quilt::accountStorePath());
    ASSERT_TRUE(quilt::installAccountStore());
    database = quilt::accountStorePath();
  }
  // The view the share screen's service switch makes for the code.
  template <class View>
  std::shared_ptr<View> openFromTheSwitch(int code) {
    quilt::ShareServiceRegistry registry;
    quilt::registerShareServices(registry);
    auto view = std::dynamic_pointer_cast<View>(registry.make(code, gfx::Rect(0, 0, 320, 480), database));
    if (view) place(view);
    return view;
  }
  template <class View>
  std::shared_ptr<View> openByItself() {
    auto view = quilt::ShareView::create<View>(gfx::Rect(0, 0, 320, 480), database);
    place(view);
    return view;
  }
  // Sends; whether the overlay said "UPLOAD_COMPLETE" under the check mark.
  testing::AssertionResult postedWithTheMark(const quilt::ShareView& view) {
    std::shared_ptr<quilt::MBProgressHUD> overlay;
    const std::string label = sendAndAwaitResult(view, 60, &overlay);
    if (!overlay) return testing::AssertionFailure() << "nothing was sent: " << dismissAlert();
    if (label != localizedText("UPLOAD_COMPLETE"))
      return testing::AssertionFailure() << "the overlay said " << label;
    if (!share_test::showsMark(*overlay, "checkmark.png"))
      return testing::AssertionFailure() << "no check mark";
    return testing::AssertionSuccess();
  }
  template <class View>
  void tapLogout(const View& view) {
    view.loginButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    host.runPending();
  }
};

TEST_F(ServicesWithoutButtons, WeiboSignsInPostsAndKeepsItsLoginForTheNextView) {
  provider.addClient(quilt::serviceSetting(quilt::kWeiboConsumerKeySetting),
                     quilt::serviceSetting(quilt::kWeiboConsumerSecretSetting));
  setSetting(quilt::kWeiboAPIHostSetting, fake.baseURL());
  handOnTokenSteps("/oauth");
  fake.onPath("/statuses/upload.xml", CannedReply::text(200, "<status><id>5</id></status>"));
  auto view = openFromTheSwitch<quilt::Weibo>(quilt::kShareWeibo);
  ASSERT_TRUE(view) << "the service switch makes the microblog's view";
  ASSERT_TRUE(signIn(view));
  view->textView("caption")->setText("Patchwork \xe2\x9c\x82 #quilt#");
  EXPECT_TRUE(postedWithTheMark(*view));
  expectAllSigned("/statuses/upload.xml");
  EXPECT_EQ(recorder->results, std::vector<bool>{true});

  view->removeFromSuperview();
  view = openFromTheSwitch<quilt::Weibo>(quilt::kShareWeibo);
  EXPECT_TRUE(view->isLogined()) << "the login outlives the view";
  EXPECT_TRUE(postedWithTheMark(*view));
  expectAllSigned("/statuses/upload.xml");
  tapLogout(*view);
  EXPECT_FALSE(view->isLogined());
  EXPECT_FALSE(quilt::AccountStore(database).getFromDB(quilt::Weibo::kTable, "oauth_token", true));
}

TEST_F(ServicesWithoutButtons, RenRenTakesTheGrantAndPostsWithItsSessionKey) {
  provider.addClient(quilt::serviceSetting(quilt::kRenRenAPIKeySetting),
                     quilt::serviceSetting(quilt::kRenRenSecretKeySetting));
  setSetting(quilt::kRenRenAuthHostSetting, fake.baseURL());
  setSetting(quilt::kRenRenAPIHostSetting, fake.baseURL());
  fake.onPath("/oauth/authorize", [this](const RecordedRequest& request) {
    return share_test::handOn(provider, request, "/oauth2/authorize");
  });
  // The service answers in XML, as it does when the call names no format.
  fake.onPath(
      "/restserver.do",
      CannedReply::text(200, "<photos_upload_response><pid>1</pid></photos_upload_response>", "text/xml"));
  const auto view = openFromTheSwitch<quilt::RenRen>(quilt::kShareRenRen);
  ASSERT_TRUE(view) << "the service switch makes the social network's view";
  ASSERT_TRUE(tapLogin(*view->loginButton(), [&] { return view->isLogined() && !view->dialog(); }));
  ASSERT_TRUE(view->oauthToken());
  EXPECT_TRUE(provider.issuedBearerToken(*view->oauthToken()));
  view->textView("caption")->setText("A quilt for the spring");
  EXPECT_TRUE(postedWithTheMark(*view));
  const RecordedRequest upload = fake.requestsTo("path:/restserver.do").at(0);
  const auto body = share_fakes::decodeMultipart(*upload.header("Content-Type"), upload.body);
  ASSERT_TRUE(body);
  EXPECT_EQ(partText(*body, "method"), "photos.upload");
  EXPECT_EQ(partText(*body, "session_key"), *view->oauthToken());
  EXPECT_EQ(partText(*body, "caption"), "A quilt for the spring");
}

TEST_F(ServicesWithoutButtons, MyspaceSignsInPicksAnAlbumAndPosts) {
  provider.addClient(quilt::serviceSetting(quilt::kMyspaceConsumerKeySetting),
                     quilt::serviceSetting(quilt::kMyspaceConsumerSecretSetting));
  setSetting(quilt::kMyspaceAPIHostSetting, provider.url + "/oauth");
  setSetting(quilt::kMyspaceOpenSocialHostSetting, fake.baseURL());
  fake.onPath("/1.0/albums/@me/@self",
              share_test::jsonReply(
                  200, R"({"entry":[{"album":{"id":"myspace.com.album.7","caption":"Quilts & more"}}]})"));
  fake.onPath("/1.0/mediaitems/@me/@self/myspace.com.album.7",
              share_test::jsonReply(201, R"({"statusLink":"x/9"})"));
  const auto view = openByItself<quilt::Myspace>();
  ASSERT_TRUE(tapLogin(
      *view->loginButton(), [&] { return !view->progressHUD() && view->msHaveAccessToken(); }, 30))
      << share_test::findAlert(window);
  ASSERT_TRUE(tapAndAwaitOverlay(*view, *view->rowButton("album")));
  ASSERT_TRUE(view->picker());
  tapRow(*view, 0);
  view->textField("title")->setText("Spring & Fall");
  EXPECT_TRUE(postedWithTheMark(*view));
  for (const char* path : {"/1.0/albums/@me/@self", "/1.0/mediaitems/@me/@self/myspace.com.album.7"})
    expectAllSigned(path);
  const RecordedRequest post = fake.requestsTo("path:/1.0/mediaitems/@me/@self/myspace.com.album.7").at(0);
  EXPECT_TRUE(share_test::isJpeg(post.body));
  EXPECT_EQ(share_fakes::formField(post.formFields(), "caption"), "Spring & Fall");
}

TEST_F(ServicesWithoutButtons, TheOlderTumblrFormPostsAndStoresItsLoginEnciphered) {
  setSetting(quilt::kTumblrWebHostSetting, fake.baseURL());
  fake.onPath(quilt::Tumblr::kWritePath, CannedReply::text(201, "987654321\n"));
  const auto view = openByItself<quilt::Tumblr>();
  view->textField("user")->setText("maker@example.org");
  view->textField("password")->setText("p&ss=w rd");
  view->textView("caption")->setText("Quilt & more");
  EXPECT_TRUE(postedWithTheMark(*view));
  const RecordedRequest post = fake.requestsTo("path:" + std::string(quilt::Tumblr::kWritePath)).at(0);
  const auto body = share_fakes::decodeMultipart(*post.header("Content-Type"), post.body);
  ASSERT_TRUE(body);
  EXPECT_EQ(partText(*body, "email"), "maker@example.org");
  EXPECT_EQ(partText(*body, "caption"), "Quilt & more");
  const auto rows = quilt::AccountStore(database).uploadSiteRows(quilt::Tumblr::kSite);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].key, "maker@example.org");
  EXPECT_NE(rows[0].secret, "p&ss=w rd");
  EXPECT_EQ(quilt::decipherStoredValue(rows[0].secret), "p&ss=w rd");
}

TEST_F(ServicesWithoutButtons, TheFacebookImportSignsInWithThePhotoGrantAndHandsPicksToTheTray) {
  provider.addClient(quilt::serviceSetting(quilt::kFacebookAppIdSetting), "app-secret");
  share_test::FacebookAlbumFake facebook({{"540", "Forty", 40}});
  // The sign-in panel's authorise page is the provider's user-agent grant.
  facebook.service.onPath("/oauth/authorize", [this](const RecordedRequest& request) {
    return share_test::handOn(provider, request, "/user_agent/oauth/authorize");
  });
  const auto tray = std::make_shared<share_test::RecordingTray>();
  const auto screen = quilt::SearchFacebookGraphPhoto::create();
  screen->setDelegate(tray);
  screen->setDatabaseName("upload.sqlite");
  root->view()->addSubview(screen->view());
  screen->initPage();
  ASSERT_TRUE(runBoth([&] { return !screen->albumRows().empty() && !screen->progress(); }, 30));
  browser->waitUntilIdle();
  ASSERT_EQ(browser->opened.size(), 1u);
  EXPECT_NE(browser->opened[0].find("user_photos"), std::string::npos) << "the panel asks for the photos";
  const auto token = quilt::AccountStore(database).getFromDB(
      quilt::SearchFacebookGraphPhoto::kTable, quilt::SearchFacebookGraphPhoto::kTokenKey, false);
  ASSERT_TRUE(token);
  EXPECT_TRUE(provider.issuedBearerToken(*token));
  EXPECT_EQ(share_fakes::formField(facebook.service.requestsTo("path:/me/albums").at(0).formFields(),
                                   "access_token"),
            *token);

  const auto cell = screen->tableView()->cellForRowAtIndexPath({0, 0});
  ASSERT_TRUE(cell);
  host.tap(cell->convertRectToView(cell->bounds(), nullptr).center());
  host.runPending();
  ASSERT_TRUE(screen->grid());
  host.advance(quilt::PhotoImportScreen::kSlideSeconds + 0.1);
  share_test::PhotoGridDriver grid(host, screen->grid());
  ASSERT_TRUE(grid.waitForPage());
  grid.tapCell(3);
  ASSERT_TRUE(grid.turnPage());
  grid.tapCell(0);
  grid.tapDone();
  EXPECT_EQ(tray->urls,
            (std::vector<std::string>{facebook.sourceOf("540", 3), facebook.sourceOf("540", 20)}));
  EXPECT_EQ(tray->endings, std::vector<std::string>{"done 2"});
  host.advance(quilt::PhotoImportScreen::kSlideSeconds + 0.1);
  screen->view()->removeFromSuperview();
}

}  // namespace
