// Unpredictable bytes from the system's cryptographic generator, for nonces and secrets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace crypto {

// Ends the process when the generator cannot deliver: a guessable value would be worse than none.
std::vector<uint8_t> randomBytes(size_t count);

}  // namespace crypto
