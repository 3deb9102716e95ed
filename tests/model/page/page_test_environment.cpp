// The model tests read settings and the device profile: point both at an empty scratch folder so that no
// test sees (or could change) the settings of the person running them.
#include <string>

#include "tests/core/scratch_folder.h"

namespace quilt {
namespace {

// Set before main(), so the environment is in place before anything reads it.
const std::string kScratch = quilt_test::makeScratchHome("model-tests");

}  // namespace
}  // namespace quilt
