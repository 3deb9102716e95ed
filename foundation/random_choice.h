// Random choices drawn from the process-wide random source (platform/core/random.h), which tests seed.
#pragma once

#include <span>

#include "platform/graphics/color.h"

namespace quilt {

// Fills `values` with distinct integers in [low, high]; answers the last value drawn, or low when there
// is nothing to fill. When the range holds fewer values than asked for, every value of the range is used
// once and the remaining slots repeat values of the range (logged), instead of drawing forever.
int pickDistinctRandoms(int low, int high, std::span<int> values);

// An integer in [low, high] other than `excluded`. When the range holds no other value the answer is low
// (logged).
int randomIntExcept(int low, int high, int excluded);

// One of the cell colours, drawn at random (the colours that stand twice in the table are twice as
// likely).
gfx::Color randomCellColor();

}  // namespace quilt
