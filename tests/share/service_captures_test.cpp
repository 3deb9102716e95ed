// How the web album, blog and Posterous forms look, with the lists and the overlay while a list loads,
// compared with stored captures (tests/fixtures/share) on the 480- and the 568-point phone. The lists come
// from the loopback fake through the real sign-in and feed, their covers served by it too.
// QUILT_UPDATE_FIXTURES=1 writes the captures anew.
#include <gtest/gtest.h>

#include "tests/share/share_capture_screen.h"

#include <chrono>

#include "platform/core/device_profile.h"
#include "platform/core/user_defaults.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "share/services/blogger.h"
#include "share/services/picasa.h"
#include "share/services/posterous.h"
#include "tests/graphics/pixel_compare.h"
#include "tests/share/google_test_support.h"

namespace {

using share_fakes::CannedReply;

// Each test builds one service form on the fixture's window, fills its fields and compares the
// screen with a named capture. The form is held in view so that TearDown can release it before the
// base fixture tears the screen down.
class ServiceCaptures : public share_test::ShareCaptureScreen {
 protected:
  void SetUp() override {
    ShareCaptureScreen::SetUp();
    // If the base fixture skipped the test, no host setting, store file or route is touched.
    if (IsSkipped()) return;
    auto& defaults = core::UserDefaults::standard();
    // All three Google host settings point at the fake's base URL, so sign-in, the album feed and
    // the blog feed all reach the loopback fake. TearDown removes the same three keys.
    for (const char* key :
         {quilt::kGoogleAccountHostSetting, quilt::kPicasaHostSetting, quilt::kBloggerHostSetting})
      defaults.set(key, core::Value(fake.baseURL()));
    database = share_test::scratchRoot() + "/google_captures.sqlite";
    // Deleting the file first means each test starts with an empty store, not one left by an
    // earlier run.
    std::filesystem::remove(database);
    // Every sign-in on the client login route is answered as signed in, with the token "tok".
    fake.onPath(share_test::kClientLoginRoute, share_test::signedInReply("tok"));
  }
  void TearDown() override {
    // The view is released before the defaults are cleared and before the base TearDown runs.
    view.reset();
    auto& defaults = core::UserDefaults::standard();
    for (const char* key :
         {quilt::kGoogleAccountHostSetting, quilt::kPicasaHostSetting, quilt::kBloggerHostSetting})
      defaults.remove(key);
    ShareCaptureScreen::TearDown();
  }
  // The list behind the form's row button: the overlay while the feed is held back, then the list.
  void captureLoadingAndList(quilt::FormShareView& form, const std::string& field, const std::string& loading,
                             const std::string& list) {
    // Holding answers keeps the feed request pending, so the overlay stays up long enough to be
    // captured.
    fake.holdAnswers();
    form.rowButton(field)->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    ASSERT_TRUE(core::RunLoop::main().runUntil(
        [&] { return form.progressHUD() && form.progressHUD()->superview(); }, 30));
    // The spinner turns from the tap on the virtual clock, which stood still while the overlay came.
    host->advance(0.05);
    EXPECT_TRUE(matchesScreen(loading));
    fake.releaseAnswers();
    // Once the answers are released, this waits until the picker exists and the overlay is gone,
    // whether the work finishes on the main loop or off it.
    ASSERT_TRUE(runBoth([&] { return form.picker() && !form.progressHUD(); }));
    // The clock moves past the picker's slide time plus 0.05, so the list is captured after it has
    // slid fully into place.
    host->advance(form.picker()->style().slideSeconds + 0.05);
    // The row icons are covers fetched from the fake, so the capture waits until they settle.
    // Without this wait, the capture could catch rows that are still loading.
    ASSERT_TRUE(runBoth([&] { return share_test::rowIconsSettled(*form.picker()); }));
    EXPECT_TRUE(matchesScreen(list));
  }

  share_fakes::FakeService fake;
  std::shared_ptr<quilt::FormShareView> view;
  std::string database;

  void capturePicasa() {
    // The stored feed points its covers at an example host. Replacing that host with the fake's
    // /lh3 path makes the fake serve the covers as well.
    const std::string feed = share_test::googleFixture("album_feed.xml");
    fake.onPath(
        "/data/feed/api/user/default",
        share_test::atomReply(
            200, CannedReply::text(200, feed).replacing("http://lh3.example.org", fake.url("/lh3")).body));
    // Each cover path that the rewritten feed asks for maps to a bundled JPEG served as
    // image/jpeg.
    const char* covers[][2] = {{"/lh3/spring/s160-c/cover.jpg", "app/pictures/meadow.jpg"},
                               {"/lh3/shared/s160-c/cover.jpg", "app/pictures/harbour.jpg"},
                               {"/lh3/travel/s160-c/cover.jpg", "app/pictures/mountains.jpg"}};
    for (const auto& [path, picture] : covers) fake.onPath(path, CannedReply::fixture(picture, "image/jpeg"));
    auto picasa = quilt::ShareView::create<quilt::Picasa>(ui::Screen::main().bounds(), database);
    view = picasa;
    window->addSubview(view);
    view->textField("user")->setText("maker@example.org");
    view->textField("password")->setText("secret");
    view->valueLabel("album")->setText("Spring & garden");
    // Pending work runs before the capture so the preset text and layout are drawn.
    host->runPending();
    EXPECT_TRUE(matchesScreen("picasa_form"));
    captureLoadingAndList(*view, "album", "picasa_loading", "picasa_album_list");
  }
  void captureBlogger() {
    fake.onPath("/feeds/default/blogs",
                share_test::atomReply(200, share_test::googleFixture("blog_feed.xml")));
    view = quilt::ShareView::create<quilt::Blogger>(ui::Screen::main().bounds(), database);
    window->addSubview(view);
    view->textField("title")->setText("Our spring quilt");
    view->textField("user")->setText("maker@example.org");
    view->textField("password")->setText("secret");
    view->valueLabel("blog")->setText("Quilting notes");
    host->runPending();
    EXPECT_TRUE(matchesScreen("blogger_form"));
    captureLoadingAndList(*view, "blog", "blogger_loading", "blogger_blog_list");
  }
  // Posterous has only its form captured, so no feed route is set for it.
  void capturePosterous() {
    view = quilt::ShareView::create<quilt::Posterous>(ui::Screen::main().bounds(), database);
    window->addSubview(view);
    view->textField("title")->setText("Our spring quilt");
    view->textField("tags")->setText("quilt, garden");
    view->textField("user")->setText("maker@example.org");
    view->textField("password")->setText("secret");
    // Tapping the second publish option makes the capture show that option selected.
    view->radioButtons("publish")[1]->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    host->runPending();
    EXPECT_TRUE(matchesScreen("posterous_form"));
  }
};

// Runs the same captures on the 568-point screen by overriding the height the base fixture uses.
class TallServiceCaptures : public ServiceCaptures {
 protected:
  double screenHeight() const override { return 568; }
};

TEST_F(ServiceCaptures, PicasaFormLoadingAndAlbumList) {
  capturePicasa();
}

TEST_F(TallServiceCaptures, PicasaFormLoadingAndAlbumList) {
  capturePicasa();
}

TEST_F(ServiceCaptures, BloggerFormLoadingAndBlogList) {
  captureBlogger();
}

TEST_F(TallServiceCaptures, BloggerFormLoadingAndBlogList) {
  captureBlogger();
}

TEST_F(ServiceCaptures, PosterousForm) {
  capturePosterous();
}

TEST_F(TallServiceCaptures, PosterousForm) {
  capturePosterous();
}

}  // namespace
