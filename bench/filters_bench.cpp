// Speed of every cell effect on a photo-sized picture (3264 x 2448), in megapixels per second, beside
// the memory-bandwidth floor of a pass over the same pixels.
//
//   BM_CopyInPlace     every word of the bitmap read and written back in place, in parts on every
//                      processor as the effects' passes run, from memory outside the caches: the least any
//                      in-place pass over the picture can cost, and the yardstick of the goal (each effect
//                      at most 3 times this, conversions included)
//   BM_PhotoEffect     what a cell pays: photo in, filtered photo out, through the same call the cell makes
//                      (the photo copied into a filter bitmap, the chain, the bitmap handed back as a photo)
//   BM_PhotoEffectOnTexture
//                      the same for the effects that first read the picture's levels (auto-colour,
//                      posterize, segmentation), whose time depends on where a picture's darkest and
//                      brightest values lie: on a decoded camera photo of fine natural texture (the
//                      decode benchmarks' texture photo, turned upright at 2448 x 3264, as many pixels)
//   BM_Effect          the chain alone on a bitmap already in memory
//   BM_Conversions     photo to bitmap and back without an effect
//   BM_ReadOnly        every word of the bitmap read once, nothing written: the least that counting a
//                      histogram of every pixel (the auto levels') can cost
//   BM_CopyToNewBitmap the bitmap copied into a new one: the least that writing a filtered photo, which
//                      never overwrites the photo it reads, can cost
//
// The effects' passes over a picture this large run in parts on every processor the process may use
// (taskset limits them), as they do in the application, and so does the in-place copy they are held to;
// the read and the copy into a new bitmap run on one thread, as plain passes. Times are wall-clock.
//
// Every variant that differs is measured: each effect, each sub-effect of Poster, Segmentation, Tint, BW
// and Sepia, and enhance levels in front of the kinds of chain. bench/filters_ratios.sh turns one run into
// the ratios to the copy; bench/compare_filters.sh sets five of them beside ImageMagick.
#include <benchmark/benchmark.h>

#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "bench/decode/test_photo.h"
#include "foundation/enum_values.h"
#include "model/filters/effects.h"
#include "model/filters/filter_bitmap.h"
#include "model/filters/table_passes.h"
#include "model/section.h"
#include "platform/core/parallel_parts.h"
#include "platform/graphics/image_codecs.h"
#include "platform/graphics/pixel_formats.h"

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

// The same picture as a decoded photo: an upright ARGB32 image, as the JPEG decoder makes them.
const gfx::ImagePtr& photo() {
  static const gfx::ImagePtr image = [] {
    const quilt::FilterBitmap& b = photoLike();
    // In memory made as the decoder makes a photo's.
    gfx::SurfacePtr s = gfx::createClearedSurface(CAIRO_FORMAT_ARGB32, b.width, b.height);
    if (!s) return gfx::ImagePtr();
    uint8_t* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    for (int y = 0; y < b.height; ++y)
      std::memcpy(data + static_cast<ptrdiff_t>(y) * stride,
                  &b.pixels[static_cast<size_t>(y) * b.bytesPerRow], static_cast<size_t>(b.bytesPerRow));
    cairo_surface_mark_dirty(s.get());
    return gfx::Image::fromSurface(s.get());
  }();
  return image;
}

// The decode benchmarks' texture photo as the tray keeps it: decoded upright, longer edge 3264.
const gfx::ImagePtr& texturePhoto() {
  static const gfx::ImagePtr image = [] {
    const std::vector<uint8_t> jpeg = bench_photo::makeCameraPhoto(bench_photo::Kind::Texture);
    auto decoded = gfx::decodeImageFitted(jpeg.data(), jpeg.size(), kWidth, kWidth);
    return decoded ? *decoded : gfx::ImagePtr();
  }();
  return image;
}

void setRate(benchmark::State& state) {
  state.counters["MP/s"] = benchmark::Counter(kWidth * static_cast<double>(kHeight) / 1e6,
                                              benchmark::Counter::kIsIterationInvariantRate);
}

// Words in memory made as a bitmap's is.
using Words = std::vector<uint64_t, quilt::PixelAllocator<uint64_t>>;

