// Fills a Pictures folder for scripts/road: two albums of photos drawn from the sample works' scene
// recipes, and one extra photo (outside the albums) for the clipboard step. Two of the holiday photos are
// as a phone's camera stores a portrait photo: 12 megapixels, kept turned, with EXIF orientation 6, so the
// road walks the tray's path for large camera files too.
#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/graphics/image_codecs.h"
#include "tools/sample_works/sample_photos.h"

namespace fs = std::filesystem;
using sample_works::Scene;

namespace {

constexpr int kCameraLong = 4032, kCameraShort = 3024;

// The upright portrait picture stored as the camera keeps it: turned a quarter anticlockwise (EXIF
// orientation 6 turns it back clockwise), encoded, with the orientation in an APP1 segment after SOI.
tl::expected<std::vector<uint8_t>, std::string> encodeAsCamera(const gfx::Image& portrait) {
  cairo_surface_t* upright = portrait.surface();
  cairo_surface_flush(upright);
  const int width = cairo_image_surface_get_width(upright), height = cairo_image_surface_get_height(upright);
  cairo_surface_t* stored = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, height, width);
  const auto* from = cairo_image_surface_get_data(upright);
  auto* to = cairo_image_surface_get_data(stored);
  const int fromStride = cairo_image_surface_get_stride(upright),
            toStride = cairo_image_surface_get_stride(stored);
  // Stored pixel (x, y) shows at upright (width - 1 - y, x).
  for (int y = 0; y < width; ++y)
    for (int x = 0; x < height; ++x)
      std::memcpy(to + y * toStride + x * 4, from + x * fromStride + (width - 1 - y) * 4, 4);
  cairo_surface_mark_dirty(stored);
  auto bytes = gfx::encodeJPEG(*gfx::Image::fromSurface(stored), 0.92);
  cairo_surface_destroy(stored);
  if (!bytes) return bytes;
  static const uint8_t kOrientation6[] = {
      0xFF, 0xE1, 0x00, 0x22, 'E',  'x',  'i',  'f',  0, 0,  // APP1 of 34 bytes holding EXIF
      'I',  'I',  0x2A, 0x00, 0x08, 0x00, 0x00, 0x00,        // little-endian TIFF, first directory at 8
      0x01, 0x00,                                            // one entry:
      0x12, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00,        //   orientation, SHORT, one value
      0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};       //   6; no further directory
  bytes->insert(bytes->begin() + 2, std::begin(kOrientation6), std::end(kOrientation6));
  return bytes;
}

bool writeScene(const fs::path& file, Scene scene, unsigned seed, bool png, bool camera = false) {
  auto image = camera ? sample_works::drawScene(scene, seed, kCameraShort, kCameraLong)
                      : sample_works::drawScene(scene, seed, 1200, 900);
  auto bytes = png ? gfx::encodePNG(*image) : camera ? encodeAsCamera(*image) : gfx::encodeJPEG(*image, 0.9);
  const core::IoStatus written = bytes ? core::writeFileAtomically(file.string(), *bytes)
                                       : core::IoStatus(tl::make_unexpected(bytes.error()));
  if (!written) std::fprintf(stderr, "make_road_photos: %s: %s\n", file.c_str(), written.error().c_str());
  return written.has_value();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_road_photos PICTURES_DIR CLIPBOARD_PNG\n");
    return 2;
  }
  const fs::path pictures = argv[1];
  struct Photo {
    const char* album;
    const char* name;
    Scene scene;
    bool camera = false;
  };
  const Photo photos[] = {
      {"Holidays", "seaside.jpg", Scene::Seaside, true}, {"Holidays", "mountains.jpg", Scene::Mountains},
      {"Holidays", "sunset.jpg", Scene::Sunset},         {"Holidays", "city.jpg", Scene::City, true},
      {"Garden", "meadow.jpg", Scene::Meadow},           {"Garden", "garden.jpg", Scene::Garden},
  };
  unsigned seed = 11;
  for (const Photo& photo : photos) {
    fs::create_directories(pictures / photo.album);
    if (!writeScene(pictures / photo.album / photo.name, photo.scene, seed += 17, false, photo.camera))
      return 1;
  }
  return writeScene(argv[2], Scene::Garden, 5, true) ? 0 : 1;
}
