// How the home screen gets the editor and the gallery, which live in other parts of the program: it asks
// a factory that main() fills in, and tests replace it to see what the home screen asks for.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/enum_names.h"

namespace ui {
class ViewController;
}

namespace quilt {

class AlbumControllerDelegate;
class EditorControllerDelegate;

// What the editor is to open with.
struct EditorOpening {
  PhotoType photoType = PhotoType::Multi;  // a new work of this photo type
  bool directCamera = false;               // straight into the camera
  // A stored work instead: the archive's path and the stage to open it at (-1: the stage it was saved at).
  std::optional<std::string> loadPath;
  int loadStage = -1;

  static EditorOpening newWork(PhotoType type, bool directCamera = false) {
    EditorOpening opening;
    opening.photoType = type;
    opening.directCamera = directCamera;
    return opening;
  }
  static EditorOpening storedWork(std::string path, int stage) {
    EditorOpening opening;
    opening.loadPath = std::move(path);
    opening.loadStage = stage;
    return opening;
  }
};

class HomeScreenFactory {
 public:
  virtual ~HomeScreenFactory() = default;
  // The editor, ready to be presented; null while the program has none.
  virtual std::shared_ptr<ui::ViewController> makeEditor(
      const EditorOpening& opening, const std::shared_ptr<EditorControllerDelegate>& delegate) = 0;
  // The gallery, ready to be presented; null while the program has none.
  virtual std::shared_ptr<ui::ViewController> makeAlbum(
      const std::shared_ptr<AlbumControllerDelegate>& delegate) = 0;
};

}  // namespace quilt
