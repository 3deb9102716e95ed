#include "tests/graphics/readability.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>

namespace readability {

using gfx::contrastRatio;
using gfx::relativeLuminance;

namespace {

// The luminance of a premultiplied ARGB32 pixel laid on black.
double pixelLuminance(uint32_t argb) {
  return relativeLuminance(((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                           (argb & 0xFF) / 255.0);
}

struct Pixels {
  cairo_surface_t* surface;
  int width, height;
  uint32_t at(int x, int y) const {
    uint32_t v;
    std::memcpy(&v,
                cairo_image_surface_get_data(surface) +
                    static_cast<size_t>(y) * cairo_image_surface_get_stride(surface) +
                    4 * static_cast<size_t>(x),
                4);
    return v;
  }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

double median(std::vector<double> values) {
  const auto middle = values.begin() + static_cast<long>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

std::string describe(const text_sidecar::Box& box) {
  std::ostringstream out;
  out << '"' << box.text << "\" at (" << box.x << ", " << box.y << ", " << box.width << " x " << box.height
      << ")";
  return out.str();
}

// Glyphs of two boxes over one another: they share columns and more than a quarter of the lower box's
// rows (a descender reaching into the next line's ascenders is no overlap).
bool overlaps(const text_sidecar::Box& a, const text_sidecar::Box& b) {
  const int columns = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const int rows = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return columns > 0 && rows * 4 > std::min(a.height, b.height);
}

// Two boxes side by side on one line closer than `gap` pixels: the words run together.
bool runTogether(const text_sidecar::Box& a, const text_sidecar::Box& b, double gap) {
  const int shared = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  if (shared * 2 < std::min(a.height, b.height)) return false;
  const int between = std::max(a.x, b.x) - std::min(a.x + a.width, b.x + b.width);
  return between >= 0 && between < gap;
}

}  // namespace

double requiredContrast(const text_sidecar::Box& box) {
  return box.size >= 24 || (box.bold && box.size >= 18.5) ? 3.0 : 4.5;
}

std::optional<Contrast> measure(cairo_surface_t* image, const text_sidecar::Box& box) {
  cairo_surface_flush(image);
  const Pixels pixels{image, cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)};
  std::vector<double> ring, inside;
  const int ringWidth = 3;
  for (int y = box.y - ringWidth; y < box.y + box.height + ringWidth; ++y) {
    for (int x = box.x - ringWidth; x < box.x + box.width + ringWidth; ++x) {
      if (!pixels.inside(x, y)) continue;
      const bool inBox = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
      (inBox ? inside : ring).push_back(pixelLuminance(pixels.at(x, y)));
    }
  }
  if (inside.empty()) return std::nullopt;
  Contrast c;
  c.background = median(ring.empty() ? inside : ring);
  // The fully covered glyph pixels: the most extreme fiftieth on one side of the background.
  const size_t count = std::max<size_t>(1, inside.size() / 50);
  auto glyphs = [&](bool lighter) {
    std::vector<double> side = inside;
    if (lighter)
      std::nth_element(side.begin(), side.begin() + static_cast<long>(count - 1), side.end(),
                       std::greater<>());
    else
      std::nth_element(side.begin(), side.begin() + static_cast<long>(count - 1), side.end());
    const double found = side[count - 1];
    return (lighter ? found < c.background : found > c.background) ? c.background : found;
  };
  const double drawn = relativeLuminance(((box.rgba >> 24) & 0xFF) / 255.0, ((box.rgba >> 16) & 0xFF) / 255.0,
                                         ((box.rgba >> 8) & 0xFF) / 255.0);
  c.text = glyphs(drawn > c.background);
  c.ratio = contrastRatio(c.text, c.background);
  if (box.outlined) {
    // Outlined glyphs read by whichever of fill and outline stands out more.
    const double other = glyphs(!(drawn > c.background));
    if (contrastRatio(other, c.background) > c.ratio)
      c.text = other, c.ratio = contrastRatio(other, c.background);
  }
  return c;
}

std::vector<Finding> check(cairo_surface_t* image, const text_sidecar::Sidecar& sidecar) {
  std::vector<Finding> findings;
  const auto& boxes = sidecar.boxes;
  for (const auto& box : boxes) {
    if (box.cut) findings.push_back({&box, describe(box) + " is cut off by the edge of what shows it"});
    const auto contrast = measure(image, box);
    if (!contrast) {
      findings.push_back({&box, describe(box) + " lies outside the capture"});
      continue;
    }
    if (contrast->ratio + 1e-9 < requiredContrast(box)) {
      std::ostringstream out;
      out.precision(2);
      out << std::fixed << describe(box) << " has contrast " << contrast->ratio
          << ":1 with its background, under " << requiredContrast(box) << ":1";
      findings.push_back({&box, out.str()});
    }
  }
  // Words of different texts closer than a point and a half run together; covering is worse.
  const double gap = 1.5 * sidecar.scale;
  for (size_t i = 0; i < boxes.size(); ++i) {
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      if (overlaps(boxes[i], boxes[j]))
        findings.push_back({&boxes[j], describe(boxes[j]) + " overlaps " + describe(boxes[i])});
      else if (runTogether(boxes[i], boxes[j], gap))
        findings.push_back({&boxes[j], describe(boxes[j]) + " runs into " + describe(boxes[i])});
    }
  }
  return findings;
}

}  // namespace readability
