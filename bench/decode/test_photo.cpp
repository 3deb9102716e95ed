#include "bench/decode/test_photo.h"

#include <turbojpeg.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/graphics/image_codecs.h"
#include "platform/graphics/pixel_formats.h"

namespace bench_photo {

namespace {

// A small deterministic generator, so that every run times the same file.
struct Lcg {
  uint32_t state;
  uint32_t next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  double unit() { return next() / 16777216.0; }
};

void drawScene(cairo_t* cr, Lcg& random) {
  const double w = kPhotoWidth, h = kPhotoHeight;
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h * 0.6);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.25, 0.45, 0.85);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.75, 0.85, 0.95);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  cairo_pattern_t* ground = cairo_pattern_create_linear(0, h * 0.6, 0, h);
  cairo_pattern_add_color_stop_rgb(ground, 0, 0.35, 0.55, 0.25);
  cairo_pattern_add_color_stop_rgb(ground, 1, 0.2, 0.3, 0.12);
  cairo_set_source(cr, ground);
  cairo_rectangle(cr, 0, h * 0.6, w, h * 0.4);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.98, 0.85, 0.3);
  cairo_arc(cr, w * 0.78, h * 0.2, h * 0.08, 0, 2 * M_PI);
  cairo_fill(cr);
  for (int i = 0; i < 60; ++i) {  // houses, trees, people: edges and colours for the encoder to work on
    cairo_set_source_rgb(cr, random.unit(), random.unit(), random.unit());
    const double x = random.unit() * w, y = h * (0.45 + 0.5 * random.unit()), size = 40 + random.unit() * 400;
    if (i % 2) {
      cairo_rectangle(cr, x, y - size, size * (0.5 + random.unit()), size);
    } else {
      cairo_arc(cr, x, y, size / 2, 0, 2 * M_PI);
    }
    cairo_fill(cr);
  }
}

// Adds value noise of one octave (lattice cells of `cell` pixels, smoothly interpolated) to the field.
void addOctave(std::vector<float>& field, int cell, float amplitude, Lcg& random) {
  const int width = kPhotoWidth, height = kPhotoHeight;
  const int gridWidth = width / cell + 2, gridHeight = height / cell + 2;
  std::vector<float> grid(static_cast<size_t>(gridWidth) * gridHeight);
  for (float& v : grid) v = static_cast<float>(random.unit() - 0.5);
  std::vector<int> column(width);
  std::vector<float> across(width);
  auto smooth = [](float t) { return t * t * (3 - 2 * t); };
  for (int x = 0; x < width; ++x) {
    const float f = (x + 0.5f) / cell;
    column[x] = static_cast<int>(f);
    across[x] = smooth(f - column[x]);
  }
  for (int y = 0; y < height; ++y) {
    const float f = (y + 0.5f) / cell;
    const int row = static_cast<int>(f);
    const float down = smooth(f - row);
    const float* top = grid.data() + static_cast<size_t>(row) * gridWidth;
    const float* bottom = top + gridWidth;
    float* out = field.data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      const int i = column[x];
      const float a = top[i] + (top[i + 1] - top[i]) * across[x];
      const float b = bottom[i] + (bottom[i + 1] - bottom[i]) * across[x];
      out[x] += amplitude * (a + (b - a) * down);
    }
  }
}

