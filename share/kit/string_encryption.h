// The text cipher of the account store: AES-128 in CBC mode with a zero initialisation vector and a
// 16-byte key, and the store's text form of an enciphered value (UTF-8, enciphered with PKCS#7 padding
// under the share-database key, Base64 on one line). Both keys are settings (service_settings.h).
// Nothing here logs the texts or the keys.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/crypto/aes.h"

namespace quilt {

using Bytes = std::vector<uint8_t>;

class StringEncryption {
 public:
  // The option flag the callers pass: PKCS#7 padding.
  static constexpr unsigned kPKCS7Padding = 1;

  // The key's first 16 bytes are used; a shorter key enciphers nothing (nothing comes back).
  static std::optional<Bytes> encrypt(std::span<const uint8_t> plain, std::span<const uint8_t> key,
                                      unsigned options);
  static std::optional<Bytes> decrypt(std::span<const uint8_t> cipher, std::span<const uint8_t> key,
                                      unsigned options);
  static std::optional<Bytes> doCipher(std::span<const uint8_t> data, std::span<const uint8_t> key,
                                       crypto::CipherDirection operation, unsigned options);

  // The text enciphered under the class key (setting "ShareStringKey"), as one line of Base64, and back.
  static std::optional<std::string> EncryptString(const std::string& text);
  static std::optional<std::string> DecryptString(const std::string& text);

  // The 32 upper-case hex digits of the MD5 of the text's UTF-8 bytes, as the bytes of that text.
  static Bytes md5data(const std::string& text);
};

// The share-database key (setting "ShareDatabaseKey") as bytes.
Bytes shareDatabaseKey();

// A value in the store's enciphered form, and back. Reading gives nothing when the text does not
// decipher under the key or is not UTF-8.
std::string encipherStoredValue(const std::string& value);
std::optional<std::string> decipherStoredValue(const std::string& stored);

}  // namespace quilt
