#include "foundation/sound_effects.h"

#include "foundation/enum_names.h"
#include "platform/core/log.h"
#include "platform/media/sound_service.h"

namespace quilt {

void loadSoundEffects(AppState& state, const std::shared_ptr<media::SoundService>& service,
                      const core::Bundle& bundle) {
  for (SoundEffect sound : allEnumValues<SoundEffect>()) {
    const char* name = enumName(sound);
    SoundId id = 0;
    if (!service) {
      state.soundIds[sound] = id;
      continue;
    }
    if (const auto path = bundle.pathForResource(name, kSoundEffectFileType)) {
      if (auto loaded = service->loadSound(*path)) {
        id = *loaded;
      } else {
        core::log("Sound effect %s not loaded: %s", name, loaded.error().c_str());
      }
    } else {
      core::log("Sound effect %s.%s is not in the bundle", name, kSoundEffectFileType);
    }
    state.soundIds[sound] = id;
  }
  std::weak_ptr<media::SoundService> player = service;
  state.soundPlayer = [player](SoundId id) {
    if (auto alive = player.lock()) alive->play(id);
  };
}

}  // namespace quilt
