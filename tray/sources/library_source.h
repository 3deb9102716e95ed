// Puts the photo library's button into the source menu.
#pragma once

#include "tray/photo_sources.h"

namespace quilt {

void registerLibrarySource(PhotoSourceRegistry& registry);

}  // namespace quilt
