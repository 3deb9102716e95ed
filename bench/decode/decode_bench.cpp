// Decoding 12-megapixel camera JPEGs into the working image, a thumbnail and the tray's whole import,
// for the plain test photo and the finely textured one. The photos are written to files first; every
// job reads its file as the application does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "bench/decode/decode_jobs.h"
#include "bench/decode/test_photo.h"
#include "platform/core/files.h"
#include "platform/graphics/image_codecs.h"
#include "platform/graphics/image_reduction.h"

namespace {

using bench_photo::Kind;

// The test photos as files in a folder of their own, removed at exit.
class PhotoFiles {
 public:
  PhotoFiles()
      : folder_(std::filesystem::temp_directory_path() / ("decode_bench_" + std::to_string(getpid()))) {
    std::filesystem::create_directories(folder_);
  }
  ~PhotoFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::string& path(Kind kind) {
    auto found = paths_.find(kind);
    if (found != paths_.end()) return found->second;
    const std::string path = (folder_ / (kind == Kind::Scene ? "scene.jpg" : "texture.jpg")).string();
    if (!core::writeFileAtomically(path, bench_photo::makeCameraPhoto(kind))) std::abort();
    return paths_[kind] = path;
  }

 private:
  std::filesystem::path folder_;
  std::map<Kind, std::string> paths_;
};

const std::string& photoPath(Kind kind) {
  static PhotoFiles files;
  return files.path(kind);
}

Kind kindOf(const benchmark::State& state) {
  return state.range(0) == 0 ? Kind::Scene : Kind::Texture;
}

template <typename Job>
void run(benchmark::State& state, Job job) {
  const std::string& path = photoPath(kindOf(state));
  state.SetLabel(kindOf(state) == Kind::Scene ? "scene" : "texture");
  for (auto _ : state) {
    auto out = job(path);
    if (!out) state.SkipWithError(out.error().c_str());
    benchmark::DoNotOptimize(out);
  }
}

void BM_WorkingImage(benchmark::State& state) {
  run(state, bench_jobs::workingImage);
}
BENCHMARK(BM_WorkingImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Thumbnail(benchmark::State& state) {
  run(state, bench_jobs::thumbnail);
}
BENCHMARK(BM_Thumbnail)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Import(benchmark::State& state) {
  run(state, bench_jobs::import);
}
BENCHMARK(BM_Import)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The full-size decode that the jobs avoid, for scale.
void BM_FullDecode(benchmark::State& state) {
  run(state, [](const std::string& path) { return gfx::loadImageFile(path); });
}
BENCHMARK(BM_FullDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The 1/8-scale decode alone (what the thumbnail starts from), from the file's bytes already in memory.
void BM_EighthDecode(benchmark::State& state) {
  const std::vector<uint8_t> bytes = core::readFile(photoPath(kindOf(state))).value();
  state.SetLabel(kindOf(state) == Kind::Scene ? "scene" : "texture");
  const gfx::DecodeSize eighth{bench_photo::kPhotoHeight / 8, bench_photo::kPhotoWidth / 8, 0};
  for (auto _ : state) {
    auto image = gfx::decodeImage(bytes.data(), bytes.size(), eighth);
    if (!image) state.SkipWithError(image.error().c_str());
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(BM_EighthDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The box reduction alone, from a 12-megapixel picture already decoded to the working size, written
// upright (Arg 0) or turned a quarter (Arg 1) into a picture that already exists.
void BM_BoxReduction(benchmark::State& state) {
  const int width = bench_photo::kPhotoWidth, height = bench_photo::kPhotoHeight;
  const int reducedWidth = width * bench_jobs::kWorkingEdge / width,
            reducedHeight = height * reducedWidth / width;
  std::vector<uint8_t> source(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
  const auto orientation = state.range(0) ? gfx::Orientation::Right : gfx::Orientation::Up;
  const int outWidth = state.range(0) ? reducedHeight : reducedWidth;
  std::vector<uint8_t> out(static_cast<size_t>(reducedWidth) * reducedHeight * 4, 0);
  state.SetLabel(state.range(0) ? "turned" : "upright");
  for (auto _ : state) {
    gfx::BoxReducer reducer(width, height, reducedWidth, reducedHeight, orientation, out.data(),
                            outWidth * 4);
    for (int y = 0; y < height; ++y) reducer.addRow(source.data() + static_cast<size_t>(y) * width * 4);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_BoxReduction)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
