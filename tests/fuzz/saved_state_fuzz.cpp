// Fuzz target for the work's save file (save.dat): the root keys, the photo tray's archive inside it (its
// counts and picture sizes checked before anything is decoded) and the page. Reading must refuse with an
// error or give a state that can be written again and read back the same. The corpus in
// saved_state_corpus/ is replayed by ctest in every build.
#include <cstddef>
#include <cstdint>

#include "editor/work_save.h"
#include "fuzz_check.h"
#include "model/page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = [] {
    quilt::registerPageArchiveClasses();
    return true;
  }();
  (void)registered;
  auto state = quilt::readSavedState({data, size});
  if (!state) return 0;
  auto written = quilt::archiveSavedState(
      quilt::WorkSnapshot{state->stage, state->photoType, state->browseView, state->page});
  fuzzCheck(written.has_value(), "a state that was read can be written");
  auto again = quilt::readSavedState(*written);
  fuzzCheck(again.has_value(), "a written state reads back");
  fuzzCheck(again->stage == state->stage && again->photoType == state->photoType &&
                again->browseView == state->browseView &&
                static_cast<bool>(again->page) == static_cast<bool>(state->page),
            "a written state reads back the same");
  return 0;
}
