#include "tray/photo_loading.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>

#include "foundation/app_values.h"
#include "foundation/image_fitting.h"
#include "foundation/localized_text.h"
#include "foundation/text_format.h"
#include "foundation/ui/image_helpers.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/graphics/image_codecs.h"
#include "platform/graphics/image_codecs_jpeg_copy.h"
#include "platform/net/http_client.h"
#include "tray/working_copies.h"

namespace quilt {

namespace {

using LoadResult = tl::expected<LoadedPhoto, PhotoLoadFailure>;
using Problem = PhotoLoadProblem;

constexpr double kUnbounded = std::numeric_limits<double>::max();

int workingEdge(PhotoType photoType) {
  return workingSizeLimitForPhotoType(photoType, kUnbounded, kUnbounded);
}
int albumEdge() {
  return albumSaveSizeLimit(kUnbounded, kUnbounded);
}
int workingLimitOf(PhotoType photoType, const gfx::Image& image) {
  const gfx::Size size = image.size();
  return workingSizeLimitForPhotoType(photoType, size.width, size.height);
}

// The picture upright and fitted into edge x edge pixels, decoded no larger than that. Its longer edge is
// the edge exactly when the picture was at least that large.
tl::expected<gfx::ImagePtr, std::string> decodeFitted(const core::Data& bytes, int edge) {
  return gfx::decodeImageFitted(bytes.data(), bytes.size(), edge, edge);
}

double longerEdge(const gfx::Image& image) {
  const gfx::Size size = image.size();
  return std::max(size.width, size.height);
}

// Logs the technical reason; the user is told the photo's name and the kind of problem.
tl::unexpected<PhotoLoadFailure> failure(const char* logLine, const std::string& what, Problem problem,
                                         const std::string& why) {
  core::log("%s:%s (%s)", logLine, what.c_str(), why.c_str());
  return tl::unexpected(PhotoLoadFailure{what, problem});
}

// A file that could not be read: too large for the tray, or not readable at all.
Problem readProblem(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return !error && size > kMaxPhotoFileBytes ? Problem::TooLarge : Problem::Unreadable;
}

// A share of the batch's budget of full pictures, for a photo about to hold one (waits for it).
FullPictureBudget::Share takeFullPicture(const PhotoLoading& loading) {
  return loading.fullPictures ? loading.fullPictures->take() : FullPictureBudget::Share();
}

// The working image's size for an upright picture of that size (as makeWorkingImage makes it).
gfx::Size workingImageSize(gfx::Size size, PhotoType photoType) {
  const int edge = pickImageEdgeForPhotoType(photoType);
  return size.width > edge || size.height > edge ? sizeFittedIntoBox(size, edge, edge) : size;
}

// Whether the file is larger than a quarter of a full picture at the edge (a camera's photo is a tenth):
// such a file counts as a picture from before it is read, so that a batch of files of up to
// kMaxPhotoFileBytes on every lane holds no more than the budget, and other files at most two pictures'
// worth on eight lanes.
bool largeFile(const std::string& path, int edge) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return !error && static_cast<double>(size) > static_cast<double>(edge) * edge;
}

// The working image and thumbnail of the (possibly reduced) picture whose copy was written.
LoadResult finish(const gfx::ImagePtr& image, const CopyResult& copy, const PhotoLoading& loading,
                  const std::string& what) {
  if (!copy) return failure("file saving failed.", what, Problem::NotStored, copy.error());
  LoadedPhoto photo;
  photo.fileName = *copy;
  photo.image = makeWorkingImage(image, loading.photoType);
  photo.thumb = makeThumbnail(photo.image, loading.retina);
  if (!photo.image || !photo.thumb) {
    (void)removeCurrentPhoto(*copy);
    return failure("file loading failed.", what, Problem::TooLarge, "the picture could not be scaled");
  }
  return photo;
}

// A JPEG file at least the working edge that goes to no album: the copy and the working image are made
// in one pass as the file is decoded (gfx::reduceJPEGToCopy), with no full picture held, so the photo
// takes no share of the budget (unless its file or its decode is as large as one). The copy keeps the file's
// stored orientation in its EXIF, as the copy of a file within every limit (the file itself) always did;
// every reader of the copies turns them.
LoadResult loadStreamedFile(const core::Data& bytes, const PhotoLoading& loading, const std::string& what) {
  const PhotoType photoType = loading.photoType;
  auto made =
      gfx::reduceJPEGToCopy(bytes.data(), bytes.size(), workingEdge(photoType), kWorkingCopyJpegQuality,
                            [photoType](gfx::Size size) { return workingImageSize(size, photoType); });
  if (!made)
    return failure(made.error().encoding ? "file saving failed." : "file loading failed.", what,
                   made.error().encoding ? Problem::NotStored : Problem::NotAPicture, made.error().message);
  // Written only now, whole: a damaged file was refused above and left nothing behind.
  return finish(made->working, saveImageFileWithData(made->bytes), loading, what);
}

LoadResult loadFile(const FilePick& pick, const PhotoLoading& loading) {
  const std::string what = describePickEntry(pick);
  const int working = workingEdge(loading.photoType);
  const int keep = pick.saveToAlbum ? std::max(albumEdge(), working) : working;
  FullPictureBudget::Share share;
  if (largeFile(pick.path, keep)) share = takeFullPicture(loading);
  auto bytes = core::readFile(pick.path, kMaxPhotoFileBytes);
  if (!bytes) return failure("file loading failed.", what, readProblem(pick.path), bytes.error());
  const auto jpeg = gfx::readJpegHeader(bytes->data(), bytes->size());
  if (jpeg && !pick.saveToAlbum && std::max(jpeg->width, jpeg->height) >= working) {
    // A progressive file's decode keeps every coefficient, about a picture's worth, streamed or not.
    if (jpeg->buffered && !share.held()) share = takeFullPicture(loading);
    return loadStreamedFile(*bytes, loading, what);
  }
  // Decoded straight to the largest size a later step keeps: the album's edge when the photo goes there
  // too, else the working edge.
  if (!share.held()) share = takeFullPicture(loading);
  auto decoded = decodeFitted(*bytes, keep);
  if (!decoded || !*decoded)
    return failure("file loading failed.", what, Problem::NotAPicture,
                   decoded ? "no picture" : decoded.error());
  gfx::ImagePtr image = *decoded;
  const bool reduced = longerEdge(*image) >= keep;
  if (pick.saveToAlbum && loading.saveToAlbum) loading.saveToAlbum(image);
  CopyResult copy;
  if (longerEdge(*image) > working) {
    // Fitted for the album, larger than the working edge (the grid's is smaller).
    image = scaleImageToFit(image, working, working);
    if (!image)
      return failure("file loading failed.", what, Problem::TooLarge, "the picture could not be scaled");
    copy = saveFileWithImage(*image);
  } else if (reduced) {
    copy = saveFileWithImage(*image);
  } else {
    // Within every limit: the file itself.
    copy = saveFileWithFile(pick.path, *bytes);
  }
  return finish(image, copy, loading, what);
}

LoadResult loadURL(const URLPick& pick, const PhotoLoading& loading) {
  const std::string what = describePickEntry(pick);
  net::HttpRequest request;
  request.url = pick.url;
  request.timeoutSeconds = loading.urlTimeoutSeconds;
  request.deadlineSeconds = kURLDeadlineSeconds;
  request.maxResponseBytes = loading.maxURLBytes;
  const net::HttpResult reply = net::sendSynchronousRequest(request);
  if (!reply) return failure("file download failed.", what, Problem::NotDownloaded, reply.error().message);
  if (reply->statusCode < 200 || reply->statusCode > 299)
    return failure("file download failed.", what, Problem::NotDownloaded,
                   "HTTP status " + std::to_string(reply->statusCode));
  const int working = workingEdge(loading.photoType);
  auto decoded = decodeFitted(reply->body, working);
  if (!decoded || !*decoded)
    return failure("file loading failed.", what, Problem::NotAPicture,
                   decoded ? "no picture" : decoded.error());
  const gfx::ImagePtr image = *decoded;
  const CopyResult copy =
      longerEdge(*image) >= working ? saveFileWithImage(*image) : saveFileWithData(reply->body);
  return finish(image, copy, loading, what);
}

// A picture already in memory (camera, pasteboard, map): saved to the album as it is, reduced to the
// working edge and stored upright.
LoadResult loadPicture(gfx::ImagePtr image, bool saveToAlbum, const PhotoLoading& loading,
                       const std::string& what) {
  if (!image) return failure("file loading failed.", what, Problem::NotAPicture, "no picture");
  if (saveToAlbum && loading.saveToAlbum) loading.saveToAlbum(image);
  if (const int limit = workingLimitOf(loading.photoType, *image))
    image = scaleImageToFit(image, limit, limit);
  if (image && image->orientation() != gfx::Orientation::Up) image = redrawImage(image);
  if (!image)
    return failure("file loading failed.", what, Problem::TooLarge, "the picture could not be scaled");
  return finish(image, saveFileWithImage(*image), loading, what);
}

LoadResult loadAsset(const AssetPick& pick, const PhotoLoading& loading) {
  const std::string what = describePickEntry(pick);
  if (!pick.asset) return failure("file loading failed.", what, Problem::Unreadable, "no library photo");
  if (auto adjusted = pick.asset->adjustedImage()) {
    if (!*adjusted) return failure("file loading failed.", what, Problem::NotAPicture, adjusted->error());
    // The adjusted picture is as large as the library's photo: it gets the working edge like any other.
    return loadPicture(**adjusted, false, loading, what);
  }
  auto bytes = pick.asset->originalBytes();
  if (!bytes) return failure("file loading failed.", what, Problem::Unreadable, bytes.error());
  auto image = pick.asset->fullScreenImage();
  if (!image || !*image)
    return failure("file loading failed.", what, Problem::NotAPicture, image ? "no picture" : image.error());
  return finish(*image, saveImageFileWithData(*bytes), loading, what);
}

}  // namespace

