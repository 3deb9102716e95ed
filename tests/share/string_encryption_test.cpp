// The account store's cipher: the stored text form under the settings' keys, padding at block
// boundaries, and what a wrong key or damaged text read as.
#include "share/kit/string_encryption.h"

#include <gtest/gtest.h>

#include "foundation/service_settings.h"
#include "platform/core/user_defaults.h"
#include "platform/crypto/digest.h"
#include "share/kit/base64.h"
#include "tests/share/share_test_environment.h"

namespace {

using quilt::StringEncryption;

// Tests here change the cipher key settings in the user defaults, so TearDown removes both keys;
// the next test then reads with the keys the settings fall back to when unset, which, as
// WrongKeyOrDamagedTextReadsAsNothing shows, still decipher values stored under them.
struct StringCipher : ::testing::Test {
  void TearDown() override {
    share_test::removeDefaults({quilt::kShareDatabaseKeySetting, quilt::kShareStringKeySetting});
  }
};

TEST_F(StringCipher, StoredFormIsAesCbcUnderTheDatabaseKeyInBase64) {
  // Computed independently: AES-128-CBC, zero IV, PKCS#7, key "4826C93TWINEBELL", of "password".
  EXPECT_EQ(quilt::encipherStoredValue("password"), "TwHPVoloC3y9Fa5HN2jhqx==");
  // Deciphering the fixed text gives the clear value back, so the stored form can be read as well
  // as written.
  EXPECT_EQ(quilt::decipherStoredValue("TwHPVoloC3y9Fa5HN2jhqx=="), "password");
}

TEST_F(StringCipher, LengthsAtBlockBoundariesRoundTrip) {
  struct Case {
    std::string plain;
    size_t cipherBytes;
  };
  // PKCS#7 always adds 1 to 16 bytes of padding: empty text gives 16, 15 bytes give 16, 16 bytes
  // give 32 (a whole block of padding), 32 give 48, and the 17 bytes of the UTF-8 text with quote
  // and dashes give 32.
  for (const Case& c : {Case{"", 16}, Case{std::string(15, 'a'), 16}, Case{std::string(16, 'b'), 32},
                        Case{std::string(32, 'c'), 48}, Case{"p\xc3\xa4ss w\xc3\xb6rd '; --", 32}}) {
    const std::string stored = quilt::encipherStoredValue(c.plain);
    // The stored text is Base64, so decoding it gives the raw cipher bytes to count against whole
    // 16-byte blocks.
    EXPECT_EQ(quilt::dataWithBase64EncodedString(stored).size(), c.cipherBytes) << c.plain;
    EXPECT_EQ(quilt::decipherStoredValue(stored), c.plain);
  }
}

TEST_F(StringCipher, WrongKeyOrDamagedTextReadsAsNothing) {
  const std::string stored = quilt::encipherStoredValue("secret");
  // Under another 16-byte key the cipher text does not read back as text, and the result is empty
  // rather than garbage.
  core::UserDefaults::standard().set(quilt::kShareDatabaseKeySetting, "0000000000000000");
  EXPECT_FALSE(quilt::decipherStoredValue(stored));
  core::UserDefaults::standard().remove(quilt::kShareDatabaseKeySetting);
  EXPECT_TRUE(quilt::decipherStoredValue(stored));
  // Text cut short, a clear value never enciphered and an empty string each read as nothing.
  EXPECT_FALSE(quilt::decipherStoredValue(stored.substr(0, 10)));
  EXPECT_FALSE(quilt::decipherStoredValue("plain-token-value"));
  EXPECT_FALSE(quilt::decipherStoredValue(""));
  // A key setting shorter than 16 bytes stores nothing readable rather than the clear value.
  core::UserDefaults::standard().set(quilt::kShareDatabaseKeySetting, "short");
  EXPECT_EQ(quilt::encipherStoredValue("secret"), "");
}

// The class cipher uses the string key setting rather than the database key, so the same clear
// text gives different stored text, and changing only that setting spoils its reading.
TEST_F(StringCipher, ClassKeyTextCipherRoundTripsAndUsesItsOwnKey) {
  const auto enciphered = StringEncryption::EncryptString("hello");
  ASSERT_TRUE(enciphered);
  EXPECT_EQ(StringEncryption::DecryptString(*enciphered), "hello");
  EXPECT_NE(*enciphered, quilt::encipherStoredValue("hello"));
  core::UserDefaults::standard().set(quilt::kShareStringKeySetting, "another key 1234");
  EXPECT_NE(StringEncryption::DecryptString(*enciphered), "hello");
}

TEST_F(StringCipher, Md5DataIsUpperCaseHexText) {
  // md5data gives the 32 upper-case hex characters of the digest as bytes, not the 16 raw digest
  // bytes.
  const auto data = StringEncryption::md5data("hello");
  EXPECT_EQ(std::string(data.begin(), data.end()), "5D41402ABC4B2A76B9719D911017C592");
}

}  // namespace
