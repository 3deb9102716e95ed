// Reading the user's photo library. The library is the Pictures folder: each of its subfolders is an
// album, the application's own album (where saved pictures go) is the saved-photos album and comes first,
// and pictures lying in the Pictures folder itself form one more album. An album's photos are its JPEG and
// PNG files (other files, such as videos, are not photos), oldest first, as a library lists them.
//
// Reading is plain file access on the calling thread; callers run it on a worker. A library folder that
// exists but may not be read means the user has refused access; a missing one is an empty library.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <tl/expected.hpp>

#include "platform/graphics/image.h"

namespace media {

struct LibraryPhoto {
  std::string path;  // also what tells two photos apart
  std::string name;  // the file name
};

struct LibraryAlbum {
  std::string persistentID;  // stays the same across openings: the folder's name, "/" for the top folder
  std::string name;
  std::string folder;
  bool savedPhotos = false;
  int photoCount = 0;
  std::string posterPath;  // the newest photo; empty without photos
};

enum class LibraryError { AccessDenied };

class PhotoLibrary {
 public:
  // `savedAlbumName`: the subfolder that is the saved-photos album.
  PhotoLibrary(std::string root, std::string savedAlbumName);
  virtual ~PhotoLibrary();

  // The albums, the saved-photos album first, the others by name. Albums that cannot be read are left
  // out; a library folder that cannot be read is AccessDenied.
  virtual tl::expected<std::vector<LibraryAlbum>, LibraryError> albums() const;
  // The album's photos, oldest first (by modification time, then name). Empty when it cannot be read.
  virtual std::vector<LibraryPhoto> photosOfAlbum(const LibraryAlbum& album) const;

  const std::string& root() const { return root_; }

  // The library every picker reads unless given another: the Pictures folder with the application's
  // album as saved photos.
  static std::shared_ptr<PhotoLibrary> shared();
  static void setShared(std::shared_ptr<PhotoLibrary> library);

  // Whether a file name is one of a photo the library shows (by its extension, any case).
  static bool isPhotoFileName(const std::string& name);
  static constexpr const char* kTopFolderID = "/";

 private:
  std::string root_;
  std::string savedAlbumName_;
};

// A square thumbnail of the photo: the middle of the upright picture filling `pixelSide` x `pixelSide`,
// decoded no larger than needed. The image has the given scale.
tl::expected<gfx::ImagePtr, std::string> libraryThumbnail(const std::string& path, int pixelSide,
                                                          double scale);

}  // namespace media
