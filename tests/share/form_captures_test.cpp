// How the blog forms look, compared with stored captures (tests/fixtures/share): the self-hosted blog's
// form filled in, its category list slid over it, and the busy overlay while the categories load and with
// the mark of a finished post; the hosted blogs' forms (with the API id row, without tags and address,
// with the API key and the stacked privacy choices) and the last one's overlay and list; on the 480- and
// the 568-point phone; and the self-hosted blog's form in every other language. QUILT_UPDATE_FIXTURES=1
// writes them anew.
#include <gtest/gtest.h>

#include "tests/share/share_capture_screen.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "foundation/enum_names.h"
#include "foundation/localized_text.h"
#include "platform/core/device_profile.h"
#include "platform/core/run_loop.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "share/form/overlay_work.h"
#include "share/pickers/list_picker.h"
#include "share/services/fc2.h"
#include "share/services/naver.h"
#include "share/services/tistory.h"
#include "share/services/wordpress.h"
#include "tests/graphics/pixel_compare.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"

namespace {

class FormCaptures : public share_test::ShareCaptureScreen {
 protected:
  void SetUp() override {
    ShareCaptureScreen::SetUp();
    if (IsSkipped()) return;
    open<quilt::Wordpress>();
  }
  // The service's form over the screen, filled in with fixed texts.
  template <class Service>
  void open() {
    if (view) view->removeFromSuperview();
    const std::string database = share_test::scratchRoot() + "/captures.sqlite";
    std::filesystem::remove(database);
    view = quilt::ShareView::create<Service>(ui::Screen::main().bounds(), database);
    view->setPhoto(share_test::solidPhoto(64, 48));
    window->addSubview(view);
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"title", "Our spring quilt"},          {"tags", "quilt, garden"},
        {"user", "maker@example.org"},          {"password", "secret"},
        {"blogurl", "http://blog.example.org"}, {"blogapiid", "482177"}};
    for (const auto& [name, text] : texts)
      if (auto field = view->textField(name)) field->setText(text);
    view->valueLabel("category")->setText("Travel");
    host->runPending();
  }
  // The list over the form, as the blog's categories fill it.
  void openList(quilt::ListPickerStyle style = {}) {
    view->openPicker("category",
                     {{.text = "Travel"},
                      {.text = "Food & drink"},
                      {.text = "Garden diaries"},
                      {.text = "A category with a name far too long for one row"}},
                     std::move(style));
  }
  // The busy overlay while a list loads: the capture is taken while the work waits.
  void captureLoading(const std::string& name) {
    std::atomic<bool> loaded{false};
    quilt::runUnderOverlay<int>(
        view, quilt::kLoadingLabelKey,
        [&loaded] {
          while (!loaded) std::this_thread::sleep_for(std::chrono::milliseconds(5));
          return 0;
        },
        [](int) {});
    // The overlay joins the view once its worker has started (the virtual clock stands still meanwhile, so
    // the spinner is captured at the same turn however long that takes); the work is let go whatever happens.
    const auto loading = view->progressHUD();
    const bool shown = core::RunLoop::main().runUntil([&] { return loading->superview() != nullptr; }, 30);
    EXPECT_TRUE(shown);
    if (shown) {
      EXPECT_TRUE(matchesScreen(name));
    }
    loaded = true;
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !loading->taskInProgress(); }, 30));
    host->advance(quilt::MBProgressHUD::kFadeDuration + 0.1);
  }
  void TearDown() override {
    view.reset();
    ShareCaptureScreen::TearDown();
  }
  void captureBoth() {
    EXPECT_TRUE(matchesScreen("blog_form"));
    openList();
    EXPECT_TRUE(matchesScreen("category_list"));
    host->advance(quilt::ListPicker::kSlideSeconds + 0.1);
    view->listPickerDidCancel(*view->picker());
    host->advance(quilt::ListPicker::kSlideSeconds + 0.1);

    // The overlay while the categories load, and with the mark of a finished post (the worker holds it).
    captureLoading("blog_overlay_loading");

    view->runOnOverlay("UPLOAD_ING", false, [view = view] { view->selectIndicator(quilt::kUploadCreated); });
    const auto hud = view->progressHUD();
    ASSERT_TRUE(core::RunLoop::main().runUntil(
        [&] { return hud->labelText() == quilt::localizedText("UPLOAD_COMPLETE"); }, 30));
    EXPECT_TRUE(matchesScreen("blog_overlay_mark"));
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !hud->taskInProgress(); }, 30));
  }
  void captureHostedBlogs() {
    open<quilt::Tistory>();
    EXPECT_TRUE(matchesScreen("tistory_form"));
    open<quilt::FC2>();
    EXPECT_TRUE(matchesScreen("fc2_form"));
    open<quilt::Naver>();
    EXPECT_TRUE(matchesScreen("naver_form"));
    captureLoading("naver_overlay_loading");
    openList({.leftKey = "CLOSE", .slideSeconds = quilt::Naver::kSlideSeconds});
    EXPECT_TRUE(matchesScreen("naver_category_list"));
  }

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

TEST_F(FormCaptures, HostedBlogForms) {
  captureHostedBlogs();
}

TEST_F(TallFormCaptures, HostedBlogForms) {
  captureHostedBlogs();
}

// The self-hosted blog's form in each of the other languages the settings offer: every caption whole, and
// the description starting with the language's own words.
TEST_F(FormCaptures, BlogFormInEveryLanguage) {
  for (const char* language : quilt::kLanguageCodes) {
    if (std::string(language) == "English") continue;
    quilt::setLanguageOverride(std::string(language));
    open<quilt::Wordpress>();
    EXPECT_TRUE(matchesScreen(std::string("languages/") + language + "_blog_form"));
  }
  quilt::setLanguageOverride(std::nullopt);
}

}  // namespace
