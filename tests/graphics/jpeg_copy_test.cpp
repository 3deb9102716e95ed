// The reduced copy of a JPEG made in one streaming pass: it shows the same upright picture, through every
// decoder of the program, as the copy encoded from the whole decoded picture; it carries the photo's
// orientation in its own EXIF; its working picture matches the fitted decode; and damaged or hostile
// files are refused like the decoder refuses them.
#include "platform/graphics/image_codecs_jpeg_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics/image_codecs.h"
#include "platform/graphics/image_codecs_internal.h"
#include "platform/graphics/image_codecs_jpeg_layout.h"
#include "platform/graphics/image_ops.h"
#include "tests/graphics/camera_photo.h"
#include "tests/graphics/codec_test_support.h"

namespace {

using codec_test::Bytes;
using gfx::Orientation;

constexpr double kQuality = 0.95;

using camera_photo::compareUpright;
using camera_photo::Difference;

// The picture stored width x height as a camera writes it, with the orientation in EXIF.
Bytes cameraFile(int width, int height, Orientation orientation) {
  Bytes file = camera_photo::cameraJpeg(width, height, orientation);
  EXPECT_FALSE(file.empty());
  return file;
}

gfx::Size halfSize(gfx::Size copy) {
  return {std::round(copy.width / 2), std::round(copy.height / 2)};
}

tl::expected<gfx::JpegCopy, gfx::JpegCopyFailure> copyOf(const Bytes& file, int edge) {
  return gfx::reduceJPEGToCopy(file.data(), file.size(), edge, kQuality, halfSize);
}

// The copy as the tray wrote it before: the picture decoded whole, upright, and encoded.
Bytes wholePictureCopy(const Bytes& file, int edge) {
  auto decoded = gfx::decodeImageFitted(file.data(), file.size(), edge, edge);
  EXPECT_TRUE(decoded.has_value());
  if (!decoded) return {};
  auto encoded = gfx::encodeJPEG(**decoded, kQuality);
  EXPECT_TRUE(encoded.has_value());
  return encoded ? *encoded : Bytes{};
}

TEST(JpegCopy, ShowsTheSamePictureAsTheWholePictureCopyThroughEveryDecoder) {
  struct Case {
    int width, height;  // stored
    Orientation orientation;
    int edge;
    gfx::Size copy;  // upright
  } const cases[] = {
      {800, 600, Orientation::Up, 512, {512, 384}},     {800, 600, Orientation::Down, 512, {512, 384}},
      {800, 600, Orientation::Right, 512, {384, 512}},  {800, 600, Orientation::Left, 512, {384, 512}},
      {800, 600, Orientation::Right, 800, {600, 800}},  // exactly the edge: not reduced
      {800, 600, Orientation::Left, 800, {600, 800}},   {801, 601, Orientation::Right, 700, {525, 700}},
      {2000, 1000, Orientation::Down, 400, {400, 200}},  // decoded at 1/4 on the way
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " orientation "
                                    << static_cast<int>(c.orientation) << " edge " << c.edge);
    const Bytes file = cameraFile(c.width, c.height, c.orientation);
    auto made = copyOf(file, c.edge);
    ASSERT_TRUE(made.has_value()) << made.error().message;
    EXPECT_EQ(made->size, c.copy);
    const Bytes before = wholePictureCopy(file, c.edge);
    // The same quality: the copies are about as large.
    EXPECT_NEAR(static_cast<double>(made->bytes.size()) / before.size(), 1.0, 0.1);

    // Decoded whole with its orientation, as the copies are read back at the working size.
    auto whole = gfx::decodeImage(made->bytes.data(), made->bytes.size());
    ASSERT_TRUE(whole.has_value()) << whole.error();
    EXPECT_EQ((*whole)->orientation(), c.orientation);
    EXPECT_EQ((*whole)->size(), c.copy);
    auto wholeBefore = gfx::decodeImage(before.data(), before.size());
    ASSERT_TRUE(wholeBefore.has_value());
    Difference d = compareUpright(*whole, *wholeBefore);
    EXPECT_LT(d.mean, 1.5);
    EXPECT_LT(d.largest, 48);

    // The reduced decoders take the copy in blocks of 8 pixels from its stored top-left corner, which a
    // turned copy has elsewhere: where an edge is no whole number of blocks, the two copies' reduced
    // pictures sit a fraction of a pixel apart (as those of a turned camera file always did), so they are
    // compared where the blocks meet, as at a camera photo's working sizes. (Colour is kept in blocks of
    // 16, which a copy of 400 x 200 still crosses, hence the little more room.)
    const bool blocksMeet =
        static_cast<int>(c.copy.width) % 8 == 0 && static_cast<int>(c.copy.height) % 8 == 0;
    if (blocksMeet) {
      SCOPED_TRACE("reduced decoders");
      // Fitted, as a page's cells reload them at the size they cover.
      auto fitted = gfx::decodeImageFitted(made->bytes.data(), made->bytes.size(), 200, 200);
      auto fittedBefore = gfx::decodeImageFitted(before.data(), before.size(), 200, 200);
      ASSERT_TRUE(fitted.has_value() && fittedBefore.has_value());
      d = compareUpright(*fitted, *fittedBefore);
      EXPECT_LT(d.mean, 2.0);
      EXPECT_LT(d.largest, 24);

      // At 1/8 (the decoder of reduced pictures), as small cells and thumbnails read them.
      const int eighth = static_cast<int>(std::ceil(std::max(c.copy.width, c.copy.height) / 8));
      auto small = gfx::decodeImage(made->bytes.data(), made->bytes.size(), eighth);
      auto smallBefore = gfx::decodeImage(before.data(), before.size(), eighth);
      ASSERT_TRUE(small.has_value() && smallBefore.has_value());
      EXPECT_EQ(gfx::uprightImage(*small)->size(), gfx::uprightImage(*smallBefore)->size());
      d = compareUpright(*small, *smallBefore);
      EXPECT_LT(d.mean, 2.0);
    }

    // The working picture: upright, as large as asked, the picture the fitted decode gives.
    ASSERT_TRUE(made->working);
    EXPECT_EQ(made->working->orientation(), Orientation::Up);
    EXPECT_EQ(made->working->size(), halfSize(c.copy));
    auto reference =
        gfx::decodeImageFitted(file.data(), file.size(), static_cast<int>(halfSize(c.copy).width),
                               static_cast<int>(halfSize(c.copy).height));
    ASSERT_TRUE(reference.has_value());
    d = compareUpright(made->working, *reference);
    EXPECT_LT(d.mean, 1.5);
    EXPECT_LT(d.largest, 24);
  }
}

