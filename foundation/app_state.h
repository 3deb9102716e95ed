// The values the whole application reads but never changes while it runs: the start-up routine measures
// and loads them, fills one AppState and installs it once, on the main thread, before any worker thread
// exists. From then on everything reads it (through appState() or the accessors of foundation/app_values.h)
// on any thread without locks. Tests install their own with ScopedAppState.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/enum_names.h"
#include "platform/graphics/image.h"

namespace quilt {

// A loaded sound effect; 0 means none.
using SoundId = uint32_t;
// How a sound is played; the platform's sound service at start-up.
using SoundEffectPlayer = std::function<void(SoundId)>;

struct AppState {
  // The device memory level 0-3 (installing brings any other value into range).
  int deviceMemoryLevel = 0;
  // The screen's retina answer at start-up; not asked again.
  bool retinaDisplay = false;
  // Raised for a user of an earlier version not yet told of the change of the PIP photo type.
  bool needsPIPChangeNotice = false;
  // The selection-handle images: index 0 the close handle, 1 the rotate handle (kHandleImageNames).
  std::array<gfx::ImagePtr, 2> handleImages{};
  // The loaded sound effects.
  EnumArray<SoundEffect, SoundId> soundIds{};
  // Without a player, playing a sound does nothing, so code and tests run without sound output.
  SoundEffectPlayer soundPlayer{};
};

// Installs the state in place of the one before. The start-up routine calls it once, before any worker
// thread exists; nothing may call it while another thread runs.
void installAppState(AppState state);
// The installed state; until one is installed, the defaults above.
const AppState& appState();
// The shut-down routine's release of the handle images, once no worker thread runs any more.
void releaseHandleImages();

// Installs a state for as long as the object lives, then puts back the one before: tests set the values
// they need without leaking them into other tests.
class ScopedAppState {
 public:
  explicit ScopedAppState(AppState state = {});
  ~ScopedAppState();
  ScopedAppState(const ScopedAppState&) = delete;
  ScopedAppState& operator=(const ScopedAppState&) = delete;

 private:
  std::shared_ptr<const AppState> previous_;
};

}  // namespace quilt
