#include "shell/program_services.h"

#include <utility>

namespace quilt {

// The camera, looked for at the first question only: opening a video device takes a while, and a
// device that is missing stays missing for the run.
struct ProgramServices::CameraSlot {
  explicit CameraSlot(CameraFinder finder) : find(std::move(finder)) {}

  CameraFinder find;
  bool lookedFor = false;
  std::shared_ptr<media::Camera> camera;

  std::shared_ptr<media::Camera> get() {
    if (!lookedFor) {
      lookedFor = true;
      if (find) camera = find();
    }
    return camera;
  }
};

ProgramServices::ProgramServices(CameraFinder findCamera)
    : sound_(std::make_shared<media::SoundService>()),
      camera_(std::make_shared<CameraSlot>(std::move(findCamera))),
      shareServices_(std::make_shared<ShareServiceRegistry>()),
      photoSources_(std::make_shared<PhotoSourceRegistry>()) {}

ProgramServices::~ProgramServices() {
  close();
}

CameraProvider ProgramServices::camera() const {
  // Held weakly: a source, the camera check or an editor that outlives the end asks for no camera then.
  std::weak_ptr<CameraSlot> slot = camera_;
  return [slot]() -> std::shared_ptr<media::Camera> {
    auto alive = slot.lock();
    return alive ? alive->get() : nullptr;
  };
}

void ProgramServices::close() {
  photoSources_->clear();
  camera_.reset();
  sound_.reset();
}

}  // namespace quilt
