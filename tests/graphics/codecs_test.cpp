/*
 * Checks the image codecs end to end: PNG decoding of each colour type and depth into
 * premultiplied pixels, refusal of malformed, oversized or memory-hungry files with messages a
 * caller can match, survival of damaged bytes, exact PNG round trips, JPEG quality, DCT scaling
 * and EXIF orientation, fitted decoding, and loading from disk. Test files are built in memory
 * with the codec_test builders, the program's own encoders or turbojpeg. They are decoded through
 * the local decode and fit wrappers and read back with pixelAt. Lossy results are compared with
 * pixelDistance tolerances rather than exact equality.
 */
#include "platform/graphics/image_codecs.h"
#include "platform/graphics/image_ops.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdio>
#include <string>

#include <unistd.h>

#include "tests/graphics/codec_test_support.h"

namespace {

using codec_test::Bytes;
using codec_test::makeImage;
using codec_test::makePng;
using codec_test::pixelAt;
using codec_test::PngParts;
using gfx::Orientation;

// A picture with smooth colour ramps (JPEG keeps those well) of the given size.
gfx::ImagePtr ramp(int width, int height, Orientation orientation = Orientation::Up) {
  return makeImage(
      width, height,
      [&](int x, int y) {
        // Red runs from 0 at the first column to 255 at the last, green likewise down the rows;
        // std::max(1, ...) keeps a one-pixel edge from dividing by zero. For width 96, x = 48
        // gives 255 * 48 / 95 = 128. Alpha is always 0xFF, so the premultiplied value equals the
        // plain colour.
        const uint32_t r = 255 * x / std::max(1, width - 1), g = 255 * y / std::max(1, height - 1), b = 96;
        return 0xFF000000u | (r << 16) | (g << 8) | b;
      },
      orientation);
}

// A failed encode is recorded as a non-fatal failure and yields an empty vector, so the calling
// test goes on and its later decode fails with a readable error instead of crashing.
Bytes jpegOf(const gfx::Image& image, double quality = 0.9) {
  auto bytes = gfx::encodeJPEG(image, quality);
  EXPECT_TRUE(bytes) << bytes.error();
  return bytes ? *bytes : Bytes();
}

// A maxPixelEdge of 0 asks for the full stored size, as the DCT scaling cases with 0 show.
tl::expected<gfx::ImagePtr, std::string> decode(const Bytes& bytes, int maxPixelEdge = 0) {
  return gfx::decodeImage(bytes.data(), bytes.size(), maxPixelEdge);
}

// Offset of the first marker of the given kind, or 0.
size_t findMarker(const Bytes& jpeg, uint8_t marker) {
  // Scanning starts at offset 2 to step over the start-of-image marker, so 0 can only mean not
  // found; callers ASSERT_NE on it before using the offset.
  for (size_t i = 2; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) return i;
  return 0;
}

// The JPEG with `count` copies of its scan (header and data) instead of one.
Bytes withManyScans(const Bytes& jpeg, int count) {
  // The file is taken to end with the two-byte end marker: everything from the first scan marker
  // up to it is repeated count times and a fresh end marker appended, e.g. count 101 gives 101
  // scans, which the decoder refuses.
  const size_t scan = findMarker(jpeg, 0xDA), end = jpeg.size() - 2;  // the scan runs to the end marker
  Bytes out(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(scan));
  for (int i = 0; i < count; ++i)
    out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(scan),
               jpeg.begin() + static_cast<std::ptrdiff_t>(end));
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

// ---- PNG decoding ------------------------------------------------------------------------------------

struct PngCase {
  // Passed to SCOPED_TRACE so a failing row of the table is named in the output.
  const char* name;
  PngParts png;
  std::vector<uint32_t> expected;  // premultiplied 0xAARRGGBB, row by row
};

TEST(PngDecoding, EveryColourTypeAndDepthComesOutPremultiplied) {
  // Worked values: grey 1 byte 0x80 holds bits 1,0, so white then black; grey and alpha 100 at
  // alpha 128 premultiplies to 100 * 128 / 255 = 50 (0x32); RGBA 200,100,50 at 128 gives
  // 0x64,0x32,0x19. The palette byte 0b00011000 holds indices 0,1,2: red with alpha 0 becomes all
  // zero, blue with alpha 128 becomes 0x80000080, green has no tRNS entry and stays opaque. In the
  // 2 x 2 Adam7 file only passes 1, 6 and 7 hold pixels, each pass row with its own filter byte.
  const PngCase cases[] = {
      {"grey 8", {2, 1, 8, 0, 0, {0, 200, 7}}, {0xFFC8C8C8, 0xFF070707}},
      {"grey 1", {2, 1, 1, 0, 0, {0, 0x80}}, {0xFFFFFFFF, 0xFF000000}},
      {"grey 16", {3, 1, 16, 0, 0, {0, 0xFF, 0xFF, 0x80, 0x7F, 0, 0}}, {0xFFFFFFFF, 0xFF808080, 0xFF000000}},
      {"grey 8 with a transparent value", {2, 1, 8, 0, 0, {0, 9, 10}, {}, {0, 9}}, {0x00000000, 0xFF0A0A0A}},
      {"grey and alpha 8", {1, 1, 8, 4, 0, {0, 100, 128}}, {0x80323232}},
      {"RGB 8", {1, 1, 8, 2, 0, {0, 10, 20, 30}}, {0xFF0A141E}},
      {"RGB 16", {1, 1, 16, 2, 0, {0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF}}, {0xFFFF00FF}},
      {"RGB 8 with a transparent colour",
       {2, 1, 8, 2, 0, {0, 1, 2, 3, 4, 5, 6}, {}, {0, 1, 0, 2, 0, 3}},
       {0x00000000, 0xFF040506}},
      {"RGBA 8", {1, 1, 8, 6, 0, {0, 200, 100, 50, 128}}, {0x80643219}},
      {"RGBA 16 opaque", {1, 1, 16, 6, 0, {0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF}}, {0xFF00FF00}},
      {"RGBA 16 half transparent",
       {1, 1, 16, 6, 0, {0, 0x80, 0x80, 0xC0, 0xC0, 0x40, 0x40, 0x80, 0x80}},
       {0x80406020}},
      {"RGBA 16 transparent", {1, 1, 16, 6, 0, {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}}, {0x00000000}},
      {"palette 2 with transparency",
       {3, 1, 2, 3, 0, {0, 0b00011000}, {255, 0, 0, 0, 0, 255, 0, 255, 0}, {0, 128}},
       {0x00000000, 0x80000080, 0xFF00FF00}},
      {"interlaced RGB 2 x 2",
       {2, 2, 8, 2, 1, {0, 1, 1, 1, /*pass 6*/ 0, 2, 2, 2, /*pass 7*/ 0, 3, 3, 3, 4, 4, 4}},
       {0xFF010101, 0xFF020202, 0xFF030303, 0xFF040404}},
  };
  for (const PngCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = decode(makePng(c.png));
    ASSERT_TRUE(image) << image.error();
    const gfx::Image& img = **image;
    ASSERT_EQ(img.pixelWidth(), static_cast<int>(c.png.width));
    ASSERT_EQ(img.pixelHeight(), static_cast<int>(c.png.height));
    // A PNG carries no orientation, so every decode here must come out Up.
    EXPECT_EQ(img.orientation(), Orientation::Up);
    // expected is laid out row by row, so index i is pixel (i % width, i / width); a tolerance of
    // 1 per channel allows for rounding in premultiplication.
    for (size_t i = 0; i < c.expected.size(); ++i) {
      const int x = static_cast<int>(i % c.png.width), y = static_cast<int>(i / c.png.width);
      EXPECT_LE(codec_test::pixelDistance(pixelAt(img, x, y), c.expected[i]), 1)
          << "pixel " << x << "," << y << std::hex << " got " << pixelAt(img, x, y) << " want "
          << c.expected[i];
    }
  }
}

struct BadFile {
  const char* name;
  Bytes bytes;
  const char* errorPart;  // part of the message the caller sees
};

TEST(PngDecoding, MalformedFilesGiveClearErrors) {
  // Four rows of one filter byte plus 4 * 3 samples: 4 * 13 = 52 bytes of zeros.
  const Bytes good = makePng({4, 4, 8, 2, 0, Bytes(4 * (1 + 12), 0)});
  Bytes badCrc = good;
  // Signature (8), length (4), type (4) and the 13 header bytes end at offset 29, so bytes 29 to
  // 32 are the IHDR checksum.
  badCrc[29] ^= 0xFF;  // inside the IHDR checksum
  // Colour type 5 is not one PNG defines.
  Bytes badColourType = makePng({4, 4, 8, 5, 0, Bytes(4 * 13, 0)});
  // Row filters run 0 to 4; 9 is none of them.
  Bytes badFilter = makePng({1, 1, 8, 0, 0, {9, 0}});
  Bytes shortData = makePng({4, 4, 8, 2, 0, Bytes(13, 0)});  // one row of four
  // 33 bytes are the signature plus the whole IHDR chunk (8 + 4 + 4 + 13 + 4); an empty IEND with
  // its fixed checksum follows, leaving no IDAT at all.
  Bytes noData = Bytes(good.begin(), good.begin() + 33);     // signature and IHDR only
  noData.insert(noData.end(), {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82});
  // errorPart is matched as a substring of the error; the 20000 x 1 case has few pixels in all, so
  // only an edge limit, not a pixel count, can refuse it.
  const BadFile cases[] = {
      {"signature only", Bytes(good.begin(), good.begin() + 8), "PNG"},
      {"cut in the header", Bytes(good.begin(), good.begin() + 20), "PNG"},
      {"cut in the image data", Bytes(good.begin(), good.end() - 30), "PNG"},
      {"header checksum wrong", badCrc, "PNG"},
      {"unknown colour type", badColourType, "PNG"},
      {"unknown row filter", badFilter, "corrupt PNG data"},
      {"too little image data", shortData, "PNG data"},
      {"no image data", noData, "PNG"},
      {"zero width", makePng({0, 4, 8, 0, 0, {0}}), "PNG"},
      {"a bomb: 100000 x 100000", makePng({100000, 100000, 8, 0, 0, {0, 0}}), "too large"},
      {"wider than the edge limit", makePng({20000, 1, 8, 0, 0, {0, 0}}), "too large"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = decode(c.bytes);
    ASSERT_FALSE(image);
    EXPECT_NE(image.error().find(c.errorPart), std::string::npos) << image.error();
  }
}

// makePng writes extraChunks right after IHDR; garbage is the keyword "key", a NUL, compression
// method 0 and bytes that form no valid zlib stream.
TEST(PngDecoding, ChunksThatDoNotChangeThePixelsAreLeftOut) {
  // Text, compressed text and a colour profile whose compressed data is garbage, a time, an unknown
  // ancillary chunk: none may change the picture or make it fail.
  PngParts plain(2, 1, 8, 2, 0, {0, 10, 20, 30, 200, 100, 50});
  PngParts busy = plain;
  const Bytes garbage = {'k', 'e', 'y', 0, 0, 0xDE, 0xAD, 0xBE, 0xEF, 0x01, 0x02};
  busy.extraChunks = {{"tEXt", {'a', 0, 'b'}},
                      {"zTXt", garbage},
                      {"iCCP", garbage},
                      {"tIME", {0x07, 0xE9, 1, 2, 3, 4, 5}},
                      {"quXx", Bytes(300, 7)},
                      {"gAMA", {0, 0, 0xB1, 0x8F}}};  // the sRGB gamma: kept, and changes nothing here
  auto expected = decode(makePng(plain));
  auto image = decode(makePng(busy));
  ASSERT_TRUE(expected) << expected.error();
  ASSERT_TRUE(image) << image.error();
  for (int x = 0; x < 2; ++x) EXPECT_EQ(pixelAt(**image, x, 0), pixelAt(**expected, x, 0)) << x;
}

TEST(PngDecoding, ChunksAndImageDataMustFitTheFile) {
  // A chunk that claims more bytes than the file has left: refused before anything is allocated.
  PngParts claimsTooMuch(1, 1, 8, 0, 0, {0, 0});
  Bytes bomb = makePng(claimsTooMuch);
  // The length field 0x7FFFFFFE is 2147483646, the size the expected error quotes; inserted at
  // offset 33 it becomes the first chunk after IHDR, followed by only three data bytes.
  const Bytes hugeText = {0x7F, 0xFF, 0xFF, 0xFE, 't', 'E', 'X', 't', 'C', 'o', 'm'};
  bomb.insert(bomb.begin() + 33, hugeText.begin(), hugeText.end());  // after the header chunk
  // Image data far too short for the picture the header claims (deflate packs at most 1032 to 1).
  PngParts tooLittle(16000, 6000, 8, 6, 0, Bytes(200, 0));
  const BadFile cases[] = {
      {"a 2 GB text chunk in a small file", bomb, "truncated PNG data (chunk \"tEXt\" claims 2147483646"},
      {"16000 x 6000 pixels in 200 bytes", makePng(tooLittle), "cannot hold"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = decode(c.bytes);
    ASSERT_FALSE(image);
    EXPECT_NE(image.error().find(c.errorPart), std::string::npos) << image.error();
  }
}

TEST(PngDecoding, DamagedFilesNeverCrash) {
  // A real encoder's output (compressed, filtered rows), damaged at many places in turn.
  auto png =
      gfx::encodePNG(*makeImage(37, 23, [](int x, int y) { return ((x * 7 + y) % 256) * 0x01010101u; }));
  ASSERT_TRUE(png);
  int decoded = 0;
  for (size_t at = 8; at < png->size(); at += 3) {
    Bytes damaged = *png;
    // The XOR value changes with the offset, so different bit patterns are tried across the file.
    damaged[at] ^= static_cast<uint8_t>(0x5A + at);
    auto image = decode(damaged);
    if (image) {
      // Only damage that checksums do not cover can still give a picture, and then of the stated size.
      ++decoded;
      EXPECT_EQ((*image)->pixelWidth(), 37);
      EXPECT_EQ((*image)->pixelHeight(), 23);
    } else {
      EXPECT_NE(image.error().find("PNG"), std::string::npos) << image.error();
    }
    // Cut anywhere before the end chunk (the last 12 bytes), the picture is incomplete.
    if (at < png->size() - 12) {
      Bytes cut(png->begin(), png->begin() + static_cast<std::ptrdiff_t>(at));
      EXPECT_FALSE(decode(cut)) << "cut at " << at;
    }
  }
  EXPECT_LT(decoded, static_cast<int>(png->size() / 3));
}

TEST(PngEncoding, RoundTripIsExactWithAlpha) {
  // Every (alpha, colour) pair on a grid, including the lowest alphas where rounding is most delicate.
  auto source = makeImage(64, 64, [](int x, int y) {
    // Alpha x * 4 + y / 16 covers 0 to 255 over the grid; c, a - c and c / 2 never exceed a, so
    // every pixel is valid premultiplied. For x = 1, y = 17: a = 5, c = 630 % 6 = 0, giving
    // 0x05000500.
    const uint32_t a = (x * 4 + y / 16) & 0xFF;
    const uint32_t c = a == 0 ? 0 : (static_cast<uint32_t>(y * 37 + x) % (a + 1));
    return (a << 24) | (c << 16) | ((a - c) << 8) | (c / 2);
  });
  auto png = gfx::encodePNG(*source);
  ASSERT_TRUE(png) << png.error();
  auto back = decode(*png);
  ASSERT_TRUE(back) << back.error();
  ASSERT_EQ((*back)->pixelWidth(), 64);
  // Exact equality means un-premultiplying on encode and premultiplying on decode must round back
  // to the same byte, hardest at alphas near 1.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(pixelAt(**back, x, y), pixelAt(*source, x, y)) << x << "," << y;
}

TEST(PngEncoding, WritesThePictureUpright) {
  // Stored 3 x 2, shown turned clockwise: the stored bottom-left pixel shows at the top left.
  auto source = makeImage(
      3, 2, [](int x, int y) { return 0xFF000000u | (x << 16) | (y << 8); }, Orientation::Right);
  auto png = gfx::encodePNG(*source);
  ASSERT_TRUE(png);
  auto back = decode(*png);
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)->pixelWidth(), 2);
  EXPECT_EQ((*back)->pixelHeight(), 3);
  EXPECT_EQ((*back)->orientation(), Orientation::Up);
  // Each stored pixel holds its own x in red and y in green, so 0xFF000100 names stored (0, 1),
  // the bottom left of the stored picture.
  EXPECT_EQ(pixelAt(**back, 0, 0), 0xFF000100u);  // stored (0, 1)
  EXPECT_EQ(pixelAt(**back, 1, 2), 0xFF020000u);  // stored (2, 0)
}

// ---- JPEG --------------------------------------------------------------------------------------------

TEST(JpegCoding, RoundTripStaysCloseAndHigherQualityIsLarger) {
  auto source = ramp(96, 64);
  // Quality is on a 0 to 1 scale; the lower setting must produce fewer bytes.
  const Bytes good = jpegOf(*source, 0.95), poor = jpegOf(*source, 0.2);
  EXPECT_GT(good.size(), poor.size());
  auto back = decode(good);
  ASSERT_TRUE(back) << back.error();
  ASSERT_EQ((*back)->pixelWidth(), 96);
  ASSERT_EQ((*back)->pixelHeight(), 64);
  int worst = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x)
      worst = std::max(worst, codec_test::pixelDistance(pixelAt(**back, x, y), pixelAt(*source, x, y)));
  EXPECT_LE(worst, 12);
  // Qualities outside 0..1 are clamped rather than refused.
  EXPECT_TRUE(gfx::encodeJPEG(*source, -3));
  EXPECT_TRUE(gfx::encodeJPEG(*source, 7));
}

