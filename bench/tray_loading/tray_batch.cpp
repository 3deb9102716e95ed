/*
 * Runs one batch of photo files through a fresh tray and measures it, and writes the test photos
 * for such batches. loadBatchIntoTray first points XDG_DATA_HOME at a scratch folder, which is
 * restored and removed on return, then builds a headless host and installs an app state with the
 * given memory level. It then queues every file, starts the picking thread and turns the main run
 * loop until that thread stops. Timing and the resident peak begin only after queueing.
 */
#include "bench/tray_loading/tray_batch.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "bench/decode/test_photo.h"
#include "foundation/app_state.h"
#include "platform/core/memory_stats.h"
#include "platform/core/paths.h"
#include "platform/core/run_loop.h"
#include "platform/host/headless/headless_host.h"
#include "tray/browse_view.h"

namespace tray_bench {

namespace fs = std::filesystem;

namespace {

// A temporary application home for the tray's working folder, removed with the object.
class ScratchHome {
 public:
  ScratchHome() {
    // mkdtemp replaces the X's in place, so pattern becomes the created folder's path.
    std::string pattern = (fs::temp_directory_path() / "tray-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    root_ = pattern;
    // The earlier value is kept so the destructor restores it, or unsets the variable if there was
    // none.
    const char* old = getenv("XDG_DATA_HOME");
    if (old) saved_ = old;
    setenv("XDG_DATA_HOME", root_.c_str(), 1);
    // Must follow setenv so the home folders are made under the scratch root.
    if (!core::ensureHomeDirectories()) throw std::runtime_error("no application home");
  }
  ~ScratchHome() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(root_, ec);
    if (saved_)
      setenv("XDG_DATA_HOME", saved_->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }

 private:
  fs::path root_;
  std::optional<std::string> saved_;
};

}  // namespace

BatchResult loadBatchIntoTray(const std::vector<std::string>& files, int memoryLevel) {
  ScratchHome home;
  host::HeadlessHost host(2, 480);
  quilt::AppState state;
  state.deviceMemoryLevel = memoryLevel;
  state.retinaDisplay = true;
  quilt::ScopedAppState installed(state);

  auto tray = quilt::BrowseView::initWithFrame({0, 0, 320, 393});
  for (const auto& file : files) tray->addFilePickingSaveToAlbum(file, false);

  BatchResult result;
  if (auto memory = core::readProcessMemory()) result.residentBeforeBytes = memory->resident;
  // Restarted after the before-reading so the peak covers only the picking run.
  core::restartResidentPeak();
  const auto start = std::chrono::steady_clock::now();
  tray->doPickingThreadForPhotoTypeSinglePicking(quilt::PhotoType::Multi, false);
  // Gives up after 3600 seconds; the result then reports whatever photos the tray holds by then.
  core::RunLoop::main().runUntil([&] { return !tray->threadRunning(); }, 3600);
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (auto memory = core::readProcessMemory()) result.peakResidentBytes = memory->residentPeak;
  result.photos = tray->contents()->getPhotoCount();
  return result;
}

std::vector<std::string> writeCameraPhotos(const std::string& folder, int count) {
  fs::create_directories(folder);
  // Only two photos are encoded. Files alternate between them: IMG_0001.jpg gets the scene and
  // IMG_0002.jpg gets the texture.
  const std::vector<uint8_t> photos[2] = {bench_photo::makeCameraPhoto(bench_photo::Kind::Scene),
                                          bench_photo::makeCameraPhoto(bench_photo::Kind::Texture)};
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%04d.jpg", i + 1);
    const std::string path = (fs::path(folder) / name).string();
    const auto& bytes = photos[i % 2];
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    paths.push_back(path);
  }
  return paths;
}

}  // namespace tray_bench
