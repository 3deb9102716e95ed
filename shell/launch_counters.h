// The counters the start-up routine keeps in the settings: whether to tell a user of an earlier version
// about the change of the PIP photo type, the launch count that paces the rating prompt, and the launches
// of the running version.
#pragma once

#include <string>

#include "foundation/defaults_access.h"

namespace quilt {

// Updates the three counters for one launch of `version` and answers whether the PIP change notice is to
// be shown in this run:
// - "NotifiedChangeToPIP" not yet set: on a fresh install ("NewVersionUsedCountKey" below 1) it is set at
//   once, so the notice never shows; otherwise the notice is due.
// - "RateCountKey" advances modulo 10 (the rating prompt is offered only in a run that stored 0).
// - "LastUsedVersionKey": stored when absent; when it names an older version (components compared as
//   numbers, so 1.10 is newer than 1.9) the version is stored and "NewVersionUsedCountKey" starts again
//   at 0; otherwise "NewVersionUsedCountKey" counts the launch, up to 20.
// The settings are changed in memory; the caller saves them.
bool updateLaunchCounters(const std::string& version = bundleVersion());

}  // namespace quilt
