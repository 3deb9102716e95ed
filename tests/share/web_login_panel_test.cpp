// The login panel of the services whose web login does not come back: its two layouts (frames, texts,
// art), the slide up and down, the page opened in the browser, accept and cancel told to the owner, and
// captures of both layouts at 480 and 568 points (tests/fixtures/share; QUILT_UPDATE_FIXTURES=1 writes
// them anew).
#include "share/signin/web_login_panel.h"

#include <gtest/gtest.h>

#include "foundation/enum_names.h"
#include "foundation/localized_text.h"
#include "platform/host/headless/headless_host.h"
#include "platform/net/web_auth_session.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "tests/graphics/drawn_text.h"
#include "tests/graphics/pixel_compare.h"
#include "tests/net/net_test_support.h"

namespace {

using quilt::WebLoginPanel;
using quilt::WebLoginPanelLayout;

template <int Height>
struct LoginPanelScreen : ::testing::Test {
  host::HeadlessHost host{1, Height};
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  // The service view the panel slides over, below the status bar.
  std::shared_ptr<ui::View> serviceView = std::make_shared<ui::View>(gfx::Rect(0, 20, 320, Height - 20));
  std::shared_ptr<net_test::RecordingBrowserOpener> browser =
      std::make_shared<net_test::RecordingBrowserOpener>();
  std::vector<std::string> told;

  void SetUp() override {
    window->makeKeyAndVisible();
    serviceView->setBackgroundColor(gfx::Color{0.96, 0.94, 0.9, 1});
    window->addSubview(serviceView);
    net::setBrowserOpener(browser);
  }
  void TearDown() override { net::setBrowserOpener(nullptr); }

