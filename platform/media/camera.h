// The camera: a live preview and full-size pictures.
//
// The real camera is the first video capture device (/dev/video*) through libv4l2; a folder of photos can
// stand in for it (each picture is the next photo of the folder, in name order), which is what tests and
// demonstrations without a camera use. Without either there is no camera. Frames and pictures are answered
// on the main loop, never inside the call that asked for them. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <tl/expected.hpp>

#include "platform/graphics/image.h"

namespace media {

using CameraFrameHandler = std::function<void(gfx::ImagePtr frame)>;
using CameraPictureReply = std::function<void(tl::expected<gfx::ImagePtr, std::string> picture)>;

class Camera {
 public:
  virtual ~Camera() = default;

  // A name for the log and the screen ("Folder camera: ...", the device's card name).
  virtual std::string name() const = 0;
  // Starts the live preview: frames arrive on the main loop until stopPreview() (or the camera's end).
  // Starting it again replaces the handler.
  virtual void startPreview(CameraFrameHandler onFrame) = 0;
  virtual void stopPreview() = 0;
  // Takes one picture at the camera's full size.
  virtual void takePicture(CameraPictureReply reply) = 0;

  // Looks for a camera: the folder named by the environment variable QUILT_CAMERA_FOLDER, else the first
  // video capture device; null when there is none. Each call opens a new one: the caller keeps it.
  static std::shared_ptr<Camera> find();
};

// Photos of a folder (JPEG and PNG, in name order, starting again after the last) as a camera: the preview
// shows the photo the next picture will be. Decoding runs on a worker.
class FolderCamera : public Camera, public std::enable_shared_from_this<FolderCamera> {
 public:
  // Null when the folder holds no photo.
  static std::shared_ptr<FolderCamera> open(const std::string& folder);
  explicit FolderCamera(std::vector<std::string> files);
  ~FolderCamera() override;

  std::string name() const override;
  void startPreview(CameraFrameHandler onFrame) override;
  void stopPreview() override;
  void takePicture(CameraPictureReply reply) override;

  size_t photoCount() const { return files_.size(); }

 private:
  struct Worker;
  void showPreview();

  std::vector<std::string> files_;
  size_t next_ = 0;
  CameraFrameHandler onFrame_;
  std::unique_ptr<Worker> worker_;
};

// The first video capture device that opens, or null.
std::shared_ptr<Camera> openVideoDeviceCamera();

}  // namespace media
