// Turning one pick-queue entry into a tray photo, on the picking thread: the picture is read, optionally
// handed to the photo album, its full-size copy written into the current work's folder (reduced to the
// working size of the device), and its working image and thumbnail made.
//
// Sizes are bounded at every step: a JPEG file at least as large as the working edge that goes to no
// album is streamed into its copy and working image without ever being held whole; any other picture is
// decoded no larger than the largest size a later step keeps. The copy on disk is at most the working
// edge (a library photo without adjustments is stored as the library keeps it), the album copy at most
// the album edge, the working image at most the photo type's pick edge and the thumbnail 75 points
// square. Uses no view and no main-thread state.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <tl/expected.hpp>

#include "foundation/enum_names.h"
#include "platform/graphics/image.h"
#include "tray/full_picture_budget.h"
#include "tray/pick_queue.h"

namespace quilt {

// What kept a photo out of the tray, as the user is told it.
enum class PhotoLoadProblem {
  Unreadable,     // the file is missing or may not be read
  TooLarge,       // the file, or the picture in it, is larger than the tray takes
  NotAPicture,    // the bytes are no picture the program reads, or a damaged one
  NotDownloaded,  // the photo could not be fetched from the network
  NotStored,      // the tray's own copy could not be written
};

struct PhotoLoadFailure {
  std::string name;  // the photo as the user knows it: its file name, its name in the library, its URL
  PhotoLoadProblem problem = PhotoLoadProblem::Unreadable;
  bool operator==(const PhotoLoadFailure&) const = default;
};

// One line of the load-failure alert: the photo's name and, in plain words of the user's language, what is
// wrong with it (the technical reason goes to the log).
std::string describePhotoLoadFailure(const PhotoLoadFailure& failure);

struct LoadedPhoto {
  gfx::ImagePtr image;  // the working image
  gfx::ImagePtr thumb;
  std::optional<std::string> fileName;  // the copy in the current work's folder
};

// Hands a picture to the photo album (after waiting for room); the tray's picking thread supplies it.
using AlbumSaver = std::function<void(gfx::ImagePtr)>;

// A URL is read for at most this long without progress, and its reply may not be larger.
inline constexpr double kURLTimeoutSeconds = 30;
inline constexpr size_t kMaxURLBytes = size_t{64} << 20;
// The whole download of a photo may take this long: the largest reply at about 110 KB a second, so a
// camera photo on a slow line still arrives, while a reply trickled a byte at a time ends.
inline constexpr double kURLDeadlineSeconds = 600;

struct PhotoLoading {
  PhotoType photoType = PhotoType::Multi;
  bool retina = false;  // thumbnails of 150 pixels instead of 75
  AlbumSaver saveToAlbum;
  double urlTimeoutSeconds = kURLTimeoutSeconds;
  size_t maxURLBytes = kMaxURLBytes;
  // Shared by the photos of a batch loading at once: a photo that holds a decoded full-size picture takes
  // a share first (none: no bound, a photo loaded alone).
  std::shared_ptr<FullPictureBudget> fullPictures;
};
// A file larger than this is not read.
inline constexpr size_t kMaxPhotoFileBytes = size_t{256} << 20;

// How many photos of one batch load at once on `processors` processors: one per processor. Memory is
// bounded by the budget of full pictures (PhotoLoading::fullPictures), not by fewer lanes: a large JPEG
// file streamed into its copy holds a few rows of pixels, and only the photos that decode or draw a whole
// picture wait for a share.
size_t photosLoadingAtOnce(size_t processors);
// The batch's budget: as many decoded full-size pictures as fit into kPixelsLoadingAtOnce, each counted as
// a square of the largest edge a photo is decoded to (the album's or the working edge), at least one. A
// decoded full-size picture is by far the largest thing a loading photo holds (32 MB at 3264 pixels).
inline constexpr double kPixelsLoadingAtOnce = 2.0 * 3264 * 3264;
size_t fullPicturesAtOnce(const PhotoLoading& loading);

// The photo of the entry, or why it could not be loaded (the copy, if one was written, is removed again).
tl::expected<LoadedPhoto, PhotoLoadFailure> loadPickEntry(const PickEntry& entry,
                                                          const PhotoLoading& loading);

// The working image: the picture fitted into the photo type's pick edge when larger, else upright.
gfx::ImagePtr makeWorkingImage(const gfx::ImagePtr& image, PhotoType photoType);
// The thumbnail: the picture filling 150 x 150 pixels on a retina display, else 75 x 75.
gfx::ImagePtr makeThumbnail(const gfx::ImagePtr& workingImage, bool retina);

// A library photo picked on the Edit stage for one cell: its file decoded upright into the photo type's
// working edge (the library's adjusted picture when it keeps one). The failure names the photo and says
// why, as the tray's load-failure alert lists it.
tl::expected<gfx::ImagePtr, PhotoLoadFailure> decodeLibraryPhoto(const LibraryAsset& asset,
                                                                 PhotoType photoType);

// Working image, thumbnail and copy for a picture taken on the Edit stage (no album, no source file).
tl::expected<LoadedPhoto, PhotoLoadFailure> loadImage(const gfx::ImagePtr& image, PhotoType photoType,
                                                      bool retina);

}  // namespace quilt
