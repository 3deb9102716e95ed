// Base64 in its several forms: RFC 4648 known answers, line breaking, the lenient decoder and the two
// buffer writers.
#include "share/kit/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/digest.h"

namespace {

using crypto::bytesOf;
using quilt::base64EncodingWithLineLength;
using quilt::dataWithBase64EncodedString;

std::string decodedText(std::string_view text) {
  const auto bytes = dataWithBase64EncodedString(text);
  return std::string(bytes.begin(), bytes.end());
}

TEST(Base64, Rfc4648KnownAnswersBothWays) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(base64EncodingWithLineLength(bytesOf(plain), 0), encoded);
    EXPECT_EQ(decodedText(encoded), plain);
  }
  const std::vector<uint8_t> high = {0xfb, 0xff, 0xbf};
  EXPECT_EQ(base64EncodingWithLineLength(high, 0), "+/+/");
}

TEST(Base64, BreaksLinesAfterGroupsThatReachTheLength) {
  const std::vector<uint8_t> data(120, 'x');  // 160 characters
  for (unsigned length : {76u, 70u}) {
    const std::string text = base64EncodingWithLineLength(data, length);
    const size_t firstBreak = text.find('\n');
    // 76 is a multiple of four; 70 is rounded up to the group that passes it.
    EXPECT_EQ(firstBreak, length == 76 ? 76u : 72u);
    std::string joined;
    for (char c : text)
      if (c != '\n') joined += c;
    EXPECT_EQ(joined, base64EncodingWithLineLength(data, 0));
  }
}

TEST(Base64, DecoderSkipsForeignCharactersAndStopsAtPadding) {
  EXPECT_EQ(decodedText("Zm9v\nYmFy"), "foobar");
  EXPECT_EQ(decodedText(" Zm 9v\r\nYm Fy "), "foobar");
  EXPECT_EQ(decodedText("Zm8=Zm9v"), "fo");  // nothing after the first "="
  EXPECT_EQ(decodedText("Zm9vY"), "foo`");   // a lone sextet still gives a byte
  EXPECT_EQ(decodedText("!!!"), "");
}

TEST(Base64, XmlRpcFormBreaksEveryNinetyBytes) {
  const std::vector<uint8_t> data(180, 'y');
  const std::string text = quilt::base64StringFromData(data, 0);
  EXPECT_EQ(text.find('\n'), 120u);  // 90 bytes are 120 characters
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
  // With a line length, groups that reach it end their line too.
  const std::string withLength = quilt::base64StringFromData(std::vector<uint8_t>(12, 'y'), 8);
  EXPECT_EQ(withLength, "eXl5eXl5\neXl5eXl5\n");
}

TEST(Base64, BufferWritersKeepToTheirRoom) {
  // A 20-byte digest needs 28 characters.
  const auto digest = crypto::sha1(bytesOf("abc"));
  char buffer[32] = {};
  size_t capacity = sizeof buffer;
  ASSERT_TRUE(quilt::base64EncodeToBuffer(digest, buffer, capacity));
  EXPECT_EQ(capacity, 28u);
  EXPECT_EQ(std::string(buffer, capacity), base64EncodingWithLineLength(digest, 0));
  size_t tooSmall = 27;
  EXPECT_FALSE(quilt::base64EncodeToBuffer(digest, buffer, tooSmall));
  EXPECT_EQ(tooSmall, 27u);
  // 19 groups: 18 full lines of 74 plus 4.
  const std::vector<uint8_t> long57(57, 0);
  size_t room = 78;
  std::vector<char> big(100);
  EXPECT_TRUE(quilt::base64EncodeToBuffer(long57, big.data(), room));
  EXPECT_EQ(room, 76u);

  char plain[8] = {};
  EXPECT_EQ(quilt::base64EncodeBytes(bytesOf("foobar"), sizeof plain, plain), 0);
  EXPECT_EQ(std::string(plain, 8), "Zm9vYmFy");
  char small[6] = {};
  EXPECT_EQ(quilt::base64EncodeBytes(bytesOf("foobar"), sizeof small, small), 1);
  EXPECT_EQ(std::string(small, 4), "Zm9v");
}

}  // namespace
