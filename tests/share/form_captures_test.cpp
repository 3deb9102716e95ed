// How the blog form looks, compared with stored captures (tests/fixtures/share): the self-hosted blog's
// form filled in, its category list slid over it, and the busy overlay while the categories load and with
// the mark of a finished post, on the 480- and the 568-point phone. QUILT_UPDATE_FIXTURES=1 writes them anew.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "foundation/localized_text.h"
#include "platform/core/device_profile.h"
#include "platform/core/run_loop.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "share/form/overlay_work.h"
#include "share/pickers/list_picker.h"
#include "share/services/wordpress.h"
#include "tests/graphics/pixel_compare.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"

namespace {

class FormCaptures : public testing::Test {
 protected:
  virtual double screenHeight() const { return 480; }

  void SetUp() override {
    if (core::deviceProfile().screenHeight != screenHeight())
      GTEST_SKIP() << "needs the " << screenHeight() << "-point device profile";
    host = std::make_unique<host::HeadlessHost>(2, screenHeight());
    share_test::setOnline(true);
    window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    window->setBackgroundColor(gfx::Color::black());
    const std::string database = share_test::scratchRoot() + "/captures.sqlite";
    std::filesystem::remove(database);
    view = quilt::ShareView::create<quilt::Wordpress>(ui::Screen::main().bounds(), database);
    view->setPhoto(share_test::solidPhoto(64, 48));
    window->addSubview(view);
    view->textField("title")->setText("Our spring quilt");
    view->textField("tags")->setText("quilt, garden");
    view->textField("user")->setText("maker@example.org");
    view->textField("password")->setText("secret");
    view->textField("blogurl")->setText("http://blog.example.org");
    view->valueLabel("category")->setText("Travel");
    host->runPending();
  }
  void TearDown() override {
    view.reset();
    window.reset();
    host.reset();
    quilt::setReachabilityService({});
  }
  testing::AssertionResult matchesScreen(const std::string& name) {
    host->advance(1);
    const std::string suffix = screenHeight() == 568 ? "_568" : "_480";
    return matchesFixture(host->captureScreen(), "share/" + name + suffix);
  }
  void captureBoth() {
    EXPECT_TRUE(matchesScreen("blog_form"));
    view->openPicker("category", {{.text = "Travel"},
                                  {.text = "Food & drink"},
                                  {.text = "Garden diaries"},
                                  {.text = "A category with a name far too long for one row"}});
    EXPECT_TRUE(matchesScreen("category_list"));
    host->advance(quilt::ListPicker::kSlideSeconds + 0.1);
    view->listPickerDidCancel(*view->picker());
    host->advance(quilt::ListPicker::kSlideSeconds + 0.1);

    // The overlay while the categories load, and with the mark of a finished post (the worker holds it).
    std::atomic<bool> loaded{false};
    quilt::runUnderOverlay<int>(
        view, quilt::kLoadingLabelKey,
        [&loaded] {
          while (!loaded) std::this_thread::sleep_for(std::chrono::milliseconds(5));
          return 0;
        },
        [](int) {});
    EXPECT_TRUE(matchesScreen("blog_overlay_loading"));
    const auto loading = view->progressHUD();
    loaded = true;
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !loading->taskInProgress(); }, 30));
    host->advance(quilt::MBProgressHUD::kFadeDuration + 0.1);

    view->runOnOverlay("UPLOAD_ING", false, [view = view] { view->selectIndicator(quilt::kUploadCreated); });
    const auto hud = view->progressHUD();
    ASSERT_TRUE(core::RunLoop::main().runUntil(
        [&] { return hud->labelText() == quilt::localizedText("UPLOAD_COMPLETE"); }, 30));
    EXPECT_TRUE(matchesScreen("blog_overlay_mark"));
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !hud->taskInProgress(); }, 30));
  }

  std::unique_ptr<host::HeadlessHost> host;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<quilt::Wordpress> view;
};

class TallFormCaptures : public FormCaptures {
 protected:
  double screenHeight() const override { return 568; }
};

TEST_F(FormCaptures, BlogFormAndCategoryList) {
  captureBoth();
}

TEST_F(TallFormCaptures, BlogFormAndCategoryList) {
  captureBoth();
}

}  // namespace
