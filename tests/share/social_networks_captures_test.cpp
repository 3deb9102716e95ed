// How the two networks' views look, compared with stored captures (tests/fixtures/share) on the 480- and
// the 568-point phone: the social network's form with a group chosen, its sign-in panel popped in over the
// form, and its group list; the music network's form with an album chosen and its album list. The lists
// come from the loopback fake through the views' real calls. QUILT_UPDATE_FIXTURES=1 writes them anew.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/service_settings.h"
#include "platform/core/user_defaults.h"
#include "platform/net/web_auth_session.h"
#include "platform/ui/view_controller.h"
#include "share/kit/account_store.h"
#include "share/services/facebook_graph.h"
#include "share/services/myspace.h"
#include "tests/net/net_test_support.h"
#include "tests/share/fakes/fake_service.h"
#include "tests/share/service_view_fixture.h"
#include "tests/share/share_capture_screen.h"

namespace {

using share_test::jsonReply;

// Brings up both networks' form views over the loopback fake and compares their screens with
// stored captures. SetUp points every API host at the fake, scripts its replies and stores a login
// for each network before any view opens.
class SocialNetworkCaptures : public share_test::ShareCaptureScreen {
 protected:
  void SetUp() override {
    ShareCaptureScreen::SetUp();
    // The base SetUp may skip the test, and then none of the fake, settings or database is
    // prepared.
    if (IsSkipped()) return;
    net::setBrowserOpener(browser);
    window->setRootViewController(root);
    root->view()->setFrame(window->bounds());
    auto& defaults = core::UserDefaults::standard();
    // All three host settings go to the same fake, so the social network's Graph calls and both of
    // the music network's hosts land on one recorder.
    for (const char* host : {quilt::kFacebookAPIHostSetting, quilt::kMyspaceAPIHostSetting,
                             quilt::kMyspaceOpenSocialHostSetting})
      defaults.set(host, core::Value(fake.baseURL()));
    database = share_test::scratchRoot() + "/social_captures.sqlite";
    // A fresh file each time, so no rows from an earlier run change what the views show.
    std::filesystem::remove(database);
    fake.onPath("/me", jsonReply(200, R"({"id":"1","name":"Quilter"})"));
    // The group list carries ids only; each id has its own reply with its name, so three ids need
    // three further routes.
    fake.onPath("/me/groups", jsonReply(200, R"({"data":[{"id":"111"},{"id":"222"},{"id":"333"}]})"));
    fake.onPath("/111", jsonReply(200, R"({"id":"111","name":"Patchwork Circle"})"));
    fake.onPath("/222", jsonReply(200, R"({"id":"222","name":"Quilt Guild of the Harbour Town"})"));
    fake.onPath("/333", jsonReply(200, R"({"id":"333","name":"Spring Fabrics"})"));
    fake.onPath("/1.0/people/@me/@self", jsonReply(200, R"({"person":{"id":"1"}})"));
    fake.onPath("/1.0/albums/@me/@self", jsonReply(200, R"({"entry":[{"album":{"id":"1","caption":"Quilts"}},
                                                                      {"album":{"id":"2","caption":"Travel"}},
                                                                      {"album":{"id":"3","caption":"Garden"}}]})"));
    // Tokens are written before the views open, so each form starts with a stored login; the music
    // network's table is made with the narrow width, the social network's with the default.
    const quilt::AccountStore store(database);
    store.checkDB(quilt::FacebookGraph::kTable);
    store.setToDB(quilt::FacebookGraph::kTable, quilt::FacebookGraph::kTokenKey, std::string("tok"), false);
    store.checkDB(quilt::Myspace::kTable, quilt::AccountStore::kNarrowObjectWidth);
    store.setToDB(quilt::Myspace::kTable, quilt::Myspace::kTokenKey, std::string("tok"), false);
    store.setToDB(quilt::Myspace::kTable, quilt::Myspace::kSecretKey, std::string("sec"), false);
  }
  void TearDown() override {
    // Waits (at most the default ten seconds, result unchecked) for any overlay to leave before
    // dropping the view, so no work outlives the settings cleared next.
    if (view) runBoth([&] { return !view->progressHUD(); });
    view.reset();
    net::setBrowserOpener(nullptr);
    share_test::removeDefaults({quilt::kFacebookAPIHostSetting, quilt::kMyspaceAPIHostSetting,
                                quilt::kMyspaceOpenSocialHostSetting});
    ShareCaptureScreen::TearDown();
  }
  template <class Service>
  std::shared_ptr<Service> open() {
    // Full-screen bounds, so the capture covers the whole phone of either height.
    auto made = quilt::ShareView::create<Service>(ui::Screen::main().bounds(), database);
    view = made;
    root->view()->addSubview(view);
    // Opening may put up the busy overlay; no capture is taken until it has gone.
    EXPECT_TRUE(runBoth([&] { return !view->progressHUD(); }));
    return made;
  }
  void tap(const std::shared_ptr<ui::View>& control) {
    // Converting to the window's coordinates (a null view) gives a point the host can tap, here
    // the control's centre.
    host->tap(control->convertRectToView(control->bounds(), nullptr).center());
    host->runPending();
  }
  // `slideSeconds` differs by network: 0.5 for the groups, the list picker's own slide time for
  // the albums; the extra 0.1 lets the slide finish before any capture.
  void openList(const std::string& row, double slideSeconds) {
    tap(view->rowButton(row));
    ASSERT_TRUE(runBoth([&] { return !view->progressHUD() && view->picker(); }));
    host->advance(slideSeconds + 0.1);
  }

