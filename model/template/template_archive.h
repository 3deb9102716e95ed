// Reading layout templates back from keyed archives.
#pragma once

#include "platform/core/keyed_archive.h"

namespace quilt {

// Registers the template classes ("QMTemplate", "QMVertex", "QMVertexIndexList") with the registry, so that
// archives holding templates (a page's "pageTemplate") can be read. Registering again is harmless.
void registerTemplateArchiveClasses(
    core::ArchiveClassRegistry& registry = core::ArchiveClassRegistry::shared());

}  // namespace quilt
