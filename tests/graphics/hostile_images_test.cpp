// Small image files built to make a decoder allocate gigabytes or spend seconds: each must be refused
// with a clear message, cheaply, while a real camera photo still decodes. Memory is measured in a child
// process, as the growth of its peak resident size and address space over a decode, so the figure holds
// in every build (the sanitizers add their own overhead to every allocation, not gigabytes).
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/wait.h>
#include <time.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/core/memory_stats.h"
#include "platform/core/sanitizers.h"
#include "platform/graphics/image_codecs.h"
#include "tests/graphics/codec_test_support.h"

namespace {

using codec_test::Bytes;

constexpr int64_t kMemoryCeilingKB = 64 * 1024;
constexpr double kTimeCeilingSeconds = 0.1;

// Timing means something only in an optimised build without sanitizers.
#if defined(NDEBUG) && !defined(QUILT_ADDRESS_SANITIZER) && !defined(QUILT_THREAD_SANITIZER)
constexpr bool kTimed = true;
#else
constexpr bool kTimed = false;
#endif

struct Probe {
  bool decoded = false;
  int width = 0, height = 0;
  // Peaks over the decode above the sizes before it: resident memory, and address space (which also
  // counts memory allocated but never touched).
  int64_t residentGrowthKB = -1;
  int64_t mappedGrowthKB = -1;
  double seconds = 0;  // of the processor: the time a busy machine's other work takes is not the decoder's
  char error[400] = {};
};

double processorSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs the decode in a forked child and reports what it cost there. The child gives its free heap back
// to the system first and starts its peak count afresh, so memory freed earlier in this process cannot
// hide an allocation.
Probe probeDecode(const std::function<tl::expected<gfx::ImagePtr, std::string>()>& decode) {
  int channel[2];
  Probe probe;
  if (pipe(channel) != 0) return probe;
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    malloc_trim(0);
    core::restartResidentPeak();
    Probe result;
    const auto before = core::readProcessMemory();
    const double start = processorSeconds();
    {
      auto image = decode();
      result.seconds = processorSeconds() - start;
      result.decoded = image.has_value();
      if (image) {
        result.width = (*image)->pixelWidth();
        result.height = (*image)->pixelHeight();
      } else {
        std::snprintf(result.error, sizeof result.error, "%s", image.error().c_str());
      }
      const auto after = core::readProcessMemory();
      if (before && after) {
        result.residentGrowthKB = static_cast<int64_t>(after->residentPeak - before->resident) / 1024;
        result.mappedGrowthKB = static_cast<int64_t>(after->mappedPeak - before->mapped) / 1024;
      }
    }
    const bool sent = write(channel[1], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
    _exit(sent ? 0 : 1);
  }
  close(channel[1]);
  if (child > 0) {
    if (read(channel[0], &probe, sizeof probe) != static_cast<ssize_t>(sizeof probe)) probe = Probe{};
    int status = 0;
    waitpid(child, &status, 0);
  }
  close(channel[0]);
  return probe;
}

Bytes fixture(const std::string& name) {
  std::ifstream in(std::string(QUILT_FIXTURE_DIR) + "/graphics/hostile/" + name, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(HostileImages, AreRefusedCheaplyWithAClearMessage) {
  struct Case {
    const char* file;
    const char* errorPart;
  } const cases[] = {
      {"png_text_chunk_bomb.png", "truncated PNG data"},       // a text chunk of 2 GB in 54 bytes
      {"png_oom_112b_1.4GB.png", "too large"},                 // 524289 pixels wide
      {"png_oom_186b_text_1.87GB.png", "truncated PNG data"},  // a text chunk of 1.87 GB
      {"png_absurd_alloc_299b_1.0GB.png", "truncated PNG data"},
      {"jpeg_baseline_16384x6103_inside.jpg", "cannot hold 16384 x 6103"},
      {"jpeg_cmyk_progressive_16384x6103_inside.jpg", "cannot hold 16384 x 6103"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Bytes bytes = fixture(c.file);
    ASSERT_FALSE(bytes.empty());
    for (const bool fitted : {false, true}) {
      const Probe probe = probeDecode([&] {
        return fitted ? gfx::decodeImageFitted(bytes.data(), bytes.size(), 300, 300)
                      : gfx::decodeImage(bytes.data(), bytes.size());
      });
      ASSERT_GE(probe.residentGrowthKB, 0) << "the child did not report";
      EXPECT_FALSE(probe.decoded);
      EXPECT_NE(std::string(probe.error).find(c.errorPart), std::string::npos) << probe.error;
      EXPECT_LT(probe.residentGrowthKB, kMemoryCeilingKB);
      EXPECT_LT(probe.mappedGrowthKB, kMemoryCeilingKB);
      if (kTimed) {
        EXPECT_LT(probe.seconds, kTimeCeilingSeconds);
      }
    }
  }
}

// A 12-megapixel camera-sized photo with texture everywhere, as baseline and as progressive JPEG.
Bytes cameraPhoto(bool progressive) {
  constexpr int kWidth = 4032, kHeight = 3024;
  std::vector<uint8_t> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
  uint32_t noise = 12345;
  for (int y = 0; y < kHeight; ++y) {
    uint8_t* p = rgb.data() + static_cast<size_t>(y) * kWidth * 3;
    for (int x = 0; x < kWidth; ++x, p += 3) {
      noise = noise * 1664525u + 1013904223u;
      const int grain = static_cast<int>(noise >> 28);
      p[0] = static_cast<uint8_t>((x * 255 / kWidth + grain) & 0xFF);
      p[1] = static_cast<uint8_t>((y * 255 / kHeight + grain) & 0xFF);
      p[2] = static_cast<uint8_t>(((x ^ y) & 0x3F) + grain);
    }
  }
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const int rc = tjCompress2(tj, rgb.data(), kWidth, 0, kHeight, TJPF_RGB, &out, &size, TJSAMP_420, 92,
                             progressive ? TJFLAG_PROGRESSIVE : 0);
  Bytes bytes = rc == 0 ? Bytes(out, out + size) : Bytes();
  tjFree(out);
  tjDestroy(tj);
  return bytes;
}

TEST(HostileImages, ARealPhotoStillDecodesAndItsMemoryIsSeen) {
  for (const bool progressive : {false, true}) {
    SCOPED_TRACE(progressive ? "progressive" : "baseline");
    const Bytes photo = cameraPhoto(progressive);
    ASSERT_FALSE(photo.empty());
    const Probe probe = probeDecode([&] { return gfx::decodeImage(photo.data(), photo.size()); });
    ASSERT_TRUE(probe.decoded) << probe.error;
    EXPECT_EQ(probe.width, 4032);
    EXPECT_EQ(probe.height, 3024);
    // The decoded picture alone is 46.5 MB: the measurement must see it, or it would see no bomb either.
    EXPECT_GT(probe.residentGrowthKB, 4032 * 3024 * 4 / 1024);
  }
}

}  // namespace
