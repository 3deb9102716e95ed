// export_jobs: a 1024-pixel export of a 30-photo Grid page in a process of its own, so that its memory
// is measured from a clean start (a second export in one process could reuse memory the first freed).
//   export_jobs make-photos <folder>   writes the 30 photo files, 1600 x 1200 JPEG, once beforehand
//   export_jobs export <folder>        one export; prints its time in milliseconds, the growth of peak
//                                      resident memory over it and the sizes to set that beside, in MB

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "model/page.h"
#include "model/template/template_catalogue.h"
#include "platform/core/files.h"
#include "platform/core/memory_stats.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image_codecs.h"

namespace {

using namespace quilt;

constexpr int kPhotos = 30, kPhotoWidth = 1600, kPhotoHeight = 1200, kEdge = 1024;
constexpr gfx::Size kCanvas{320, 393};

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
    std::fprintf(stderr, "export_jobs: %s\n", made.error().c_str());
    return 1;
  }
  for (int i = 0; i < kPhotos; ++i) {
    auto jpeg = gfx::encodeJPEG(*picture(kPhotoWidth, kPhotoHeight, i), 0.9);
    if (!jpeg || !core::writeFileAtomically(photoPath(folder, i), *jpeg)) {
      std::fprintf(stderr, "export_jobs: cannot write %s\n", photoPath(folder, i).c_str());
      return 1;
    }
  }
  return 0;
}

int exportPage(const std::string& folder) {
  buildTemplateCatalogue();
  auto tmpl =
      makeTemplateForPhotoType(PhotoType::Grid, PaperType::Square, WallpaperSubType::IPad, kPhotos, 0);
  if (!tmpl) {
    std::fprintf(stderr, "export_jobs: no grid template\n");
    return 1;
  }
  auto page = Page::initWithTemplate(*tmpl, PhotoType::Grid, kCanvas);
  PhotoPaths paths;
  for (int i = 0; i < kPhotos; ++i) paths.push_back(photoPath(folder, i));
  int index = 0;
  for (const auto& section : page->sections()) {
    section->changeImage(picture(160, 120, index));  // the tray's small copies
    section->setImageIndex(index++ % kPhotos);
  }
  // The peak count starts again from here, so only the export itself is measured.
  core::restartResidentPeak();
  const auto before = core::readProcessMemory();
  const auto start = std::chrono::steady_clock::now();
  const gfx::ImagePtr image = page->makeImageWithEdgeSize(kEdge, &paths, false);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const auto after = core::readProcessMemory();
  if (!image || !before || !after) {
    std::fprintf(stderr, "export_jobs: the export failed\n");
    return 1;
  }
  const double output = image->pixelWidth() * image->pixelHeight() * 4 / 1048576.0;
  std::printf("ms %.1f peakGrowthMB %.1f onePhotoMB %.1f outputMB %.1f\n", ms,
              (static_cast<double>(after->residentPeak) - static_cast<double>(before->resident)) / 1048576.0,
              kPhotoWidth * kPhotoHeight * 4 / 1048576.0, output);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string job = argc == 3 ? argv[1] : "";
  if (job == "make-photos") return makePhotos(argv[2]);
  if (job == "export") return exportPage(argv[2]);
  std::fprintf(stderr, "usage: export_jobs make-photos|export <folder>\n");
  return 2;
}
