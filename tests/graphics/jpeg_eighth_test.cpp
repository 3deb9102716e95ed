// The decoder of 1/8-scale pictures against the system library decoding the same files at 1/8: every
// file it takes must come out identical, and whatever it is not sure of must be declined.
#include "platform/graphics/image_codecs_jpeg_eighth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "platform/graphics/image_codecs.h"
#include "platform/graphics/image_codecs_jpeg_reader.h"
#include "tests/graphics/jpeg_library_reference.h"
#include "tests/graphics/jpeg_test_files.h"

namespace {

using gfx::codecs::EighthScalePicture;
using gfx::codecs::JpegReader;
using gfx::codecs::JpegScanInfo;
using jpeg_test::Bytes;
using jpeg_test::LibraryPicture;
using jpeg_test::makeJpeg;
using jpeg_test::Recipe;

LibraryPicture libraryEighth(const Bytes& file) {
  return jpeg_test::libraryEighth(file.data(), file.size());
}

std::optional<EighthScalePicture> oursEighth(const Bytes& file) {
  JpegReader reader;
  JpegScanInfo scan;
  if (!reader.readHeader(file.data(), file.size()) || !reader.describeScan(scan)) return std::nullopt;
  return gfx::codecs::decodeJpegEighthScale(scan);
}

// The first differing pixel, for the failure message.
std::string firstDifference(const EighthScalePicture& ours, const LibraryPicture& library) {
  const std::span<const uint8_t> pixels = ours.pixels.bytes();
  for (size_t i = 0; i < pixels.size() && i < library.pixels.size(); ++i)
    if (pixels[i] != library.pixels[i]) {
      const size_t pixel = i / 4;
      return "pixel " + std::to_string(pixel % ours.width) + "," + std::to_string(pixel / ours.width) +
             " byte " + std::to_string(i % 4) + ": ours " + std::to_string(pixels[i]) + ", library " +
             std::to_string(library.pixels[i]);
    }
  return "sizes differ";
}

void expectSameAsLibrary(const Bytes& file, const std::string& what, bool firstScans = false) {
  const LibraryPicture library = jpeg_test::libraryEighth(file.data(), file.size(), firstScans);
  ASSERT_TRUE(library.ok) << what << ": " << library.error;
  const std::optional<EighthScalePicture> ours = oursEighth(file);
  ASSERT_TRUE(ours) << what << ": declined";
  ASSERT_EQ(ours->width, library.width) << what;
  ASSERT_EQ(ours->height, library.height) << what;
  EXPECT_TRUE(std::ranges::equal(ours->pixels.bytes(), library.pixels))
      << what << ": " << firstDifference(*ours, library);
}

Recipe recipe(int width, int height, int quality) {
  Recipe r;
  r.width = width;
  r.height = height;
  r.quality = quality;
  return r;
}

TEST(JpegEighthScale, GivesTheLibrarysPixelsForEveryLayoutItTakes) {
  struct Sampling {
    const char* name;
    int components;
    int factors[3][2];
  };
  const Sampling samplings[] = {
      {"4:2:0", 3, {{2, 2}, {1, 1}, {1, 1}}},
      {"4:4:4", 3, {{1, 1}, {1, 1}, {1, 1}}},
      {"grey", 1, {{1, 1}, {0, 0}, {0, 0}}},
      {"grey 2x2", 1, {{2, 2}, {0, 0}, {0, 0}}},
      {"luma and red full, blue half", 3, {{2, 2}, {1, 1}, {2, 2}}},
  };
  const int sizes[][2] = {{1, 1}, {8, 8}, {17, 9}, {33, 65}, {250, 190}};
  for (const Sampling& s : samplings)
    for (const auto& size : sizes)
      for (int quality : {100, 92, 50, 3})
        for (bool optimize : {false, true}) {
          Recipe r = recipe(size[0], size[1], quality);
          r.components = s.components;
          for (int c = 0; c < 3; ++c) r.sampling[c][0] = s.factors[c][0], r.sampling[c][1] = s.factors[c][1];
          r.optimize = optimize;
          r.seed = static_cast<uint32_t>(size[0] * 31 + quality);
          expectSameAsLibrary(makeJpeg(r), std::string(s.name) + " " + std::to_string(size[0]) + "x" +
                                               std::to_string(size[1]) + " q" + std::to_string(quality) +
                                               (optimize ? " optimized" : ""));
        }
}

TEST(JpegEighthScale, FollowsRestartMarkers) {
  for (int interval : {1, 3, 7, 16, 500}) {
    Recipe r = recipe(203, 97, 90);
    r.restartMCUs = interval;
    expectSameAsLibrary(makeJpeg(r), "restart every " + std::to_string(interval) + " MCUs");
    r.components = 1;
    expectSameAsLibrary(makeJpeg(r), "grey, restart every " + std::to_string(interval) + " MCUs");
  }
}

// Coded data far larger than what the decoder gathers at a time, in one segment and in several, and a
// segment with more bytes than its MCUs take (which the library steps over with a harmless warning).
TEST(JpegEighthScale, ReadsDataLargerThanItGathersAtATime) {
  Recipe r = recipe(1400, 1000, 98);
  const Bytes one = makeJpeg(r);
  ASSERT_GT(one.size(), size_t{300} << 10);
  expectSameAsLibrary(one, "one segment");
  r.restartMCUs = 2000;
  const Bytes several = makeJpeg(r);
  expectSameAsLibrary(several, "segments of 2000 MCUs");

  Bytes padded = several;
  for (size_t i = 0; i + 1 < padded.size(); ++i)
    if (padded[i] == 0xFF && padded[i + 1] == 0xD0) {
      padded.insert(padded.begin() + static_cast<ptrdiff_t>(i), size_t{150} << 10, uint8_t{0x5A});
      break;
    }
  ASSERT_GT(padded.size(), several.size());
  expectSameAsLibrary(padded, "150 KB of extra bytes before a restart marker");
}

// A progressive file's first scan: the library's picture once that scan is in, for every layout taken.
TEST(JpegEighthScale, OfAProgressiveFileGivesTheLibrarysPictureOfItsFirstScan) {
  const int samplings[][3][2] = {{{2, 2}, {1, 1}, {1, 1}}, {{1, 1}, {1, 1}, {1, 1}}};
  const int sizes[][2] = {{1, 1}, {17, 9}, {250, 190}};
  for (int components : {3, 1})
    for (const auto& sampling : samplings)
      for (const auto& size : sizes)
        for (int quality : {95, 50, 3})
          for (int restart : {0, 3}) {
            Recipe r = recipe(size[0], size[1], quality);
            r.progressive = true;
            r.components = components;
            for (int c = 0; c < 3; ++c) r.sampling[c][0] = sampling[c][0], r.sampling[c][1] = sampling[c][1];
            r.restartMCUs = restart;
            r.seed = static_cast<uint32_t>(size[1] * 7 + quality);
            const Bytes file = makeJpeg(r);
            const std::string what = std::to_string(components) + " components " + std::to_string(size[0]) +
                                     "x" + std::to_string(size[1]) + " q" + std::to_string(quality) +
                                     " restart " + std::to_string(restart);
            expectSameAsLibrary(file, what, true);
          }
}

// The first scan's picture is the whole picture's at 1/8 but for the detail within each 2 x 2 pixels (the
// colour blocks' AC coefficients, which average out over the four) and the low bit of the DC values.
TEST(JpegEighthScale, AProgressiveFilesFirstScanIsCloseToItsWholePicture) {
  Recipe r = recipe(640, 480, 92);
  r.progressive = true;
  const Bytes file = makeJpeg(r);
  const std::optional<EighthScalePicture> ours = oursEighth(file);
  const LibraryPicture whole = libraryEighth(file);
  ASSERT_TRUE(ours && whole.ok);
  const std::span<const uint8_t> pixels = ours->pixels.bytes();
  ASSERT_EQ(pixels.size(), whole.pixels.size());
  const auto at = [&](auto& bytes, int x, int y, int c) {
    return static_cast<int>(bytes[(static_cast<size_t>(y) * ours->width + x) * 4 + c]);
  };
  double sum = 0;
  int squares = 0;
  for (int y = 0; y + 1 < ours->height; y += 2)
    for (int x = 0; x + 1 < ours->width; x += 2, ++squares)
      for (int c = 0; c < 3; ++c) {
        int difference = 0;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx)
            difference += at(pixels, x + dx, y + dy, c) - at(whole.pixels, x + dx, y + dy, c);
        sum += std::abs(difference) / 4.0;
      }
  EXPECT_LT(sum / (squares * 3), 2.0);
}

