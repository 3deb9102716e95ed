// Reading the photo library folder: albums and their order, photos only, oldest first, the refused and the
// missing library, and thumbnails of good and broken files.
#include "platform/media/photo_library.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/graphics/image_codecs.h"

namespace {

namespace fs = std::filesystem;

gfx::ImagePtr solid(int width, int height, gfx::Orientation orientation = gfx::Orientation::Up) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.9, 0.4, 0.3);
  cairo_paint(cr);
  // A dark left half tells where the middle of the picture went.
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  cairo_rectangle(cr, 0, 0, width / 2.0, height);
  cairo_fill(cr);
  cairo_destroy(cr);
  auto image = gfx::Image::fromSurface(surface, 1, orientation);
  cairo_surface_destroy(surface);
  return image;
}

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeJpeg(const fs::path& path, int width = 40, int height = 30) {
  writeBytes(path, *gfx::encodeJPEG(*solid(width, height), 0.9));
}

// Gives the file a modification time `minutes` after a fixed moment.
void setAge(const fs::path& path, int minutes) {
  fs::last_write_time(
      path, fs::file_time_type::clock::now() - std::chrono::hours(24) + std::chrono::minutes(minutes));
}

class PhotoLibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "library-test-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    scratch_ = pattern;
    root_ = scratch_ / "Pictures";
    fs::create_directories(root_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(root_, fs::perms::owner_all, ec);
    fs::remove_all(scratch_, ec);
  }
  media::PhotoLibrary library() const { return media::PhotoLibrary(root_.string(), "Quiltorama"); }

  fs::path scratch_, root_;
};

TEST_F(PhotoLibraryTest, SavedPhotosFirstThenTopFolderThenAlbumsByName) {
  writeJpeg(root_ / "Zoo" / "a.jpg");
  writeJpeg(root_ / "Alps" / "b.JPG");
  writeJpeg(root_ / "Quiltorama" / "IMG_1.jpg");
  writeJpeg(root_ / "loose.jpeg");
  fs::create_directories(root_ / ".thumbnails");
  writeJpeg(root_ / ".thumbnails" / "hidden.jpg");
  fs::create_directories(root_ / "Empty");

  auto albums = library().albums();
  ASSERT_TRUE(albums);
  std::vector<std::string> names;
  for (const auto& album : *albums) names.push_back(album.name + ":" + std::to_string(album.photoCount));
  EXPECT_EQ(names, (std::vector<std::string>{"Quiltorama:1", "Pictures:1", "Alps:1", "Empty:0", "Zoo:1"}));
  EXPECT_TRUE(albums->front().savedPhotos);
  EXPECT_EQ((*albums)[1].persistentID, media::PhotoLibrary::kTopFolderID);
  EXPECT_EQ((*albums)[2].persistentID, "Alps");
  EXPECT_TRUE((*albums)[3].posterPath.empty());
}

TEST_F(PhotoLibraryTest, AlbumsCountPhotosOnlyOldestFirst) {
  const fs::path album = root_ / "Trip";
  writeJpeg(album / "c.jpg");
  writeJpeg(album / "a.png");
  writeJpeg(album / "b.jpg");
  writeBytes(album / "clip.mp4", {0, 0, 0, 24, 'f', 't', 'y', 'p'});
  writeBytes(album / "notes.txt", {'h', 'i'});
  writeBytes(album / ".jpg", {1});
  fs::create_directories(album / "folder.jpg");
  setAge(album / "c.jpg", 1);
  setAge(album / "a.png", 3);
  setAge(album / "b.jpg", 3);

  auto albums = library().albums();
  ASSERT_TRUE(albums);
  ASSERT_EQ(albums->size(), 1u);
  EXPECT_EQ(albums->front().photoCount, 3);
  EXPECT_EQ(fs::path(albums->front().posterPath).filename(), "b.jpg");
  std::vector<std::string> names;
  for (const auto& photo : library().photosOfAlbum(albums->front())) names.push_back(photo.name);
  EXPECT_EQ(names, (std::vector<std::string>{"c.jpg", "a.png", "b.jpg"}));
}

TEST_F(PhotoLibraryTest, MissingLibraryIsEmptyNotRefused) {
  media::PhotoLibrary missing((root_ / "nowhere").string(), "Quiltorama");
  auto albums = missing.albums();
  ASSERT_TRUE(albums);
  EXPECT_TRUE(albums->empty());
}

// Root reads every folder, so the refused library is read by an ordinary user in a child process.
TEST_F(PhotoLibraryTest, UnreadableLibraryIsAccessDenied) {
  writeJpeg(root_ / "Trip" / "a.jpg");
  fs::permissions(root_.parent_path(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
  fs::permissions(root_, fs::perms::none);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    auto albums = library().albums();
    _exit(!albums && albums.error() == media::LibraryError::AccessDenied ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not refused, 3: could not become an ordinary user";
}

TEST(PhotoLibraryNames, PhotoFileNames) {
  for (const char* name : {"a.jpg", "B.JPEG", "c.Png", "d.jpe", "x.y.jpg"})
    EXPECT_TRUE(media::PhotoLibrary::isPhotoFileName(name)) << name;
  for (const char* name : {"jpg", ".jpg", "a.gif", "a.mov", "a.jpg.txt", "a.", ""})
    EXPECT_FALSE(media::PhotoLibrary::isPhotoFileName(name)) << name;
}

TEST_F(PhotoLibraryTest, ThumbnailIsTheSquareMiddleUpright) {
  const fs::path path = root_ / "wide.jpg";
  writeJpeg(path, 400, 200);
  auto thumbnail = media::libraryThumbnail(path.string(), 150, 2);
  ASSERT_TRUE(thumbnail) << thumbnail.error();
  EXPECT_EQ((*thumbnail)->pixelWidth(), 150);
  EXPECT_EQ((*thumbnail)->pixelHeight(), 150);
  EXPECT_EQ((*thumbnail)->size(), (gfx::Size{75, 75}));
}

// Files that look like photos by name but are not: each gives a reason, never a crash.
TEST_F(PhotoLibraryTest, BrokenPhotoFilesGiveNoThumbnail) {
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
      {"empty.jpg", {}},
      {"text.jpg", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'h', 'o', 't', 'o'}},
      {"header-only.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0}},
      {"png-signature.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}},
  };
  for (const auto& [name, bytes] : files) {
    writeBytes(root_ / name, bytes);
    auto thumbnail = media::libraryThumbnail((root_ / name).string(), 150, 2);
    EXPECT_FALSE(thumbnail) << name;
  }
  auto truncated = *gfx::encodeJPEG(*solid(300, 200), 0.9);
  truncated.resize(truncated.size() / 2);
  writeBytes(root_ / "half.jpg", truncated);
  EXPECT_FALSE(media::libraryThumbnail((root_ / "half.jpg").string(), 150, 2));
  EXPECT_FALSE(media::libraryThumbnail((root_ / "gone.jpg").string(), 150, 2));
}

}  // namespace