std::string describePhotoLoadFailure(const PhotoLoadFailure& failure) {
  // In the order of PhotoLoadProblem.
  static constexpr std::array<const char*, 5> kKeys = {
      "PHOTO_FAILED_UNREADABLE", "PHOTO_FAILED_TOO_LARGE", "PHOTO_FAILED_NOT_A_PICTURE",
      "PHOTO_FAILED_NOT_DOWNLOADED", "PHOTO_FAILED_NOT_STORED"};
  const auto index = static_cast<size_t>(failure.problem);
  return formatText(localizedText(index < kKeys.size() ? kKeys[index] : kKeys[0]), {failure.name});
}

size_t photosLoadingAtOnce(size_t processors) {
  return std::max<size_t>(processors, 1);
}

size_t fullPicturesAtOnce(const PhotoLoading& loading) {
  const double edge = std::max(albumEdge(), workingEdge(loading.photoType));
  return std::max<size_t>(static_cast<size_t>(kPixelsLoadingAtOnce / std::max(edge * edge, 1.0)), 1);
}

gfx::ImagePtr makeWorkingImage(const gfx::ImagePtr& image, PhotoType photoType) {
  if (!image) return nullptr;
  const int edge = pickImageEdgeForPhotoType(photoType);
  const gfx::Size size = image->size();
  if (size.width > edge || size.height > edge) return fitImageIntoBox(image, edge, edge);
  if (image->orientation() != gfx::Orientation::Up) return redrawImage(image);
  return image;
}

