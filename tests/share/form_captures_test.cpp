// How the posting form and its category list look, compared with stored captures (tests/fixtures/share):
// the small blog service's form filled in, and the list slid over it, on the 480- and the 568-point
// phone. QUILT_UPDATE_FIXTURES=1 writes them anew.
#include <gtest/gtest.h>

#include "platform/core/device_profile.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "tests/graphics/pixel_compare.h"
#include "tests/share/sample_blog_form.h"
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
    view = share_test::SampleBlogForm::create(ui::Screen::main().bounds(), database);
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
  }

  std::unique_ptr<host::HeadlessHost> host;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<share_test::SampleBlogForm> view;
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
