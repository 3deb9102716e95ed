// Comparing a drawn Image with a stored PNG fixture, for drawing tests.
//
//   EXPECT_TRUE(matchesFixture(image, "gradients"));
//
// A name without a slash is a file in tests/fixtures/graphics/, one with a slash is relative to
// tests/fixtures/ (e.g. "ui/button_pressed"); ".png" is added. Pixels are compared as premultiplied
// ARGB: they match when every channel differs by at most `tolerance` (0..255), and the image matches
// when the sizes agree and at most maxDifferentFraction of its pixels do not match.
//
// With the environment variable QUILT_UPDATE_FIXTURES=1 the fixture is (re)written from the image
// instead. On a mismatch the actual image is written to fixture-failures/<name>.png under the test's
// working directory (the build tree when run by ctest), for looking at. The file is header-only so
// that any test folder can include it without build changes.
//
// An image that carries the marks of its text (captures of the screen and of views) has them written
// beside its fixture as <name>.text (see text_sidecar.h), where the readability check of every stored
// capture finds them; a capture whose boxes file lists other texts does not match.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics/image.h"
#include "tests/graphics/text_sidecar.h"

namespace pixel_compare_detail {

// An ARGB32 copy of the surface (RGB24 and A8 surfaces become ARGB32); the caller destroys it.
inline cairo_surface_t* argbCopy(cairo_surface_t* source) {
  const int width = cairo_image_surface_get_width(source), height = cairo_image_surface_get_height(source);
  cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(copy);
  cairo_set_source_surface(cr, source, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(copy);
  return copy;
}

inline uint32_t pixelAt(cairo_surface_t* s, int x, int y) {
  const unsigned char* row =
      cairo_image_surface_get_data(s) + static_cast<size_t>(y) * cairo_image_surface_get_stride(s);
  uint32_t v;
  std::memcpy(&v, row + 4 * x, 4);
  return v;
}

inline int channelDifference(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8)
    most = std::max(most,
                    std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return most;
}

inline std::string hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", v);
  return text;
}

inline std::filesystem::path fixturePath(const std::string& name) {
  const std::filesystem::path root = QUILT_FIXTURE_DIR;
  return (name.find('/') == std::string::npos ? root / "graphics" / name : root / name).concat(".png");
}

inline bool writePng(cairo_surface_t* surface, const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace pixel_compare_detail

inline testing::AssertionResult matchesFixture(const gfx::ImagePtr& image, const std::string& name,
                                               int tolerance = 2, double maxDifferentFraction = 0.001) {
  namespace d = pixel_compare_detail;
  if (!image) return testing::AssertionFailure() << "no image for fixture " << name;
  const std::filesystem::path expectedPath = d::fixturePath(name);
  cairo_surface_t* actual = d::argbCopy(image->surface());
  struct Release {
    cairo_surface_t* s;
    ~Release() { cairo_surface_destroy(s); }
  } releaseActual{actual};

  const gfx::TextMarksPtr marks = gfx::textMarksOf(*image);
  const std::filesystem::path boxesPath = text_sidecar::pathFor(expectedPath);
  const char* update = std::getenv("QUILT_UPDATE_FIXTURES");
  if (update && std::string(update) == "1") {
    if (!d::writePng(actual, expectedPath))
      return testing::AssertionFailure() << "could not write fixture " << expectedPath;
    std::error_code ignored;
    if (!marks)
      std::filesystem::remove(boxesPath, ignored);
    else if (!text_sidecar::write(boxesPath, image->scale(), *marks))
      return testing::AssertionFailure() << "could not write text boxes " << boxesPath;
    return testing::AssertionSuccess() << "fixture " << expectedPath << " written";
  }
  if (marks) {
    // Boxes written with the capture must still tell its texts (a capture written before the boxes were
    // kept has none yet: the readability check lists those).
    if (const auto stored = text_sidecar::read(boxesPath)) {
      std::vector<std::string> storedTexts, drawnTexts;
      for (const auto& box : stored->boxes) storedTexts.push_back(box.text);
      for (const auto& box : text_sidecar::boxesOf(*marks)) drawnTexts.push_back(box.text);
      if (storedTexts != drawnTexts)
        return testing::AssertionFailure() << "text boxes " << boxesPath << " list other texts"
                                           << " (run with QUILT_UPDATE_FIXTURES=1 to write them anew)";
    }
  }

  const std::filesystem::path failurePath =
      std::filesystem::current_path() / "fixture-failures" / (name + ".png");
  auto fail = [&]() {
    d::writePng(actual, failurePath);
    return testing::AssertionFailure();
  };
  cairo_surface_t* loaded = cairo_image_surface_create_from_png(expectedPath.c_str());
  Release releaseLoaded{loaded};
  if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS)
    return fail() << "fixture " << expectedPath
                  << " missing or unreadable (run with QUILT_UPDATE_FIXTURES=1 to "
                  << "create it); actual image in " << failurePath;
  cairo_surface_t* expected = d::argbCopy(loaded);
  Release releaseExpected{expected};

  const int width = cairo_image_surface_get_width(actual), height = cairo_image_surface_get_height(actual);
  const int ew = cairo_image_surface_get_width(expected), eh = cairo_image_surface_get_height(expected);
  if (width != ew || height != eh)
    return fail() << name << ": size " << width << "x" << height << " differs from the fixture's " << ew
                  << "x" << eh << "; actual image in " << failurePath;

  long different = 0;
  int worst = 0, firstX = -1, firstY = -1;
  uint32_t firstActual = 0, firstExpected = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t a = d::pixelAt(actual, x, y), e = d::pixelAt(expected, x, y);
      const int diff = d::channelDifference(a, e);
      worst = std::max(worst, diff);
      if (diff <= tolerance) continue;
      if (different++ == 0) firstX = x, firstY = y, firstActual = a, firstExpected = e;
    }
  }
  const double allowed = maxDifferentFraction * width * height;
  if (different > allowed)
    return fail() << name << ": " << different << " of " << width * height << " pixels differ by more than "
                  << tolerance << " (largest difference " << worst << "); first at (" << firstX << ", "
                  << firstY << "): actual " << d::hex(firstActual) << ", expected " << d::hex(firstExpected)
                  << "; actual image in " << failurePath;
  return testing::AssertionSuccess();
}
