// Digests against published known answers: RFC 1321 (MD5), FIPS 180 (SHA-1) and RFC 2202 (HMAC-SHA1).
#include "platform/crypto/digest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using crypto::bytesOf;
using crypto::hexString;

// hexString prints lowercase hex unless it is asked otherwise; the last case passes HexCase::Upper
// and expects capitals.
TEST(Digest, Md5AndSha1KnownAnswers) {
  EXPECT_EQ(hexString(crypto::md5(bytesOf(""))), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(hexString(crypto::md5(bytesOf("abc"))), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(hexString(crypto::md5(bytesOf("message digest"))), "f96b697d7cb7938d525a2f31aaf161d0");
  EXPECT_EQ(hexString(crypto::sha1(bytesOf("abc"))), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(hexString(crypto::sha1(bytesOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"))),
            "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
  EXPECT_EQ(hexString(crypto::sha1(bytesOf("")), crypto::HexCase::Upper),
            "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
}

TEST(Digest, HmacSha1MatchesRfc2202) {
  struct Case {
    std::vector<uint8_t> key;
    std::string data;
    const char* digest;
  };
  std::vector<uint8_t> counting;
  // The key bytes 1 through 25, built by a loop, for the fourth case.
  for (uint8_t b = 1; b <= 25; ++b) counting.push_back(b);
  // The two 80-byte keys are longer than SHA-1's 64-byte block, so HMAC hashes them first; the
  // shorter keys are padded with zeros to the block instead.
  const std::vector<Case> cases = {
      {std::vector<uint8_t>(20, 0x0b), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
      {{'J', 'e', 'f', 'e'}, "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
      {std::vector<uint8_t>(20, 0xaa), std::string(50, '\xdd'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
      {counting, std::string(50, '\xcd'), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
      {std::vector<uint8_t>(20, 0x0c), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
      {std::vector<uint8_t>(80, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
       "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
      {std::vector<uint8_t>(80, 0xaa),
       "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
       "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
  };
  for (const Case& c : cases) {
    // Streaming the data text names the failing case in the test output.
    EXPECT_EQ(hexString(crypto::hmacSha1(c.key, bytesOf(c.data))), c.digest) << c.data;
  }
}

TEST(Digest, HmacWithAnEmptyKeyIsDefined) {
  // RFC 2104 pads an empty key with zeros like any short key.
  EXPECT_EQ(hexString(crypto::hmacSha1({}, bytesOf(""))), "fbdb1d1b18aa6c08324b7d64b71fb76370690e1d");
}

}  // namespace
