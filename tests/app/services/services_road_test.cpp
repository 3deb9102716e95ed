// The services road: the application from a fresh data folder, a collage made and taken to the Share stage,
// then every web service with a button on the share screen, in the order the grid shows them: signed in
// (the test plays the browser against the standard OAuth provider and the loopback fake), the form filled
// in by typing, a choice made in each list, the collage sent, the success mark seen, and the screen back
// at the grid; then the photo service's and the web albums' imports from the tray's source menu, already
// signed in by the share screen. One fake plays every service (their host settings point at it). The road
// runs in English and in the two languages whose grid has another order. The log is captured over the
// whole road: no password, token, secret, verifier or signature may be in it, nor in the account store
// as it lies on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/localized_text.h"
#include "foundation/network_checks.h"
#include "foundation/ui/progress_hud.h"
#include "foundation/ui/stage_bar.h"
#include "platform/core/run_loop.h"
#include "platform/net/web_auth_session.h"
#include "platform/ui/animations.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/table_view_cell.h"
#include "platform/ui/controls/text_field.h"
#include "share/kit/account_store.h"
#include "share/photohosts/photo_import_screen.h"
#include "share/photohosts/search_flickr_photo.h"
#include "share/photohosts/search_google_photo.h"
#include "share/pickers/list_picker.h"
#include "share/services/blogger.h"
#include "share/services/egloos.h"
#include "share/services/facebook_graph.h"
#include "share/services/fc2.h"
#include "share/services/flickr.h"
#include "share/services/me2day.h"
#include "share/services/naver.h"
#include "share/services/picasa.h"
#include "share/services/posterous.h"
#include "share/services/share_services.h"
#include "share/services/tistory.h"
#include "share/services/tumblr2.h"
#include "share/services/twitter.h"
#include "share/services/wordpress.h"
#include "share/share_targets.h"
#include "tests/app/app_session.h"
#include "tests/app/road_steps.h"
#include "tests/app/services/services_fake.h"
#include "tests/net/net_test_support.h"
#include "tests/share/captured_log.h"
#include "tests/share/flickr_album_fake.h"
#include "tests/share/photo_grid_driver.h"
#include "tests/share/web_album_fake.h"
#include "tray/shaking_view.h"

namespace app_test {
namespace {

namespace fs = std::filesystem;
using quilt::localizedText;

struct RoadLanguage {
  const char* name;     // the test's
  const char* setting;  // "LanguageSetting"
  const char* folder;   // the strings folder the run reads
  // The services' buttons in the grid's order (the hand-overs to other programs and the empty slot left
  // out).
  std::vector<int> services;
};

// Each service's password or key, as typed.
const std::map<int, std::string> kPasswords = {
    {quilt::kSharePicasa, "gp-S3cret&= words"},       {quilt::kShareBlogger, "gb-pa ss&w0rd!"},
    {quilt::kShareWordpress, "wp-p\xc3\xa4ss<more>"}, {quilt::kShareTistory, "ts-p4ss & more"},
    {quilt::kShareNaver, "nv-0f3a9c2e-77b1-4d6a"},    {quilt::kShareFC2, "fc-p\xc3\xa4ss word"},
    {quilt::kSharePosterous, "po-pa:ss w\xc3\xb6rd"},
};

class ServicesRoad : public RoadSteps, public testing::WithParamInterface<RoadLanguage> {
 protected:
  // No picture of the screen is compared here: the screen of scale 1 draws its frames four times faster.
  static constexpr int kScale = 1;
  ServicesRoad() : RoadSteps(kScale) {}
  void SetUp() override {
    prepareFreshRoad(kScale);
    const int started = fake.start();
    if (started == share_test::kProviderSkipped)
      GTEST_SKIP() << "the OAuth provider's packages are not installed (scripts/setup installs them)";
    ASSERT_EQ(started, 0);
    for (const auto& [code, password] : kPasswords) fake.addSecret(password);
    fake.addSecret(services_road::ServicesFake::kTwitterPassword);
    net::setBrowserOpener(browser);
  }
  void TearDown() override {
    browser->waitUntilIdle();
    net::setBrowserOpener(nullptr);
    quilt::setReachabilityService({});
  }

