// What the program keeps for the whole of its run beside its screens, in one owner: the tray's photo
// sources (with the panel, screen or server an open source holds), the share screen's posting services,
// the camera and the sound output. main() makes it before the run loop starts and hands it to the application
// delegate, whose end closes it once the screens are gone and before the settings are written, so that
// nothing the program owns outlives what it uses at exit. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "platform/media/camera.h"
#include "platform/media/sound_service.h"
#include "share/share_targets.h"
#include "tray/camera/camera_source.h"
#include "tray/photo_sources.h"

namespace quilt {

class ProgramServices {
 public:
  using CameraFinder = std::function<std::shared_ptr<media::Camera>()>;

  // Empty registries, which main() fills. The camera is looked for with `findCamera` when something first
  // asks for it, and kept; without a finder there is no camera.
  explicit ProgramServices(CameraFinder findCamera);
  ~ProgramServices();
  ProgramServices(const ProgramServices&) = delete;
  ProgramServices& operator=(const ProgramServices&) = delete;

  const std::shared_ptr<PhotoSourceRegistry>& photoSources() const { return photoSources_; }
  const std::shared_ptr<ShareServiceRegistry>& shareServices() const { return shareServices_; }
  // The camera, for those that ask for it when they need it; none once closed.
  CameraProvider camera() const;
  // The sound effects' output; none once closed.
  const std::shared_ptr<media::SoundService>& sound() const { return sound_; }

  // Ends what it keeps, in this order: the photo sources (an open Wi-Fi import panel stops its server and
  // writes its setting as it goes; an open map, camera or import screen is let go), the camera (its worker
  // stopped), then the sound output (its audio thread stopped). The posting services hold nothing open and
  // stay. Later calls do nothing.
  void close();

 private:
  struct CameraSlot;

  // Made in this order; close() ends them in the reverse one.
  std::shared_ptr<media::SoundService> sound_;
  std::shared_ptr<CameraSlot> camera_;
  std::shared_ptr<ShareServiceRegistry> shareServices_;
  std::shared_ptr<PhotoSourceRegistry> photoSources_;
};

}  // namespace quilt