TEST(JpegCoding, TransparencyBecomesBlack) {
  // Transparent pixels are all zero premultiplied, so with no alpha in JPEG they read as black;
  // pixels 1 and 14 sit away from the edge at x = 8 that compression blurs.
  auto source = makeImage(16, 16, [](int x, int) { return x < 8 ? 0x00000000u : 0xFFFFFFFFu; });
  auto back = decode(jpegOf(*source, 1));
  ASSERT_TRUE(back);
  EXPECT_LE(codec_test::pixelDistance(pixelAt(**back, 1, 8), 0xFF000000u), 8);
  EXPECT_LE(codec_test::pixelDistance(pixelAt(**back, 14, 8), 0xFFFFFFFFu), 8);
}

TEST(JpegDecoding, DctScalingPicksTheSmallestFastScaleKeepingTheAskedEdge) {
  // Only the halvings: 7/8, 3/4 and the other eighths decode slower than the full size.
  const Bytes jpeg = jpegOf(*ramp(1000, 800));
  struct Case {
    int maxEdge, width, height;
  } const cases[] = {
      {0, 1000, 800},   {1000, 1000, 800}, {2000, 1000, 800}, {875, 1000, 800},
      {501, 1000, 800}, {500, 500, 400},   {300, 500, 400},   {251, 500, 400},
      {250, 250, 200},  {126, 250, 200},   {125, 125, 100},   {1, 125, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxEdge);
    auto image = decode(jpeg, c.maxEdge);
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ((*image)->pixelWidth(), c.width);
    EXPECT_EQ((*image)->pixelHeight(), c.height);
  }
}

