#include "share/kit/string_encryption.h"

#include "foundation/service_settings.h"
#include "platform/core/log.h"
#include "platform/core/property_list.h"
#include "platform/crypto/digest.h"
#include "share/kit/base64.h"

namespace quilt {

namespace {

Bytes settingBytes(const char* key) {
  const std::string text = serviceSetting(key);
  return Bytes(text.begin(), text.end());
}

std::optional<std::string> decipherText(const std::string& base64, const Bytes& key) {
  const Bytes cipher = dataWithBase64EncodedString(base64);
  const auto plain = StringEncryption::decrypt(cipher, key, StringEncryption::kPKCS7Padding);
  if (!plain) return std::nullopt;
  std::string text(plain->begin(), plain->end());
  if (!core::isValidUtf8(text)) return std::nullopt;
  return text;
}

std::optional<std::string> encipherText(const std::string& text, const Bytes& key) {
  const auto cipher = StringEncryption::encrypt(crypto::bytesOf(text), key, StringEncryption::kPKCS7Padding);
  if (!cipher) return std::nullopt;
  return base64EncodingWithLineLength(*cipher, 0);
}

}  // namespace

std::optional<Bytes> StringEncryption::encrypt(std::span<const uint8_t> plain, std::span<const uint8_t> key,
                                               unsigned options) {
  return doCipher(plain, key, crypto::CipherDirection::Encrypt, options);
}

std::optional<Bytes> StringEncryption::decrypt(std::span<const uint8_t> cipher, std::span<const uint8_t> key,
                                               unsigned options) {
  return doCipher(cipher, key, crypto::CipherDirection::Decrypt, options);
}

std::optional<Bytes> StringEncryption::doCipher(std::span<const uint8_t> data, std::span<const uint8_t> key,
                                                crypto::CipherDirection operation, unsigned options) {
  crypto::Aes128Key aesKey{};
  if (key.size() < aesKey.size()) {
    core::log("doCipher: key of %zu bytes is shorter than 16", key.size());
    return std::nullopt;
  }
  std::copy_n(key.begin(), aesKey.size(), aesKey.begin());
  const crypto::AesBlock zeroIv{};
  const auto padding = (options & kPKCS7Padding) ? crypto::Padding::Pkcs7 : crypto::Padding::None;
  return crypto::aes128Cbc(operation, data, aesKey, zeroIv, padding);
}

std::optional<std::string> StringEncryption::EncryptString(const std::string& text) {
  return encipherText(text, settingBytes(kShareStringKeySetting));
}

std::optional<std::string> StringEncryption::DecryptString(const std::string& text) {
  return decipherText(text, settingBytes(kShareStringKeySetting));
}

Bytes StringEncryption::md5data(const std::string& text) {
  const std::string hex = crypto::hexString(crypto::md5(crypto::bytesOf(text)), crypto::HexCase::Upper);
  return Bytes(hex.begin(), hex.end());
}

Bytes shareDatabaseKey() {
  return settingBytes(kShareDatabaseKeySetting);
}

std::string encipherStoredValue(const std::string& value) {
  // Only a key shorter than 16 bytes fails, and a setting like that must not silently store the clear
  // value: it stores nothing readable instead.
  return encipherText(value, shareDatabaseKey()).value_or(std::string());
}

std::optional<std::string> decipherStoredValue(const std::string& stored) {
  return decipherText(stored, shareDatabaseKey());
}

}  // namespace quilt