  void captureFacebook() {
    const auto graph = open<quilt::FacebookGraph>();
    graph->textView("message")->setText("Our spring quilt, finished at last.");
    openList("group", 0.5);
    EXPECT_TRUE(matchesScreen("facebook_groups"));
    // Row {0, 1} is the second entry, so the form shows a chosen group that is not the first.
    tap(graph->picker()->tableView()->cellForRowAtIndexPath({0, 1}));
    host->advance(0.6);
    // The list gone, the message has the keyboard again; the form is taken without it.
    EXPECT_TRUE(graph->textView("message")->isFirstResponder());
    graph->showKeyboard(false);
    EXPECT_TRUE(matchesScreen("facebook_form"));
    // Signed out, then the sign-in panel over the form.
    tap(graph->loginButton());
    tap(graph->loginButton());
    // Gives the sign-in panel its 0.6 seconds to pop in fully before it is captured.
    host->advance(0.6);
    ASSERT_TRUE(graph->dialog());
    EXPECT_TRUE(matchesScreen("facebook_sign_in"));
  }
  void captureMyspace() {
    const auto music = open<quilt::Myspace>();
    music->textField("title")->setText("Our spring quilt");
    openList("album", quilt::ListPicker::kSlideSeconds);
    EXPECT_TRUE(matchesScreen("myspace_albums"));
    tap(music->picker()->tableView()->cellForRowAtIndexPath({0, 1}));
    // Lets the album list slide away before the form is captured.
    host->advance(0.3);
    EXPECT_TRUE(matchesScreen("myspace_form"));
  }

  share_fakes::FakeService fake;
  std::shared_ptr<net_test::RecordingBrowserOpener> browser =
      std::make_shared<net_test::RecordingBrowserOpener>();
  std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
  // Held as the common form type so TearDown can wait on whichever network is open.
  std::shared_ptr<quilt::FormShareView> view;
  std::string database;
};

// The same captures on the 568-point phone, against their own stored images.
class TallSocialNetworkCaptures : public SocialNetworkCaptures {
 protected:
  double screenHeight() const override { return 568; }
};

TEST_F(SocialNetworkCaptures, FacebookFormGroupsAndSignIn) {
  captureFacebook();
}

TEST_F(TallSocialNetworkCaptures, FacebookFormGroupsAndSignIn) {
  captureFacebook();
}

TEST_F(SocialNetworkCaptures, MyspaceFormAndAlbums) {
  captureMyspace();
}

TEST_F(TallSocialNetworkCaptures, MyspaceFormAndAlbums) {
  captureMyspace();
}

}  // namespace
