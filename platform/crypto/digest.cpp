#include "platform/crypto/digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdlib>

namespace crypto {

namespace {

// The digests cannot fail on valid input short of the library being broken or out of memory; both are
// fatal for the caller's integrity, so they end the process rather than hand back a wrong digest.
[[noreturn]] void digestFailed() {
  std::abort();
}

template <size_t N>
std::array<uint8_t, N> digest(const EVP_MD* type, std::span<const uint8_t> bytes) {
  std::array<uint8_t, N> out{};
  unsigned length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, type, nullptr) != 1 || length != N)
    digestFailed();
  return out;
}

}  // namespace

Md5Digest md5(std::span<const uint8_t> bytes) {
  return digest<16>(EVP_md5(), bytes);
}

Sha1Digest sha1(std::span<const uint8_t> bytes) {
  return digest<20>(EVP_sha1(), bytes);
}

Sha1Digest hmacSha1(std::span<const uint8_t> key, std::span<const uint8_t> message) {
  Sha1Digest out{};
  unsigned length = 0;
  // An empty key still needs a valid pointer.
  static const uint8_t kNoKey = 0;
  const uint8_t* keyBytes = key.empty() ? &kNoKey : key.data();
  if (!HMAC(EVP_sha1(), keyBytes, static_cast<int>(key.size()), message.data(), message.size(), out.data(),
            &length) ||
      length != out.size())
    digestFailed();
  return out;
}

std::string hexString(std::span<const uint8_t> bytes, HexCase letters) {
  const char* digits = letters == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    text.push_back(digits[b >> 4]);
    text.push_back(digits[b & 15]);
  }
  return text;
}

}  // namespace crypto
