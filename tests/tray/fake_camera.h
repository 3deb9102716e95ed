// A camera for tests: its frames and pictures are pictures of one colour each, numbered from 1, answered
// on the main loop; it can be told to fail.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/core/run_loop.h"
#include "platform/media/camera.h"
#include "tests/ui/screen_test_helpers.h"

namespace tray_test {

class FakeCamera : public media::Camera {
 public:
  std::string name() const override { return "fake camera"; }
  void startPreview(media::CameraFrameHandler onFrame) override {
    ++previewStarts;
    onFrame_ = std::move(onFrame);
    core::RunLoop::main().post([this] {
      if (onFrame_) onFrame_(ui_test::solidImage(96, 128, {0.2, 0.6, 0.4, 1}));
    });
  }
  void stopPreview() override { onFrame_ = nullptr; }
  void takePicture(media::CameraPictureReply reply) override {
    ++pictures;
    const bool fail = failing;
    const int number = pictures;
    core::RunLoop::main().post([reply = std::move(reply), fail, number] {
      if (fail)
        reply(tl::unexpected(std::string("the device went away")));
      else
        reply(ui_test::solidImage(120 + number, 90, {0.1 * number, 0.3, 0.8, 1}));
    });
  }
  int previewStarts = 0;
  int pictures = 0;
  bool failing = false;

 private:
  media::CameraFrameHandler onFrame_;
};

}  // namespace tray_test
