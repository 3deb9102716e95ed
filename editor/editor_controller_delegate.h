// What the editor screen tells the screen that opened it: the user wants to leave the editor, either back
// home or on to the gallery. The owner dismisses the editor in both cases.
#pragma once

namespace quilt {

class EditorControllerDelegate {
 public:
  virtual ~EditorControllerDelegate() = default;
  virtual void editorControllerWantClose() = 0;
  virtual void editorControllerWantGoToGallery() = 0;
};

}  // namespace quilt
