// How the editor opens the settings, which live above it in the program: it asks a maker that the program
// installs for a presentable settings screen and is told, when the user closes it, what changed that the
// open work has to follow.
#pragma once

#include <functional>
#include <memory>

#include "platform/graphics/geometry.h"

namespace ui {
class ViewController;
}

namespace quilt {

// What the user changed in the settings that concerns the open work.
struct EditorSettingsChanges {
  bool backgroundColor = false;
  bool frameBorderColor = false;
  bool toHighQuality = false;
  bool enableZoom = false;
};

// Makes the settings screen over the frame; `didEnd` runs once, when the user closes it (before it is
// dismissed, which is the editor's part).
using EditorSettingsScreenMaker = std::function<std::shared_ptr<ui::ViewController>(
    const gfx::Rect& frame, std::function<void(const EditorSettingsChanges&)> didEnd)>;

}  // namespace quilt
