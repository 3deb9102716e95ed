/*
 * Tests loading PNG images from a core::Bundle by name and screen scale. Scale 2 screens prefer
 * the "@2x" file and fall back to the plain one, whose image then has scale 1. Missing,
 * undecodable and outside-the-bundle names give null and log the name. bundleImage keeps one image
 * per name and scale, shared by threads loading at once, while readBundleImage reads the file on
 * every call. The fixture writes a fresh folder of small PNGs for each test and clears the cache
 * before and after it.
 */
#include "platform/graphics/bundle_images.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>
#include <vector>

#include "platform/graphics/image_codecs.h"
#include "tests/graphics/codec_test_support.h"

namespace {

namespace fs = std::filesystem;

class BundleImages : public testing::Test {
 protected:
  void SetUp() override {
    // Cleared first so each test starts with no kept image.
    gfx::clearBundleImageCache();
    // One folder per test and process: ctest runs the tests side by side.
    dir_ = fs::path(testing::TempDir()) /
           ("bundle_images_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "_" + std::to_string(getpid()));
    // Removes anything left in the folder by an earlier run before the files are written.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "PATT");
    // Each file gets its own solid colour so a test can tell which file was read. button@2x is
    // exactly twice button's pixel size.
    writePng("button.png", 20, 10, 0xFFFF0000u);
    writePng("button@2x.png", 40, 20, 0xFF00FF00u);
    writePng("plain.png", 8, 8, 0xFF0000FFu);
    writePng("PATT/dots.png", 4, 4, 0xFFFFFFFFu);
    // The file starts with the PNG signature but holds no decodable image.
    std::ofstream(dir_ / "broken.png") << "\x89PNG\r\n\x1A\n not really";
    bundle_ = std::make_unique<core::Bundle>(dir_.string());
  }
  void TearDown() override {
    gfx::clearBundleImageCache();
    fs::remove_all(dir_);
  }
  void writePng(const std::string& name, int w, int h, uint32_t colour) {
    auto png = gfx::encodePNG(*codec_test::makeImage(w, h, [&](int, int) { return colour; }));
    // A failed ASSERT here only returns from writePng; the calling test goes on.
    ASSERT_TRUE(png);
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), png->size());
  }

  fs::path dir_;
  std::unique_ptr<core::Bundle> bundle_;
};

TEST_F(BundleImages, PrefersTheDoubleSizeFileOnDoubleScaleScreens) {
  struct Case {
    const char* name;
    double screenScale;
    double imageScale;
    uint32_t colour;
    gfx::Size points;
  } const cases[] = {
      {"button.png", 1, 1, 0xFFFF0000u, {20, 10}},
      {"button.png", 2, 2, 0xFF00FF00u, {20, 10}},
      {"plain.png", 2, 1, 0xFF0000FFu, {8, 8}},  // no "@2x" file: the plain one at scale 1
      {"PATT/dots.png", 2, 1, 0xFFFFFFFFu, {4, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " at " << c.screenScale);
    const gfx::ImagePtr image = gfx::bundleImage(*bundle_, c.name, c.screenScale);
    ASSERT_TRUE(image);
    // Both button files give 20 x 10 points: 40 x 20 pixels at scale 2 equal 20 x 10 at scale 1.
    EXPECT_EQ(image->scale(), c.imageScale);
    EXPECT_EQ(image->size(), c.points);
    EXPECT_EQ(codec_test::pixelAt(*image, 0, 0), c.colour);
  }
}

TEST_F(BundleImages, MissingBrokenAndOutsideNamesGiveNothing) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(gfx::bundleImage(*bundle_, "nothing.png", 2), nullptr);
  EXPECT_EQ(gfx::bundleImage(*bundle_, "broken.png", 1), nullptr);
  // The path climbs out of the bundle and back into the same folder, and is still refused, as is
  // the absolute path below.
  EXPECT_EQ(gfx::bundleImage(*bundle_, "../" + dir_.filename().string() + "/plain.png", 1), nullptr);
  EXPECT_EQ(gfx::bundleImage(*bundle_, (dir_ / "plain.png").string(), 1), nullptr);
  const std::string log = testing::internal::GetCapturedStderr();
  // Only the missing and the broken names are required to appear in the log.
  EXPECT_NE(log.find("nothing.png"), std::string::npos);
  EXPECT_NE(log.find("broken.png"), std::string::npos);
}