// JPEG files as other programs write them: progressive, greyscale, CMYK.
Bytes turboJpeg(const std::vector<uint8_t>& pixels, int width, int height, int format, int subsampling,
                int flags) {
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // A pitch of 0 lets turbojpeg derive the row length from width and pixel format; quality is
  // fixed at 95.
  const int rc =
      tjCompress2(tj, pixels.data(), width, 0, height, format, &out, &size, subsampling, 95, flags);
  Bytes bytes = rc == 0 ? Bytes(out, out + size) : Bytes();
  tjFree(out);
  tjDestroy(tj);
  return bytes;
}

TEST(JpegDecoding, ProgressiveGreyAndCmykFiles) {
  const int w = 64, h = 40;
  // Grey 77 is 0x4D and RGB 200,40,90 is 0xC8285A, the colours the cases expect back.
  std::vector<uint8_t> rgb(w * h * 3), grey(w * h, 77), cmyk(w * h * 4);
  for (int i = 0; i < w * h; ++i) {
    rgb[3 * i] = 200, rgb[3 * i + 1] = 40, rgb[3 * i + 2] = 90;
    // CMYK as it is usually stored, inverted (255 means no ink): magenta and yellow ink make red.
    cmyk[4 * i] = 255, cmyk[4 * i + 1] = 0, cmyk[4 * i + 2] = 0, cmyk[4 * i + 3] = 255;
  }
  struct Case {
    const char* name;
    Bytes jpeg;
    uint32_t colour;
  } const cases[] = {
      {"progressive", turboJpeg(rgb, w, h, TJPF_RGB, TJSAMP_420, TJFLAG_PROGRESSIVE), 0xFFC8285A},
      {"greyscale", turboJpeg(grey, w, h, TJPF_GRAY, TJSAMP_GRAY, 0), 0xFF4D4D4D},
      {"CMYK", turboJpeg(cmyk, w, h, TJPF_CMYK, TJSAMP_444, 0), 0xFFFF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.jpeg.empty());
    for (int maxEdge : {0, 16}) {
      auto image = decode(c.jpeg, maxEdge);
      ASSERT_TRUE(image) << image.error();
      // For 64 x 40 and maxEdge 16, a quarter gives 16 x 10.
      EXPECT_EQ((*image)->pixelWidth(), maxEdge ? 16 : w);
      EXPECT_LE(codec_test::pixelDistance(pixelAt(**image, 3, 3), c.colour), 6)
          << std::hex << pixelAt(**image, 3, 3);
    }
  }
}

