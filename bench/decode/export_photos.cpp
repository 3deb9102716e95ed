#include "bench/decode/export_photos.h"

#include <cmath>
#include <cstdio>

#include "platform/core/files.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image_codecs.h"

namespace bench_export {

std::string photoPath(const std::string& folder, int i) {
  return folder + "/photo" + std::to_string(i) + ".jpg";
}

// A photo-like picture: a diagonal colour ramp that differs per photo, with a few rings.
gfx::ImagePtr picture(int width, int height, int index) {
  gfx::ImageContext bitmap({static_cast<double>(width), static_cast<double>(height)}, 1, true);
  gfx::Context& c = bitmap.context();
  const double hue = index * 0.37;
  gfx::Gradient ramp{{{0, gfx::Color{0.2 + 0.2 * std::cos(hue), 0.6, 0.3, 1}},
                      {1, gfx::Color{0.9, 0.3 + 0.3 * std::sin(hue), 0.5, 1}}}};
  c.drawLinearGradient(ramp, {0, 0}, {static_cast<double>(width), static_cast<double>(height)}, true, true);
  c.setStrokeColor(gfx::Color{0.1, 0.1, 0.2, 1});
  c.setLineWidth(12);
  for (int ring = 1; ring <= 4; ++ring) {
    gfx::Path circle;
    const double r = ring * height / 10.0;
    circle.addEllipseInRect({width / 2.0 - r, height / 2.0 - r, 2 * r, 2 * r});
    c.strokePath(circle);
  }
  return bitmap.makeImage();
}

int makePhotos(const std::string& folder) {
  if (auto made = core::createDirectories(folder); !made) {
    std::fprintf(stderr, "bench photos: %s\n", made.error().c_str());
    return 1;
  }
  for (int i = 0; i < kPhotos; ++i) {
    auto jpeg = gfx::encodeJPEG(*picture(kPhotoWidth, kPhotoHeight, i), 0.9);
    if (!jpeg || !core::writeFileAtomically(photoPath(folder, i), *jpeg)) {
      std::fprintf(stderr, "bench photos: cannot write %s\n", photoPath(folder, i).c_str());
      return 1;
    }
  }
  return 0;
}

tl::expected<double, std::string> decodedPhotoMegabytes(const std::string& path) {
  // Its 1/8 picture (each pixel an 8 x 8 block) tells the full size without decoding it whole.
  auto eighth = gfx::loadImageFile(path, gfx::DecodeSize{1, 1, 0});
  if (!eighth) return tl::unexpected(eighth.error());
  return (*eighth)->pixelWidth() * 8.0 * (*eighth)->pixelHeight() * 8 * 4 / 1048576.0;
}

}  // namespace bench_export
