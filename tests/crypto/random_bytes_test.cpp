/*
 * Checks that random bytes come in the count asked for and differ on every call, and that URL-safe
 * random text carries six bits in each character.
 */
#include "platform/crypto/random_bytes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <utility>

namespace {

TEST(RandomBytes, GivesTheCountAskedAndDifferentBytesEachTime) {
  EXPECT_TRUE(crypto::randomBytes(0).empty());
  std::set<std::vector<uint8_t>> seen;
  for (int i = 0; i < 50; ++i) {
    const auto bytes = crypto::randomBytes(16);
    ASSERT_EQ(bytes.size(), 16u);
    seen.insert(bytes);
  }
  EXPECT_EQ(seen.size(), 50u);
}

TEST(RandomURLSafeText, HasSixBitsACharacterFromTheURLSafeAlphabet) {
  // The character count is the bit count divided by six, rounded up: 16 bytes are 128 bits, 128 /
  // 6 is about 21.3, so 22 characters; 1 byte (8 bits) gives 2.
  for (const auto& [bytes, characters] : {std::pair<size_t, size_t>{0, 0}, {1, 2}, {2, 3}, {3, 4}, {16, 22}})
    EXPECT_EQ(crypto::randomURLSafeText(bytes).size(), characters) << bytes;
  // Every one of the 64 characters turns up, and nothing else; no two texts are alike.
  std::set<char> characters;
  std::set<std::string> texts;
  for (int i = 0; i < 200; ++i) {
    const std::string text = crypto::randomURLSafeText(16);
    characters.insert(text.begin(), text.end());
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), 200u);
  // 200 texts of 22 characters each give 4400 draws, enough for all 64 characters to show up; a
  // lower count would mean a smaller alphabet.
  EXPECT_EQ(characters.size(), 64u);
  for (const char c : characters)
    EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << c;
}

}  // namespace