TEST_F(BundleImages, ReadingDoesNotKeepTheImage) {
  const gfx::ImagePtr first = gfx::readBundleImage(*bundle_, "button.png", 2);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->scale(), 2);
  const gfx::ImagePtr again = gfx::readBundleImage(*bundle_, "button.png", 2);
  ASSERT_TRUE(again);
  // A new image is made on each read, so the two pointers differ.
  EXPECT_NE(again, first) << "read from the file again";
  fs::remove(dir_ / "button@2x.png");
  const gfx::ImagePtr afterRemoval = gfx::readBundleImage(*bundle_, "button.png", 2);
  ASSERT_TRUE(afterRemoval);
  EXPECT_EQ(afterRemoval->scale(), 1) << "nothing was kept: only the plain file is left";
  testing::internal::CaptureStderr();
  EXPECT_EQ(gfx::readBundleImage(*bundle_, "nothing.png", 1), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("nothing.png"), std::string::npos);
}

TEST_F(BundleImages, KeepsLoadedImagesPerScale) {
  const gfx::ImagePtr first = gfx::bundleImage(*bundle_, "button.png", 2);
  ASSERT_TRUE(first);
  fs::remove(dir_ / "button@2x.png");  // the kept image no longer needs the file
  // Same name and scale give the same kept pointer even though its file is gone.
  EXPECT_EQ(gfx::bundleImage(*bundle_, "button.png", 2), first);
  // Scale 1 is a separate entry and loads the plain file.
  const gfx::ImagePtr single = gfx::bundleImage(*bundle_, "button.png", 1);
  ASSERT_TRUE(single);
  EXPECT_NE(single, first);
  gfx::clearBundleImageCache();
  const gfx::ImagePtr reloaded = gfx::bundleImage(*bundle_, "button.png", 2);
  ASSERT_TRUE(reloaded);
  EXPECT_EQ(reloaded->scale(), 1);  // read again: only the plain file is left
}

TEST_F(BundleImages, ThreadsLoadingAtOnceShareOneImage) {
  std::vector<gfx::ImagePtr> results(8);
  std::vector<std::thread> threads;
  // Even threads load button.png and odd ones plain.png, all at scale 2 and all at once.
  for (size_t i = 0; i < results.size(); ++i)
    threads.emplace_back(
        [&, i] { results[i] = gfx::bundleImage(*bundle_, i % 2 ? "plain.png" : "button.png", 2); });
  for (std::thread& t : threads) t.join();
  for (size_t i = 2; i < results.size(); ++i) {
    ASSERT_TRUE(results[i]);
    // Every result must be the very image of the first thread that loaded the same name.
    EXPECT_EQ(results[i], results[i % 2]);
  }
}

TEST(BundleImagesOfTheApplication, FindsTheBuiltArt) {
  // ctest points the application's bundle at the build's; so does this when run by hand.
  setenv("QUILT_BUNDLE_DIR", QUILT_BUNDLE_DIR, 0);
  const gfx::ImagePtr image = gfx::bundleImage("images/placeholder.png", 2);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->scale(), 2);
  // The placeholder art is expected at 60 x 60 points with scale 2.
  EXPECT_EQ(image->size(), (gfx::Size{60, 60}));
}

TEST_F(BundleImages, WorkersStillLoadingWhileTheProcessExitsFindTheBundleAndTheCacheWhole) {
  // Thumbnail workers are never joined: a process may exit while one of them is loading. The exit's
  // static destructors must not free what such a worker reads (the sanitizers report it otherwise).
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::thread([this] {
          // The worker loops without end. The main code sleeps 20 ms so the worker is loading when
          // std::exit runs. The test passes only when the child exits with code 0, whatever it
          // writes to stderr.
          for (;;) {
            (void)core::Bundle::main().pathForResource("plain.png");
            (void)gfx::bundleImage(*bundle_, "plain.png", 1);
          }
        }).detach();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