// Foliage-like texture: brightness from ten octaves of noise (cells of 1 to 512 pixels, the finer ones
// weaker, as in natural pictures), a slow drift between yellow and blue-green, and grain.
void drawTexture(cairo_surface_t* surface, Lcg& random) {
  const size_t pixels = static_cast<size_t>(kPhotoWidth) * kPhotoHeight;
  std::vector<float> brightness(pixels, 0.0f), tint(pixels, 0.0f);
  float total = 0;
  for (int k = 0; k <= 9; ++k) {
    const float amplitude = std::pow(2.0f, 0.3f * k);
    addOctave(brightness, 1 << k, amplitude, random);
    total += amplitude;
  }
  for (int k = 5; k <= 9; ++k) addOctave(tint, 1 << k, std::pow(2.0f, 0.5f * k), random);
  uint8_t* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  auto channel = [](float v, int grain) {
    const int q = static_cast<int>(v * 255) + grain;
    return static_cast<uint8_t>(q < 0 ? 0 : q > 255 ? 255 : q);
  };
  for (int y = 0; y < kPhotoHeight; ++y) {
    uint8_t* p = data + static_cast<size_t>(y) * stride;
    for (int x = 0; x < kPhotoWidth; ++x, p += 4) {
      const size_t i = static_cast<size_t>(y) * kPhotoWidth + x;
      const float l = std::clamp(0.5f + 5.2f * brightness[i] / total, 0.0f, 1.0f);
      const float t = tint[i] / 40;
      const int grain = static_cast<int>(random.next() % 7) - 3;
      p[2] = channel(0.12f + 0.55f * l + 0.25f * t, grain);  // B, G, R, A in memory
      p[1] = channel(0.2f + 0.6f * l, grain);
      p[0] = channel(0.05f + 0.3f * l - 0.2f * t, grain);
      p[3] = 255;
    }
  }
}

void drawSceneWithGrain(cairo_surface_t* surface, Lcg& random) {
  cairo_t* cr = cairo_create(surface);
  drawScene(cr, random);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  // Sensor grain: a few levels of noise on every channel.
  uint8_t* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < kPhotoHeight; ++y) {
    uint8_t* p = data + static_cast<size_t>(y) * stride;
    for (int x = 0; x < kPhotoWidth * 4; ++x) {
      if (x % 4 == 3) continue;
      const int v = p[x] + static_cast<int>(random.next() % 13) - 6;
      p[x] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
  }
}

}  // namespace

std::vector<uint8_t> makeCameraPhoto(Kind kind) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPhotoWidth, kPhotoHeight);
  Lcg random{20260101};
  cairo_surface_flush(surface);
  if (kind == Kind::Scene)
    drawSceneWithGrain(surface, random);
  else
    drawTexture(surface, random);
  cairo_surface_mark_dirty(surface);
  gfx::ImagePtr photo = gfx::Image::fromSurface(surface);
  cairo_surface_destroy(surface);
  auto jpeg = gfx::encodeJPEG(*photo, 0.92);
  if (!jpeg) {
    std::fprintf(stderr, "test photo: %s\n", jpeg.error().c_str());
    std::abort();
  }
  // Orientation 6: the camera stored the picture turned; it shows turned clockwise, 3024 x 4032.
  static const uint8_t kExifOrientation6[] = {
      0xFF, 0xE1, 0x00, 0x22, 'E',  'x',  'i',  'f',  0, 0,  // APP1 segment of 34 bytes holding EXIF
      'I',  'I',  0x2A, 0x00, 0x08, 0x00, 0x00, 0x00,        // little-endian TIFF header, first IFD at 8
      0x01, 0x00,                                            // one entry:
      0x12, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00,        //   orientation, SHORT, one value
      0x06, 0x00, 0x00, 0x00,                                //   6
      0x00, 0x00, 0x00, 0x00};                               // no further IFD
  std::vector<uint8_t> out(jpeg->size() + sizeof kExifOrientation6);
  std::memcpy(out.data(), jpeg->data(), 2);  // the start-of-image marker
  std::memcpy(out.data() + 2, kExifOrientation6, sizeof kExifOrientation6);
  std::memcpy(out.data() + 2 + sizeof kExifOrientation6, jpeg->data() + 2, jpeg->size() - 2);
  return out;
}

std::vector<uint8_t> progressiveCopy(const std::vector<uint8_t>& jpeg) {
  tjhandle tj = tjInitTransform();
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  tjtransform transform{};
  transform.op = TJXOP_NONE;
  transform.options = TJXOPT_PROGRESSIVE;
  const int rc = tj ? tjTransform(tj, jpeg.data(), jpeg.size(), 1, &out, &outSize, &transform, 0) : -1;
  if (rc != 0) {
    std::fprintf(stderr, "progressive copy: %s\n", tj ? tjGetErrorStr2(tj) : "no transformer");
    std::abort();
  }
  std::vector<uint8_t> bytes(out, out + outSize);
  tjFree(out);
  tjDestroy(tj);
  return bytes;
}

}  // namespace bench_photo