  std::shared_ptr<WebLoginPanel> addPanel(const WebLoginPanelLayout& layout) {
    auto panel = WebLoginPanel::create(layout, serviceView->bounds().size.height);
    panel->setOnAccept([this] { told.push_back("accept"); });
    panel->setOnCancel([this] { told.push_back("cancel"); });
    serviceView->addSubview(panel);
    return panel;
  }
  testing::AssertionResult capture(const std::string& name) {
    host.advance(1);
    return matchesFixture(host.captureScreen(), "share/" + name + "_" + std::to_string(Height));
  }
};

using LoginPanel = LoginPanelScreen<480>;
using TallLoginPanel = LoginPanelScreen<568>;

TEST_F(LoginPanel, LayoutsPlaceTheirPartsAsTold) {
  const double h = 460;
  const auto prompted = addPanel(WebLoginPanelLayout::withPromptAndClose(h));
  EXPECT_EQ(prompted->frame(), gfx::Rect(0, h, 320, h));  // resting below the view
  EXPECT_EQ(prompted->acceptButton()->frame(), gfx::Rect(240, h - 40, 70, 30));
  EXPECT_EQ(prompted->cancelButton()->frame(), gfx::Rect(165, h - 40, 70, 30));
  ASSERT_TRUE(prompted->prompt());
  EXPECT_EQ(prompted->prompt()->frame(), gfx::Rect(10, h - 40, 170, 30));
  EXPECT_EQ(prompted->prompt()->text(), quilt::localizedText("PUSH_AFTER_LOGIN"));
  EXPECT_EQ(prompted->prompt()->numberOfLines(), 2);
  ASSERT_TRUE(prompted->closeButton());
  EXPECT_EQ(prompted->closeButton()->frame().origin, (gfx::Point{285, 45}));
  EXPECT_GT(prompted->closeButton()->frame().size.width, 0);  // the art's natural size
  EXPECT_EQ(prompted->acceptButton()->currentTitle(), quilt::localizedText("ACCEPT_LOGIN"));
  EXPECT_EQ(prompted->cancelButton()->currentTitle(), quilt::localizedText("CANCEL_LOGIN"));
  EXPECT_DOUBLE_EQ(prompted->acceptButton()->alpha(), 0.8);

  const auto plain = addPanel(WebLoginPanelLayout::buttonsOnly(h));
  EXPECT_EQ(plain->acceptButton()->frame(), gfx::Rect(30, h - 40, 120, 30));
  EXPECT_EQ(plain->cancelButton()->frame(), gfx::Rect(170, h - 40, 120, 30));
  EXPECT_FALSE(plain->prompt());
  EXPECT_FALSE(plain->closeButton());
  EXPECT_EQ(plain->backgroundColor(), (gfx::Color{0.975, 0.975, 0.975, 1}));
  // Every text is in the strings table.
  for (const char* key :
       {"ACCEPT_LOGIN", "CANCEL_LOGIN", "PUSH_AFTER_LOGIN", "LOGIN_PAGE_IN_BROWSER", "LOGIN_PAGE_NOT_OPENED"})
    EXPECT_NE(quilt::localizedText(key), key) << key;
}

// In every language the prompt shows all its words on its two lines beside the buttons: set smaller where
// they would not fit (the Japanese and Thai ones are longer and their lines taller), never left out.
TEST_F(LoginPanel, PromptShowsAllItsWordsInEveryLanguage) {
  for (const char* language : quilt::kLanguageCodes) {
    SCOPED_TRACE(language);
    quilt::setLanguageOverride(std::string(language));
    const auto panel = addPanel(WebLoginPanelLayout::withPromptAndClose(460));
    ASSERT_TRUE(panel->open("https://www.example.com/login"));
    host.advance(WebLoginPanel::kSlideDuration);
    const ui::Label& prompt = *panel->prompt();
    EXPECT_EQ(prompt.frame(), gfx::Rect(10, 420, 170, 30));
    EXPECT_LE(prompt.font()->size(), 12);
    const drawn_text::Drawn drawn =
        drawn_text::drawnIn(*host.captureScreen(), prompt.convertRectToView(prompt.bounds(), nullptr));
    EXPECT_EQ(drawn_text::withoutBlanks(drawn.text), drawn_text::withoutBlanks(prompt.text()));
    EXPECT_FALSE(drawn.cut);
    panel->removeFromSuperview();
  }
  quilt::setLanguageOverride(std::nullopt);
}

TEST_F(LoginPanel, OpensThePageInTheBrowserAndTellsAcceptAndCancel) {
  const auto panel = addPanel(WebLoginPanelLayout::withPromptAndClose(460));
  EXPECT_TRUE(panel->open("https://www.example.com/services/auth/?api_key=k&perms=write&frob=f&api_sig=s"));
  EXPECT_EQ(browser->opened,
            std::vector<std::string>{
                "https://www.example.com/services/auth/?api_key=k&perms=write&frob=f&api_sig=s"});
  host.advance(WebLoginPanel::kSlideDuration);
  EXPECT_EQ(panel->frame(), gfx::Rect(0, 0, 320, 460));

  // Accepting only tells: the owner checks the login and slides the panel out.
  panel->acceptButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  host.advance(WebLoginPanel::kSlideDuration);
  EXPECT_EQ(told, std::vector<std::string>{"accept"});
  EXPECT_EQ(panel->frame().origin.y, 0);
  panel->slideOut();
  host.advance(WebLoginPanel::kSlideDuration);
  EXPECT_EQ(panel->frame().origin.y, 460);

  // Cancel and the close button tell and slide out.
  for (const auto& button : {panel->cancelButton(), panel->closeButton()}) {
    told.clear();
    ASSERT_TRUE(panel->open("https://www.example.com/login"));
    host.advance(WebLoginPanel::kSlideDuration);
    button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(told, std::vector<std::string>{"cancel"});
    host.advance(WebLoginPanel::kSlideDuration);
    EXPECT_EQ(panel->frame().origin.y, 460);
  }

  // Without a browser the page area says so.
  browser->available = false;
  EXPECT_FALSE(panel->open("https://www.example.com/login"));
  EXPECT_EQ(panel->pageNote()->text(), quilt::localizedText("LOGIN_PAGE_NOT_OPENED"));
}

template <typename Screen>
void captureBoth(Screen& screen) {
  const double h = screen.serviceView->bounds().size.height;
  auto prompted = screen.addPanel(WebLoginPanelLayout::withPromptAndClose(h));
  ASSERT_TRUE(prompted->open("https://www.example.com/services/auth/"));
  EXPECT_TRUE(screen.capture("login_panel_prompt_close"));
  prompted->removeFromSuperview();
  auto plain = screen.addPanel(WebLoginPanelLayout::buttonsOnly(h));
  ASSERT_TRUE(plain->open("https://www.example.com/api/auth"));
  EXPECT_TRUE(screen.capture("login_panel_buttons_only"));
}

TEST_F(LoginPanel, Captures) {
  captureBoth(*this);
}

TEST_F(TallLoginPanel, Captures) {
  captureBoth(*this);
}

}  // namespace
