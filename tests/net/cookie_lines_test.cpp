/*
 * Checks that a page URL becomes a cookie target and that tab-separated cookie lines match it. The
 * URL's host is lowercased, its query dropped, and its scheme decides whether the target is
 * secure. A line matches only on a domain and path boundary and when its secure flag suits the
 * target. Malformed or empty lines never match.
 */
#include "platform/net/cookie_lines.h"

#include <gtest/gtest.h>

namespace {

using net::cookieLineMatches;
using net::CookieTarget;

TEST(CookieLines, MatchDomainPathAndSecurity) {
  // The mixed-case host and the "?x=1" query show normalisation: the host comes back lowercased
  // and the path stops before the query.
  const auto page = CookieTarget::fromURL("https://www.Example.com/account/photos?x=1");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->host, "www.example.com");
  EXPECT_EQ(page->path, "/account/photos");
  EXPECT_TRUE(page->secure);
  struct Case {
    const char* line;
    bool matches;
  };
  // Fields of each line, in tab order: domain, subdomain flag, path, secure flag, expiry, name,
  // value. The third case shows that a "#HttpOnly_" prefix still counts as a cookie line.
  const Case cases[] = {
      {".example.com\tTRUE\t/\tFALSE\t0\tsid\tv", true},
      {"example.com\tTRUE\t/account\tTRUE\t0\tsid\tv", true},
      {"#HttpOnly_www.example.com\tFALSE\t/account/\tFALSE\t0\tsid\tv", true},
      {"www.example.com\tFALSE\t/account/photos\tFALSE\t0\tsid\tv", true},
      {"example.com\tFALSE\t/\tFALSE\t0\tsid\tv", false},         // host-only cookie of another host
      {"ample.com\tTRUE\t/\tFALSE\t0\tsid\tv", false},            // not a domain boundary
      {"www.example.com\tFALSE\t/acc\tFALSE\t0\tsid\tv", false},  // not a path boundary
      {"www.example.com\tFALSE\t/account/photos/big\tFALSE\t0\tsid\tv", false},
      {"www.example.com\tFALSE\t\tFALSE\t0\tsid\tv", true},  // no path: the root
      {"garbage", false},
      {"", false},
  };
  // Streaming the line makes a failing case name itself in the test output.
  for (const Case& c : cases) EXPECT_EQ(cookieLineMatches(c.line, *page), c.matches) << c.line;

  const auto plain = CookieTarget::fromURL("http://www.example.com");
  ASSERT_TRUE(plain);
  // A URL with no path gets "/", and an http scheme makes the target not secure, so the
  // secure-only line below is refused.
  EXPECT_EQ(plain->path, "/");
  EXPECT_FALSE(cookieLineMatches("example.com\tTRUE\t/\tTRUE\t0\tsid\tv", *plain));  // secure only
  EXPECT_EQ(net::cookieLineName("a\tTRUE\t/\tFALSE\t0\tname\tvalue"), "name");
  // Neither a file URL nor unparsable text yields a target.
  EXPECT_FALSE(CookieTarget::fromURL("file:///etc/passwd"));
  EXPECT_FALSE(CookieTarget::fromURL("not a url"));
}

}  // namespace
