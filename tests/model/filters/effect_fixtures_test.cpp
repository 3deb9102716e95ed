// Every effect chain (each variant that differs) on the 16 x 16 colourful bitmap, compared byte for
// byte with stored results. The files hold R, G, B, X bytes per pixel, whatever the bitmap's own layout. Set
// QUILT_WRITE_FILTER_FIXTURES=1 to write the files after a deliberate change of a filter; then check the
// changed pixels by hand before committing them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/filters/effects.h"
#include "tests/model/filters/filter_test_images.h"

namespace quilt {
namespace {

using testing::colourfulBitmap;
using testing::Rgb;
using testing::rgbOf;

struct Variant {
  PhotoEffect effect;
  int subEffect;
  EnhanceLevel enhance;
};

std::vector<Variant> allVariants() {
  std::vector<Variant> v;
  for (PhotoEffect effect : allEnumValues<PhotoEffect>()) v.push_back({effect, 0, EnhanceLevel::None});
  for (int sub = 1; sub < 7; ++sub) v.push_back({PhotoEffect::Poster, sub, EnhanceLevel::None});
  for (int sub = 1; sub < 16; ++sub) v.push_back({PhotoEffect::Segmentation, sub, EnhanceLevel::None});
  for (int sub = 1; sub < 4; ++sub) v.push_back({PhotoEffect::Tint, sub, EnhanceLevel::None});
  v.push_back({PhotoEffect::BW, 1, EnhanceLevel::None});
  v.push_back({PhotoEffect::Sepia, 1, EnhanceLevel::None});
  // Enhance levels on their own and in front of the other kinds of chain.
  for (EnhanceLevel level : {EnhanceLevel::Bright1, EnhanceLevel::Bright2, EnhanceLevel::Contrast1})
    v.push_back({PhotoEffect::None, 0, level});
  v.push_back({PhotoEffect::CrossProcess, 0, EnhanceLevel::Bright1});
  v.push_back({PhotoEffect::Poster, 0, EnhanceLevel::Bright2});
  v.push_back({PhotoEffect::Autocolor, 0, EnhanceLevel::Contrast1});
  v.push_back({PhotoEffect::BW, 1, EnhanceLevel::Bright1});
  v.push_back({PhotoEffect::Tint, 2, EnhanceLevel::Contrast1});
  return v;
}

std::string fixturePath(const Variant& v) {
  char name[64];
  std::snprintf(name, sizeof name, "effect_%02d_sub_%02d_enhance_%d.rgbx", enumIndex(v.effect), v.subEffect,
                enumIndex(v.enhance));
  return std::string(QUILT_FIXTURE_DIR) + "/filters/" + name;
}

FilterBitmap filtered(const Variant& v) {
  FilterBitmap b = colourfulBitmap();
  applyEffectChain(b, v.effect, v.subEffect, v.enhance);
  return b;
}

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The bitmap as stored: R, G, B, X per pixel.
std::vector<uint8_t> storedBytes(const FilterBitmap& b) {
  std::vector<uint8_t> bytes;
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      const ColorWord w = b.pixel(x, y);
      bytes.insert(bytes.end(), {static_cast<uint8_t>(redOf(w)), static_cast<uint8_t>(greenOf(w)),
                                 static_cast<uint8_t>(blueOf(w)), static_cast<uint8_t>(w >> 24)});
    }
  }
  return bytes;
}

class EffectFixture : public ::testing::TestWithParam<Variant> {};

TEST_P(EffectFixture, MatchesStoredResult) {
  const Variant v = GetParam();
  const FilterBitmap b = filtered(v);
  const std::vector<uint8_t> actual = storedBytes(b);
  const std::string path = fixturePath(v);
  if (std::getenv("QUILT_WRITE_FILTER_FIXTURES")) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(actual.data()), actual.size());
    GTEST_SKIP() << "wrote " << path;
  }
  const std::vector<uint8_t> expected = readFile(path);
  ASSERT_EQ(expected.size(), actual.size()) << path;
  for (size_t i = 0; i < expected.size(); i += 4) {
    const int x = static_cast<int>(i / 4 % 16), y = static_cast<int>(i / 4 / 16);
    ASSERT_EQ(rgbOf(b.pixel(x, y)), (Rgb{expected[i], expected[i + 1], expected[i + 2]}))
        << path << " at (" << x << ", " << y << ")";
    ASSERT_EQ(expected[i + 3], 255) << path;
    ASSERT_EQ(actual[i + 3], 255) << path;
  }
}

INSTANTIATE_TEST_SUITE_P(AllEffects, EffectFixture, ::testing::ValuesIn(allVariants()),
                         [](const ::testing::TestParamInfo<Variant>& info) {
                           return "effect" + std::to_string(enumIndex(info.param.effect)) + "_sub" +
                                  std::to_string(info.param.subEffect) + "_enhance" +
                                  std::to_string(enumIndex(info.param.enhance));
                         });

}  // namespace
}  // namespace quilt
