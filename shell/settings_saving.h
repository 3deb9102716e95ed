// Writing the settings to disk from the settings screen: the outcome is logged ("Save Success" or "Save
// Failed") and a failure is also told to the user, whose choices would otherwise be lost silently.
#pragma once

namespace quilt {

bool saveSettings();

}  // namespace quilt
