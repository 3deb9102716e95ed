// The guides of the editor: the first-start sheet and the intro balloon of a new work, the stage balloon
// at the end of a stage change, the centred guide of a tool bar or palette as it opens, and the effect
// hints. Stage and tool guides follow the guide setting; the hints show whatever it says.
#include "editor/editor_controller.h"
#include "editor/editor_tool_tags.h"
#include "editor/guide_fading.h"
#include "editor/guide_top_view.h"
#include "editor/guide_view.h"
#include "editor/start_guide_view.h"
#include "foundation/app_texts.h"
#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "platform/core/notification_center.h"
#include "platform/core/run_loop.h"

namespace quilt {

namespace {

constexpr double kToolGuideDuration = 1.5;
constexpr double kSubEffectGuideDuration = 1.0;
constexpr double kIntroAfterStartGuide = 0.2;
constexpr double kShakeGuideDelay = 1.0;

}  // namespace

void EditorController::doStartGuide() {
  auto sheet = StartGuideView::initWithFrame(view()->bounds());
  std::weak_ptr<EditorController> weak = self();
  sheet->addToSuperviewWithAnimationDelay(view(), true, 0, [weak] {
    if (auto editor = weak.lock()) editor->doStartGuideDidStop();
  });
}

void EditorController::doStartGuideDidStop() {
  if (!boolDefault(kGuideMessageKey)) return;
  view()->setUserInteractionEnabled(false);
  std::weak_ptr<EditorController> weak = self();
  core::RunLoop::main().performAfterDelay(
      kIntroAfterStartGuide,
      [weak] {
        if (auto editor = weak.lock()) editor->doIntro();
      },
      this);
}

void EditorController::doIntro() {
  view()->setUserInteractionEnabled(false);
  auto balloon = GuideTopView::initWithFrameTag(view()->bounds(), tooltag::kShakeStage);
  std::weak_ptr<EditorController> weak = self();
  balloon->addToSuperviewWithAnimationDelay(view(), true, 0, [weak] {
    if (auto editor = weak.lock()) editor->introGuideDidStop();
  });
}

void EditorController::introGuideDidStop() {
  view()->setUserInteractionEnabled(true);
  if (!bLoadData_) photoBrowser_->animateIntro();
}

void EditorController::doGuideForTagWithDelay(int tag, double delay) {
  if (disableGuide_ || !boolDefault(kGuideMessageKey)) return;
  if (tooltag::levelOf(tag) == tooltag::kStageLevel) {
    GuideTopView::initWithFrameTag(view()->bounds(), tag)
        ->addToSuperviewWithAnimationDelay(view(), true, delay, nullptr);
    return;
  }
  GuideView::initWithFrameMessageEffect(view()->bounds(), guideMessageForId(static_cast<uint32_t>(tag)),
                                        false)
      ->addToSuperviewWithAnimationDelayDuration(view(), true, delay, kToolGuideDuration);
}

void EditorController::doGuideForEffectSubEffectWithDelay(std::optional<PhotoEffect> effect, int subEffect,
                                                          double delay) {
  core::NotificationCenter::defaultCenter().post(kGuideCloseNotification);
  GuideView::initWithFrameMessageEffect(view()->bounds(), effectGuideMessage(effect, subEffect), true)
      ->addToSuperviewWithAnimationDelayDuration(
          view(), true, delay, subEffect < 0 ? kToolGuideDuration : kSubEffectGuideDuration);
}

void EditorController::requestShakeGuide() {
  doGuideForTagWithDelay(tooltag::kShakeOrEditGuide, kShakeGuideDelay);
}

}  // namespace quilt
