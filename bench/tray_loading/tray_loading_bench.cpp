// The photo tray's loading, in process: a batch of 30 camera photos through the picking thread (copy on
// disk, working image and thumbnail of each), in photos per second, with the resident peak.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "bench/tray_loading/tray_batch.h"

namespace {

const std::vector<std::string>& photos() {
  static const std::vector<std::string> paths = tray_bench::writeCameraPhotos(
      (std::filesystem::temp_directory_path() / "tray-bench-photos").string(), 30);
  return paths;
}

void BM_TrayBatchOf30(benchmark::State& state) {
  double peak = 0;
  for (auto _ : state) {
    const auto result = tray_bench::loadBatchIntoTray(photos(), 3);
    state.SetIterationTime(result.seconds);
    peak = std::max(peak, result.peakResidentBytes / 1048576.0);
    if (result.photos != 30) state.SkipWithError("not every photo loaded");
  }
  state.SetItemsProcessed(state.iterations() * 30);
  state.counters["peak_resident_MB"] = peak;
}
BENCHMARK(BM_TrayBatchOf30)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
