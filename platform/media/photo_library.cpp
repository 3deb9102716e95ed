/*
 * Reads albums and photos from a pictures folder on disk and makes thumbnails. albums() reads the
 * root's visible subfolders, sorts them by name, probes each for access and describes it with
 * photosInFolder. It then moves the saved-photos album to the front and adds the loose photos of
 * the root as one more album. photosInFolder keeps files that pass isPhotoFileName and orders them
 * by modification time, then name; that order also picks each album's poster. The shared library
 * is held behind a mutex.
 */
#include "platform/media/photo_library.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/graphics/image_codecs.h"
#include "platform/graphics/image_ops.h"
#include "platform/media/photo_album.h"

namespace media {

namespace fs = std::filesystem;

namespace {

std::mutex sharedMutex;
std::shared_ptr<PhotoLibrary> installedLibrary;

// These two errors mean refusal rather than absence; only they turn into AccessDenied.
bool isDeniedError(const std::error_code& error) {
  return error == std::errc::permission_denied || error == std::errc::operation_not_permitted;
}

// The time is kept only for sorting and is dropped afterwards.
struct DatedPhoto {
  fs::file_time_type time;
  LibraryPhoto photo;
};

// The photo files directly in the folder, oldest first; nothing when it cannot be read.
std::vector<LibraryPhoto> photosInFolder(const std::string& folder) {
  std::vector<DatedPhoto> found;
  std::error_code error;
  // Error-code forms: a failed open or step ends the loop without throwing, and photos found
  // before a failed step are still returned.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.' || !PhotoLibrary::isPhotoFileName(name)) continue;
    std::error_code entryError;
    // Entries whose type or time cannot be read are skipped rather than failing the whole folder.
    if (!it->is_regular_file(entryError)) continue;
    const auto time = it->last_write_time(entryError);
    if (entryError) continue;
    found.push_back({time, {it->path().string(), name}});
  }
  if (error) core::log("photo library: cannot read %s (%s)", folder.c_str(), error.message().c_str());
  std::sort(found.begin(), found.end(), [](const DatedPhoto& a, const DatedPhoto& b) {
    // Equal times fall back to the name, so IMG_1.jpg comes before IMG_2.jpg and the order stays
    // the same between reads.
    return a.time != b.time ? a.time < b.time : a.photo.name < b.photo.name;
  });
  std::vector<LibraryPhoto> photos;
  photos.reserve(found.size());
  for (auto& dated : found) photos.push_back(std::move(dated.photo));
  return photos;
}

LibraryAlbum describeAlbum(std::string id, std::string name, std::string folder, bool savedPhotos) {
  LibraryAlbum album{std::move(id), std::move(name), std::move(folder), savedPhotos, 0, {}};
  const auto photos = photosInFolder(album.folder);
  album.photoCount = static_cast<int>(photos.size());
  // Photos are oldest first, so back() is the newest.
  if (!photos.empty()) album.posterPath = photos.back().path;
  return album;
}

}  // namespace

PhotoLibrary::PhotoLibrary(std::string root, std::string savedAlbumName)
    : root_(std::move(root)), savedAlbumName_(std::move(savedAlbumName)) {}

PhotoLibrary::~PhotoLibrary() = default;

tl::expected<std::vector<LibraryAlbum>, LibraryError> PhotoLibrary::albums() const {
  std::vector<std::string> folders;
  std::error_code error;
  // Hidden entries and non-directories are skipped; an entry whose type cannot be read counts as
  // not a directory.
  for (fs::directory_iterator it(root_, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code entryError;
    if (name.empty() || name[0] == '.' || !it->is_directory(entryError)) continue;
    folders.push_back(name);
  }
  if (error) {
    if (isDeniedError(error)) {
      core::log("photo library: access to %s refused (%s)", root_.c_str(), error.message().c_str());
      return tl::unexpected(LibraryError::AccessDenied);
    }
    // A library that does not exist yet has no albums.
    if (error != std::errc::no_such_file_or_directory)
      core::log("photo library: cannot read %s (%s)", root_.c_str(), error.message().c_str());
    // Any other error, including a missing root, gives an empty list rather than an error.
    return std::vector<LibraryAlbum>{};
  }
  // Sorting happens before the saved album moves to the front, so the other albums stay in name
  // order.
  std::sort(folders.begin(), folders.end());

  std::vector<LibraryAlbum> albums;
  for (const auto& name : folders) {
    const std::string folder = (fs::path(root_) / name).string();
    // An album we may not read is not shown (its photos could not be opened either).
    std::error_code probe;
    // Opening the folder is enough to test access; the iterator is not used further.
    fs::directory_iterator check(folder, probe);
    if (probe) {
      core::log("photo library: album %s left out (%s)", name.c_str(), probe.message().c_str());
      continue;
    }
    LibraryAlbum album = describeAlbum(name, name, folder, name == savedAlbumName_);
    if (album.savedPhotos)
      albums.insert(albums.begin(), std::move(album));
    else
      albums.push_back(std::move(album));
  }
  // The root itself becomes an album with id kTopFolderID, named after the root's last path
  // component, and is kept only when it holds photos.
  LibraryAlbum top = describeAlbum(kTopFolderID, fs::path(root_).filename().string(), root_, false);
  if (top.photoCount > 0) {
    const bool savedFirst = !albums.empty() && albums.front().savedPhotos;
    // It goes right after the saved album when that album exists, else first: [saved, A, B]
    // becomes [saved, top, A, B].
    albums.insert(albums.begin() + (savedFirst ? 1 : 0), std::move(top));
  }
  return albums;
}

std::vector<LibraryPhoto> PhotoLibrary::photosOfAlbum(const LibraryAlbum& album) const {
  // The folder is read again on each call; nothing is kept from albums().
  return photosInFolder(album.folder);
}

std::shared_ptr<PhotoLibrary> PhotoLibrary::shared() {
  std::lock_guard<std::mutex> lock(sharedMutex);
  if (!installedLibrary)
    installedLibrary = std::make_shared<PhotoLibrary>(core::picturesDirectory(), PhotoAlbum::kAlbumName);
  return installedLibrary;
}

void PhotoLibrary::setShared(std::shared_ptr<PhotoLibrary> library) {
  std::lock_guard<std::mutex> lock(sharedMutex);
  installedLibrary = std::move(library);
}

bool PhotoLibrary::isPhotoFileName(const std::string& name) {
  const auto dot = name.rfind('.');
  // A name such as ".png" has no stem and is not a photo.
  if (dot == std::string::npos || dot == 0) return false;
  std::string extension = name.substr(dot + 1);
  // Converting through unsigned char keeps tolower defined for bytes above 127, so "A.JPG"
  // matches.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == "jpg" || extension == "jpeg" || extension == "jpe" || extension == "png";
}

tl::expected<gfx::ImagePtr, std::string> libraryThumbnail(const std::string& path, int pixelSide,
                                                          double scale) {
  // The picture is decoded only as large as needed to cover the square, not at full size.
  auto picture = gfx::loadImageFile(path, gfx::DecodeSize::covering(pixelSide, pixelSide));
  if (!picture) return tl::unexpected(picture.error());
  // A decode that succeeds with no image still counts as a failure.
  if (!*picture) return tl::unexpected(std::string("no picture"));
  auto thumbnail = gfx::aspectFillImage(**picture, pixelSide, pixelSide, scale);
  if (!thumbnail) return tl::unexpected(std::string("the picture could not be scaled"));
  return thumbnail;
}

}  // namespace media
