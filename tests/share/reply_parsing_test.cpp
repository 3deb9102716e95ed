#include "share/kit/reply_parsing.h"

#include <gtest/gtest.h>

namespace {

using quilt::parseAmpersandQuery;
using quilt::parseAuthResponse;
using quilt::ReplyFields;

TEST(ReplyParsing, KeepsOnlyNameValuePieces) {
  EXPECT_EQ(
      parseAmpersandQuery("oauth_token=a%2Bb&oauth_token_secret=s&oauth_callback_confirmed=true"),
      (ReplyFields{
          {"oauth_token", "a%2Bb"}, {"oauth_token_secret", "s"}, {"oauth_callback_confirmed", "true"}}));
  // A piece without "=" and one with two are skipped; a later name wins; empty names and values count.
  EXPECT_EQ(parseAmpersandQuery("flag&a=1&b=2=3&a=4&=x&c="), (ReplyFields{{"a", "4"}, {"", "x"}, {"c", ""}}));
  EXPECT_EQ(parseAuthResponse("SID=1\nLSID=2\nAuth=xyz", "\n"),
            (ReplyFields{{"SID", "1"}, {"LSID", "2"}, {"Auth", "xyz"}}));
  EXPECT_TRUE(parseAmpersandQuery("").empty());
  EXPECT_TRUE(parseAmpersandQuery("<html>error</html>").empty());
  EXPECT_EQ(quilt::parseQueryString("a=1;;b=2", ";"), (ReplyFields{{"a", "1"}, {"b", "2"}}));
}

}  // namespace
