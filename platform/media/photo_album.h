// Saving pictures into the user's photo library. The library is the Pictures folder; its subfolders are
// albums, and the application saves into its own album, "Quiltorama".
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <tl/expected.hpp>

#include "platform/graphics/image.h"

namespace media {

// Nothing when the picture was saved, else why not.
using PhotoAlbumSaveReply = std::function<void(std::optional<std::string> error)>;

class PhotoAlbum {
 public:
  virtual ~PhotoAlbum();
  // Saves the picture (as shown, turned upright) on a worker thread; `done` runs on the main thread,
  // never inside this call.
  virtual void saveImage(gfx::ImagePtr image, PhotoAlbumSaveReply done) = 0;

  // The album everyone saves into: the application's album of the Pictures folder unless one was
  // installed.
  static std::shared_ptr<PhotoAlbum> shared();
  // Installs an album in place of the real one (null brings the real one back).
  static void setShared(std::shared_ptr<PhotoAlbum> album);
  static constexpr const char* kAlbumName = "Quiltorama";
};

// An album that is a folder: each picture becomes a new JPEG file "IMG_<date>_<time>.jpg" (with "_2",
// "_3" ... when the name is taken); the folder is made when missing.
class FolderPhotoAlbum : public PhotoAlbum {
 public:
  explicit FolderPhotoAlbum(std::string folder);
  void saveImage(gfx::ImagePtr image, PhotoAlbumSaveReply done) override;
  const std::string& folder() const { return folder_; }

  // The same work, on the calling thread: the path written, or why nothing was.
  static tl::expected<std::string, std::string> writeImage(const std::string& folder,
                                                           const gfx::Image& image);

 private:
  std::string folder_;
};

}  // namespace media
