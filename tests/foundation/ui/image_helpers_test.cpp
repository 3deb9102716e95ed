// Generated images, bundle image look-up, scaling, and the stair downscale of photo files.
#include "foundation/ui/image_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/ui/drawing_helpers.h"
#include "platform/graphics/image_codecs.h"
#include "tests/foundation/test_environment.h"
#include "tests/graphics/codec_test_support.h"
#include "tests/graphics/drawing_test_support.h"

namespace {

namespace fs = std::filesystem;
using drawing_test::alphaAt;
using drawing_test::pixelIs;
using gfx::Color;
using gfx::Rect;
using gfx::Size;

// Returns an image of the given point size, filled with one colour at the given scale.
gfx::ImagePtr solidImage(Size size, Color color, double scale = 1) {
  gfx::ImageContext bitmap(size, scale);
  bitmap.context().setFillColor(color);
  bitmap.context().fillRect(Rect(gfx::Point{}, size));
  return bitmap.makeImage();
}

// Writes the image as a PNG under the scratch photos folder, creating the folder if needed, and
// returns the full path for the file-based helpers.
std::string writeTemporaryPNG(const std::string& name, const gfx::ImagePtr& image) {
  const fs::path path = fs::path(quilt_test::scratchRoot()) / "photos" / name;
  fs::create_directories(path.parent_path());
  auto png = gfx::encodePNG(*image);
  EXPECT_TRUE(png.has_value());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
  return path.string();
}

// With true, the 6-point ellipse is 12 pixels wide, so pixel (6, 6) is its centre. The rounded
// rect, drawn with false, has one pixel per point and is 40 wide. A zero width gives null instead
// of an image.
TEST(ImageHelpers, ShapesFillTheirSizeAtTheAskedScale) {
  const Color coral = Color::fromRGB255(242, 102, 90);
  const gfx::ImagePtr ellipse = quilt::ellipseImage(6, 6, true, coral);
  ASSERT_TRUE(ellipse);
  EXPECT_EQ(ellipse->size(), (Size{6, 6}));
  EXPECT_EQ(ellipse->pixelWidth(), 12);
  EXPECT_TRUE(pixelIs(ellipse, 6, 6, coral, 2));
  EXPECT_EQ(alphaAt(ellipse, 0, 0), 0);  // outside the ellipse

  const gfx::ImagePtr rounded = quilt::roundedRectImage(40, 20, false, coral, 8);
  ASSERT_TRUE(rounded);
  EXPECT_EQ(rounded->pixelWidth(), 40);
  EXPECT_TRUE(pixelIs(rounded, 20, 10, coral, 2));
  EXPECT_TRUE(pixelIs(rounded, 0, 10, coral, 2));  // the straight part of the left edge
  EXPECT_EQ(alphaAt(rounded, 0, 0), 0);            // the rounded corner is cut away

  EXPECT_EQ(quilt::ellipseImage(0, 10, false, coral), nullptr);
}

// The gradient runs from white at radius 0 out to black at the end radius, which is passed as the
// fraction 0.5.
TEST(ImageHelpers, RadialGradientRunsFromTheMiddleOutwards) {
  gfx::Gradient gradient{{{0, Color::white()}, {1, Color::black()}}};
  const gfx::ImagePtr image = quilt::radialGradientImage({40, 20}, gradient, 0, 0.5);
  ASSERT_TRUE(image);
  EXPECT_TRUE(pixelIs(image, 20, 10, Color::white(), 24));  // the pixel centre lies 0.7 points out
  // Beyond the end radius (10 points) the end colour is extended.
  EXPECT_TRUE(pixelIs(image, 0, 0, Color::black(), 2));
}

// For a 400 by 200 photo, fitting into 100 by 100 takes the smaller factor, 0.25, giving 100 by
// 50. Fitting into 99.5 gives a width of 99 and a height of 99.5 / 400 * 200 = 49.75, cut to 49.
// Covering takes the larger factor, 0.5, giving 200 by 100. For 30 by 7.7 the width's factor of
// 0.075 is the larger, giving 30 by 15.
TEST(ImageHelpers, ScalingFitsCoversAndCopies) {
  const gfx::ImagePtr photo = solidImage({400, 200}, Color::fromRGB255(47, 167, 160));
  struct Case {
    const char* name;
    gfx::ImagePtr result;
    Size expected;
  };
  const Case cases[] = {
      {"fit", quilt::scaleImageToFit(photo, 100, 100), {100, 50}},
      {"fit rounds inward", quilt::scaleImageToFit(photo, 99.5, 99.5), {99, 49}},
      {"cover", quilt::scaleImageToFitStep(photo, 100, 100), {200, 100}},
      {"cover truncates", quilt::scaleImageToFitStep(photo, 30, 7.7), {30, 15}},
      {"copy", quilt::redrawImage(solidImage({3, 2}, Color::black(), 2)), {3, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.result);
    EXPECT_EQ(c.result->size(), c.expected);
    // Every result, including the copy of a scale-2 image, is expected back at scale 1.
    EXPECT_EQ(c.result->scale(), 1);
  }
  EXPECT_EQ(quilt::scaleImageToFit(nullptr, 10, 10), nullptr);
  EXPECT_EQ(quilt::redrawImage(nullptr), nullptr);
}

// The last size is the photo scaled to fill the target, and the earlier sizes double it back up.
// There are at most maxSteps of them, but always at least one. For 3000 by 2000 into 100 by 100
// the fill factor is 0.05, giving 150 by 100. Three steps give widths of 600, 300 and 150, while
// one step or zero steps give 150 alone.
TEST(ImageHelpers, StairStepsHalveDownToTheFilledSize) {
  struct Case {
    Size image;
    double tw, th;
    unsigned maxSteps;
    std::vector<Size> expected;
  };
  const Case cases[] = {
      // 3000 is not smaller than the photo's 3000 width, so the list stops at two.
      {{3000, 2000}, 500, 500, 3, {{1500, 1000}, {750, 500}}},
      {{3000, 2000}, 100, 100, 3, {{600, 400}, {300, 200}, {150, 100}}},
      {{3000, 2000}, 100, 100, 1, {{150, 100}}},
      {{3000, 2000}, 100, 100, 0, {{150, 100}}},  // at least the filled size
  };
  for (const Case& c : cases) {
    EXPECT_EQ(quilt::stairStepSizes(c.image, c.tw, c.th, c.maxSteps), c.expected)
        << c.tw << " steps " << c.maxSteps;
  }
}

TEST(ImageHelpers, StairResizeOfFiles) {
  const std::string large = writeTemporaryPNG("large.png", solidImage({600, 400}, Color::white()));
  // A 600 by 400 file filled to 100 by 100 comes back as 150 by 100, the same fill factor as the
  // stair sizes.
  const gfx::ImagePtr resized = quilt::stairResizeImageFile(large, 100, 100, 3);
  ASSERT_TRUE(resized);
  EXPECT_EQ(resized->size(), (Size{150, 100}));

  // A photo not larger than the target comes back as loaded.
  const std::string small = writeTemporaryPNG("small.png", solidImage({40, 30}, Color::white()));
  const gfx::ImagePtr same = quilt::loadResizedImageFile(small, 50, 50, 1);
  ASSERT_TRUE(same);
  EXPECT_EQ(same->size(), (Size{40, 30}));

  // Missing and damaged files give null.
  EXPECT_EQ(quilt::stairResizeImageFile(quilt_test::scratchRoot() + "/photos/none.png", 10, 10, 1), nullptr);
  const fs::path damaged = fs::path(quilt_test::scratchRoot()) / "photos" / "damaged.jpg";
  // A .jpg file whose body is not a valid image must also give null.
  std::ofstream(damaged, std::ios::binary) << "\xFF\xD8\xFF\xE0 not really a photo";
  EXPECT_EQ(quilt::stairResizeImageFile(damaged.string(), 10, 10, 1), nullptr);
}

TEST(ImageHelpers, StairResizeDecodesAJpegNoLargerThanTheTargetNeeds) {
  // 1600 x 1200 stored, red on the left and blue on the right, shown turned clockwise (1200 x 1600).
  const gfx::ImagePtr stored =
      codec_test::makeImage(1600, 1200, [](int x, int) { return x < 800 ? 0xFFFF0000u : 0xFF0000FFu; });
  auto jpeg = gfx::encodeJPEG(*stored, 0.9);
  ASSERT_TRUE(jpeg);
  const fs::path path = fs::path(quilt_test::scratchRoot()) / "photos" / "turned.jpg";
  fs::create_directories(path.parent_path());
  // The added EXIF segment gives the stored image the turned orientation described in the comment
  // above, so the decoded result is upright.
  const codec_test::Bytes bytes = codec_test::withSegment(*jpeg, codec_test::exifSegment(6));
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  // Stderr is captured because the helper logs the decoded size and the target size, and the next
  // check searches that log.
  testing::internal::CaptureStderr();
  const gfx::ImagePtr resized = quilt::stairResizeImageFile(path.string(), 100, 100, 1);
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(resized);
  // Decoded at an eighth (150 x 200 upright), which still covers 100 x 100; filled to 100 x 133.
  EXPECT_NE(log.find("turned.jpg (150.0000,200.0000) to size: (100.0000,100.0000)"), std::string::npos)
      << log;
  // Dividing by 8, 1600 becomes 200 and 1200 becomes 150, giving 150 by 200 upright. Filling 100
  // by 100 takes the factor 100 / 150, so the height is 200 * 2 / 3 = 133.3, cut to 133.
  EXPECT_EQ(resized->size(), (Size{100, 133}));
  // The tolerance of 12 allows for JPEG loss. Row 10 lies in the top part of the 133-row result
  // and row 120 in the bottom part.
  EXPECT_TRUE(pixelIs(resized, 50, 10, Color::fromRGB255(255, 0, 0), 12));  // the stored left is on top
  EXPECT_TRUE(pixelIs(resized, 50, 120, Color::fromRGB255(0, 0, 255), 12));
}

// Both files exist for "both", so loadImage is expected to return the @2x one, which is 20 pixels
// wide but still 10 points. loadRetinaImage, given only the plain file, still returns its 7 by 5
// image, and a missing name gives null.
TEST(ImageHelpers, BundleImagesPreferTheDoubleFileOnARetinaScreen) {
  // The scratch device is a retina phone.
  const fs::path bundle = fs::path(quilt_test::scratchRoot()) / "bundle";
  fs::create_directories(bundle / "kit");
  auto writePNG = [&](const fs::path& path, Size size, double scale) {
    auto png = gfx::encodePNG(*solidImage(size, Color::white(), scale));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
  };
  writePNG(bundle / "kit/both.png", {10, 10}, 1);
  writePNG(bundle / "kit/both@2x.png", {10, 10}, 2);
  writePNG(bundle / "kit/single.png", {7, 5}, 1);
  const gfx::ImagePtr both = quilt::loadImage("kit/both.png");
  ASSERT_TRUE(both);
  EXPECT_EQ(both->pixelWidth(), 20);
  EXPECT_EQ(both->size(), (Size{10, 10}));
  const gfx::ImagePtr single = quilt::loadRetinaImage("kit/single.png");
  ASSERT_TRUE(single);
  EXPECT_EQ(single->size(), (Size{7, 5}));
  EXPECT_EQ(quilt::loadImage("kit/missing.png"), nullptr);
}

TEST(DrawingHelpers, RoundedCornersOnlyWhereFlagged) {
  gfx::ImageContext bitmap({20, 20}, 1);
  gfx::Context& context = bitmap.context();
  context.beginPath();
  // Only the first corner flag is set, and the checks show that the top left corner gets the
  // radius of 10 while the other three stay square.
  quilt::addCornerRoundedRectPath(context, Rect(0, 0, 20, 20), 10, true, false, false, false);
  context.setFillColor(Color::black());
  context.fillPath();
  context.setStrokeColor(Color::white());
  context.setLineWidth(2);
  // The white line runs along row 19 starting at x 10, so pixel (15, 19) is white while (0, 19)
  // stays black.
  quilt::strokeLine(context, 10, 19, 20, 19);
  const gfx::ImagePtr image = bitmap.makeImage();
  EXPECT_EQ(alphaAt(image, 0, 0), 0);                   // rounded top left
  EXPECT_TRUE(pixelIs(image, 19, 0, Color::black()));   // sharp top right
  EXPECT_TRUE(pixelIs(image, 0, 19, Color::black()));   // sharp bottom left
  EXPECT_TRUE(pixelIs(image, 15, 19, Color::white()));  // the stroked line

  gfx::Path open;
  // Adding a rounded rect to an empty path should leave the path non-empty.
  quilt::addRoundedRectToMutablePath(open, Rect(0, 0, 20, 20), 5);
  EXPECT_FALSE(open.isEmpty());
}

}  // namespace