gfx::ImagePtr makeThumbnail(const gfx::ImagePtr& workingImage, bool retina) {
  const double side = retina ? 150 : 75;
  return scaleImageToFill(workingImage, side, side);
}

tl::expected<LoadedPhoto, PhotoLoadFailure> loadPickEntry(const PickEntry& entry,
                                                          const PhotoLoading& loading) {
  struct Load {
    const PhotoLoading& loading;
    LoadResult operator()(const FilePick& pick) const { return loadFile(pick, loading); }
    // Each of these decodes, draws or reduces a whole picture at the working edge.
    LoadResult operator()(const URLPick& pick) const {
      const FullPictureBudget::Share share = takeFullPicture(loading);
      return loadURL(pick, loading);
    }
    LoadResult operator()(const ImagePick& pick) const {
      const FullPictureBudget::Share share = takeFullPicture(loading);
      return loadPicture(pick.image, pick.saveToAlbum, loading, describePickEntry(pick));
    }
    LoadResult operator()(const AssetPick& pick) const {
      const FullPictureBudget::Share share = takeFullPicture(loading);
      return loadAsset(pick, loading);
    }
  };
  return std::visit(Load{loading}, entry);
}

tl::expected<gfx::ImagePtr, PhotoLoadFailure> decodeLibraryPhoto(const LibraryAsset& asset,
                                                                 PhotoType photoType) {
  const std::string what = asset.displayName();
  if (auto adjusted = asset.adjustedImage()) {
    if (!*adjusted || !**adjusted)
      return failure("file loading failed.", what, Problem::NotAPicture,
                     *adjusted ? "no picture" : adjusted->error());
    return **adjusted;
  }
  auto bytes = asset.originalBytes();
  if (!bytes) return failure("file loading failed.", what, Problem::Unreadable, bytes.error());
  auto decoded = decodeFitted(*bytes, workingEdge(photoType));
  if (!decoded || !*decoded)
    return failure("file loading failed.", what, Problem::NotAPicture,
                   decoded ? "no picture" : decoded.error());
  return *decoded;
}

tl::expected<LoadedPhoto, PhotoLoadFailure> loadImage(const gfx::ImagePtr& image, PhotoType photoType,
                                                      bool retina) {
  PhotoLoading loading;
  loading.photoType = photoType;
  loading.retina = retina;
  return loadPicture(image, false, loading, "image");
}

}  // namespace quilt
