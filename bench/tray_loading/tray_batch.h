// One batch of photo files loaded into a photo tray the way a photo source loads them: queued, then the
// picking run on the tray's worker thread, each photo handed to the main thread as it is ready.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tray_bench {

struct BatchResult {
  int photos = 0;
  double seconds = 0;              // from the start of the run to its end on the main thread
  uint64_t peakResidentBytes = 0;  // the process's resident peak during the run
  uint64_t residentBeforeBytes = 0;
};

// Loads the files into a new tray of the Multi photo type on a device of the memory level (retina
// screen). The tray's working folder lies in a temporary application home, removed afterwards.
BatchResult loadBatchIntoTray(const std::vector<std::string>& files, int memoryLevel = 3);

// Writes `count` camera-like 12-megapixel JPEG photos (scene and texture in turn) into the folder; their
// paths.
std::vector<std::string> writeCameraPhotos(const std::string& folder, int count);

}  // namespace tray_bench
