// Saving the open work into the gallery: the folder Documents/local/gallery/N holding save.dat (the work,
// on the Share stage), image.png (the collage, longer edge 520 pixels on a retina screen, else 260),
// thumb.png (that image fitted into 150 x 150 pixels, 75 x 75 without retina) and meta.plist (what the
// gallery shows of it).
//
// The four files are written into Documents/local/current, the working copy of the open work (which also
// holds the tray's full-size photos), then the whole folder is copied over the entry's folder: the copy is
// made beside the entry and swapped in, so a failed write or copy leaves the old entry whole. A new entry's
// folder is named by the local date and time of the save ("2013-05-01 10:20:30 +0200", then ".1", ".2" ...
// when taken). Rendering and writing run on a worker while the overlay shows. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "foundation/enum_names.h"
#include "model/page.h"
#include "platform/core/files.h"
#include "platform/core/value.h"

namespace quilt {

class TrayContents;
class MBProgressHUD;

// The open work as the gallery stores it.
struct GalleryWork {
  std::shared_ptr<Page> page;  // the canvas page; a new entry sets its root
  PhotoType photoType = PhotoType::Multi;
  std::shared_ptr<const TrayContents> tray;
};

// The page's root when it names a gallery folder ("local/gallery/<one name>"); empty otherwise, so that a
// root read from a file can never point the copy (which replaces its destination) anywhere else.
std::string galleryFolderOfRoot(const std::optional<std::string>& root);

// Writes the entry: as a new one, or over the page's own entry (a page without a valid gallery root is
// saved as a new one). `now` names a new folder and dates the entry. On failure the page keeps the root it
// had, the old entry is untouched and the reason is returned for the user. After a new entry the gallery
// opens at its start next time ("AlbumControllerX" = 0).
[[nodiscard]] core::IoStatus saveToGallery(const GalleryWork& work, bool asNew, core::Date now,
                                           const std::shared_ptr<MBProgressHUD>& overlay);

}  // namespace quilt
