// The readers of the browser's return, one per kind of sign-in, over a table of callbacks each: results,
// callbacks without one, refusals and malformed or hostile ones.
#include "share/signin/callback_readers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using quilt::CallbackReading;

// One callback URL with the kind the reader must give it and, for a result, the expected value.
struct Case {
  std::string callback;
  CallbackReading::Kind kind;
  std::string value;  // the result; for Malformed any text will do
};

// Only Result compares the value. Malformed needs some reason text that does not contain "oauth_",
// so a reason cannot echo parameters from the URL. NoResult and Refused ignore the value.
void check(const std::function<CallbackReading(const std::string&)>& reader, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const CallbackReading reading = reader(c.callback);
    EXPECT_EQ(reading.kind, c.kind) << c.callback;
    if (c.kind == CallbackReading::Result) {
      EXPECT_EQ(reading.value, c.value) << c.callback;
    }
    if (c.kind == CallbackReading::Malformed) {
      EXPECT_FALSE(reading.value.empty()) << c.callback;
      // The reason never repeats what came in.
      EXPECT_EQ(reading.value.find("oauth_"), std::string::npos) << reading.value;
    }
  }
}

constexpr const char* kCallback = "http://www.example.com/oauth/callback";

// The verifier counts only when oauth_token matches "req+tok/1", written either percent-encoded or
// raw. A token with no verifier is no result, while a missing or different token, a verifier
// containing '=' or a bad escape is malformed. With two verifiers the last one is taken.
TEST(CallbackReaders, OAuthVerifierForTheRequestTokenOnly) {
  const std::string cb = kCallback;
  check([](const std::string& url) { return quilt::readOAuthVerifier(url, "req+tok/1"); },
        {
            {cb + "?oauth_token=req%2Btok%2F1&oauth_verifier=8273619", CallbackReading::Result, "8273619"},
            {cb + "?oauth_token=req+tok/1&oauth_verifier=v", CallbackReading::Result, "v"},
            {cb + "?oauth_verifier=a&oauth_token=req+tok/1&oauth_verifier=b", CallbackReading::Result, "b"},
            {cb + "?oauth_token=req%2Btok%2F1", CallbackReading::NoResult, ""},
            {cb, CallbackReading::NoResult, ""},
            {cb + "?oauth_verifier=123", CallbackReading::Malformed, ""},
            {cb + "?oauth_token=another&oauth_verifier=123", CallbackReading::Malformed, ""},
            {cb + "?oauth_token=req%2Btok%2F1&oauth_verifier=1=2", CallbackReading::Malformed, ""},
            {cb + "?oauth_token=%ZZ&oauth_verifier=1", CallbackReading::Malformed, ""},
        });
}

// The token is returned still percent-encoded, and '=' inside it stays part of it. The last
// access_token wins. An empty token is malformed, and a fragment with no token, even one giving an
// error_reason, is no result.
TEST(CallbackReaders, ImplicitGrantTokenStaysEncoded) {
  const std::string cb = kCallback;
  check(quilt::readImplicitGrantToken,
        {
            {cb + "#access_token=195%7C5f2c%7C6d2e&expires_in=3600", CallbackReading::Result,
             "195%7C5f2c%7C6d2e"},
            {cb + "#expires_in=3600&access_token=t", CallbackReading::Result, "t"},
            {cb + "#expires_in=3600", CallbackReading::NoResult, ""},
            {cb + "#error_reason=user_denied", CallbackReading::NoResult, ""},
            // Base64 padding and other "=" belong to the token.
            {cb + "#access_token=abc==", CallbackReading::Result, "abc=="},
            {cb + "#access_token=a=b&expires_in=0", CallbackReading::Result, "a=b"},
            {cb + "#access_token=abc==&access_token=xyz=", CallbackReading::Result, "xyz="},
            {cb + "#access_token=", CallbackReading::Malformed, ""},
            {cb + "#access_token=&expires_in=0", CallbackReading::Malformed, ""},
        });
}

// The token is percent-decoded and ends at the next '&'. An error in the query string means
// refused. An empty token, a dangling escape or escapes that decode to bytes that are not valid
// UTF-8 are malformed.
TEST(CallbackReaders, UserAgentTokenUpToTheNextAmpersandUnescaped) {
  const std::string cb = kCallback;
  check(quilt::readUserAgentToken,
        {
            {cb + "#access_token=195%7Cabc&expires_in=0", CallbackReading::Result, "195|abc"},
            // The last parameter: the whole rest is the token.
            {cb + "#expires_in=0&access_token=a%C3%A9=b", CallbackReading::Result, "a\xc3\xa9=b"},
            {cb + "#access_token=t&error_reason=x", CallbackReading::Result, "t"},
            {cb + "?error_reason=user_denied&error=access_denied", CallbackReading::Refused, ""},
            {cb + "#expires_in=0", CallbackReading::NoResult, ""},
            {cb + "#access_token=&expires_in=0", CallbackReading::Malformed, ""},
            {cb + "#access_token=%E9%", CallbackReading::Malformed, ""},
            {cb + "#access_token=%FF%FE", CallbackReading::Malformed, ""},
        });
}

}  // namespace
