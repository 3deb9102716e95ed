// AES-128 in CBC mode, with or without PKCS#7 padding.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace crypto {

using Aes128Key = std::array<uint8_t, 16>;
using AesBlock = std::array<uint8_t, 16>;

enum class CipherDirection { Encrypt, Decrypt };
enum class Padding { None, Pkcs7 };

// Enciphers or deciphers the whole input. With PKCS#7 enciphering always adds 1 to 16 bytes and
// deciphering checks and strips them. Nothing comes back when the input does not fit the mode (without
// padding, a length that is not a multiple of 16; when deciphering, such a length or a wrong padding,
// which is what a wrong key or damaged data give).
std::optional<std::vector<uint8_t>> aes128Cbc(CipherDirection direction, std::span<const uint8_t> input,
                                              const Aes128Key& key, const AesBlock& iv, Padding padding);

}  // namespace crypto
