// The callback page's script in a real browser, once, end to end: headless Chromium opens the authorise
// address, the authorisation server sends it on to the loopback callback with the token in the fragment,
// and the page's script posts the fragment back with the session's state from the page's own origin; the
// dialog hands that token over, and the address bar no longer shows it. Skipped where Chromium or its
// driver is missing.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "foundation/service_settings.h"
#include "platform/core/user_defaults.h"
#include "platform/net/web_auth_session.h"
#include "platform/ui/view_controller.h"
#include "share/kit/reply_parsing.h"
#include "share/signin/renren_oauth_dialog.h"
#include "tests/net/net_test_support.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"

extern char** environ;

namespace {

bool onPath(const std::string& program) {
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string folder; std::getline(path, folder, ':');)
    if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

// The user's browser: the helper script opens the address in headless Chromium and keeps it running until
// finish() closes its input; what it printed is read then.
class HeadlessChromium : public net::BrowserOpener {
 public:
  ~HeadlessChromium() override { finish(); }
  bool openURL(const std::string& url) override {
    int input[2], output[2];
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    const std::string script =
        std::string(QUILT_SOURCE_DIR) + "/tests/share/browser/open_in_headless_chromium.py";
    const char* argv[] = {"python3", script.c_str(), url.c_str(), nullptr};
    const int failed = posix_spawnp(&pid_, "python3", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);
    input_ = input[1];
    output_ = output[0];
    return failed == 0;
  }
  // Lets the browser go; answers the script's exit status.
  int finish() {
    if (pid_ <= 0) return status_;
    close(input_);
    char buffer[4096];
    for (ssize_t n; (n = read(output_, buffer, sizeof buffer)) > 0;)
      output.append(buffer, static_cast<size_t>(n));
    close(output_);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_;
  }
  std::string output;

 private:
  pid_t pid_ = 0;
  int input_ = -1, output_ = -1, status_ = -1;
};

class TokenListener : public quilt::RenRenOAuthDialogDelegate {
 public:
  void RenRenOAuthDialogDidGetAccessToken(const std::shared_ptr<quilt::RenRenOAuthDialog>&,
                                          const std::string& token) override {
    tokens.push_back(token);
  }
  std::vector<std::string> tokens;
};

struct SignInInChromium : share_test::HeadlessShareScreen {
  std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
  void SetUp() override {
    window->setRootViewController(root);
    // The browser's start is counted in real time, the time-out in the host's faster clock.
    core::UserDefaults::standard().set(quilt::kWebSignInTimeoutSetting, 3600.0);
  }
  void TearDown() override {
    net::setBrowserOpener(nullptr);
    share_test::removeDefaults({quilt::kWebSignInTimeoutSetting});
    share_test::HeadlessShareScreen::TearDown();
  }
};

TEST_F(SignInInChromium, CallbackPageHandsTheFragmentsTokenBack) {
  if (!onPath("python3") || !(onPath("chromium") || onPath("chromium-browser")) || !onPath("chromedriver"))
    GTEST_SKIP() << "python3, chromium or chromedriver is not installed (scripts/setup installs them)";
  const std::string token = "195%7C5f2c%7C6d2e-in-the-fragment";
  net_test::FakeService authorisation;
  authorisation.route("/oauth/authorize", [&](const net::HttpServerRequest& request) {
    auto redirect = net::HttpServerResponse::text(302, "text/plain", "");
    redirect.headers.emplace_back("Location", quilt::parseAmpersandQuery(request.query).at("redirect_uri") +
                                                  "#access_token=" + token + "&expires_in=3600");
    return redirect;
  });
  auto browser = std::make_shared<HeadlessChromium>();
  net::setBrowserOpener(browser);
  auto listener = std::make_shared<TokenListener>();
  auto dialog = std::make_shared<quilt::RenRenOAuthDialog>();
  dialog->setDelegate(listener);
  dialog->setCallbackURL("http://graph.example.com/oauth/login_success.html");
  const std::string redirect = dialog->redirectURI();
  dialog->setURL(authorisation.url("/oauth/authorize") +
                 "?client_id=k&response_type=token&redirect_uri=" + redirect);
  dialog->show();

  const bool handedOver = runBoth([&] { return !listener->tokens.empty(); }, 120);
  const int status = browser->finish();
  if (status == 77) GTEST_SKIP() << browser->output;
  ASSERT_TRUE(handedOver) << "the script said: " << browser->output;
  EXPECT_EQ(status, 0) << browser->output;
  EXPECT_EQ(listener->tokens, std::vector<std::string>{token});
  // The browser went through the authorisation server to the callback page, whose script took the token
  // out of the address bar.
  EXPECT_EQ(authorisation.requestsTo("/oauth/authorize").size(), 1u);
  EXPECT_NE(browser->output.find("landed " + redirect + "\n"), std::string::npos) << browser->output;
  EXPECT_NE(browser->output.find("text You can close this page and return to Quiltorama."), std::string::npos)
      << browser->output;
  EXPECT_EQ(browser->output.find(token), std::string::npos) << browser->output;
  dialog->dismiss();
  host.advance(quilt::WebAuthDialog::kSlideDuration);
}

}  // namespace