TEST(JpegCopy, CarriesTheOrientationInItsOwnExifAndNothingWhenUpright) {
  for (const Orientation orientation :
       {Orientation::Up, Orientation::Down, Orientation::Right, Orientation::Left, Orientation::UpMirrored,
        Orientation::LeftMirrored}) {
    SCOPED_TRACE(static_cast<int>(orientation));
    auto made = copyOf(cameraFile(320, 240, orientation), 200);
    ASSERT_TRUE(made.has_value()) << made.error().message;
    const gfx::codecs::JpegLayout layout =
        gfx::codecs::readJpegLayout(made->bytes.data(), made->bytes.size());
    ASSERT_TRUE(layout.hasFrame);
    // Stored as the file stores it, not turned.
    EXPECT_EQ(layout.width, 200);
    EXPECT_EQ(layout.height, 150);
    if (orientation == Orientation::Up) {
      EXPECT_EQ(layout.exif, nullptr);
      continue;
    }
    ASSERT_NE(layout.exif, nullptr);
    // Where camera files keep it: the first segment after the start of the image.
    EXPECT_EQ(layout.exif, made->bytes.data() + 6);
    EXPECT_EQ(gfx::codecs::orientationFromExif(layout.exif, layout.exifSize), orientation);
  }
}

// A copy of a file cut or damaged anywhere, or claiming a picture it cannot hold, is refused with the
// decoder's own message, and no bytes come back.
TEST(JpegCopy, DamagedAndHostileFilesAreRefused) {
  const Bytes good = cameraFile(640, 480, Orientation::Right);
  // The frame header's height and width, for files claiming another size.
  auto withSize = [&](int width, int height) {
    Bytes bytes = good;
    for (size_t i = 2; i + 9 < bytes.size(); ++i)
      if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
        bytes[i + 5] = static_cast<uint8_t>(height >> 8);
        bytes[i + 6] = static_cast<uint8_t>(height);
        bytes[i + 7] = static_cast<uint8_t>(width >> 8);
        bytes[i + 8] = static_cast<uint8_t>(width);
        break;
      }
    return bytes;
  };
  Bytes scrambled = good;
  for (size_t i = scrambled.size() / 2; i < scrambled.size() / 2 + 64; ++i) scrambled[i] = 0xFF;
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;  // the start of the reason
  } const cases[] = {
      {"cut in the middle of its scan", Bytes(good.begin(), good.begin() + good.size() * 6 / 10),
       "truncated JPEG data"},
      {"cut after its header", Bytes(good.begin(), good.begin() + 700), "truncated JPEG data"},
      {"a 65000 x 65000 picture", withSize(65000, 65000), "JPEG image is too large"},
      {"more pixels than its data holds", withSize(12000, 8000), ""},
      {"markers in its scan", scrambled, ""},
      {"no JPEG", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'h', 'o', 't', 'o'}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto made = copyOf(c.bytes, 300);
    ASSERT_FALSE(made.has_value());
    EXPECT_FALSE(made.error().encoding);
    EXPECT_EQ(made.error().message.rfind(c.message, 0), 0u) << made.error().message;
    // The plain decoder refuses it too.
    EXPECT_FALSE(gfx::decodeImageFitted(c.bytes.data(), c.bytes.size(), 300, 300).has_value());
  }
}

// The header tells the stored size and whether the decoder keeps the whole picture's coefficients, and
// nothing for anything that is no JPEG with a frame.
TEST(JpegCopy, TheHeaderTellsTheStoredSizeAndWhetherTheDecodeBuffersThePicture) {
  const Bytes file = cameraFile(800, 600, Orientation::Right);
  const auto header = gfx::readJpegHeader(file.data(), file.size());
  ASSERT_TRUE(header.has_value());
  EXPECT_EQ(header->width, 800);
  EXPECT_EQ(header->height, 600);
  EXPECT_FALSE(header->buffered);
  const Bytes progressive = camera_photo::progressiveCopy(file);
  ASSERT_FALSE(progressive.empty());
  const auto progressiveHeader = gfx::readJpegHeader(progressive.data(), progressive.size());
  ASSERT_TRUE(progressiveHeader.has_value());
  EXPECT_TRUE(progressiveHeader->buffered);
  EXPECT_EQ(progressiveHeader->width, 800);

  const Bytes png = codec_test::makePng(codec_test::PngParts(900, 1, 8, 0, 0, Bytes(901, 0)));
  EXPECT_FALSE(gfx::readJpegHeader(png.data(), png.size()));
  const Bytes markersOnly(file.begin(), file.begin() + 4);
  EXPECT_FALSE(gfx::readJpegHeader(markersOnly.data(), markersOnly.size()));
  EXPECT_FALSE(gfx::readJpegHeader(nullptr, 0));
}

}  // namespace
