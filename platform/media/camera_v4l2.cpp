// The video capture device as the camera: libv4l2 converts whatever the device delivers to RGB24 and stands
// in for read() where the driver only streams. A reader thread keeps the newest frame; the preview gets
// frames on the main loop (one at a time: a frame waiting there is replaced, never queued up), and a picture
// is the next whole frame after the request.
#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/core/thread.h"
#include "platform/media/camera.h"

namespace media {

namespace {

// These sizes are only a request to VIDIOC_S_FMT; the driver writes back the size it chose, and
// that size is the one used.
constexpr int kWantedWidth = 1280;
constexpr int kWantedHeight = 960;

// Retries when a signal interrupts the call, so EINTR is never reported as a failure.
int xioctl(int fd, unsigned long request, void* argument) {
  int result;
  do {
    result = v4l2_ioctl(fd, request, argument);
  } while (result == -1 && errno == EINTR);
  return result;
}

// RGB24 rows into a picture of its own.
gfx::ImagePtr imageFromRGB24(const uint8_t* bytes, int width, int height, int bytesPerLine) {
  // The reader reuses one buffer for every frame, so each image must hold pixels copied out of it.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  uint8_t* out = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = bytes + static_cast<size_t>(y) * bytesPerLine;
    auto* row = reinterpret_cast<uint32_t*>(out + static_cast<size_t>(y) * stride);
    // Each three-byte R,G,B pixel becomes one 0xFFRRGGBB word: bytes 10,20,30 give 0xFF0A141E.
    // Rows are read at bytesPerLine and written at cairo's stride, and either may be wider than
    // the pixels.
    for (int x = 0; x < width; ++x)
      row[x] = 0xFF000000u | (uint32_t{in[3 * x]} << 16) | (uint32_t{in[3 * x + 1]} << 8) | in[3 * x + 2];
  }
  // Cairo must be told that its data was written directly before anything reads the surface.
  cairo_surface_mark_dirty(surface);
  auto image = gfx::Image::fromSurface(surface, 1);
  cairo_surface_destroy(surface);
  return image;
}

// Frames are read on a background thread only while they are wanted, either for a preview handler
// or for a waiting picture reply. Each reader thread opens the device itself and closes it when it
// ends.
class VideoDeviceCamera : public Camera, public std::enable_shared_from_this<VideoDeviceCamera> {
 public:
  VideoDeviceCamera(std::string path, std::string card) : path_(std::move(path)), card_(std::move(card)) {}
  ~VideoDeviceCamera() override { stopReading(); }

  std::string name() const override { return card_ + " (" + path_ + ")"; }

