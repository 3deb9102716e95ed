// The OAuth service views on their roads against the standard OAuth provider (oauthlib,
// tests/share/oauth_provider): the provider's token steps and authorise pages reached through the loopback
// fake, which hands them on unchanged (so what the view signed is what the provider checks), and the
// service's own calls checked by the provider as they arrived.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/share/oauth_provider_client.h"
#include "tests/share/oauth_view_test_support.h"

namespace share_test {

struct ProviderRoads : OAuthViewScreen {
  OAuthProvider provider;

  void SetUp() override {
    const int started = provider.start();
    if (started == kProviderSkipped) GTEST_SKIP() << "oauthlib is not installed";
    ASSERT_EQ(started, 0);
    // Every road signs with token secrets that only a client decoding the replies once signs right.
    provider.endSecretsWith(kAwkwardSecretEnding);
    OAuthViewScreen::SetUp();
  }
  // The provider's token steps and authorise page, reached at the fake under `prefix`.
  void handOnTokenSteps(const std::string& prefix) {
    for (const char* step : {"/request_token", "/authorize", "/access_token"})
      fake.onPath(prefix + step, [this, step](const share_fakes::RecordedRequest& request) {
        return handOn(provider, request, std::string("/oauth") + step);
      });
  }
  std::string signedURL(const share_fakes::RecordedRequest& request) const {
    return fake.url(request.target);
  }
  // The requests to the path since the last look, each checked by the provider as a call with the access
  // token (once: a second look would be a replay, which the provider refuses).
  void expectAllSigned(const std::string& path) {
    const auto calls = fake.requestsTo("path:" + path);
    size_t& checked = checked_[path];
    ASSERT_GT(calls.size(), checked) << path;
    for (; checked < calls.size(); ++checked) {
      const auto verdict = provider.verifyResource(calls[checked], signedURL(calls[checked]));
      EXPECT_TRUE(verdict.valid) << path << ": " << verdict.reason;
    }
  }
  std::map<std::string, size_t> checked_;
  // Every awkward text on the first road, one on the road after signing in again.
  static std::vector<std::string> texts(int round) {
    const auto& all = trickyTexts();
    return round == 0 ? all : std::vector<std::string>{all.back()};
  }
  // Taps the login button until the view is signed in and its panel has gone.
  template <class View>
  bool signIn(const std::shared_ptr<View>& view) {
    return tapLogin(*view->loginButton(), [&] {
      return view->isLogined() && view->dialog() && !view->dialog()->superview() &&
             !(view->progressHUD() && view->progressHUD()->taskInProgress());
    });
  }
};

}  // namespace share_test
