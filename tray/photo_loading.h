// Turning one pick-queue entry into a tray photo, on the picking thread: the picture is read, optionally
// handed to the photo album, its full-size copy written into the current work's folder (reduced to the
// working size of the device), and its working image and thumbnail made.
//
// Sizes are bounded at every step: a JPEG is decoded no larger than the largest size a later step keeps,
// the copy on disk is at most the working edge (a library photo without adjustments is stored as the
// library keeps it), the album copy at most the album edge, the working image at most the photo type's
// pick edge and the thumbnail 75 points square. Uses no view and no main-thread state.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <tl/expected.hpp>

#include "foundation/enum_names.h"
#include "platform/graphics/image.h"
#include "tray/pick_queue.h"

namespace quilt {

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

struct PhotoLoading {
  PhotoType photoType = PhotoType::Multi;
  bool retina = false;  // thumbnails of 150 pixels instead of 75
  AlbumSaver saveToAlbum;
  double urlTimeoutSeconds = kURLTimeoutSeconds;
  size_t maxURLBytes = kMaxURLBytes;
};
// A file larger than this is not read.
inline constexpr size_t kMaxPhotoFileBytes = size_t{256} << 20;

// The photo of the entry, or why it could not be loaded (the copy, if one was written, is removed again).
tl::expected<LoadedPhoto, std::string> loadPickEntry(const PickEntry& entry, const PhotoLoading& loading);

// The working image: the picture fitted into the photo type's pick edge when larger, else upright.
gfx::ImagePtr makeWorkingImage(const gfx::ImagePtr& image, PhotoType photoType);
// The thumbnail: the picture filling 150 x 150 pixels on a retina display, else 75 x 75.
gfx::ImagePtr makeThumbnail(const gfx::ImagePtr& workingImage, bool retina);

// A library photo picked on the Edit stage for one cell: its file decoded upright into the photo type's
// working edge (the library's adjusted picture when it keeps one). The failure names the photo and says
// why, as the tray's load-failure alert lists it.
tl::expected<gfx::ImagePtr, std::string> decodeLibraryPhoto(const LibraryAsset& asset, PhotoType photoType);

// Working image, thumbnail and copy for a picture taken on the Edit stage (no album, no source file).
tl::expected<LoadedPhoto, std::string> loadImage(const gfx::ImagePtr& image, PhotoType photoType,
                                                 bool retina);

}  // namespace quilt
