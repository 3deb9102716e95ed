// The two passes most filters end in, tuned for speed: per-channel byte tables applied to each pixel's
// own channel values, or to its luma. Both set the unused byte to 255. Where the processor has 512-bit
// byte permutes the tables are applied 16 pixels at a time; elsewhere one pixel at a time, with the
// same results.
#pragma once

#include <cstdint>

#include "model/filters/filter_bitmap.h"

namespace quilt {

// R = red[R], G = green[G], B = blue[B]; each table has 256 entries.
void applyTablesToChannels(FilterBitmap& bitmap, const uint8_t* red, const uint8_t* green,
                           const uint8_t* blue);

// With L the pixel's luma: R = red[L], G = green[L], B = blue[L].
void applyTablesToLuma(FilterBitmap& bitmap, const uint8_t* red, const uint8_t* green, const uint8_t* blue);

// The same passes one pixel at a time on any processor: the reference the fast passes must match.
void applyTablesToChannelsOneByOne(FilterBitmap& bitmap, const uint8_t* red, const uint8_t* green,
                                   const uint8_t* blue);
void applyTablesToLumaOneByOne(FilterBitmap& bitmap, const uint8_t* red, const uint8_t* green,
                               const uint8_t* blue);

}  // namespace quilt
