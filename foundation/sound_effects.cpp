#include "foundation/sound_effects.h"

#include "foundation/enum_names.h"
#include "platform/core/log.h"
#include "platform/media/sound_service.h"

namespace quilt {

void loadSoundEffects(AppState& state, const core::Bundle& bundle) {
  media::SoundService& service = media::SoundService::shared();
  for (SoundEffect sound : allEnumValues<SoundEffect>()) {
    const char* name = enumName(sound);
    SoundId id = 0;
    if (const auto path = bundle.pathForResource(name, kSoundEffectFileType)) {
      if (auto loaded = service.loadSound(*path)) {
        id = *loaded;
      } else {
        core::log("Sound effect %s not loaded: %s", name, loaded.error().c_str());
      }
    } else {
      core::log("Sound effect %s.%s is not in the bundle", name, kSoundEffectFileType);
    }
    state.soundIds[sound] = id;
  }
  state.soundPlayer = [](SoundId id) { media::SoundService::shared().play(id); };
}

}  // namespace quilt
