// The pickers the editor presents over its screen (the sticker and pattern pickers of the Edit stage's
// tools) and their answers.
#include "editor/editor_controller.h"
#include "foundation/enum_values.h"
#include "platform/core/log.h"
#include "platform/ui/navigation_controller.h"

namespace quilt {

namespace {

// The stickers are the balloon body types after the balloons of the balloon type palette.
constexpr int kFirstStickerType = 14;

}  // namespace

void EditorController::presentPicker(const std::shared_ptr<ui::ViewController>& picker) {
  auto navigation = ui::NavigationController::create(picker);
  navigation->navigationBar()->setTintColor(gfx::Color::fromRGB255(85, 85, 85));  // dark grey
  presentViewController(navigation, true);
}

void EditorController::stickerPickerControllerCancel(StickerPickerController&) {
  dismissViewController(true);
}

void EditorController::stickerPickerControllerPickWithIndexOutlined(StickerPickerController&, int index,
                                                                    bool outlined) {
  if (auto type = enumFromIndex<BalloonBodyType>(index + kFirstStickerType))
    canvasPaintor_->canvasView()->balloonNewWithTypeOutlined(*type, outlined);
  else
    core::log("No sticker %d", index);
  dismissViewController(true);
}

void EditorController::patternPickerControllerCancel(PatternPickerController&) {
  dismissViewController(true);
}

void EditorController::patternPickerControllerPickWithPath(PatternPickerController&,
                                                           const std::string& path) {
  canvasPaintor_->canvasView()->framePatternChanged(path);
  dismissViewController(true);
}

}  // namespace quilt
