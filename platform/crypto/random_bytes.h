// Unpredictable bytes from the system's cryptographic generator, for nonces and secrets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace crypto {

// Ends the process when the generator cannot deliver: a guessable value would be worse than none.
std::vector<uint8_t> randomBytes(size_t count);

// That many random bytes written in the URL-safe Base64 alphabet ("A-Z a-z 0-9 - _") without padding, so
// the text can stand in a path, a query or a script as it is: 16 bytes give 22 characters.
std::string randomURLSafeText(size_t byteCount);

}  // namespace crypto
