// gallery_save_jobs: the save image at the largest quality setting (1024 pixels) and a new gallery entry
// of a 30-photo Grid page whose tray holds the photos' full-size files, in a process of its own so that its
// memory is measured from a clean start.
//   gallery_save_jobs save <photo folder>   (the folder export_jobs make-photos wrote) prints the two
//                                           times in milliseconds, the growth of peak resident memory over
//                                           both and the sizes to set it beside, in MB
// The data home is XDG_DATA_HOME's, which the caller points at a scratch folder.

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/decode/export_photos.h"
#include "editor/collage_renderer.h"
#include "editor/gallery_entry_writer.h"
#include "foundation/app_state.h"
#include "foundation/app_values.h"
#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "model/template/template_catalogue.h"
#include "platform/core/date_format.h"
#include "platform/core/memory_stats.h"
#include "platform/host/headless/headless_host.h"
#include "tray/tray_contents.h"
#include "tray/working_copies.h"

namespace {

using namespace quilt;
using bench_export::kPhotos;

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The tray as the photo sources leave it: each photo's full-size file in the work's folder, a working
// image at the Grid type's edge and a thumbnail.
std::shared_ptr<TrayContents> trayOfPhotos(const std::string& folder) {
  if (!core::createDirectories(currentPhotoFolder())) return nullptr;
  const int edge = pickImageEdgeForPhotoType(PhotoType::Grid);
  std::vector<std::shared_ptr<PhotoNode>> photos;
  for (int i = 0; i < kPhotos; ++i) {
    const std::string name = "photo" + std::to_string(i) + ".jpg";
    auto bytes = core::readFile(bench_export::photoPath(folder, i));
    if (!bytes || !core::writeFileAtomically(currentPhotoFolder() + "/" + name, *bytes)) return nullptr;
    photos.push_back(PhotoNode::initWithImageThumbnailFilepath(bench_export::picture(edge, edge * 3 / 4, i),
                                                               bench_export::picture(150, 112, i), name));
  }
  auto tray = std::make_shared<TrayContents>();
  tray->setPaperType(PaperType::Square);
  tray->setPhotos(std::move(photos));
  return tray;
}

int saveJob(const std::string& folder) {
  host::HeadlessHost host{2, 480};
  ScopedAppState state(AppState{.retinaDisplay = true});
  registerPageArchiveClasses();
  buildTemplateCatalogue();
  setObjectDefault(kSaveQualityKey, core::Value("Large"));
  auto tray = trayOfPhotos(folder);
  auto tmpl =
      makeTemplateForPhotoType(PhotoType::Grid, PaperType::Square, WallpaperSubType::IPad, kPhotos, 0);
  if (!tray || !tmpl) {
    std::fprintf(stderr, "gallery_save_jobs: no tray or no grid template\n");
    return 1;
  }
  auto page = Page::initWithTemplate(*tmpl, PhotoType::Grid);
  const auto images = tray->getImages();
  for (int i = 0; i < kPhotos; ++i) {
    page->sections()[static_cast<size_t>(i)]->setImageIndex(i);
    page->sections()[static_cast<size_t>(i)]->changeImage(images[static_cast<size_t>(i)]);
  }

  // One photo's full size, for the memory bound.
  const auto onePhotoMB = bench_export::decodedPhotoMegabytes(bench_export::photoPath(folder, 0));
  if (!onePhotoMB) {
    std::fprintf(stderr, "gallery_save_jobs: %s\n", onePhotoMB.error().c_str());
    return 1;
  }

  // The peak count starts again from here, so only the two jobs are measured.
  core::restartResidentPeak();
  const auto before = core::readProcessMemory();
  auto start = std::chrono::steady_clock::now();
  const gfx::ImagePtr image = renderSaveImage(
      RenderSource{page, PhotoType::Grid, WallpaperSubType::IPad, trayPhotoPaths(*tray)}, true, nullptr);
  const double renderMs = msSince(start);
  const auto afterRender = core::readProcessMemory();
  start = std::chrono::steady_clock::now();
  const auto saved =
      saveToGallery(GalleryWork{page, PhotoType::Grid, tray}, true, core::currentDate(), nullptr);
  const double galleryMs = msSince(start);
  const auto after = core::readProcessMemory();
  releaseTemplateCatalogue();
  if (!image || !saved || !before || !after || !afterRender) {
    std::fprintf(stderr, "gallery_save_jobs: the save failed%s\n",
                 saved ? "" : (": " + saved.error()).c_str());
    return 1;
  }
  const double output = image->pixelWidth() * image->pixelHeight() * 4 / 1048576.0;
  auto growth = [&](const core::ProcessMemory& at) {
    return (static_cast<double>(at.residentPeak) - static_cast<double>(before->resident)) / 1048576.0;
  };
  std::printf(
      "renderMs %.1f galleryMs %.1f renderPeakGrowthMB %.1f peakGrowthMB %.1f onePhotoMB %.1f outputMB "
      "%.1f\n",
      renderMs, galleryMs, growth(*afterRender), growth(*after), *onePhotoMB, output);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string job = argc == 3 ? argv[1] : "";
  if (job == "save") return saveJob(argv[2]);
  std::fprintf(stderr, "usage: gallery_save_jobs save <photo folder>\n");
  return 2;
}
