// export_jobs: a 1024-pixel export of a 30-photo Grid page in a process of its own, so that its memory
// is measured from a clean start (a second export in one process could reuse memory the first freed).
//   export_jobs make-photos <folder>   writes the 30 photo files, 1600 x 1200 JPEG, once beforehand
//   export_jobs make-copies <folder>   writes the 30 photo files as the tray's copies of camera photos:
//                                      the 12-megapixel scene and texture photos in turn, reduced to
//                                      3264 pixels and written as JPEG 0.95 as the tray streams them
//                                      (stored as the camera stored them, EXIF orientation 6)
//   export_jobs export <folder>        one export; prints its time in milliseconds, the growth of peak
//                                      resident memory over it and the sizes to set that beside, in MB

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/decode/export_photos.h"
#include "bench/decode/test_photo.h"
#include "model/page.h"
#include "model/template/template_catalogue.h"
#include "platform/core/files.h"
#include "platform/core/memory_stats.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image_codecs.h"
#include "platform/graphics/image_codecs_jpeg_copy.h"

namespace {

using namespace quilt;

using bench_export::kPhotos;
using bench_export::photoPath;
using bench_export::picture;

constexpr int kEdge = 1024;
constexpr gfx::Size kCanvas{320, 393};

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
  // One photo's full size, for the memory bound.
  const auto onePhotoMB = bench_export::decodedPhotoMegabytes(photoPath(folder, 0));
  if (!onePhotoMB) {
    std::fprintf(stderr, "export_jobs: %s\n", onePhotoMB.error().c_str());
    return 1;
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
              *onePhotoMB, output);
  return 0;
}

int makeTrayCopies(const std::string& folder) {
  if (!core::createDirectories(folder)) return 1;
  for (int kind = 0; kind < 2; ++kind) {
    const std::vector<uint8_t> photo =
        bench_photo::makeCameraPhoto(kind == 0 ? bench_photo::Kind::Scene : bench_photo::Kind::Texture);
    // The working picture the tray makes on the way is no part of the copy.
    auto copy = gfx::reduceJPEGToCopy(photo.data(), photo.size(), 3264, 0.95, [](gfx::Size) {
      return gfx::Size{1, 1};
    });
    if (!copy) {
      std::fprintf(stderr, "export_jobs: %s\n", copy.error().message.c_str());
      return 1;
    }
    for (int i = kind; i < kPhotos; i += 2)
      if (!core::writeFileAtomically(photoPath(folder, i), copy->bytes)) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string job = argc == 3 ? argv[1] : "";
  if (job == "make-photos") return bench_export::makePhotos(argv[2]);
  if (job == "make-copies") return makeTrayCopies(argv[2]);
  if (job == "export") return exportPage(argv[2]);
  std::fprintf(stderr, "usage: export_jobs make-photos|make-copies|export <folder>\n");
  return 2;
}
