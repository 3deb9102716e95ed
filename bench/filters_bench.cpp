// Speed of every effect chain on a photo-sized bitmap (3264 x 2448), in megapixels per second, beside
// a plain copy of the same buffer: the memory-bandwidth limit a single in-place pass cannot beat.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "model/filters/effects.h"
#include "model/filters/filter_bitmap.h"
#include "model/filters/pixel_ops.h"

namespace {

constexpr int kWidth = 3264, kHeight = 2448;

// Smooth gradients with a little grain, like a photo: neighbouring pixels are similar, and every
// channel uses most of its range.
const quilt::FilterBitmap& photoLike() {
  static const quilt::FilterBitmap bitmap = [] {
    quilt::FilterBitmap b = quilt::FilterBitmap::make(kWidth, kHeight);
    uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        seed = seed * 1664525u + 1013904223u;
        const int grain = static_cast<int>(seed >> 28) - 8;
        const int r = 30 + 200 * x / kWidth + grain;
        const int g = 20 + 180 * y / kHeight + grain;
        const int bl = 60 + (x + y) % 512 / 3 + grain;
        b.setPixel(x, y, quilt::colorWord(r & 255, g & 255, bl & 255));
      }
    }
    return b;
  }();
  return bitmap;
}

void setRate(benchmark::State& state) {
  state.counters["MP/s"] = benchmark::Counter(kWidth * static_cast<double>(kHeight) / 1e6,
                                              benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PlainCopy(benchmark::State& state) {
  const quilt::FilterBitmap& source = photoLike();
  quilt::FilterBitmap work = source;
  for (auto _ : state) {
    std::memcpy(work.pixels.data(), source.pixels.data(), source.pixels.size());
    benchmark::DoNotOptimize(work.pixels.data());
    benchmark::ClobberMemory();
  }
  setRate(state);
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

// Each iteration filters a fresh copy of the photo; the copy itself is not timed.
void BM_Effect(benchmark::State& state) {
  // The arguments are the stored numbers of the effect and the enhance level (named in the results).
  const auto effect = quilt::enumFromIndex<quilt::PhotoEffect>(state.range(0));
  const auto enhance = quilt::enumFromIndex<quilt::EnhanceLevel>(state.range(1));
  if (!effect || !enhance) {
    state.SkipWithError("no such effect or enhance level");
    return;
  }
  const quilt::FilterBitmap& source = photoLike();
  quilt::FilterBitmap work = source;
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(work.pixels.data(), source.pixels.data(), source.pixels.size());
    state.ResumeTiming();
    quilt::applyEffectChain(work, *effect, 0, *enhance);
    benchmark::DoNotOptimize(work.pixels.data());
    benchmark::ClobberMemory();
  }
  setRate(state);
}
// "None" and "Random" without an enhance level do nothing at all, so they run with "Bright1"; a fixed
// iteration count keeps the untimed copies from piling up.
void effectArguments(benchmark::internal::Benchmark* b) {
  using quilt::EnhanceLevel;
  using quilt::PhotoEffect;
  auto add = [b](PhotoEffect effect, EnhanceLevel enhance) {
    b->Args({quilt::enumIndex(effect), quilt::enumIndex(enhance)});
  };
  b->ArgNames({"effect", "enhance"});
  for (PhotoEffect effect : quilt::allEnumValues<PhotoEffect>()) {
    const bool idle = effect == PhotoEffect::None || effect == PhotoEffect::Random;
    add(effect, idle ? EnhanceLevel::Bright1 : EnhanceLevel::None);
  }
  add(PhotoEffect::CrossProcess, EnhanceLevel::Bright1);
  add(PhotoEffect::BW, EnhanceLevel::Bright1);
}
BENCHMARK(BM_Effect)->Apply(effectArguments)->Iterations(30)->Unit(benchmark::kMillisecond);

// The conversions around a chain, for scale: photo to bitmap and back.
void BM_Conversions(benchmark::State& state) {
  quilt::FilterBitmap copy = photoLike();
  const auto image = quilt::imageFromBitmap(std::move(copy));
  if (!image) {
    state.SkipWithError("no image");
    return;
  }
  for (auto _ : state) {
    auto bitmap = quilt::bitmapFromImage(*image);
    auto back = quilt::imageFromBitmap(std::move(*bitmap));
    benchmark::DoNotOptimize(back);
  }
  setRate(state);
}
BENCHMARK(BM_Conversions)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
