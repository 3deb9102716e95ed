// How the photo service's view looks, compared with stored captures (tests/fixtures/share): the form
// filled in, the busy overlay while a list loads, the set, group and tag lists slid over it, and the login
// panel, on the 480- and the 568-point phone. QUILT_UPDATE_FIXTURES=1 writes them anew.
#include <gtest/gtest.h>

#include "tests/share/share_capture_screen.h"

#include "platform/core/device_profile.h"
#include "platform/core/run_loop.h"
#include "platform/host/headless/headless_host.h"
#include "platform/net/web_auth_session.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "share/kit/account_store.h"
#include "share/services/flickr.h"
#include "tests/graphics/pixel_compare.h"
#include "tests/net/net_test_support.h"
#include "tests/share/flickr_fake.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"

namespace {

using quilt::Flickr;
using quilt::ListPicker;
using share_fakes::CannedReply;

class FlickrCaptures : public share_test::ShareCaptureScreen {
 protected:
  void SetUp() override {
    ShareCaptureScreen::SetUp();
    if (IsSkipped()) return;
    net::setBrowserOpener(browser);
    // The icons: a picture for the first set and the first group; the others show the placeholder.
    const auto icon = CannedReply::fixture("app/pictures/harbour.jpg", "image/jpeg");
    fake.service.onPath("/farm66/65535/5000000011_a1b2c3d4e5_s.jpg", icon);
    fake.service.onPath("/farm1/1/buddyicons/34427469792%40N01.jpg", icon);
    const std::string database = share_test::scratchRoot() + "/flickr_captures.sqlite";
    std::filesystem::remove(database);
    const quilt::AccountStore store(database);
    store.checkDB(Flickr::kTable, quilt::AccountStore::kNarrowObjectWidth);
    store.setToDB(Flickr::kTable, Flickr::kTokenKey, std::string(share_test::kFixtureToken), false);
    view = quilt::ShareView::create<Flickr>(ui::Screen::main().bounds(), database);
    view->setBoundary("Larkstone_Boundary");
    window->addSubview(view);
    ASSERT_TRUE(runBoth([&] { return !view->progressHUD(); }));
    view->textField("title")->setText("Our spring quilt");
    view->valueLabel("sets")->setText("Garden/Travel");
    view->valueLabel("tags")->setText("quilt/spring");
    view->valueLabel("groups")->setText("Patchwork Lovers");
    view->clickedPrivacyLevel(4);
  }
  void TearDown() override {
    if (view) runBoth([&] { return !view->progressHUD(); });
    view.reset();
    net::setBrowserOpener(nullptr);
    ShareCaptureScreen::TearDown();
  }
  void tap(const std::shared_ptr<ui::View>& control) {
    host->tap(control->convertRectToView(control->bounds(), nullptr).center());
    host->runPending();
  }
  void closeList() {
    tap(view->picker()->navigationBar()->leftView());
    host->advance(ListPicker::kSlideSeconds + 0.1);
    runBoth([&] { return !view->picker(); });
  }
  void captureAll() {
    EXPECT_TRUE(matchesScreen("flickr_form"));

    // The overlay while the list's answer is held back.
    fake.service.holdAnswers();
    tap(view->rowButton("sets"));
    ASSERT_TRUE(core::RunLoop::main().runUntil(
        [&] { return view->progressHUD() && view->progressHUD()->superview(); }, 30));
    host->advance(0.3);
    EXPECT_TRUE(matchesScreen("flickr_loading"));
    fake.service.releaseAnswers();
    ASSERT_TRUE(runBoth([&] { return !view->progressHUD() && view->picker(); }, 30));
    host->advance(ListPicker::kSlideSeconds + 0.1);
    // The first set's icon is served; the others stay placeholders.
    ASSERT_TRUE(runBoth([&] { return iconLoaded(*view->picker(), 0); }));
    ASSERT_TRUE(fake.service.waitForAnswers(fake.service.requests().size()));
    ASSERT_TRUE(runBoth([&] { return share_test::rowIconsSettled(*view->picker()); }));
    host->advance(0.5);
    tap(view->picker()->tableView()->cellForRowAtIndexPath({0, 2}));
    EXPECT_TRUE(matchesScreen("flickr_sets"));
    closeList();

    tap(view->rowButton("groups"));
    ASSERT_TRUE(runBoth([&] { return !view->progressHUD() && view->picker(); }));
    host->advance(ListPicker::kSlideSeconds + 0.1);
    ASSERT_TRUE(runBoth([&] { return iconLoaded(*view->picker(), 0); }));
    ASSERT_TRUE(fake.service.waitForAnswers(fake.service.requests().size()));
    ASSERT_TRUE(runBoth([&] { return share_test::rowIconsSettled(*view->picker()); }));
    host->advance(0.5);
    tap(view->picker()->tableView()->cellForRowAtIndexPath({0, 0}));
    EXPECT_TRUE(matchesScreen("flickr_groups"));
    closeList();

    tap(view->rowButton("tags"));
    ASSERT_TRUE(runBoth([&] { return !view->progressHUD() && view->picker(); }));
    host->advance(ListPicker::kSlideSeconds + 0.1);
    tap(view->picker()->tableView()->cellForRowAtIndexPath({0, 1}));
    view->searchField()->setText("sunny");
    EXPECT_TRUE(matchesScreen("flickr_tags"));
    closeList();

    // Logged out, then the login panel over the view.
    tap(view->loginButton());
    tap(view->loginButton());
    ASSERT_TRUE(runBoth([&] { return !view->progressHUD() && !browser->opened.empty(); }));
    host->advance(quilt::WebLoginPanel::kSlideDuration + 0.1);
    EXPECT_TRUE(matchesScreen("flickr_login"));
  }

  share_test::FlickrFake fake;
  std::shared_ptr<net_test::RecordingBrowserOpener> browser =
      std::make_shared<net_test::RecordingBrowserOpener>();
  std::shared_ptr<Flickr> view;
};

class TallFlickrCaptures : public FlickrCaptures {
 protected:
  double screenHeight() const override { return 568; }
};

TEST_F(FlickrCaptures, FormOverlayListsAndLogin) {
  captureAll();
}

TEST_F(TallFlickrCaptures, FormOverlayListsAndLogin) {
  captureAll();
}

}  // namespace
