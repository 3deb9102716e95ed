#include "platform/media/camera.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/operation_queue.h"
#include "platform/core/run_loop.h"
#include "platform/graphics/image_codecs.h"

namespace media {

namespace {

// The preview only fills the phone's screen: a smaller decode keeps it quick.
constexpr int kPreviewPixelWidth = 640;
// These bounds are passed only to the fitted preview decode; takePicture decodes at full size.
constexpr int kPreviewPixelHeight = 852;

bool isPhotoFile(const std::filesystem::path& path) {
  // The extension is lowercased, so "IMG.JPG" and "img.jpg" both count; a file with no extension
  // gives an empty string and is skipped.
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".jpg" || extension == ".jpeg" || extension == ".png";
}

}  // namespace

std::shared_ptr<Camera> Camera::find() {
  std::shared_ptr<Camera> camera;
  // An empty value counts as unset, and a folder without photos is logged and then falls through
  // to the video devices.
  if (const char* folder = std::getenv("QUILT_CAMERA_FOLDER"); folder && *folder) {
    camera = FolderCamera::open(folder);
    if (!camera) core::log("camera: no photos in the camera folder %s", folder);
  }
  if (!camera) camera = openVideoDeviceCamera();
  if (camera) core::log("camera: using %s", camera->name().c_str());
  return camera;
}

// ---- FolderCamera ----

struct FolderCamera::Worker {
  core::OperationQueue queue{"folder camera"};
};

std::shared_ptr<FolderCamera> FolderCamera::open(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  // With the error_code overloads, a missing or unreadable folder simply yields no entries, so
  // open answers null instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && isPhotoFile(entry.path())) files.push_back(entry.path().string());
  if (files.empty()) return nullptr;
  // The iterator gives no order; sorting full paths gives name order because they all share the
  // folder prefix.
  std::sort(files.begin(), files.end());
  return std::make_shared<FolderCamera>(std::move(files));
}

FolderCamera::FolderCamera(std::vector<std::string> files)
    : files_(std::move(files)), worker_(std::make_unique<Worker>()) {}

FolderCamera::~FolderCamera() = default;

std::string FolderCamera::name() const {
  return "folder camera (" + std::to_string(files_.size()) + " photos)";
}

void FolderCamera::startPreview(CameraFrameHandler onFrame) {
  onFrame_ = std::move(onFrame);
  showPreview();
}

void FolderCamera::stopPreview() {
  onFrame_ = nullptr;
}

void FolderCamera::showPreview() {
  if (!onFrame_ || files_.empty()) return;
  std::weak_ptr<FolderCamera> weak = weak_from_this();
  // The path is copied now, so a later takePicture that moves next_ cannot change which photo this
  // decode shows.
  worker_->queue.addOperation([weak, path = files_[next_ % files_.size()]](const core::Operation&) {
    auto frame = gfx::loadImageFileFitted(path, kPreviewPixelWidth, kPreviewPixelHeight);
    if (!frame) {
      core::log("camera: %s: %s", path.c_str(), frame.error().c_str());
      return;
    }
    core::RunLoop::main().post([weak, image = *frame] {
      // Both the camera and its handler are checked on the main loop, so a frame decoded after
      // stopPreview or after the camera's end is dropped.
      if (auto camera = weak.lock(); camera && camera->onFrame_) camera->onFrame_(image);
    });
  });
}

void FolderCamera::takePicture(CameraPictureReply reply) {
  // Even this error is posted, so the reply never runs inside the call that asked for it.
  if (files_.empty()) {
    core::RunLoop::main().post(
        [reply = std::move(reply)] { reply(tl::unexpected(std::string("no photos"))); });
    return;
  }
  const std::string path = files_[next_ % files_.size()];
  // Example with three photos: next_ 2 takes the third photo and wraps to 0, so the preview
  // requested below shows the first photo again.
  next_ = (next_ + 1) % files_.size();
  worker_->queue.addOperation([path, reply = std::move(reply)](const core::Operation&) mutable {
    auto picture = gfx::loadImageFile(path);
    if (!picture) picture = tl::unexpected(path + ": " + picture.error());
    core::RunLoop::main().post(
        [reply = std::move(reply), picture = std::move(picture)]() mutable { reply(std::move(picture)); });
  });
  showPreview();
}

}  // namespace media
