// AES-128-CBC against NIST SP 800-38A (F.2.1/F.2.2), and what PKCS#7 padding does at block boundaries
// and with a wrong key or damaged data.
#include "platform/crypto/aes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/digest.h"

namespace {

using crypto::Aes128Key;
using crypto::AesBlock;
using crypto::CipherDirection;
using crypto::Padding;

std::vector<uint8_t> fromHex(const std::string& hex) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

template <typename Array>
Array arrayFromHex(const std::string& hex) {
  Array out{};
  const auto bytes = fromHex(hex);
  std::copy(bytes.begin(), bytes.end(), out.begin());
  return out;
}

const Aes128Key kNistKey = arrayFromHex<Aes128Key>("2b7e151628aed2a6abf7158809cf4f3c");
const AesBlock kNistIv = arrayFromHex<AesBlock>("000102030405060708090a0b0c0d0e0f");
const char* kNistPlain =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const char* kNistCipher =
    "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
    "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7";

TEST(Aes128Cbc, MatchesNistVectorsBothWays) {
  const auto cipher =
      crypto::aes128Cbc(CipherDirection::Encrypt, fromHex(kNistPlain), kNistKey, kNistIv, Padding::None);
  ASSERT_TRUE(cipher);
  EXPECT_EQ(crypto::hexString(*cipher), kNistCipher);
  const auto plain =
      crypto::aes128Cbc(CipherDirection::Decrypt, fromHex(kNistCipher), kNistKey, kNistIv, Padding::None);
  ASSERT_TRUE(plain);
  EXPECT_EQ(crypto::hexString(*plain), kNistPlain);
}

TEST(Aes128Cbc, Pkcs7PadsEveryLength) {
  const Aes128Key& key = kNistKey;
  const AesBlock zero{};
  struct Case {
    size_t plainLength, cipherLength;
  };
  for (const Case c : {Case{0, 16}, Case{15, 16}, Case{16, 32}, Case{17, 32}, Case{32, 48}}) {
    const std::vector<uint8_t> plain(c.plainLength, 'p');
    const auto cipher = crypto::aes128Cbc(CipherDirection::Encrypt, plain, key, zero, Padding::Pkcs7);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(cipher->size(), c.cipherLength) << c.plainLength;
    EXPECT_EQ(crypto::aes128Cbc(CipherDirection::Decrypt, *cipher, key, zero, Padding::Pkcs7), plain);
  }
  // The last block of a 16-byte text is a whole block of padding: sixteen 0x10 bytes under the key.
  const auto padded =
      crypto::aes128Cbc(CipherDirection::Encrypt, std::vector<uint8_t>(16, 'p'), key, zero, Padding::Pkcs7);
  const auto raw = crypto::aes128Cbc(CipherDirection::Decrypt, *padded, key, zero, Padding::None);
  ASSERT_TRUE(raw);
  EXPECT_EQ(std::vector<uint8_t>(raw->begin() + 16, raw->end()), std::vector<uint8_t>(16, 0x10));
}

TEST(Aes128Cbc, RefusesWhatCannotBeDeciphered) {
  const AesBlock zero{};
  const Aes128Key other = arrayFromHex<Aes128Key>("000102030405060708090a0b0c0d0e0f");
  const auto cipher = crypto::aes128Cbc(CipherDirection::Encrypt, crypto::bytesOf("secret value"), kNistKey,
                                        zero, Padding::Pkcs7);
  ASSERT_TRUE(cipher);
  // A wrong key leaves garbage padding (the chance that it still looks valid is about 1 in 256, and
  // this key and text are known not to).
  EXPECT_FALSE(crypto::aes128Cbc(CipherDirection::Decrypt, *cipher, other, zero, Padding::Pkcs7));
  // Cut short, or not a whole number of blocks.
  std::vector<uint8_t> damaged(cipher->begin(), cipher->end() - 1);
  EXPECT_FALSE(crypto::aes128Cbc(CipherDirection::Decrypt, damaged, kNistKey, zero, Padding::Pkcs7));
  EXPECT_FALSE(crypto::aes128Cbc(CipherDirection::Decrypt, {}, kNistKey, zero, Padding::Pkcs7));
  EXPECT_FALSE(
      crypto::aes128Cbc(CipherDirection::Encrypt, std::vector<uint8_t>(5), kNistKey, zero, Padding::None));
}

}  // namespace
