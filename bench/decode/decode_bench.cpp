// Decoding a 12-megapixel camera JPEG into the working image and into a thumbnail.
#include <benchmark/benchmark.h>

#include "bench/decode/decode_jobs.h"
#include "bench/decode/test_photo.h"
#include "platform/graphics/image_codecs.h"

namespace {

const std::vector<uint8_t>& photo() {
  static const std::vector<uint8_t> bytes = bench_photo::makeCameraPhoto();
  return bytes;
}

void BM_WorkingImage(benchmark::State& state) {
  for (auto _ : state) {
    auto out = bench_jobs::workingImage(photo());
    if (!out) state.SkipWithError(out.error().c_str());
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_WorkingImage)->Unit(benchmark::kMillisecond);

void BM_Thumbnail(benchmark::State& state) {
  for (auto _ : state) {
    auto out = bench_jobs::thumbnail(photo());
    if (!out) state.SkipWithError(out.error().c_str());
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_Thumbnail)->Unit(benchmark::kMillisecond);

// The full-size decode that DCT scaling avoids, for scale.
void BM_FullDecode(benchmark::State& state) {
  for (auto _ : state) {
    auto image = gfx::decodeImage(photo().data(), photo().size());
    if (!image) state.SkipWithError(image.error().c_str());
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(BM_FullDecode)->Unit(benchmark::kMillisecond);

}  // namespace