TEST(JpegEighthScale, DeclinesWhatTheLibraryDecodesOtherwise) {
  Recipe progressive = recipe(64, 48, 90);  // the first scan holds the brightness alone
  progressive.progressive = true;
  progressive.dcScanPerComponent = true;
  Recipe halfAcross = recipe(64, 48, 90);  // 4:2:2: the library enlarges the colour with a filter
  halfAcross.sampling[0][1] = 1;
  Recipe quarter = recipe(64, 48, 90);  // 4:1:1: colour at a quarter across
  quarter.sampling[0][0] = 4;
  quarter.sampling[0][1] = 1;
  Recipe arithmetic = recipe(64, 48, 90);
  arithmetic.arithmetic = true;
  for (const auto& [name, r] : {std::pair{"progressive", progressive}, std::pair{"4:2:2", halfAcross},
                                std::pair{"4:1:1", quarter}, std::pair{"arithmetic", arithmetic}}) {
    const Bytes file = makeJpeg(r);
    EXPECT_FALSE(oursEighth(file)) << name;
    // The public decoder still gives the library's picture.
    const LibraryPicture library = libraryEighth(file);
    ASSERT_TRUE(library.ok) << name << ": " << library.error;
    auto image = gfx::decodeImage(file.data(), file.size(), gfx::DecodeSize{1, 1, 0});
    ASSERT_TRUE(image) << name << ": " << image.error();
    EXPECT_EQ((*image)->pixelWidth(), library.width) << name;
  }
}

