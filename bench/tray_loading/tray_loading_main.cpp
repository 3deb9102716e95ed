// tray_loading: the photo tray's loading of a batch of camera photos, one batch per process.
//   tray_loading make-photos <folder> <count>   writes camera-like 12-megapixel JPEGs
//   tray_loading load <folder> [memory level]    loads every *.jpg of the folder into a tray and prints
//                                                photos, seconds, photos per second and the resident peak
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/tray_loading/tray_batch.h"
#include "platform/core/run_loop.h"

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "make-photos" && argc == 4) {
    tray_bench::writeCameraPhotos(argv[2], std::atoi(argv[3]));
    return 0;
  }
  if (command == "load" && (argc == 3 || argc == 4)) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[2]))
      if (entry.path().extension() == ".jpg") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    core::RunLoop::main();
    const auto result = tray_bench::loadBatchIntoTray(files, argc == 4 ? std::atoi(argv[3]) : 3);
    std::printf("photos %d seconds %.3f photos_per_second %.2f peak_resident_mb %.1f before_mb %.1f\n",
                result.photos, result.seconds, result.photos / result.seconds,
                result.peakResidentBytes / 1048576.0, result.residentBeforeBytes / 1048576.0);
    return result.photos == static_cast<int>(files.size()) ? 0 : 1;
  }
  std::fprintf(stderr, "usage: tray_loading make-photos <folder> <count> | load <folder> [memory level]\n");
  return 2;
}
