// Saving pictures into the photo library's album folder.
#include "platform/media/photo_album.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>

#include "platform/core/run_loop.h"
#include "platform/graphics/image_codecs.h"

namespace {

namespace fs = std::filesystem;

gfx::ImagePtr solid(int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.2, 0.6, 0.9);
  cairo_paint(cr);
  cairo_destroy(cr);
  auto image = gfx::Image::fromSurface(surface, 1, gfx::Orientation::Right);
  cairo_surface_destroy(surface);
  return image;
}

class PhotoAlbumTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("album-test-" + std::to_string(getpid()));
    fs::remove_all(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  std::optional<std::optional<std::string>> save(media::PhotoAlbum& album, gfx::ImagePtr image) {
    std::optional<std::optional<std::string>> reply;
    album.saveImage(std::move(image), [&](std::optional<std::string> error) { reply = std::move(error); });
    core::RunLoop::main().runUntil([&] { return reply.has_value(); }, 10);
    return reply;
  }
  fs::path root_;
};

TEST_F(PhotoAlbumTest, EachPictureBecomesANewUprightJpegInTheFolder) {
  media::FolderPhotoAlbum album((root_ / "Pictures" / "Quiltorama").string());
  for (int i = 0; i < 2; ++i) {
    auto reply = save(album, solid(40, 20));
    ASSERT_TRUE(reply.has_value());
    EXPECT_FALSE(reply->has_value()) << **reply;
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(album.folder())) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 2u);
  for (const auto& file : files) {
    EXPECT_EQ(file.extension(), ".jpg");
    EXPECT_EQ(file.filename().string().rfind("IMG_", 0), 0u);
    auto decoded = gfx::loadImageFile(file.string());
    ASSERT_TRUE(decoded.has_value()) << decoded.error();
    // Stored as shown: the turned 40 x 20 picture is 20 x 40.
    EXPECT_EQ((*decoded)->size(), (gfx::Size{20, 40}));
  }
}

TEST_F(PhotoAlbumTest, AFolderThatCannotBeMadeIsReported) {
  fs::create_directories(root_);
  std::ofstream(root_ / "Pictures") << "a file in the way";
  media::FolderPhotoAlbum album((root_ / "Pictures" / "Quiltorama").string());
  auto reply = save(album, solid(8, 8));
  ASSERT_TRUE(reply.has_value());
  ASSERT_TRUE(reply->has_value());
  EXPECT_NE((*reply)->find("Pictures"), std::string::npos) << **reply;
  auto nothing = save(album, nullptr);
  ASSERT_TRUE(nothing && *nothing);
}

}  // namespace
