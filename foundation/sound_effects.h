// Loads the eight sound effects from the bundle and makes the sound service their player.
//
// Each effect is the bundle file "<name>.caf" (kSoundEffectNames, kSoundEffectFileType): the type is the one
// the application has always looked its sounds up by, while the files themselves hold WAV data, which the
// sound service reads. playSoundEffect() (foundation/app_values.h) then plays them.
#pragma once

#include "platform/core/bundle.h"

namespace quilt {

// Called once by the start-up routine on the main thread. A sound that is missing or cannot be read keeps
// the id 0 and is logged; it then plays as silence.
void loadSoundEffects(const core::Bundle& bundle = core::Bundle::main());

}  // namespace quilt
