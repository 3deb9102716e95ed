// Camera-like JPEG files for the tests of the photos' copies: a photo-like picture stored turned with its
// orientation in EXIF, the same file written progressive, and how far apart two pictures look upright.
#pragma once

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/graphics/image_codecs.h"
#include "platform/graphics/image_ops.h"
#include "tests/graphics/codec_test_support.h"

namespace camera_photo {

using codec_test::Bytes;

// A photo-like picture: smooth gradients under soft waves of detail. (Sharp edges a few pixels apart
// would differ between any two encodings whose 8 x 8 blocks fall elsewhere, as those of a turned copy do.)
inline gfx::ImagePtr photoLikePicture(int width, int height) {
  return codec_test::makeImage(width, height, [&](int x, int y) {
    const auto r = static_cast<uint32_t>(x * 255 / width), g = static_cast<uint32_t>(y * 255 / height);
    const auto b = static_cast<uint32_t>(128 + 100 * std::sin(x / 23.0) * std::cos(y / 19.0));
    return 0xFF000000u | (r << 16) | (g << 8) | b;
  });
}

// The picture stored width x height as a camera writes it, with the orientation in EXIF; empty when it
// could not be encoded.
inline Bytes cameraJpeg(int width, int height, gfx::Orientation orientation) {
  auto plain = gfx::encodeJPEG(*photoLikePicture(width, height), 0.92);
  if (!plain) return {};
  return codec_test::withSegment(*plain, codec_test::exifSegment(static_cast<uint16_t>(orientation)));
}

// The same coefficients and markers in progressive scans; empty when the file cannot be transformed.
inline Bytes progressiveCopy(const Bytes& jpeg) {
  tjhandle transform = tjInitTransform();
  if (!transform) return {};
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  tjtransform options{};
  options.options = TJXOPT_PROGRESSIVE;
  Bytes result;
  if (tjTransform(transform, jpeg.data(), jpeg.size(), 1, &out, &outSize, &options, 0) == 0)
    result.assign(out, out + outSize);
  tjFree(out);
  tjDestroy(transform);
  return result;
}

struct Difference {
  double mean = 1e9;  // of the colour channels
  int largest = 255;  // of any channel
};

// How far apart two pictures are as shown (each turned upright); the largest difference when their
// sizes differ.
inline Difference compareUpright(const gfx::ImagePtr& first, const gfx::ImagePtr& second) {
  Difference d;
  const gfx::ImagePtr a = first ? gfx::uprightImage(first) : nullptr;
  const gfx::ImagePtr b = second ? gfx::uprightImage(second) : nullptr;
  if (!a || !b || a->pixelWidth() != b->pixelWidth() || a->pixelHeight() != b->pixelHeight()) return d;
  cairo_surface_flush(a->surface());
  cairo_surface_flush(b->surface());
  double sum = 0;
  d.largest = 0;
  for (int y = 0; y < a->pixelHeight(); ++y)
    for (int x = 0; x < a->pixelWidth(); ++x) {
      const uint32_t pa = codec_test::pixelAt(*a, x, y), pb = codec_test::pixelAt(*b, x, y);
      for (int shift = 0; shift < 24; shift += 8)
        sum += std::abs(codec_test::channel(pa, shift) - codec_test::channel(pb, shift));
      d.largest = std::max(d.largest, codec_test::pixelDistance(pa, pb));
    }
  d.mean = sum / (3.0 * a->pixelWidth() * a->pixelHeight());
  return d;
}

}  // namespace camera_photo
