/*
 * Draws bytes from OpenSSL's generator and, for text, packs them six bits at a time into a
 * 64-character alphabet.
 */
#include "platform/crypto/random_bytes.h"

#include <openssl/rand.h>

#include <climits>
#include <cstdlib>

namespace crypto {

std::vector<uint8_t> randomBytes(size_t count) {
  std::vector<uint8_t> bytes(count);
  if (count > INT_MAX || (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1)) std::abort();
  return bytes;
}

std::string randomURLSafeText(size_t byteCount) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  const std::vector<uint8_t> bytes = randomBytes(byteCount);
  std::string text;
  uint32_t bits = 0;
  int pending = 0;
  for (const uint8_t byte : bytes) {
    bits = (bits << 8) | byte;
    pending += 8;
    // Only the low `pending` bits are unread, at most 12, so bits shifted out of the 32-bit word
    // never matter.
    for (; pending >= 6; pending -= 6) text += kAlphabet[(bits >> (pending - 6)) & 63];
  }
  // 16 bytes are 128 bits: 21 characters use 126, and the last 2 bits, shifted up, give the 22nd.
  if (pending > 0) text += kAlphabet[(bits << (6 - pending)) & 63];
  return text;
}

}  // namespace crypto
