// Loads the eight sound effects from the bundle into the application state, with the program's sound
// service as their player.
//
// Each effect is the bundle file "<name>.caf" (kSoundEffectNames, kSoundEffectFileType): the type is the one
// the application has always looked its sounds up by, while the files themselves hold WAV data, which the
// sound service reads. Once the state is installed, playSoundEffect() (foundation/app_values.h) plays them.
#pragma once

#include <memory>

#include "foundation/app_state.h"
#include "platform/core/bundle.h"
#include "platform/media/sound_service.h"

namespace quilt {

// Called once by the start-up routine on the main thread, on the state it is about to install. A sound that
// is missing or cannot be read gets the id 0 and is logged; it then plays as silence, as every sound does
// without a service. The state's player holds the service weakly: once its owner has closed it, nothing
// plays.
void loadSoundEffects(AppState& state, const std::shared_ptr<media::SoundService>& service,
                      const core::Bundle& bundle = core::Bundle::main());

}  // namespace quilt