  // ---- the share screen ----

  // The services' buttons on the grid, in the order a person reads them (rows, then left to right).
  std::vector<int> gridServices() {
    std::vector<std::pair<gfx::Point, int>> shown;
    for (int code = quilt::kShareTwitter; code <= quilt::kShareRenRen; ++code)
      if (auto button = shareTarget(code); button && quilt::shareServiceClassName(code))
        shown.emplace_back(button->convertRectToView(button->bounds(), nullptr).origin, code);
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
      return a.first.y != b.first.y ? a.first.y < b.first.y : a.first.x < b.first.x;
    });
    std::vector<int> codes;
    for (const auto& [where, code] : shown) codes.push_back(code);
    return codes;
  }
  // Taps the service's button; the service's screen once it has slid in.
  template <class Service>
  std::shared_ptr<Service> openService(int code) {
    auto button = shareTarget(code);
    EXPECT_TRUE(button) << "no button for " << code;
    if (!button) return nullptr;
    app.tap(button);
    // The collage is drawn for the service first; then its screen slides in.
    std::shared_ptr<Service> view;
    const bool arrived = until([&] {
      view = findOf<Service>(app.window());
      return view && view->frame().minY() == 0;
    });
    EXPECT_TRUE(arrived) << "the button opened no screen of the service:\n" << describeTree(app.window());
    return arrived ? view : nullptr;
  }
  // Waits until no work runs under the service's overlay and the overlay has gone.
  bool overlayGone(const quilt::ShareView& view) {
    return until([&] { return !view.progressHUD(); });
  }
  // Waits, the virtual clock going on in small steps, until `done` holds and the screen is at rest (no
  // animation running). The deadline is real time and generous, for a loaded machine: a screen that is
  // there comes at once, and only one that never comes costs the whole wait.
  testing::AssertionResult until(const std::function<bool()>& done, double limit = 90) {
    const auto ready = [&] { return done() && movingViews().empty(); };
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    while (!ready()) {
      if (std::chrono::steady_clock::now() > end) {
        auto failure = testing::AssertionFailure() << (done() ? "" : "never came; ") << "moving:";
        for (const auto& view : movingViews()) failure << " " << describeTree(view).substr(0, 80);
        return failure;
      }
      // A short turn of real time for the workers and the fake's sockets, then the screen's clock on by a
      // frame or two: an animation or a timed step takes no longer than it draws.
      core::RunLoop::main().runUntil(ready, 0.002);
      app.host().advance(0.02);
    }
    return testing::AssertionSuccess();
  }
  testing::AssertionResult atRest() {
    return until([] { return true; });
  }
  // The views on screen that an animation moves (findAll leaves hidden ones out: a spinner in a hidden
  // overlay turns unseen).
  static std::vector<std::shared_ptr<ui::View>> movingViews() {
    std::vector<std::shared_ptr<ui::View>> moving;
    if (!ui::anyAnimationRunning()) return moving;
    for (const auto& window : ui::Application::shared()->windows())
      for (auto& view : findAll(window, [](const ui::View& view) { return view.hasAnimations(); }))
        moving.push_back(std::move(view));
    return moving;
  }

