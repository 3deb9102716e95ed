/*
 * Holds the single installed AppState behind a function-local shared_ptr. Installing first
 * normalizes a copy and then replaces the pointer with a new immutable object. ScopedAppState
 * keeps the previous pointer and puts it back when it is destroyed. appState() hands out a
 * reference into whichever object is installed at that moment.
 */
#include "foundation/app_state.h"

#include <algorithm>
#include <utility>

#include "platform/core/log.h"

namespace quilt {

namespace {

// Changed only while no other thread runs, so readers need no lock.
std::shared_ptr<const AppState>& installed() {
  static std::shared_ptr<const AppState> state = std::make_shared<const AppState>();
  return state;
}

std::shared_ptr<const AppState> normalized(AppState state) {
  // Out-of-range levels are logged and clamped, e.g. 5 becomes 3 and -1 becomes 0, so the
  // four-entry per-level tables can be indexed without a check.
  if (state.deviceMemoryLevel < 0 || state.deviceMemoryLevel > 3) {
    core::log("device memory level %d out of range", state.deviceMemoryLevel);
    state.deviceMemoryLevel = std::clamp(state.deviceMemoryLevel, 0, 3);
  }
  return std::make_shared<const AppState>(std::move(state));
}

}  // namespace

void installAppState(AppState state) {
  installed() = normalized(std::move(state));
}

const AppState& appState() {
  return *installed();
}

void releaseHandleImages() {
  // The state is copied, changed and installed again in full, so normalization runs once more and
  // every other field stays as it was.
  AppState state = appState();
  state.handleImages = {};
  installAppState(std::move(state));
}

// previous_ holds the old pointer, which keeps its object alive for the whole scope so the
// destructor can restore it as it was.
ScopedAppState::ScopedAppState(AppState state) : previous_(installed()) {
  installAppState(std::move(state));
}

ScopedAppState::~ScopedAppState() {
  installed() = std::move(previous_);
}

}  // namespace quilt
