// The photo library as a source of the tray: the source menu's Album button presents the library picker
// (tray/browse_view_controller_library_picker.cpp).
#include "tray/sources/library_source.h"

#include "tray/browse_view_controller.h"

namespace quilt {

void registerLibrarySource(PhotoSourceRegistry& registry) {
  registry.add(PhotoSourceType::Album, [](BrowseViewController& tray) { tray.openLibraryPicker(); });
}

}  // namespace quilt
