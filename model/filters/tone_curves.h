// Spline tone curves: smooth 0-255 -> 0-255 mappings through a few control points.
//
// A ToneCurveSet is a fixed-size record owned by the filter that uses it (usually a local). The caller
// initialises it, gives each channel its point count and points in index order, builds the tables with a
// natural cubic spline and copies a channel's 256-entry table out. Building needs no heap storage.
#pragma once

#include <array>
#include <cstdint>

namespace quilt {

// A 256-entry lookup table indexed by a channel value.
using LookupTable = std::array<uint8_t, 256>;

struct ToneCurveSet {
  static constexpr int kMaxChannels = 3;
  static constexpr int kMaxPoints = 20;

  int32_t channelCount = 0;
  // Control points as (x, y) pairs per channel; unused points hold (-1, -1) after a reset.
  std::array<std::array<std::array<int32_t, 2>, kMaxPoints>, kMaxChannels> points{};
  // The lookup table of each channel, every entry 0-255.
  std::array<std::array<int32_t, 256>, kMaxChannels> tables{};
  // How many of each channel's points (0 to count - 1) a build uses.
  std::array<int32_t, kMaxChannels> pointCounts{};
};

// Stores the channel count (held to 0..3) and resets channels 0 to count - 1.
void initToneCurves(ToneCurveSet& set, int channelCount);

// Identity table; point 0 = (0, 0), point 19 = (255, 255), every other point (-1, -1). The point count
// stays as it was.
void resetToneCurve(ToneCurveSet& set, int channel);

// Stores one control point, its coordinates held to 0..255. A channel or index outside the set is ignored.
void setToneCurvePoint(ToneCurveSet& set, int channel, int index, int x, int y);

// Stores how many points the channel's build uses (held to 0..20).
void setToneCurvePointCount(ToneCurveSet& set, int channel, int count);

// Rebuilds the table of every channel in use from its points. A point whose x is not beyond the previous
// one's is left out (the curve must be a function of x); with no usable point the table is the identity,
// with one it is flat at that point's y.
void buildToneCurveTables(ToneCurveSet& set);

// Copies one channel's table; a channel outside the set copies the identity.
void copyToneCurveTable(const ToneCurveSet& set, int channel, LookupTable& destination);

}  // namespace quilt
