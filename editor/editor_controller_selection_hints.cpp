// The checks the Edit stage's tools make before acting on the selected cell, balloon or sticker: without
// one a short hint asks the user to select it first.
#include "editor/editor_controller.h"
#include "editor/guide_fading.h"
#include "editor/guide_view.h"
#include "foundation/localized_text.h"
#include "platform/core/notification_center.h"

namespace quilt {

namespace {

constexpr double kHintDuration = 1.0;

}  // namespace

bool EditorController::checkSelected(bool selected, const char* hintKey) {
  if (selected) return true;
  showHint(localizedText(hintKey));
  return false;
}

bool EditorController::checkSectionSelect() {
  return checkSelected(canvasPaintor_->canvasView()->selectedSection() != nullptr, "SELECT_PHOTO_FIRST");
}

bool EditorController::checkBalloonSelect() {
  return checkSelected(canvasPaintor_->canvasView()->selectedBalloon() != nullptr, "SELECT_BALLOON_FIRST");
}

bool EditorController::checkStickerSelect() {
  return checkSelected(canvasPaintor_->canvasView()->selectedSticker() != nullptr, "SELECT_STICKER_FIRST");
}

void EditorController::showHint(const std::string& message) {
  // Every guide on screen closes before the hint shows; the hint shows whatever the guide setting says.
  core::NotificationCenter::defaultCenter().post(kGuideCloseNotification);
  auto hint = GuideView::initWithFrameMessageEffect(view()->bounds(), message, true);
  hint->addToSuperviewWithAnimationDelayDuration(view(), true, 0, kHintDuration);
}

}  // namespace quilt