// The yardstick meets the pixels as the effects do: in parts on every processor the process may use (the
// effects' own split: core::partsFor with their smallest part, whole groups of 64 pixels), and on a bitmap
// that is not in the caches (each iteration starts, untimed, from a fresh copy of the photo followed by a
// read of a buffer larger than the caches, as an effect meets a photo decoded or drawn a while before).
void BM_CopyInPlace(benchmark::State& state) {
  const quilt::FilterBitmap& source = photoLike();
  Words words(source.pixels.size() / 8);
  Words evict(words.size() * 2, 1);
  const size_t pixels = words.size() * 2;
  const size_t parts = core::partsFor(pixels, quilt::kMinPixelsPerPassPart);
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(words.data(), source.pixels.data(), words.size() * 8);
    uint64_t all = 0;
    for (uint64_t w : evict) all |= w;
    benchmark::DoNotOptimize(all);
    // An unknown (zero) mask keeps the compiler from dropping the stores.
    uint64_t mask = 0;
    benchmark::DoNotOptimize(mask);
    state.ResumeTiming();
    core::runInParts(parts, [&](size_t part) {
      const core::PartRange range = core::partRange(pixels, parts, part, 64);
      for (size_t i = range.begin / 2; i < range.end / 2; ++i) words[i] ^= mask;
    });
    benchmark::ClobberMemory();
  }
  setRate(state);
}
BENCHMARK(BM_CopyInPlace)->Iterations(30)->Unit(benchmark::kMillisecond);

// Every variant that differs, as the stored numbers of (effect, sub-effect, enhance level), which name
// the results. "None" and "Random" without an enhance level do nothing at all, so they run with
// "Bright1".
void variantArguments(benchmark::internal::Benchmark* b) {
  using quilt::EnhanceLevel;
  using quilt::PhotoEffect;
  auto add = [b](PhotoEffect effect, int sub, EnhanceLevel enhance) {
    b->Args({quilt::enumIndex(effect), sub, quilt::enumIndex(enhance)});
  };
  b->ArgNames({"effect", "sub", "enhance"});
  for (PhotoEffect effect : quilt::allEnumValues<PhotoEffect>()) {
    const bool idle = effect == PhotoEffect::None || effect == PhotoEffect::Random;
    add(effect, 0, idle ? EnhanceLevel::Bright1 : EnhanceLevel::None);
  }
  for (int sub = 1; sub < 7; ++sub) add(PhotoEffect::Poster, sub, EnhanceLevel::None);
  for (int sub = 1; sub < 16; ++sub) add(PhotoEffect::Segmentation, sub, EnhanceLevel::None);
  for (int sub = 1; sub < 4; ++sub) add(PhotoEffect::Tint, sub, EnhanceLevel::None);
  add(PhotoEffect::BW, 1, EnhanceLevel::None);
  add(PhotoEffect::Sepia, 1, EnhanceLevel::None);
  for (PhotoEffect effect : {PhotoEffect::BW2, PhotoEffect::CrossProcess, PhotoEffect::Poster,
                             PhotoEffect::Autocolor, PhotoEffect::Tint})
    add(effect, 0, EnhanceLevel::Contrast1);
}

struct Variant {
  quilt::PhotoEffect effect;
  int sub;
  quilt::EnhanceLevel enhance;
};

// The variant a benchmark's arguments name; none (the run is marked an error) for numbers outside the
// enumerations.
std::optional<Variant> variantOf(benchmark::State& state) {
  const auto effect = quilt::enumFromIndex<quilt::PhotoEffect>(state.range(0));
  const auto enhance = quilt::enumFromIndex<quilt::EnhanceLevel>(state.range(2));
  if (!effect || !enhance) {
    state.SkipWithError("no such effect or enhance level");
    return std::nullopt;
  }
  return Variant{*effect, static_cast<int>(state.range(1)), *enhance};
}

// The variant the arguments name on `source`, through the call a cell makes.
void runPhotoEffect(benchmark::State& state, const gfx::ImagePtr& source) {
  const auto v = variantOf(state);
  if (!v) return;
  for (auto _ : state) {
    auto filtered = quilt::Section::applyEffectSubEffectEnhanceToImage(v->effect, v->sub, v->enhance, source);
    if (!filtered) {
      state.SkipWithError(filtered.error().c_str());
      return;
    }
    benchmark::DoNotOptimize(filtered->get());
  }
  setRate(state);
}

