// The percent-encodings, each against the characters that tell it apart from the others.
#include "share/kit/url_encoding.h"

#include <gtest/gtest.h>

namespace {

using namespace quilt;

TEST(UrlEncoding, EachEncoderKeepsItsOwnSet) {
  const std::string sample = "a-._~ !*'();:@&=+$,/?%#[]{}<>\"|^`\\\xc3\xa9";
  EXPECT_EQ(
      encode_url(sample),
      "a-._~%20%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D%7B%7D%3C%3E%22%7C%5E%60%5C%C3%A9");
  EXPECT_EQ(encodeOAuthString(sample), encode_url(sample));
  EXPECT_EQ(encode_string(sample),
            "a-._~%20!*'()%3B%3A%40%26%3D%2B%24%2C%2F%3F%25#[]%7B%7D%3C%3E%22%7C%5E%60%5C%C3%A9");
  EXPECT_EQ(urlencode(sample),
            "a-._~%20%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%%23%5B%5D{}<>\"%7C^`\\\xc3\xa9");
  EXPECT_EQ(form_data_encode("a b+c"), "a+b%2Bc");
  EXPECT_EQ(urlencode("a b%20"), "a%20b%20");  // "%" itself stays
  EXPECT_EQ(encodeAsURIComponent("a-_.~Z9 \xc3\xa9"), "a-_%2E%7EZ9%20%C3%A9");
  EXPECT_EQ(encodeOAuthString("a+b"), "a%2Bb");
}

TEST(UrlEncoding, DecodesEveryEscapeOrNothing) {
  EXPECT_EQ(decode_url("a%20b%2B%7c%C3%A9+"), "a b+|\xc3\xa9+");
  EXPECT_EQ(decode_url(encode_url("x&y=z \xe6\x97\xa5")), "x&y=z \xe6\x97\xa5");
  for (const char* broken : {"%", "%2", "%zz", "abc%4", "%C3", "%FF%FE"})
    EXPECT_FALSE(decode_url(broken)) << broken;
}

}  // namespace