  // A person's typing: the field tapped, emptied of what it held, the text typed.
  void type(const std::shared_ptr<ui::TextField>& field, const std::string& text) {
    ASSERT_TRUE(field);
    if (app.window()->hitTest(AppSession::centerOf(*field), nullptr) != field) {
      // Under the keyboard: a tap on the form's empty top puts the keyboard away first.
      app.tapAt({12, 70});
      ASSERT_TRUE(until([&] { return !field->isFirstResponder(); }));
    }
    app.tap(field);
    ASSERT_TRUE(until([&] { return field->isFirstResponder(); }))
        << "the tap did not reach the field at " << AppSession::centerOf(*field).x << ","
        << AppSession::centerOf(*field).y << ":\n"
        << describeTree(app.window());
    for (size_t i = field->text().size(); i > 0; --i) app.host().pressKey(ui::Key::Backspace);
    app.host().typeText(text);
    EXPECT_EQ(field->text(), text);
  }
  // Opens the list behind the row's button and picks its row (then Done, where the list takes several).
  void pick(quilt::FormShareView& view, const std::string& rowName, int row, bool done = false) {
    app.tap(view.rowButton(rowName));
    ASSERT_TRUE(until([&] { return view.picker() && !view.progressHUD(); })) << rowName << ": no list:\n"
                                                                             << describeTree(app.window());
    const auto picker = view.picker();
    const auto cell = picker->tableView()->cellForRowAtIndexPath({0, row});
    ASSERT_TRUE(cell) << rowName << " has no row " << row;
    app.tap(cell);
    if (done) {
      ASSERT_TRUE(atRest());
      app.tap(picker->navigationBar()->rightView());
    }
    EXPECT_TRUE(until([&] { return !view.picker(); })) << rowName << ": the list is still up";
    EXPECT_FALSE(view.valueLabel(rowName)->text().empty()) << rowName << ": nothing chosen";
  }
  // Sends; the overlay ends in the success mark, then the screen slides away and the grid is back.
  void sendAndSeeTheMark(const quilt::ShareView& view, int code) {
    const auto before = view.progressHUD();
    app.tap(view.sendButton());
    const auto hud = view.progressHUD();
    ASSERT_TRUE(hud && hud != before) << "nothing was sent:\n" << describeTree(app.window());
    ASSERT_TRUE(app.waitForScreen([&] { return !hud->taskInProgress(); }, 60)) << "the upload never ended";
    app.settle(0.1);
    EXPECT_EQ(hud->labelText(), localizedText("UPLOAD_COMPLETE"));
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::ImageView>(hud->indicator())) << "no mark";
    EXPECT_FALSE(app.alert()) << app.alert()->title() << ": " << app.alert()->message() << "\n"
                              << lastRequests();
    ASSERT_TRUE(until([&] { return !view.superview(); })) << "the screen did not go";
    ASSERT_TRUE(shareTarget(code)) << "not back at the grid";
    walked.push_back(code);
  }
  // The fake's last requests, for a failure's message.
  std::string lastRequests() {
    std::string text;
    const auto& requests = fake.service().requests();
    for (size_t i = requests.size() > 6 ? requests.size() - 6 : 0; i < requests.size(); ++i)
      text += requests[i].method + " " + requests[i].path + " (" + requests[i].route + ")\n";
    return text;
  }
  // Taps the login button and waits until `signedIn` holds and no panel or overlay is left.
  void signIn(const std::shared_ptr<ui::Button>& login, const std::function<bool()>& signedIn) {
    app.tap(login);
    ASSERT_TRUE(until(signedIn)) << "the sign-in did not end:\n" << describeTree(app.window());
    browser->waitUntilIdle();
  }

  // ---- each service's road ----

  void twitter() {
    auto view = openService<quilt::Twitter>(quilt::kShareTwitter);
    ASSERT_TRUE(view);
    type(view->textField("user"), services_road::ServicesFake::kTwitterUser);
    type(view->textField("password"), services_road::ServicesFake::kTwitterPassword);
    pick(*view, "host", 2);
    EXPECT_EQ(view->imageHost(), "yfrog");
    sendAndSeeTheMark(*view, quilt::kShareTwitter);
    ASSERT_EQ(fake.service().requestsTo("path:/yfrog/api/upload").size(), 1u);
    ASSERT_EQ(fake.service().requestsTo("path:/twitter/1/statuses/update.xml").size(), 1u);
  }
  void facebook() {
    auto view = openService<quilt::FacebookGraph>(quilt::kShareFacebook);
    ASSERT_TRUE(view);
    signIn(view->loginButton(), [&] { return !view->dialog() && !view->accessToken().empty(); });
    EXPECT_TRUE(fake.provider().issuedBearerToken(view->accessToken()));
    pick(*view, "group", 1);
    sendAndSeeTheMark(*view, quilt::kShareFacebook);
    EXPECT_EQ(fake.service().requestsTo("path:/facebook/111/photos").size(), 1u);
  }
  void flickr() {
    auto view = openService<quilt::Flickr>(quilt::kShareFlickr);
    ASSERT_TRUE(view);
    // The page in the browser, then the panel's button once the user has signed in there.
    app.tap(view->loginButton());
    ASSERT_TRUE(until([&] { return view->loginView() && !view->progressHUD(); }));
    app.tap(view->loginView()->acceptButton());
    ASSERT_TRUE(until([&] { return view->haveAccessToken() && !view->progressHUD(); }));
    pick(*view, "sets", 0, true);
    pick(*view, "groups", 0, true);
    type(view->textField("title"), "Spring quilt");
    sendAndSeeTheMark(*view, quilt::kShareFlickr);
    EXPECT_EQ(fake.flickr().uploads().size(), 1u);
    EXPECT_EQ(fake.flickr().callsOf("flickr.photosets.addPhoto").size(), 1u);
    EXPECT_EQ(fake.flickr().signatureFaults(), std::vector<std::string>{});
  }
  // The two Google services: the account typed, a list picked from, sent.
  template <class Service>
  void google(int code, const std::string& listRow, int row) {
    auto view = openService<Service>(code);
    ASSERT_TRUE(view);
    if (view->textField("title")) type(view->textField("title"), "Our quilt");
    type(view->textField("user"), "maker@example.org");
    type(view->textField("password"), kPasswords.at(code));
    pick(*view, listRow, row);
    sendAndSeeTheMark(*view, code);
  }
  // The blogs reached by XML-RPC: the login typed (and the blog's address where it is typed), a category.
  template <class Service>
  void blog(int code, const std::string& address, bool withApiId = false) {
    auto view = openService<Service>(code);
    ASSERT_TRUE(view);
    type(view->textField("title"), "Spring quilt");
    type(view->textField("user"), "quilt_maker");
    type(view->textField("password"), kPasswords.at(code));
    if (!address.empty()) type(view->textField("blogurl"), address);
    if (withApiId) type(view->textField("blogapiid"), "4821");
    pick(*view, "category", 1);
    sendAndSeeTheMark(*view, code);
  }
  void me2day() {
    auto view = openService<quilt::Me2Day>(quilt::kShareMe2Day);
    ASSERT_TRUE(view);
    app.tap(view->loginButton());
    ASSERT_TRUE(overlayGone(*view));
    app.tap(view->loginPanel()->acceptButton());
    ASSERT_TRUE(overlayGone(*view));
    EXPECT_EQ(view->loginButton()->currentTitle(), localizedText("LOG_OUT"));
    sendAndSeeTheMark(*view, quilt::kShareMe2Day);
  }
  void posterous() {
    auto view = openService<quilt::Posterous>(quilt::kSharePosterous);
    ASSERT_TRUE(view);
    type(view->textField("title"), "Our quilt");
    type(view->textField("user"), "maker@example.org");
    type(view->textField("password"), kPasswords.at(quilt::kSharePosterous));
    // Return ends the edit: the panel slides back down, where the send button is in reach.
    app.host().pressKey(ui::Key::Return);
    ASSERT_TRUE(until([&] { return !view->textField("password")->isFirstResponder(); }));
    sendAndSeeTheMark(*view, quilt::kSharePosterous);
  }
  void egloos() {
    auto view = openService<quilt::Egloos>(quilt::kShareEgloos);
    ASSERT_TRUE(view);
    signIn(view->loginButton(), [&] {
      return view->isLogined() && view->dialog() && !view->dialog()->superview() && !view->progressHUD();
    });
    pick(*view, "category", 0);
    type(view->textField("title"), "Spring quilt");
    type(view->textField("tags"), "quilt");
    sendAndSeeTheMark(*view, quilt::kShareEgloos);
    // The list read for the picker, and again for the chosen category's number.
    EXPECT_EQ(fake.service()
                  .requestsTo(std::string("path:/oauth/") + services_road::kEgloosBlog + "/category.xml")
                  .size(),
              2u);
  }
  void tumblr() {
    auto view = openService<quilt::Tumblr2>(quilt::kShareTumblr);
    ASSERT_TRUE(view);
    signIn(view->loginButton(), [&] {
      return view->isLogined() && view->dialog() && !view->dialog()->superview() && !view->progressHUD();
    });
    EXPECT_EQ(view->blog(), services_road::kTumblrBlog);
    sendAndSeeTheMark(*view, quilt::kShareTumblr);
  }
  void walk(int code) {
    SCOPED_TRACE(*quilt::shareServiceClassName(code));
    switch (code) {
      case quilt::kShareTwitter:
        return twitter();
      case quilt::kShareFacebook:
        return facebook();
      case quilt::kShareFlickr:
        return flickr();
      case quilt::kSharePicasa:
        return google<quilt::Picasa>(code, "album", 3);
      case quilt::kShareBlogger:
        return google<quilt::Blogger>(code, "blog", 1);
      case quilt::kShareWordpress:
        return blog<quilt::Wordpress>(code, fake.url("/wordpress"));
      case quilt::kShareTistory:
        return blog<quilt::Tistory>(code, fake.url("/tistory"), true);
      case quilt::kShareNaver:
        return blog<quilt::Naver>(code, "");
      case quilt::kShareFC2:
        return blog<quilt::FC2>(code, "");
      case quilt::kShareMe2Day:
        return me2day();
      case quilt::kSharePosterous:
        return posterous();
      case quilt::kShareEgloos:
        return egloos();
      case quilt::kShareTumblr:
        return tumblr();
      default:
        ADD_FAILURE() << "the road does not know the service " << code;
    }
  }

  // ---- the tray's imports ----

  // The source menu's button for the source, scrolled into reach and tapped; the screen it presented.
  template <class Screen>
  std::shared_ptr<Screen> openImport(const std::string& title) {
    app.tap(viewTagged(app.window(), 0x02010100));
    EXPECT_TRUE(atRest());
    app.drag({160, 350}, {160, 150});
    // The menu glides to a stop, the button in its visible part (where a tap is the button's).
    std::shared_ptr<ui::Button> button;
    std::optional<gfx::Rect> last;
    const auto inReach = until([&] {
      button = buttonTitled(app.window(), title);
      std::shared_ptr<ui::View> menu = button;
      while (menu && !std::dynamic_pointer_cast<ui::ScrollView>(menu)) menu = menu->superview();
      if (!menu) return false;
      const gfx::Rect at = button->convertRectToView(button->bounds(), nullptr);
      const bool still = last == at;
      last = at;
      return still && menu->convertRectToView(menu->bounds(), nullptr).contains(at.center());
    });
    EXPECT_TRUE(inReach) << "no \"" << title << "\" in reach in the source menu:\n"
                         << describeTree(app.window());
    if (!inReach) return nullptr;
    app.tap(button);
    std::shared_ptr<Screen> screen;
    EXPECT_TRUE(until([&] { return (screen = screenOnTop<Screen>()) != nullptr; }));
    return screen;
  }
  // The controller of that kind whose view is on screen.
  template <class Screen>
  std::shared_ptr<Screen> screenOnTop() {
    const auto views = findAll(app.window(), [](const ui::View& view) {
      return std::dynamic_pointer_cast<Screen>(view.viewController()) != nullptr;
    });
    return views.empty() ? nullptr : std::dynamic_pointer_cast<Screen>(views.back()->viewController());
  }
  // The album at the row opened, two photos of its first page picked, Done: they reach the tray (which the
  // import screen covers until then).
  void importTwoPhotos(quilt::PhotoImportScreen& screen, int album,
                       const std::shared_ptr<quilt::BrowseView>& browse) {
    const int before = browse->contents()->getPhotoCount();
    const auto cell = screen.tableView()->cellForRowAtIndexPath({0, album});
    ASSERT_TRUE(cell);
    app.tap(cell);
    ASSERT_TRUE(until([&] { return screen.grid() != nullptr; }));
    share_test::PhotoGridDriver grid(app.host(), screen.grid());
    ASSERT_TRUE(grid.waitForPage());
    grid.tapCell(1);
    grid.tapCell(2);
    grid.tapDone();
    ASSERT_TRUE(until([&] { return tray() == browse && !browse->threadRunning(); }));
    EXPECT_EQ(browse->contents()->getPhotoCount(), before + 2);
  }

  services_road::ServicesFake fake;
  std::shared_ptr<net_test::NavigatingBrowser> browser = std::make_shared<net_test::NavigatingBrowser>();
  std::vector<int> walked;
};

