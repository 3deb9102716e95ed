// What a sign-in's loopback callback takes from a request: the host it is addressed to, the origin of a
// post, and the state and fragment of the body the callback page posts, with hostile variants of each.
#include "platform/net/web_auth_callback.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A state of 22 URL-safe characters; the body's state field must equal it exactly, so it cannot be
// shortened or lengthened.
constexpr const char* kState = "q8Zr-3_kLmN0pQrStUvWxy";

// Builds a POST head with only the given headers, so each case varies nothing but its headers.
net::HttpRequestHead withHeaders(net::HttpHeaders headers) {
  net::HttpRequestHead head;
  head.method = "POST";
  head.headers = std::move(headers);
  return head;
}

// The Host header must equal address and port exactly, and its name may be in any case. A missing
// port, a longer port, the name localhost or another host name are all refused.
TEST(WebAuthCallback, TakesOnlyRequestsAddressedToTheLoopbackServerByItsAddress) {
  const struct {
    net::HttpHeaders headers;
    bool taken;
  } cases[] = {
      {{{"Host", "127.0.0.1:4711"}}, true},
      {{{"host", "127.0.0.1:4711"}}, true},
      {{}, false},
      {{{"Host", "127.0.0.1"}}, false},
      {{{"Host", "127.0.0.1:47110"}}, false},
      {{{"Host", "localhost:4711"}}, false},
      {{{"Host", "rebound.example.com:4711"}}, false},
  };
  // The failure message names the case by its Host value, or by "none" for an empty header list.
  for (const auto& c : cases)
    EXPECT_EQ(net::isAddressedTo(withHeaders(c.headers), "127.0.0.1:4711"), c.taken)
        << (c.headers.empty() ? "none" : c.headers[0].second);
}

// The scheme compares without regard to case, but https, an extra port digit, null and other hosts
// are refused. A Referer counts only when there is no Origin and it starts with the origin
// followed by a path.
TEST(WebAuthCallback, TakesPostsOnlyFromThePagesOrigin) {
  const std::string origin = "http://127.0.0.1:4711";
  const struct {
    net::HttpHeaders headers;
    bool taken;
  } cases[] = {
      {{{"Origin", origin}}, true},
      {{{"Origin", "HTTP://127.0.0.1:4711"}}, true},
      {{{"Referer", origin + "/abc"}}, true},
      {{}, false},
      {{{"Origin", "null"}}, false},
      {{{"Origin", "https://127.0.0.1:4711"}}, false},
      {{{"Origin", origin + "1"}}, false},
      {{{"Origin", "http://evil.example.com"}}, false},
      // An Origin, when sent, decides even with a Referer that would do.
      {{{"Origin", "http://evil.example.com"}, {"Referer", origin + "/abc"}}, false},
      {{{"Referer", origin}}, false},
      {{{"Referer", origin + "1/abc"}}, false},
      {{{"Referer", "http://evil.example.com/" + origin + "/"}}, false},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& [name, value] : c.headers) shown += name + ": " + value + "; ";
    EXPECT_EQ(net::comesFromOrigin(withHeaders(c.headers), origin), c.taken) << shown;
  }
}

TEST(WebAuthCallback, ReadsTheFragmentOnlyWithTheSessionsState) {
  // The fragment carries its own state=x, which must come back unchanged as part of the fragment
  // and not be read as the session's state.
  const std::string fragment = "access_token=195%7Cabc&expires_in=3600&state=x";
  EXPECT_EQ(net::callbackPostBody(kState, fragment),
            std::string("state=") + kState + "&fragment=" + fragment);
  EXPECT_EQ(net::postedFragment(net::callbackPostBody(kState, fragment), kState), fragment);
  // A fragment of exactly kMaxPostedFragmentBytes is still accepted; one byte more is refused
  // among the cases below.
  EXPECT_EQ(net::postedFragment(net::callbackPostBody(kState, std::string(net::kMaxPostedFragmentBytes, 'a')),
                                kState)
                ->size(),
            net::kMaxPostedFragmentBytes);

  const std::string state = kState;
  // Each body must be refused. The cases cover a missing, empty or altered state, a missing or
  // empty fragment, a wrong field name or case, a leading space, spaces, a newline, DEL, non-ASCII
  // bytes, an oversized fragment and a NUL after the state.
  for (const std::string& body : {
           std::string(),
           fragment,
           "fragment=" + fragment,
           "state=&fragment=" + fragment,
           "state=" + state.substr(1) + "&fragment=" + fragment,
           "state=" + state + "x&fragment=" + fragment,
           "state=" + state + "&fragment=",
           "state=" + state,
           "state=" + state + "&",
           "state=" + state + "&fragmentx=" + fragment,
           "STATE=" + state + "&fragment=" + fragment,
           " state=" + state + "&fragment=" + fragment,
           "state=" + state + "&fragment=a b",
           "state=" + state + "&fragment=a\nb",
           "state=" + state + "&fragment=a\x7f",
           "state=" + state + "&fragment=\xc3\xa9",
           "state=" + state + "&fragment=" + std::string(net::kMaxPostedFragmentBytes + 1, 'a'),
           "state=" + state + std::string("\0&fragment=a", 12),
       })
    EXPECT_FALSE(net::postedFragment(body, kState)) << body.substr(0, 80);
  // A session without a state takes nothing.
  EXPECT_FALSE(net::postedFragment("state=&fragment=a", ""));
}

}  // namespace
