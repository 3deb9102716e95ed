/*
 * Runs AES-128-CBC through one OpenSSL EVP context per call: set up with direction, key, IV and
 * padding, one update for the whole input, then the final step that pads, or checks and strips,
 * the last block. Any failed step answers nothing, and the unique_ptr frees the context on every
 * return.
 */
#include "platform/crypto/aes.h"

#include <openssl/evp.h>

#include <cstdint>
#include <memory>

namespace crypto {

std::optional<std::vector<uint8_t>> aes128Cbc(CipherDirection direction, std::span<const uint8_t> input,
                                              const Aes128Key& key, const AesBlock& iv, Padding padding) {
  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                &EVP_CIPHER_CTX_free);
  if (!context) return std::nullopt;
  const int encrypt = direction == CipherDirection::Encrypt ? 1 : 0;
  if (EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt) != 1)
    return std::nullopt;
  EVP_CIPHER_CTX_set_padding(context.get(), padding == Padding::Pkcs7 ? 1 : 0);

  // One block of spare room, since PKCS#7 enciphering adds up to 16 bytes: 32 bytes in give 48
  // out.
  std::vector<uint8_t> output(input.size() + 16);
  int written = 0;
  // EVP takes int lengths; the inputs here are passwords and tokens, far below that.
  if (input.size() > static_cast<size_t>(INT32_MAX - 16)) return std::nullopt;
  if (!input.empty() && EVP_CipherUpdate(context.get(), output.data(), &written, input.data(),
                                         static_cast<int>(input.size())) != 1)
    return std::nullopt;
  int last = 0;
  if (EVP_CipherFinal_ex(context.get(), output.data() + written, &last) != 1) return std::nullopt;
  // Trims to what was written, which drops the padding after deciphering.
  output.resize(static_cast<size_t>(written + last));
  return output;
}

}  // namespace crypto
