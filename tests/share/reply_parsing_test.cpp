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

TEST(ReplyParsing, AFormEncodedReplyIsDecodedOnce) {
  // A secret of reserved characters and a blank, as a provider's form reply writes it.
  EXPECT_EQ(quilt::parseFormEncodedReply("oauth_token=a%2Bb&oauth_token_secret=k%2B%2F%3D%26x+y%2525"),
            (ReplyFields{{"oauth_token", "a+b"}, {"oauth_token_secret", "k+/=&x y%25"}}));
  EXPECT_EQ(quilt::parseFormEncodedReply("oauth_token=t&oauth_token_secret=k%20x"),
            (ReplyFields{{"oauth_token", "t"}, {"oauth_token_secret", "k x"}}));
  // What does not decode to text stays as sent; the split is parseAmpersandQuery's.
  EXPECT_EQ(quilt::parseFormEncodedReply("a=100%&b=%FF&c=1=2&d%3D=x"),
            (ReplyFields{{"a", "100%"}, {"b", "%FF"}, {"d=", "x"}}));
}

}  // namespace