// Replaces the byte at `at` (counted from the end of the file) and returns the file.
Bytes withByte(Bytes file, size_t fromEnd, uint8_t value) {
  file[file.size() - fromEnd] = value;
  return file;
}

size_t scanStart(const Bytes& file) {
  for (size_t i = 0; i + 1 < file.size(); ++i)
    if (file[i] == 0xFF && file[i + 1] == 0xDA) return i + 2 + ((file[i + 2] << 8) | file[i + 3]);
  return 0;
}

TEST(JpegEighthScale, DeclinesDamagedDataAndTheLibraryReportsIt) {
  Recipe r = recipe(120, 80, 90);
  r.restartMCUs = 4;
  const Bytes good = makeJpeg(r);
  const size_t start = scanStart(good);
  ASSERT_GT(start, 0u);

  Bytes truncated(good.begin(), good.begin() + static_cast<ptrdiff_t>(start + (good.size() - start) / 2));
  // The first restart marker renumbered.
  Bytes misnumbered = good;
  for (size_t i = start; i + 1 < misnumbered.size(); ++i)
    if (misnumbered[i] == 0xFF && misnumbered[i + 1] == 0xD0) {
      misnumbered[i + 1] = 0xD3;
      break;
    }
  // Bits that are no code: sixteen ones (two stuffed 0xFF bytes) at the start of the data.
  Bytes noCode = good;
  for (size_t i = 0; i < 4; ++i) noCode[start + i] = i % 2 ? 0x00 : 0xFF;
  const Bytes endMissing = withByte(good, 1, 0x00);

  for (const auto& [name, file] :
       {std::pair{"truncated", truncated}, std::pair{"restart misnumbered", misnumbered},
        std::pair{"no code", noCode}, std::pair{"end marker missing", endMissing}}) {
    EXPECT_FALSE(oursEighth(file)) << name;
    auto image = gfx::decodeImage(file.data(), file.size(), gfx::DecodeSize{1, 1, 0});
    EXPECT_FALSE(image) << name;
  }
}

// The position of the marker (its 0xFF) of the nth scan, counted from 0.
size_t scanMarker(const Bytes& file, int nth) {
  for (size_t i = 0; i + 1 < file.size(); ++i)
    if (file[i] == 0xFF && file[i + 1] == 0xDA && nth-- == 0) return i;
  return 0;
}

