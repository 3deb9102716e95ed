#include "tools/svg2png/svg_raster.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/graphics/image_codecs.h"

namespace {

std::vector<uint8_t> bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

uint32_t pixelAt(const gfx::Image& image, int x, int y) {
  const uint8_t* row = cairo_image_surface_get_data(image.surface()) +
                       static_cast<size_t>(y) * cairo_image_surface_get_stride(image.surface());
  uint32_t v;
  std::memcpy(&v, row + 4 * x, 4);
  return v;
}

TEST(Svg2Png, SizesComeFromWidthAndHeightOrTheViewBox) {
  struct Case {
    const char* name;
    std::string svg;
    int width1x, height1x, width2x, height2x;
  } const cases[] = {
      {"width and height", R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="20"/>)", 30, 20, 60,
       40},
      {"view box only", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 44 22"/>)", 44, 22, 88, 44},
      {"relative size", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%" viewBox="0 0 10 12"/>)", 10,
       12, 20, 24},
      {"points", R"(<svg xmlns="http://www.w3.org/2000/svg" width="15pt" height="9pt"/>)", 15, 9, 30, 18},
      {"fractional size rounds up", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10.25" height="3.5"/>)",
       11, 4, 21, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto one = art::rasterizeSvg(bytes(c.svg), 1), two = art::rasterizeSvg(bytes(c.svg), 2);
    ASSERT_TRUE(one) << one.error();
    ASSERT_TRUE(two) << two.error();
    EXPECT_EQ((*one)->pixelWidth(), c.width1x);
    EXPECT_EQ((*one)->pixelHeight(), c.height1x);
    EXPECT_EQ((*two)->pixelWidth(), c.width2x);
    EXPECT_EQ((*two)->pixelHeight(), c.height2x);
    EXPECT_EQ((*two)->scale(), 2);
  }
}

TEST(Svg2Png, DrawsTheArtScaledToFill) {
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10">
      <rect width="10" height="10" fill="#F2665A"/><rect x="10" width="10" height="10" fill="#2FA7A0"/></svg>)";
  for (int scale : {1, 2}) {
    auto image = art::rasterizeSvg(bytes(svg), scale);
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(pixelAt(**image, 2 * scale, 5 * scale), 0xFFF2665Au);
    EXPECT_EQ(pixelAt(**image, 19 * scale, 9 * scale), 0xFF2FA7A0u);
  }
}

TEST(Svg2Png, MalformedArtIsRefused) {
  const std::string cases[] = {
      "",
      "not svg at all",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="20">)",  // never closed
      R"(<svg xmlns="http://www.w3.org/2000/svg"/>)",                        // no size at all
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="0" height="20" viewBox="0 0 0 0"/>)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="1e9" height="1e9"/>)",  // far too large
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 -5 10"/>)",
  };
  for (const std::string& svg : cases) {
    SCOPED_TRACE(svg);
    EXPECT_FALSE(art::rasterizeSvg(bytes(svg), 1));
  }
  EXPECT_FALSE(
      art::rasterizeSvg(bytes(R"(<svg xmlns="http://www.w3.org/2000/svg" width="3" height="3"/>)"), 0));
}

TEST(Svg2Png, WritesBothScalesIntoTheOutputFolder) {
  const std::filesystem::path dir =
      std::filesystem::path(testing::TempDir()) / ("svg2png_test_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path svg = dir / "star.badge.svg";
  std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="22" height="18"/>)";
  auto written = art::writeBundlePngs(svg.string(), (dir / "out" / "icons").string());
  ASSERT_TRUE(written) << written.error();
  ASSERT_EQ(written->size(), 2u);
  EXPECT_EQ((*written)[0], (dir / "out" / "icons" / "star.badge.png").string());
  EXPECT_EQ((*written)[1], (dir / "out" / "icons" / "star.badge@2x.png").string());
  auto one = gfx::loadImageFile((*written)[0]), two = gfx::loadImageFile((*written)[1]);
  ASSERT_TRUE(one && two);
  EXPECT_EQ((*one)->pixelWidth(), 22);
  EXPECT_EQ((*two)->pixelHeight(), 36);
  EXPECT_FALSE(art::writeBundlePngs((dir / "missing.svg").string(), dir.string()));
  std::filesystem::remove_all(dir);
}

TEST(Svg2Png, TheBuildPutsTheArtIntoTheBundle) {
  const std::filesystem::path images = std::filesystem::path(QUILT_BUNDLE_DIR) / "images";
  auto one = gfx::loadImageFile((images / "placeholder.png").string());
  auto two = gfx::loadImageFile((images / "placeholder@2x.png").string());
  ASSERT_TRUE(one) << one.error();
  ASSERT_TRUE(two) << two.error();
  EXPECT_EQ((*one)->pixelWidth(), 60);
  EXPECT_EQ((*one)->pixelHeight(), 60);
  EXPECT_EQ((*two)->pixelWidth(), 120);
  EXPECT_EQ((*two)->pixelHeight(), 120);
}

}  // namespace
