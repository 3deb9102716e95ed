/*
 * Provides the process-wide photo album and an album that writes JPEG files into a folder. On
 * first use, shared() builds a FolderPhotoAlbum in the application's subfolder of the pictures
 * directory, under a mutex; setShared replaces it. saveImage moves the work to a detached thread,
 * which calls writeImage and posts the outcome back to the main run loop. writeImage encodes once,
 * makes the folder, then tries numbered file names until one is newly created.
 */
#include "platform/media/photo_album.h"

#include <ctime>
#include <mutex>
#include <utility>

#include "platform/core/files.h"
#include "platform/core/paths.h"
#include "platform/core/run_loop.h"
#include "platform/core/thread.h"
#include "platform/graphics/image_codecs.h"

namespace media {

namespace {

std::mutex sharedMutex;
std::shared_ptr<PhotoAlbum> installedAlbum;

constexpr double kJpegQuality = 0.95;

std::string timeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills our own tm; saves run on worker threads, where the shared result buffer of
  // localtime could be overwritten.
  localtime_r(&now, &local);
  char text[32];
  // Year, month, day, then hour, minute, second in local time: 15 characters, so the 32-byte
  // buffer is never filled.
  std::strftime(text, sizeof text, "%Y%m%d_%H%M%S", &local);
  return text;
}

}  // namespace

PhotoAlbum::~PhotoAlbum() = default;

std::shared_ptr<PhotoAlbum> PhotoAlbum::shared() {
  std::lock_guard<std::mutex> lock(sharedMutex);
  if (!installedAlbum)
    installedAlbum = std::make_shared<FolderPhotoAlbum>(core::picturesDirectory() + "/" + kAlbumName);
  return installedAlbum;
}

void PhotoAlbum::setShared(std::shared_ptr<PhotoAlbum> album) {
  std::lock_guard<std::mutex> lock(sharedMutex);
  installedAlbum = std::move(album);
}

FolderPhotoAlbum::FolderPhotoAlbum(std::string folder) : folder_(std::move(folder)) {}

tl::expected<std::string, std::string> FolderPhotoAlbum::writeImage(const std::string& folder,
                                                                    const gfx::Image& image) {
  // Encoding comes first, so a picture that cannot be encoded leaves no folder behind.
  auto bytes = gfx::encodeJPEG(image, kJpegQuality);
  if (!bytes) return tl::unexpected(bytes.error());
  if (auto made = core::createDirectories(folder); !made) return tl::unexpected(made.error());
  // The stamp is taken once, so every numbered attempt shares it even if the clock moves on.
  const std::string stem = folder + "/IMG_" + timeStamp();
  // n = 1 gives IMG_<stamp>.jpg, then _2 up to _999; when all 999 names are taken, the save fails
  // with an error.
  for (int n = 1; n < 1000; ++n) {
    // Appended rather than "_" + number: GCC 12 warns falsely (-Wrestrict) about the latter when optimising.
    const std::string path =
        stem + (n == 1 ? std::string() : std::string("_").append(std::to_string(n))) + ".jpg";
    // An error stops the save; false means nothing was written at this name, and the loop tries
    // the next number.
    auto written = core::writeNewFile(path, *bytes);
    if (!written) return tl::unexpected(written.error());
    if (*written) return path;
  }
  return tl::unexpected(stem + ": no free file name");
}

void FolderPhotoAlbum::saveImage(gfx::ImagePtr image, PhotoAlbumSaveReply done) {
  // The folder is captured by value and the image and callback are moved in, so the thread holds
  // no reference to the album.
  core::detachThread("album-save", [folder = folder_, image = std::move(image),
                                    done = std::move(done)]() mutable {
    std::optional<std::string> error;
    if (!image)
      error = "no picture to save";
    else if (auto written = writeImage(folder, *image); !written)
      error = written.error();
    // done is always posted, whether or not the save worked.
    core::RunLoop::main().post([done = std::move(done), error = std::move(error)]() mutable { done(error); });
  });
}

}  // namespace media
