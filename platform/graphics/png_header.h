// The size a PNG's header claims, read without decoding anything, for archive readers that check sizes
// against their limits before they decode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace gfx {

struct PixelSize {
  uint32_t width = 0;
  uint32_t height = 0;
};

// Nothing for bytes that do not start as a PNG does (signature, then the IHDR chunk).
std::optional<PixelSize> pngHeaderSize(const uint8_t* bytes, size_t size);

}  // namespace gfx
