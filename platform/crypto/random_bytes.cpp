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

}  // namespace crypto