// Progressive files cut or damaged: a thumbnail is made from the first scan only when the file is whole to
// its end, so a cut anywhere is reported as before; damage in the first scan is declined and reported;
// damage in a later scan, which a thumbnail never reads, leaves the thumbnail as the first scan makes it.
TEST(JpegEighthScale, ProgressiveFilesCutOrDamagedAreFoundOut) {
  Recipe r = recipe(160, 120, 90);
  r.progressive = true;
  r.restartMCUs = 5;
  const Bytes good = makeJpeg(r);
  const size_t first = scanMarker(good, 0), second = scanMarker(good, 1), last = scanMarker(good, 9);
  ASSERT_TRUE(first > 0 && second > first && last > second);
  const gfx::DecodeSize thumbnail{1, 1, 0};  // the smallest picture: 1/8
  auto cut = [&](size_t at) { return Bytes(good.begin(), good.begin() + static_cast<ptrdiff_t>(at)); };
  Bytes noCode = good;  // sixteen ones (two stuffed 0xFF bytes) at the start of the first scan's data
  const size_t data = scanStart(good);
  for (size_t i = 0; i < 4; ++i) noCode[data + i] = i % 2 ? 0x00 : 0xFF;
  Bytes misnumbered = good;  // the first scan's first restart marker renumbered
  for (size_t i = data; i < second; ++i)
    if (misnumbered[i] == 0xFF && misnumbered[i + 1] == 0xD0) {
      misnumbered[i + 1] = 0xD5;
      break;
    }
  for (const auto& [name, file] : {std::pair{"cut in the first scan", cut((data + second) / 2)},
                                   std::pair{"cut after the first scan", cut(second + 20)},
                                   std::pair{"cut in the last scan", cut(last + 40)},
                                   std::pair{"end marker missing", withByte(good, 1, 0x00)},
                                   std::pair{"no code in the first scan", noCode},
                                   std::pair{"restart marker misnumbered", misnumbered}}) {
    auto image = gfx::decodeImage(file.data(), file.size(), thumbnail);
    ASSERT_FALSE(image) << name;
    EXPECT_FALSE(image.error().empty()) << name;
  }
  EXPECT_FALSE(oursEighth(cut((data + second) / 2))) << "data ends in the first scan";
  EXPECT_FALSE(oursEighth(noCode));

  // Garbage (without a 0xFF) in the middle of the last scan.
  Bytes laterDamage = good;
  for (size_t i = last + 20; i < last + 60 && i + 2 < laterDamage.size(); ++i) laterDamage[i] = 0x5A;
  auto image = gfx::decodeImage(laterDamage.data(), laterDamage.size(), thumbnail);
  ASSERT_TRUE(image) << image.error();
  const LibraryPicture firstScan = jpeg_test::libraryEighth(good.data(), good.size(), true);
  ASSERT_TRUE(firstScan.ok);
  EXPECT_EQ((*image)->pixelWidth(), firstScan.width);
  expectSameAsLibrary(laterDamage, "later scan damaged", true);
}

// Whatever bytes of the coded data are changed, a picture it takes is the library's picture.
TEST(JpegEighthScale, DamagedFilesItTakesAreTheLibrarysPictures) {
  Recipe r = recipe(96, 64, 75);
  const Bytes good = makeJpeg(r);
  const size_t start = scanStart(good);
  int taken = 0, declined = 0;
  uint32_t random = 7;
  for (int attempt = 0; attempt < 400; ++attempt) {
    Bytes file = good;
    for (int flips = 0; flips <= attempt % 3; ++flips) {
      random = random * 1664525u + 1013904223u;
      const size_t at = start + (random >> 8) % (good.size() - 2 - start);
      file[at] = static_cast<uint8_t>(file[at] ^ (1u << ((random >> 4) % 8)));
    }
    const std::optional<EighthScalePicture> ours = oursEighth(file);
    if (!ours) {
      ++declined;
      continue;
    }
    ++taken;
    const LibraryPicture library = libraryEighth(file);
    ASSERT_TRUE(library.ok) << "attempt " << attempt << ": taken, but the library fails: " << library.error;
    ASSERT_TRUE(std::ranges::equal(ours->pixels.bytes(), library.pixels))
        << "attempt " << attempt << ": " << firstDifference(*ours, library);
  }
  // Both outcomes occur, so the comparison above was made.
  EXPECT_GT(taken, 0);
  EXPECT_GT(declined, 0);
}

}  // namespace