void BM_PhotoEffect(benchmark::State& state) {
  runPhotoEffect(state, photo());
}
BENCHMARK(BM_PhotoEffect)->Apply(variantArguments)->UseRealTime()->Unit(benchmark::kMillisecond);

// The effects that read the picture's levels first. Their variants differ only in what follows the
// count of the levels, which BM_PhotoEffect measures: one of each kind of count (channels apart, with
// and without an enhance level; channels together) and of each kind of pass after it.
void levelReadingArguments(benchmark::internal::Benchmark* b) {
  using quilt::EnhanceLevel;
  using quilt::PhotoEffect;
  b->ArgNames({"effect", "sub", "enhance"});
  for (const auto& [effect, sub, enhance] : {std::tuple{PhotoEffect::Autocolor, 0, EnhanceLevel::None},
                                             std::tuple{PhotoEffect::Autocolor, 0, EnhanceLevel::Contrast1},
                                             std::tuple{PhotoEffect::Poster, 0, EnhanceLevel::None},
                                             std::tuple{PhotoEffect::Segmentation, 0, EnhanceLevel::None}})
    b->Args({quilt::enumIndex(effect), sub, quilt::enumIndex(enhance)});
}

void BM_PhotoEffectOnTexture(benchmark::State& state) {
  const gfx::ImagePtr& source = texturePhoto();
  if (!source || source->pixelWidth() * source->pixelHeight() != kWidth * kHeight) {
    state.SkipWithError("the texture photo did not decode to 3264 x 2448 pixels");
    return;
  }
  runPhotoEffect(state, source);
}
BENCHMARK(BM_PhotoEffectOnTexture)
    ->Apply(levelReadingArguments)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Each iteration filters a fresh copy of the bitmap; the copy itself is not timed. A fixed iteration
// count keeps the untimed copies from piling up.
void BM_Effect(benchmark::State& state) {
  const auto v = variantOf(state);
  if (!v) return;
  const quilt::FilterBitmap& source = photoLike();
  quilt::FilterBitmap work = source;
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(work.pixels.data(), source.pixels.data(), source.pixels.size());
    state.ResumeTiming();
    quilt::applyEffectChain(work, v->effect, v->sub, v->enhance);
    benchmark::DoNotOptimize(work.pixels.data());
    benchmark::ClobberMemory();
  }
  setRate(state);
}
BENCHMARK(BM_Effect)->Apply(variantArguments)->Iterations(30)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Conversions(benchmark::State& state) {
  for (auto _ : state) {
    auto bitmap = quilt::bitmapFromImage(photo());
    if (!bitmap) {
      state.SkipWithError(bitmap.error().c_str());
      return;
    }
    auto back = quilt::imageFromBitmap(std::move(*bitmap));
    benchmark::DoNotOptimize(back);
  }
  setRate(state);
}
BENCHMARK(BM_Conversions)->Unit(benchmark::kMillisecond);

void BM_ReadOnly(benchmark::State& state) {
  const quilt::FilterBitmap& source = photoLike();
  Words words(source.pixels.size() / 8);
  std::memcpy(words.data(), source.pixels.data(), words.size() * 8);
  for (auto _ : state) {
    uint64_t all = 0;
    for (uint64_t w : words) all |= w;
    benchmark::DoNotOptimize(all);
  }
  setRate(state);
}
BENCHMARK(BM_ReadOnly)->Unit(benchmark::kMillisecond);

void BM_CopyToNewBitmap(benchmark::State& state) {
  const quilt::FilterBitmap& source = photoLike();
  for (auto _ : state) {
    auto copy = quilt::unfilledBitmap(source.width, source.height, 1.0);
    if (!copy) {
      state.SkipWithError(copy.error().c_str());
      return;
    }
    std::memcpy(copy->pixels.data(), source.pixels.data(), source.pixels.size());
    benchmark::DoNotOptimize(copy->pixels.data());
  }
  setRate(state);
}
BENCHMARK(BM_CopyToNewBitmap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
