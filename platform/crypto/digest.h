// Message digests and keyed digests: MD5 and SHA-1 (the web services still sign and fingerprint with
// them), HMAC-SHA1, and lower- or upper-case hex text of any digest.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace crypto {

using Md5Digest = std::array<uint8_t, 16>;
using Sha1Digest = std::array<uint8_t, 20>;

// The bytes of a text, as the digests and ciphers take them.
inline std::span<const uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

Md5Digest md5(std::span<const uint8_t> bytes);
Sha1Digest sha1(std::span<const uint8_t> bytes);
// RFC 2104 over SHA-1; keys of any length (longer than a block are hashed first).
Sha1Digest hmacSha1(std::span<const uint8_t> key, std::span<const uint8_t> message);

enum class HexCase { Lower, Upper };
std::string hexString(std::span<const uint8_t> bytes, HexCase letters = HexCase::Lower);

}  // namespace crypto
