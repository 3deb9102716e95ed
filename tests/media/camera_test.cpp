// The folder camera that stands in where no video device is: its photos in name order, a preview of the
// next one, an error for a photo that does not decode, and no camera for a folder without photos.
#include "platform/media/camera.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/run_loop.h"

namespace {

const std::string kFolder = std::string(QUILT_FIXTURE_DIR) + "/camera/frames";

tl::expected<gfx::ImagePtr, std::string> takeOne(media::Camera& camera) {
  std::optional<tl::expected<gfx::ImagePtr, std::string>> answer;
  camera.takePicture([&](tl::expected<gfx::ImagePtr, std::string> picture) { answer = std::move(picture); });
  EXPECT_FALSE(answer) << "answered on the main loop, never inside the call";
  core::RunLoop::main().runUntil([&] { return answer.has_value(); }, 10);
  if (!answer) return tl::unexpected(std::string("no answer"));
  return *answer;
}

TEST(FolderCameraTest, TakesThePhotosInNameOrderAndStartsAgain) {
  auto camera = media::FolderCamera::open(kFolder);
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->photoCount(), 3u) << "JPEG and PNG files only";
  struct Shot {
    int width, height;  // 0: the photo does not decode
  } const shots[] = {{64, 48}, {40, 30}, {0, 0}, {64, 48}};
  for (const Shot& shot : shots) {
    auto picture = takeOne(*camera);
    if (shot.width == 0) {
      ASSERT_FALSE(picture);
      EXPECT_NE(picture.error().find("03-broken.jpg"), std::string::npos) << picture.error();
      continue;
    }
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_EQ((*picture)->pixelWidth(), shot.width);
    EXPECT_EQ((*picture)->pixelHeight(), shot.height);
  }
}

TEST(FolderCameraTest, ThePreviewShowsTheNextPictureAndStops) {
  auto camera = media::FolderCamera::open(kFolder);
  ASSERT_TRUE(camera);
  std::vector<gfx::ImagePtr> frames;
  camera->startPreview([&](gfx::ImagePtr frame) { frames.push_back(std::move(frame)); });
  core::RunLoop::main().runUntil([&] { return !frames.empty(); }, 10);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0]->pixelWidth(), 64);
  ASSERT_TRUE(takeOne(*camera));
  core::RunLoop::main().runUntil([&] { return frames.size() == 2; }, 10);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1]->pixelWidth(), 40) << "after a picture the preview moves on";

  camera->stopPreview();
  EXPECT_TRUE(takeOne(*camera)) << "the blue photo; no frame for a stopped preview";
  core::RunLoop::main().runUntil([] { return false; }, 0.2);
  EXPECT_EQ(frames.size(), 2u);
}

TEST(FolderCameraTest, AFolderWithoutPhotosIsNoCamera) {
  const auto empty = std::filesystem::temp_directory_path() / ("camera-empty-" + std::to_string(getpid()));
  std::filesystem::create_directories(empty);
  EXPECT_FALSE(media::FolderCamera::open(empty.string()));
  EXPECT_FALSE(media::FolderCamera::open((empty / "missing").string()));
  std::filesystem::remove_all(empty);
}

}  // namespace