TEST(JpegDecoding, FilesNeedingTooMuchCoefficientMemoryAreRefused) {
  // A progressive file keeps every coefficient until its last scan, however small the picture asked
  // for: 10000 x 10000 CMYK pixels without subsampling would take 800 MB. The file carries enough coded
  // data for that size, so only the memory can refuse it.
  Bytes jpeg =
      turboJpeg(std::vector<uint8_t>(16 * 16 * 4, 128), 16, 16, TJPF_CMYK, TJSAMP_444, TJFLAG_PROGRESSIVE);
  // 0xC2 is the progressive frame header; after marker (2), length (2) and precision (1) come
  // height at +5 and width at +7, both big-endian.
  const size_t sof = findMarker(jpeg, 0xC2);
  ASSERT_NE(sof, 0u);
  jpeg[sof + 5] = 10000 >> 8;
  jpeg[sof + 6] = 10000 & 0xFF;
  jpeg[sof + 7] = 10000 >> 8;
  jpeg[sof + 8] = 10000 & 0xFF;
  const size_t scan = findMarker(jpeg, 0xDA);
  ASSERT_NE(scan, 0u);
  // The scan header's length counts its own two bytes, so this is the first byte of coded data; a
  // mebibyte of zeros is inserted there so a check of coded size passes and only the 10000 * 10000
  // * 4 coefficients at two bytes each can refuse it. maxEdge 100 is tried as well, since a
  // progressive file keeps every coefficient anyway.
  const size_t data = scan + 2 + ((jpeg[scan + 2] << 8) | jpeg[scan + 3]);
  jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(data), size_t{1} << 20, uint8_t{0});
  for (int maxEdge : {0, 100}) {
    auto image = decode(jpeg, maxEdge);
    ASSERT_FALSE(image);
    EXPECT_NE(image.error().find("MB of coefficients"), std::string::npos) << image.error();
  }
}

