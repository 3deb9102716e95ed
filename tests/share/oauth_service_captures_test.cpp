// How the microblog's, the social network's, the photo blog's and the Korean blog's forms look, with the
// blog and category lists, compared with stored captures (tests/fixtures/share) on the 480- and the
// 568-point phone. The lists come from the loopback fake through the views' signed calls.
// QUILT_UPDATE_FIXTURES=1 writes the captures anew.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/service_settings.h"
#include "platform/core/user_defaults.h"
#include "share/services/egloos.h"
#include "share/services/renren.h"
#include "share/services/tumblr2.h"
#include "share/services/weibo.h"
#include "tests/share/fakes/fake_service.h"
#include "tests/share/share_capture_screen.h"
#include "tests/share/share_test_environment.h"

namespace {

using share_fakes::CannedReply;

// The fixture points each service's host setting at the loopback fake, so the views' calls land
// there, and holds the view it made in `view` until TearDown.
class OAuthServiceCaptures : public share_test::ShareCaptureScreen {
 protected:
  void SetUp() override {
    ShareCaptureScreen::SetUp();
    // A capture the base class skipped writes no settings and makes no view.
    if (IsSkipped()) return;
    // Each host setting in kHosts gets the fake's base URL, so Tumblr's blog list and Egloos's
    // blogs and categories are served by the fake and not by the services' hosts.
    for (const char* key : kHosts) core::UserDefaults::standard().set(key, core::Value(fake.baseURL()));
  }
  void TearDown() override {
    // The view is released before the settings and the base fixture are torn down.
    view.reset();
    // Every key that SetUp set is removed, so the fake's URL does not leak into later tests.
    for (const char* key : kHosts) core::UserDefaults::standard().remove(key);
    ShareCaptureScreen::TearDown();
  }
  // Each view gets its own database under the scratch root, named after the service and deleted
  // first, so a capture never starts from a token or blog stored by an earlier run; the view takes
  // the main screen's bounds, so its size follows screenHeight.
  template <class View>
  std::shared_ptr<View> make(const std::string& name) {
    const std::string database = share_test::scratchRoot() + "/" + name + "_captures.sqlite";
    std::filesystem::remove(database);
    auto made = quilt::ShareView::create<View>(ui::Screen::main().bounds(), database);
    view = made;
    window->addSubview(view);
    return made;
  }
  // The list behind the form's row button, once it has slid in.
  void openList(quilt::FormShareView& form, const std::string& field) {
    // The tap starts the list's fetch, and runBoth waits until the form shows its picker and no
    // progress HUD. An ASSERT failure returns only from openList, and the caller still takes its
    // capture.
    form.rowButton(field)->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    ASSERT_TRUE(runBoth([&] { return form.picker() && !form.progressHUD(); }));
    // One more step of the host lets the list finish sliding in before the capture.
    host->advance(1);
  }

  void captureWeibo() {
    const auto weibo = make<quilt::Weibo>("weibo");
    // With a token set, the form is captured signed in. The caption holds multibyte UTF-8, so the
    // capture also covers a non-ASCII glyph.
    weibo->setToken(quilt::OAuthCredentials{"t", "s", "v"});
    weibo->textView("caption")->setText("Our spring quilt, pieced from \xe5\xb8\x83 scraps");
    // Queued work is drained so the capture sees the finished layout.
    host->runPending();
    EXPECT_TRUE(matchesScreen("weibo_form"));
  }
  void captureRenRen() {
    // No token is set here, so the form is captured as it looks before signing in.
    make<quilt::RenRen>("renren");
    host->runPending();
    EXPECT_TRUE(matchesScreen("renren_form"));
  }
  void captureTumblr() {
    // The fake answers the user-info call with three blogs. The last has a long name, so the list
    // capture shows how a long row is laid out.
    fake.onPath(
        "/v2/user/info",
        CannedReply::text(200,
                          R"({"meta":{"status":200},"response":{"user":{"blogs":[{"name":"quilts"},)"
                          R"({"name":"patchwork-diary"},{"name":"a-very-long-blog-name-for-scraps"}]}}})",
                          "application/json"));
    const auto tumblr = make<quilt::Tumblr2>("tumblr");
    tumblr->setToken(quilt::OAuthCredentials{"t", "s", "v"});
    // The blog is chosen before the first capture, so the form's blog row shows it.
    tumblr->setBlog("quilts.tumblr.com");
    host->runPending();
    EXPECT_TRUE(matchesScreen("tumblr_form"));
    openList(*tumblr, "blog");
    EXPECT_TRUE(matchesScreen("tumblr_blog_list"));
  }
  void captureEgloos() {
    // The blog lookup answers with the domain "quilts", and the categories are served under that
    // domain's path. The second category name is non-ASCII.
    fake.onPath("/blog.xml", CannedReply::text(200, "<blog><domain>quilts</domain></blog>"));
    fake.onPath("/quilts/category.xml",
                CannedReply::text(200,
                                  "<category><item><category_no>1</category_no><category_name>Quilts"
                                  "</category_name></item><item><category_no>2</category_no><category_name>"
                                  "\xed\x8c\xa8\xec\xb9\x98\xec\x9b\x8c\xed\x81\xac</category_name></item>"
                                  "</category>"));
    const auto egloos = make<quilt::Egloos>("egloos");
    egloos->setToken(quilt::OAuthCredentials{"t", "s", ""});
    egloos->textField("title")->setText("Our spring quilt");
    egloos->textField("tags")->setText("quilt, garden");
    // Title, tags, category and the second comment option are filled in, so the capture shows a
    // completed form.
    egloos->valueLabel("category")->setText("Quilts");
    egloos->radioButtons("comment")[1]->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    host->runPending();
    EXPECT_TRUE(matchesScreen("egloos_form"));
    openList(*egloos, "category");
    EXPECT_TRUE(matchesScreen("egloos_category_list"));
  }

  // Each host setting that SetUp points at the fake and TearDown removes; a service whose setting
  // is left out here would call its own host.
  static constexpr const char* kHosts[] = {quilt::kWeiboAPIHostSetting,  quilt::kRenRenAuthHostSetting,
                                           quilt::kRenRenAPIHostSetting, quilt::kTumblrWebHostSetting,
                                           quilt::kTumblrAPIHostSetting, quilt::kEgloosAPIHostSetting};
  share_fakes::FakeService fake;
  std::shared_ptr<quilt::ShareView> view;
};

class TallOAuthServiceCaptures : public OAuthServiceCaptures {
 protected:
  // A height of 568 makes the main screen taller. Each test below runs the same capture under both
  // fixtures, once for each height.
  double screenHeight() const override { return 568; }
};

TEST_F(OAuthServiceCaptures, WeiboForm) {
  captureWeibo();
}

TEST_F(TallOAuthServiceCaptures, WeiboForm) {
  captureWeibo();
}

TEST_F(OAuthServiceCaptures, RenRenForm) {
  captureRenRen();
}

TEST_F(TallOAuthServiceCaptures, RenRenForm) {
  captureRenRen();
}

TEST_F(OAuthServiceCaptures, TumblrFormAndBlogList) {
  captureTumblr();
}

TEST_F(TallOAuthServiceCaptures, TumblrFormAndBlogList) {
  captureTumblr();
}

TEST_F(OAuthServiceCaptures, EgloosFormAndCategoryList) {
  captureEgloos();
}

TEST_F(TallOAuthServiceCaptures, EgloosFormAndCategoryList) {
  captureEgloos();
}

}  // namespace
