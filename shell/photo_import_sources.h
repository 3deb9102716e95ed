// The photo imports of the web albums as sources of the tray's source menu: the photo service (Flickr)
// and the web albums (Picasa). Opening one needs the network (otherwise the tray's no-network alert shows
// and nothing opens); the import screen is presented over the tray's parent controller, and what it
// reports reaches the tray: each tapped photo's address joins the tray's pick queue while the tray has
// room (the photo-limit alert otherwise), Done loads the queue, Cancel drops it, and another account
// reopens a fresh screen. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "share/photohosts/photo_import_screen.h"
#include "tray/photo_sources.h"

namespace quilt {

using PhotoImportScreenMaker = std::function<std::shared_ptr<PhotoImportScreen>()>;

// Registers both imports with their screens.
void registerPhotoImportSources(PhotoSourceRegistry& registry);
// Registers one import under the type with the screens the maker makes.
void registerPhotoImportSource(PhotoSourceRegistry& registry, PhotoSourceType type,
                               PhotoImportScreenMaker maker);
// Opens an import that no source menu offers (the social network's) over the tray, as a source would. The
// answer is the tray's side of the screen's reports: the caller keeps it while the import runs.
std::shared_ptr<PhotoImportDelegate> openPhotoImport(BrowseViewController& tray,
                                                     PhotoImportScreenMaker maker);

}  // namespace quilt