TEST(JpegDecoding, ReadsEveryOrientationInBothByteOrders) {
  const Bytes plain = jpegOf(*ramp(40, 20));
  for (bool bigEndian : {false, true}) {
    for (int value = 1; value <= 8; ++value) {
      SCOPED_TRACE(testing::Message() << "orientation " << value << (bigEndian ? " big-endian" : ""));
      auto image = decode(codec_test::withSegment(plain, codec_test::exifSegment(value, bigEndian)));
      ASSERT_TRUE(image) << image.error();
      EXPECT_EQ((*image)->orientation(), static_cast<Orientation>(value));
      EXPECT_EQ((*image)->pixelWidth(), 40);  // stored as is
      // Orientations 5 to 8 swap the axes, so the shown size of a 40 x 20 store becomes 20 x 40.
      EXPECT_EQ((*image)->size(), value >= 5 ? (gfx::Size{20, 40}) : (gfx::Size{40, 20}));
    }
  }
}

TEST(JpegDecoding, UnknownOrMalformedOrientationShowsTheImageAsStored) {
  const Bytes plain = jpegOf(*ramp(16, 8));
  for (int value : {0, 9, 255, 65535}) {
    SCOPED_TRACE(value);
    // Values outside 1 to 8 must be logged to stderr with the value and then ignored, leaving the
    // picture Up.
    testing::internal::CaptureStderr();
    auto image = decode(codec_test::withSegment(plain, codec_test::exifSegment(value)));
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ((*image)->orientation(), Orientation::Up);
    EXPECT_NE(log.find("orientation " + std::to_string(value)), std::string::npos) << log;
  }
  Bytes wrongType = codec_test::exifSegment(6, false, 4);  // a LONG instead of a SHORT
  Bytes shortSegment = codec_test::exifSegment(6);
  // Ten bytes of segment header plus the TIFF header (8) and entry count (2) make 20, so the
  // resize cuts off the single entry.
  shortSegment.resize(20);  // the IFD is cut off; the segment length still claims more
  Bytes badOffset = codec_test::exifSegment(6);
  // The TIFF data starts at offset 10, so offset 14 is the low byte of the little-endian first-IFD
  // offset, making it 240.
  badOffset[14] = 0xF0;  // first IFD far beyond the segment
  Bytes hugeLength = codec_test::exifSegment(6);
  // Offset 2 is the high byte of the segment length, pushing it past 0xFF00.
  hugeLength[2] = 0xFF;  // segment longer than the file
  for (const Bytes& segment : {wrongType, shortSegment, badOffset, hugeLength}) {
    auto image = decode(codec_test::withSegment(plain, segment));
    // The picture data may be unreadable after a damaged segment; what matters is a clean answer.
    if (image) {
      EXPECT_EQ((*image)->orientation(), Orientation::Up);
    }
  }
}