// Every byte of the file.
std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_P(ServicesRoad, EveryServiceFromTheGridThenTheImports) {
  const RoadLanguage& language = GetParam();
  share_test::CapturedLog log;
  quilt::setObjectDefault(quilt::kLanguageSettingKey, core::Value(std::string(language.setting)));
  // The services main() registers (the road session leaves them out for the other roads).
  quilt::registerShareServices(*app.services().shareServices());
  app.launch();
  // The machine's network stands for the services' hosts, all on loopback (set after the start-up, which
  // puts the system's in place).
  quilt::setReachabilityService(
      {[] { return true; }, [](const std::string&) { return quilt::kReachableViaWiFi; }});
  app.settle(3);
  ASSERT_EQ(quilt::textLanguage(), language.folder);

  // A collage of two photos, dealt by a shake, edited, and taken to the Share stage.
  ASSERT_NO_FATAL_FAILURE(chooseTheme(quilt::PhotoType::Multi));
  ASSERT_NO_FATAL_FAILURE(tapLabel(localizedText("G_TOUCH_START"), 3));
  ASSERT_NO_FATAL_FAILURE(tapTitled(localizedText("ALBUM")));
  ASSERT_NO_FATAL_FAILURE(pickFromAlbum("Trip (2)", {0, 1}));
  app.host().shake();
  app.settle(3);
  ASSERT_TRUE(findOf<quilt::ShakingView>(app.window())) << "the shake dealt nothing";
  ASSERT_NO_FATAL_FAILURE(tapCaptioned(localizedText("B_EDIT"), 3));
  ASSERT_TRUE(canvas()) << "not on the Edit stage:\n" << describeTree(app.window());
  ASSERT_NO_FATAL_FAILURE(tapTitled("Share", 2));
  ASSERT_TRUE(shareTarget(quilt::kSharePhotoLibrary)) << "no share screen:\n" << describeTree(app.window());

  // Every service the grid shows, in its order.
  const std::vector<int> grid = gridServices();
  EXPECT_EQ(grid, language.services);
  for (const int code : grid) ASSERT_NO_FATAL_FAILURE(walk(code));
  EXPECT_EQ(walked, grid);
  EXPECT_EQ(fake.refusedSignedCalls(), std::vector<std::string>{});

  // Back to the tray, and the two imports from its source menu: the share screen's sign-ins hold.
  // From Share the Shake stage asks first: going back there starts the collage anew.
  app.tap(stageBarButton(quilt::StageBar::kShakeTag));
  ASSERT_TRUE(until([&] { return app.alert() != nullptr; })) << "no question:\n"
                                                             << describeTree(app.window());
  EXPECT_EQ(app.alert()->message(), localizedText("RESET_TO_SHAKE"));
  app.answerAlert(1);
  ASSERT_TRUE(until([&] { return tray() && !app.alert(); })) << "not at the tray:\n"
                                                             << describeTree(app.window());
  const auto browse = tray();
  {
    SCOPED_TRACE("the photo service's import");
    // A set, and photos in no set, which the list shows as a row of their own after the sets.
    const share_test::FakeFlickrAlbum harbour{"72157001", "Harbour", 25}, loose{"", "", 3};
    share_test::FlickrAlbumFake albums(fake.flickr(), {harbour, loose});
    for (const int row : {0, 1}) {
      auto screen = openImport<quilt::SearchFlickrPhoto>(localizedText("FLICKR"));
      ASSERT_TRUE(screen);
      ASSERT_TRUE(until([&] { return !screen->albumRows().empty() && !screen->busy(); }));
      EXPECT_FALSE(screen->loginView()) << "signed in on the share screen, the import asks no login";
      EXPECT_EQ(screen->albumRows(),
                (std::vector<quilt::ImportAlbumRow>{
                    {"Harbour", "25", quilt::flickrSquarePhotoURL(albums.photoOf(harbour, 0))},
                    {"Other Archives", "3", quilt::flickrSquarePhotoURL(albums.photoOf(loose, 0))}}));
      ASSERT_NO_FATAL_FAILURE(importTwoPhotos(*screen, row, browse));
    }
    // The list's count of the photos in no set (one call a list), then the grid's page of them.
    std::vector<std::vector<std::string>> asked;
    for (const auto& call : fake.flickr().callsOf("flickr.photos.getNotInSet")) {
      asked.emplace_back();
      for (const auto& [name, value] : call)
        asked.back().push_back(name == "api_sig" ? name : name + "=" + value);
    }
    const std::vector<std::string> list = {
        "method=flickr.photos.getNotInSet", std::string("api_key=") + share_test::kTestAPIKey,
        std::string("auth_token=") + share_test::kFixtureToken, "api_sig", "user_id=me"};
    std::vector<std::string> page = list;
    page.push_back("per_page=20");
    EXPECT_EQ(asked, (std::vector<std::vector<std::string>>{list, list, page}));
    EXPECT_EQ(fake.flickr().signatureFaults(), std::vector<std::string>{});
  }
  {
    SCOPED_TRACE("the web albums' import");
    share_test::WebAlbumFake web(fake.service());
    auto screen = openImport<quilt::SearchGooglePhoto>(localizedText("PICASA"));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(until([&] { return !screen->albumRows().empty() && !screen->progress(); }));
    EXPECT_FALSE(screen->loginView()) << "the web album's account from the share screen signs in";
    ASSERT_NO_FATAL_FAILURE(importTwoPhotos(*screen, 0, browse));
  }
  app.quit();

  // Nothing secret in the log or in the clear in the account store.
  const std::string logged = log.stop();
  const std::string store = fileText(quilt::accountStorePath());
  ASSERT_FALSE(store.empty());
  const auto secrets = fake.secretsSeen();
  EXPECT_GT(secrets.size(), 20u) << "the road carried fewer secrets than its services issue";
  for (const std::string& secret : secrets) {
    EXPECT_EQ(logged.find(secret), std::string::npos) << "in the log: " << secret;
    EXPECT_EQ(store.find(secret), std::string::npos) << "in the clear in the account store: " << secret;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ServicesRoad,
    testing::Values(
        RoadLanguage{"English",
                     "English",
                     "English",
                     {quilt::kShareTwitter, quilt::kShareFacebook, quilt::kShareFlickr, quilt::kShareTumblr,
                      quilt::kShareWordpress, quilt::kSharePicasa, quilt::kShareBlogger, quilt::kShareFC2,
                      quilt::kShareTistory, quilt::kShareMe2Day, quilt::kShareNaver, quilt::kSharePosterous,
                      quilt::kShareEgloos}},
        RoadLanguage{"Korean",
                     "Korean",
                     "ko",
                     {quilt::kShareTwitter, quilt::kShareFacebook, quilt::kShareFlickr, quilt::kShareTumblr,
                      quilt::kShareWordpress, quilt::kSharePicasa, quilt::kShareBlogger, quilt::kShareEgloos,
                      quilt::kShareTistory, quilt::kShareMe2Day, quilt::kShareNaver, quilt::kSharePosterous,
                      quilt::kShareFC2}},
        RoadLanguage{"ChineseSimplified",
                     "Chinese Simplified",
                     "zh-Hans",
                     {quilt::kShareTwitter, quilt::kShareFacebook, quilt::kShareFlickr, quilt::kSharePicasa,
                      quilt::kShareBlogger, quilt::kShareTumblr, quilt::kShareWordpress, quilt::kShareFC2,
                      quilt::kShareTistory, quilt::kShareMe2Day, quilt::kShareNaver, quilt::kSharePosterous,
                      quilt::kShareEgloos}}),
    [](const testing::TestParamInfo<RoadLanguage>& info) { return info.param.name; });

}  // namespace
}  // namespace app_test
