/*
 * Turns each channel's control points into a 256-entry lookup table. buildChannel keeps the usable
 * points in order, then writes the identity, a flat table, or calls buildSplineTable, which solves
 * for the natural spline's second derivatives and samples the curve at every integer x. The other
 * setters only store points, counts and the channel count, each held to its range, so the tables
 * change only when buildToneCurveTables runs; points and counts must be set before it.
 * copyToneCurveTable reads a built table back as bytes.
 */
#include "model/filters/tone_curves.h"

#include <algorithm>

#include "platform/core/log.h"

namespace quilt {

namespace {

// Checks against the channel count in use, not the array size, so a channel at or beyond
// channelCount is treated as outside the set.
bool validChannel(const ToneCurveSet& set, int channel) {
  return channel >= 0 && channel < set.channelCount;
}

// Natural cubic spline through points (xs[i], ys[i]), i < n, n >= 2, xs strictly increasing, written
// into table entries xs[0]..xs[n-1]; the entries outside are flat at the end points' y.
void buildSplineTable(const double* xs, const double* ys, int n, std::array<int32_t, 256>& table) {
  constexpr int kMax = ToneCurveSet::kMaxPoints;
  // Tridiagonal system for the second derivatives: row i is (a, b, d) with right side r.
  std::array<double, kMax> a{}, b{}, d{}, r{};
  // Rows 0 and n - 1 are just 1 with right side 0, which fixes both end second derivatives at
  // zero: the natural spline's ends.
  b[0] = 1;
  b[n - 1] = 1;
  for (int i = 1; i < n - 1; ++i) {
    a[i] = (xs[i] - xs[i - 1]) / 6;
    b[i] = (xs[i + 1] - xs[i - 1]) / 3;
    d[i] = (xs[i + 1] - xs[i]) / 6;
    r[i] = (ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i]) - (ys[i] - ys[i - 1]) / (xs[i] - xs[i - 1]);
  }
  // The forward pass clears the sub-diagonal and the backward pass the super-diagonal, leaving a
  // diagonal system whose answers are r[i] / b[i].
  for (int i = 1; i < n; ++i) {
    const double g = a[i] / b[i - 1];
    b[i] -= g * d[i - 1];
    a[i] = 0;
    r[i] -= g * r[i - 1];
  }
  for (int i = n - 2; i >= 0; --i) {
    const double e = d[i] / b[i + 1];
    b[i] -= e * a[i + 1];
    d[i] = 0;
    r[i] -= e * r[i + 1];
  }
  std::array<double, kMax> y2{};
  for (int i = 0; i < n; ++i) y2[i] = r[i] / b[i];

  const int first = static_cast<int>(xs[0]), last = static_cast<int>(xs[n - 1]);
  for (int v = 0; v < first; ++v) table[v] = static_cast<int32_t>(ys[0]);
  // With the points (0, 0) and (255, 255) both second derivatives are 0, so s = u * 0 + t * 255 =
  // v and the table comes out as the identity.
  for (int l = 0; l < n - 1; ++l) {
    const double h = xs[l + 1] - xs[l];
    // Each segment includes both its ends, so a shared point is written twice, both times with its
    // own y.
    for (int v = static_cast<int>(xs[l]); v <= static_cast<int>(xs[l + 1]); ++v) {
      const double t = (v - xs[l]) / h, u = 1 - t;
      const double s =
          u * ys[l] + t * ys[l + 1] + (h * h / 6) * ((u * u * u - u) * y2[l] + (t * t * t - t) * y2[l + 1]);
      // Cut toward zero, then held to 0..255 (a curve may overshoot between its points).
      table[v] = std::clamp(static_cast<int32_t>(s), 0, 255);
    }
  }
  for (int v = last + 1; v < 256; ++v) table[v] = static_cast<int32_t>(ys[n - 1]);
}

void buildChannel(ToneCurveSet& set, int channel) {
  constexpr int kMax = ToneCurveSet::kMaxPoints;
  double xs[kMax], ys[kMax];
  int n = 0;
  // A stored count outside 0..20 is held there, so the loop never reads past the points array.
  const int count = std::clamp(set.pointCounts[channel], 0, kMax);
  for (int i = 0; i < count; ++i) {
    const auto& p = set.points[channel][i];
    // Negative coordinates mark unset points, as a reset leaves them; x must exceed the last kept
    // x, so points at x 0, 128, 128, 255 keep 0, 128 and 255.
    if (p[0] < 0 || p[1] < 0 || (n > 0 && p[0] <= xs[n - 1])) {
      core::log("tone curve: channel %d point %d (%d, %d) is unset or not beyond the previous x; left out",
                channel, i, p[0], p[1]);
      continue;
    }
    xs[n] = p[0];
    ys[n] = p[1];
    ++n;
  }
  auto& table = set.tables[channel];
  if (n == 0) {
    for (int v = 0; v < 256; ++v) table[v] = v;
  } else if (n == 1) {
    table.fill(static_cast<int32_t>(ys[0]));
  } else {
    buildSplineTable(xs, ys, n, table);
  }
}

}  // namespace

void initToneCurves(ToneCurveSet& set, int channelCount) {
  set.channelCount = std::clamp(channelCount, 0, ToneCurveSet::kMaxChannels);
  for (int c = 0; c < set.channelCount; ++c) resetToneCurve(set, c);
}

void resetToneCurve(ToneCurveSet& set, int channel) {
  if (channel < 0 || channel >= ToneCurveSet::kMaxChannels) return;
  auto& points = set.points[channel];
  points.fill({-1, -1});
  points.front() = {0, 0};
  points.back() = {255, 255};
  for (int v = 0; v < 256; ++v) set.tables[channel][v] = v;
}

void setToneCurvePoint(ToneCurveSet& set, int channel, int index, int x, int y) {
  if (channel < 0 || channel >= ToneCurveSet::kMaxChannels || index < 0 ||
      index >= ToneCurveSet::kMaxPoints) {
    core::log("tone curve: point %d of channel %d is outside the set; ignored", index, channel);
    return;
  }
  // Clamping to 0..255 means this cannot store the (-1, -1) mark of an unset point.
  set.points[channel][index] = {std::clamp(x, 0, 255), std::clamp(y, 0, 255)};
}

void setToneCurvePointCount(ToneCurveSet& set, int channel, int count) {
  if (channel < 0 || channel >= ToneCurveSet::kMaxChannels) return;
  set.pointCounts[channel] = std::clamp(count, 0, ToneCurveSet::kMaxPoints);
}

void buildToneCurveTables(ToneCurveSet& set) {
  for (int c = 0; c < set.channelCount; ++c) buildChannel(set, c);
}

void copyToneCurveTable(const ToneCurveSet& set, int channel, LookupTable& destination) {
  for (int v = 0; v < 256; ++v) {
    // The stored entry is clamped again before being narrowed to a byte.
    destination[v] =
        static_cast<uint8_t>(validChannel(set, channel) ? std::clamp(set.tables[channel][v], 0, 255) : v);
  }
}

}  // namespace quilt