  void startPreview(CameraFrameHandler onFrame) override {
    onFrame_ = std::move(onFrame);
    startReading();
  }
  void stopPreview() override {
    onFrame_ = nullptr;
    // A waiting picture keeps the reader running. Once that picture is answered, the reader goes
    // on until stopPreview is called again or the camera is destroyed.
    if (pendingPictures() == 0) stopReading();
  }
  void takePicture(CameraPictureReply reply) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The reply is pushed under the mutex because the reader thread swaps the whole list out
      // when a frame arrives.
      pictureReplies_.push_back(std::move(reply));
    }
    startReading();
  }

 private:
  size_t pendingPictures() {
    std::lock_guard<std::mutex> lock(mutex_);
    return pictureReplies_.size();
  }

  void startReading() {
    // Does nothing while a reader exists, so the preview and pictures share one thread.
    if (reader_.joinable()) return;
    stop_ = false;
    std::weak_ptr<VideoDeviceCamera> weak = weak_from_this();
    reader_ = core::Thread("camera reader", [this, weak] { readFrames(weak); });
  }
  void stopReading() {
    stop_ = true;
    // stop_ is set before the reader is replaced, so its loop sees the flag at its next check.
    if (reader_.joinable()) reader_ = core::Thread();
  }

  // The reader thread's body; `weak` is this camera, for what it posts to the main loop.
  void readFrames(const std::weak_ptr<VideoDeviceCamera>& weak) {
    // On any failure, every waiting picture is answered with the error, so no reply is left
    // hanging.
    auto fail = [this](const std::string& error) {
      core::log("camera: %s: %s", path_.c_str(), error.c_str());
      answerPictures(tl::unexpected(error));
    };
    const int fd = v4l2_open(path_.c_str(), O_RDWR);
    if (fd < 0) return fail(std::string("cannot open: ") + std::strerror(errno));
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = kWantedWidth;
    format.fmt.pix.height = kWantedHeight;
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
    format.fmt.pix.field = V4L2_FIELD_ANY;
    // libv4l2 may convert to RGB24 itself; if the settled format is still not RGB24, the device
    // cannot be used here.
    if (xioctl(fd, VIDIOC_S_FMT, &format) < 0 || format.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24) {
      v4l2_close(fd);
      return fail("no RGB frames");
    }
    const int width = static_cast<int>(format.fmt.pix.width),
              height = static_cast<int>(format.fmt.pix.height);
    // Uses the driver's line length, but never less than three bytes per pixel: a width of 1280
    // gives at least 3840.
    const int bytesPerLine = std::max(static_cast<int>(format.fmt.pix.bytesperline), width * 3);
    std::vector<uint8_t> buffer(static_cast<size_t>(bytesPerLine) * height);
    while (!stop_) {
      const ssize_t got = v4l2_read(fd, buffer.data(), buffer.size());
      // Interrupted or not-yet-ready reads are retried; any other read shorter than a whole frame
      // ends the reader.
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got < static_cast<ssize_t>(buffer.size())) {
        v4l2_close(fd);
        return fail(got < 0 ? std::string("read failed: ") + std::strerror(errno) : "short frame");
      }
      gfx::ImagePtr frame = imageFromRGB24(buffer.data(), width, height, bytesPerLine);
      if (!frame) continue;
      // The first whole frame after a request answers every waiting picture, and this happens
      // before the preview gets the frame.
      answerPictures(frame);
      // exchange sets the flag and returns its old value, so at most one frame waits on the main
      // loop. Frames read in the meantime are dropped until the main loop clears the flag.
      if (!framePosted_.exchange(true))
        core::RunLoop::main().post([weak, frame] {
          auto camera = weak.lock();
          if (!camera) return;
          // The flag is cleared before the handler runs, so the reader can post the next frame
          // right away.
          camera->framePosted_ = false;
          if (camera->onFrame_) camera->onFrame_(frame);
        });
    }
    v4l2_close(fd);
  }

  void answerPictures(tl::expected<gfx::ImagePtr, std::string> picture) {
    std::vector<CameraPictureReply> replies;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The swap empties the list under the lock, and posting happens outside it, which keeps the
      // lock short.
      replies.swap(pictureReplies_);
    }
    for (auto& reply : replies)
      core::RunLoop::main().post([reply = std::move(reply), picture]() mutable { reply(picture); });
  }

  std::string path_, card_;
  CameraFrameHandler onFrame_;  // main thread
  std::mutex mutex_;
  std::vector<CameraPictureReply> pictureReplies_;  // under mutex_
  std::atomic<bool> stop_{false};
  std::atomic<bool> framePosted_{false};
  core::Thread reader_;
};

// The device's card name when it is a video capture device.
std::optional<std::string> captureDeviceCard(const std::string& path) {
  // Each candidate is opened only long enough to ask what it can do.
  const int fd = v4l2_open(path.c_str(), O_RDWR | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  v4l2_capability capability{};
  const bool queried = xioctl(fd, VIDIOC_QUERYCAP, &capability) == 0;
  v4l2_close(fd);
  if (!queried) return std::nullopt;
  // When the driver fills in device_caps, it describes this node alone; capabilities covers the
  // whole device, which may have nodes that do not capture.
  const uint32_t caps =
      (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps : capability.capabilities;
  if (!(caps & V4L2_CAP_VIDEO_CAPTURE)) return std::nullopt;
  // card is a fixed-size array that need not end in a zero byte, so its length is bounded by its
  // size.
  return std::string(reinterpret_cast<const char*>(capability.card),
                     strnlen(reinterpret_cast<const char*>(capability.card), sizeof capability.card));
}

}  // namespace

std::shared_ptr<Camera> openVideoDeviceCamera() {
  // /dev/video0, /dev/video1, ... in number order.
  std::vector<std::pair<int, std::string>> devices;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
    const std::string name = entry.path().filename().string();
    // For "video12" the digits are "12"; names shorter than five characters give an empty string
    // instead of making substr throw.
    const std::string digits = name.substr(std::min<size_t>(5, name.size()));
    // Allowing at most three digits keeps stoi in range and rejects names such as "video-x".
    if (name.rfind("video", 0) != 0 || digits.empty() || digits.size() > 3 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    devices.emplace_back(std::stoi(digits), entry.path().string());
  }
  // Sorting the pairs by number puts video2 before video10, which string order would not.
  std::sort(devices.begin(), devices.end());
  for (const auto& [number, path] : devices)
    if (auto card = captureDeviceCard(path)) return std::make_shared<VideoDeviceCamera>(path, *card);
  return nullptr;
}

}  // namespace media