TEST(JpegDecoding, DamagedExifNeverCrashes) {
  const Bytes plain = jpegOf(*ramp(16, 8));
  for (bool bigEndian : {false, true}) {
    const Bytes segment = codec_test::exifSegment(6, bigEndian);
    // Offset 4 skips the marker and length bytes, so every byte from the Exif header through the
    // TIFF data is set to each of the four values in turn.
    for (size_t at = 4; at < segment.size(); ++at) {
      for (uint8_t value : {uint8_t{0}, uint8_t{0xFF}, uint8_t{0x80}, uint8_t{7}}) {
        Bytes damaged = segment;
        damaged[at] = value;
        auto image = decode(codec_test::withSegment(plain, damaged));
        if (image) {
          const int o = static_cast<int>((*image)->orientation());
          EXPECT_TRUE(o >= 1 && o <= 8);
        }
      }
    }
  }
}

TEST(JpegDecoding, MalformedFilesGiveClearErrors) {
  const Bytes good = jpegOf(*ramp(64, 48));
  // 0xC0 is the baseline frame header the program's own encoder writes.
  const size_t sof = findMarker(good, 0xC0), scan = findMarker(good, 0xDA);
  ASSERT_NE(sof, 0u);
  ASSERT_NE(scan, 0u);
  auto withSize = [&](int width, int height) {
    Bytes b = good;
    b[sof + 5] = height >> 8;
    b[sof + 6] = height & 0xFF;
    b[sof + 7] = width >> 8;
    b[sof + 8] = width & 0xFF;
    return b;
  };
  Bytes badTable = good;
  // Marker (2) and length (2) precede the table's precision-and-number byte; 0x7F sets precision 7
  // and table 15.
  badTable[findMarker(good, 0xDB) + 4] = 0x7F;  // quantisation table with an unknown precision and number
  Bytes garbage = {0xFF, 0xD8, 0xFF};
  for (int i = 0; i < 200; ++i) garbage.push_back(static_cast<uint8_t>(i * 7));
  // The "cut in the image data" case keeps the file up to halfway between the scan marker and the
  // end, so headers are whole and only coded data is short.
  const BadFile cases[] = {
      {"start marker only", {0xFF, 0xD8, 0xFF}, "JPEG"},
      {"cut before the image data", Bytes(good.begin(), good.begin() + sof + 4), "JPEG"},
      {"cut in the image data", Bytes(good.begin(), good.begin() + (scan + good.size()) / 2),
       "truncated JPEG data"},
      {"garbage after the start marker", garbage, "JPEG"},
      {"bad quantisation table", badTable, "JPEG"},
      {"zero height", withSize(64, 0), "JPEG"},
      {"zero width", withSize(0, 48), "JPEG"},
      {"a bomb: 65000 x 65000", withSize(65000, 65000), "too large"},
      {"wider than the edge limit", withSize(60000, 100), "too large"},
      {"far more pixels than its data can hold", withSize(4000, 3000), "cannot hold 4000 x 3000"},
      {"more scans than a picture has", withManyScans(good, 101), "101 scans"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = decode(c.bytes);
    ASSERT_FALSE(image);
    EXPECT_NE(image.error().find(c.errorPart), std::string::npos) << image.error();
  }
  // Even a scaled decode refuses a picture whose stored size is beyond the limit.
  auto scaled = decode(withSize(65000, 65000), 512);
  ASSERT_FALSE(scaled);
  EXPECT_NE(scaled.error().find("too large"), std::string::npos) << scaled.error();
}

TEST(JpegDecoding, DamagedImageDataNeverCrashes) {
  const Bytes good = jpegOf(*ramp(64, 48));
  const size_t scan = findMarker(good, 0xDA);
  ASSERT_NE(scan, 0u);
  for (size_t step = 0; step < 40; ++step) {
    Bytes damaged = good;
    // Every 23rd byte from 14 bytes past the scan marker is flipped, stopping short of the end
    // marker; step shifts which bytes are hit.
    for (size_t i = scan + 14 + step; i < damaged.size() - 2; i += 23) damaged[i] ^= 0x5A;
    auto image = decode(damaged);
    if (image)
      EXPECT_EQ((*image)->pixelWidth(), 64);
    else
      EXPECT_NE(image.error().find("JPEG"), std::string::npos);
  }
}

// ---- Fitted decoding ----------------------------------------------------------------------------------

tl::expected<gfx::ImagePtr, std::string> fit(const Bytes& bytes, int width, int height, double scale = 1) {
  return gfx::decodeImageFitted(bytes.data(), bytes.size(), width, height, scale);
}

TEST(FittedDecoding, AgreesWithFittingTheFullDecodeInEveryOrientation) {
  // Red grows to the right and green downwards in the stored picture, so a wrong turn or mirror is far
  // off; a reduced decode and a box filter differ from a full decode and its reduction only a little.
  const Bytes plain = jpegOf(*ramp(640, 480), 0.95);
  for (int value = 1; value <= 8; ++value) {
    SCOPED_TRACE(value);
    const Bytes jpeg = codec_test::withSegment(plain, codec_test::exifSegment(value));
    auto full = decode(jpeg);
    ASSERT_TRUE(full) << full.error();
    // The reference is a full decode reduced by aspectFitImage; the fitted decode must match its
    // pixel size while being tagged scale 2 and already upright.
    const gfx::ImagePtr reference = gfx::aspectFitImage(**full, 100, 100);
    auto fitted = fit(jpeg, 100, 100, 2);
    ASSERT_TRUE(fitted) << fitted.error();
    const gfx::Image& image = **fitted;
    EXPECT_EQ(image.orientation(), Orientation::Up);
    EXPECT_EQ(image.scale(), 2);
    ASSERT_EQ(image.pixelWidth(), reference->pixelWidth());
    ASSERT_EQ(image.pixelHeight(), reference->pixelHeight());
    int worst = 0;
    for (int y = 0; y < image.pixelHeight(); ++y)
      for (int x = 0; x < image.pixelWidth(); ++x)
        worst = std::max(worst, codec_test::pixelDistance(pixelAt(image, x, y), pixelAt(*reference, x, y)));
    EXPECT_LE(worst, 3);
  }
}

TEST(FittedDecoding, SmallerPicturesAreOnlyTurnedUpright) {
  const Bytes jpeg = codec_test::withSegment(jpegOf(*ramp(40, 20)), codec_test::exifSegment(6));
  auto fitted = fit(jpeg, 300, 300);
  auto full = decode(jpeg);
  ASSERT_TRUE(fitted && full);
  const gfx::ImagePtr upright = gfx::uprightImage(*full);
  // The stored 40 x 20 with orientation 6 shows as 20 x 40, inside the 300 x 300 box, so it must
  // equal uprightImage of the full decode pixel for pixel.
  ASSERT_EQ((*fitted)->pixelWidth(), 20);
  ASSERT_EQ((*fitted)->pixelHeight(), 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(pixelAt(**fitted, x, y), pixelAt(*upright, x, y)) << x << "," << y;
}

TEST(FittedDecoding, PngWithAlphaCmykAndBadRequests) {
  // Transparent on the left, half-transparent blue on the right: averaged premultiplied.
  auto png =
      gfx::encodePNG(*makeImage(64, 32, [](int x, int) { return x < 30 ? 0x00000000u : 0x80000080u; }));
  ASSERT_TRUE(png);
  // 64 x 32 in a 16 x 16 box gives 16 x 8, each output pixel averaging 4 source columns: pixel 2
  // covers x 8 to 11, all transparent; pixel 13 covers 52 to 55, all half blue; pixel 7 covers 28
  // to 31, two of each, giving 0x40000040.
  auto fittedPng = fit(*png, 16, 16);
  ASSERT_TRUE(fittedPng) << fittedPng.error();
  ASSERT_EQ((*fittedPng)->pixelWidth(), 16);
  ASSERT_EQ((*fittedPng)->pixelHeight(), 8);
  EXPECT_EQ(pixelAt(**fittedPng, 2, 4), 0x00000000u);
  EXPECT_EQ(pixelAt(**fittedPng, 13, 4), 0x80000080u);
  EXPECT_LE(codec_test::pixelDistance(pixelAt(**fittedPng, 7, 4), 0x40000040u), 1);  // half of each

  std::vector<uint8_t> cmyk(64 * 40 * 4);
  for (size_t i = 0; i < cmyk.size(); i += 4)
    cmyk[i] = 255, cmyk[i + 1] = 0, cmyk[i + 2] = 0, cmyk[i + 3] = 255;
  auto fittedCmyk = fit(turboJpeg(cmyk, 64, 40, TJPF_CMYK, TJSAMP_444, 0), 16, 16);
  ASSERT_TRUE(fittedCmyk) << fittedCmyk.error();
  EXPECT_EQ((*fittedCmyk)->pixelWidth(), 16);
  EXPECT_LE(codec_test::pixelDistance(pixelAt(**fittedCmyk, 3, 3), 0xFFFF0000u), 6);

  const Bytes jpeg = jpegOf(*ramp(64, 48));
  // An empty or negative box and an unknown format are refused rather than producing an image.
  EXPECT_FALSE(fit(jpeg, 0, 10));
  EXPECT_FALSE(fit(jpeg, 10, -1));
  EXPECT_FALSE(fit(Bytes{'G', 'I', 'F', '8'}, 10, 10));
  Bytes cut(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() * 2 / 3));
  auto truncated = fit(cut, 10, 10);
  ASSERT_FALSE(truncated);
  EXPECT_NE(truncated.error().find("truncated JPEG data"), std::string::npos) << truncated.error();
}

// ---- Files and formats -------------------------------------------------------------------------------

TEST(ImageFiles, UnknownDataAndMissingFilesAreReported) {
  // A null pointer with size 0 is refused.
  EXPECT_FALSE(gfx::decodeImage(nullptr, 0));
  const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
  auto unknown = decode(gif);
  ASSERT_FALSE(unknown);
  EXPECT_NE(unknown.error().find("unknown image format"), std::string::npos);
  auto missing = gfx::loadImageFile("/nonexistent/dir/photo.jpg");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("/nonexistent/dir/photo.jpg"), std::string::npos);
}

TEST(ImageFiles, LoadsAFileWithDctScaling) {
  // The process id in the name keeps concurrent runs from writing the same file.
  const std::string path = testing::TempDir() + "codec_load_test_" + std::to_string(getpid()) + ".jpg";
  const Bytes jpeg = jpegOf(*ramp(400, 200));
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  std::fwrite(jpeg.data(), 1, jpeg.size(), f);
  std::fclose(f);
  // 400 x 200 with a long edge of at least 100 decodes at a quarter, 100 x 50; the file is removed
  // before the assertions so it goes even when one fails.
  auto image = gfx::loadImageFile(path, 100);
  std::remove(path.c_str());
  ASSERT_TRUE(image) << image.error();
  EXPECT_EQ((*image)->pixelWidth(), 100);
  EXPECT_EQ((*image)->pixelHeight(), 50);
}

}  // namespace
