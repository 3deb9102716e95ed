// Deleting photos by touch: a touched thumbnail is offered for deletion at once (with all the others when
// there are several), shrinks away and the thumbnails after it close the gap.
#include <algorithm>

#include "foundation/localized_text.h"
#include "foundation/ui/alerts.h"
#include "foundation/ui/app_windows.h"
#include "platform/ui/animations.h"
#include "tray/browse_view.h"
#include "tray/thumb_view.h"
#include "tray/tray_grid.h"

namespace quilt {

namespace {

constexpr double kShrinkSeconds = 0.3;
constexpr double kShrinkStagger = 0.05;
constexpr double kShrunkScale = 0.05;
constexpr double kCloseGapSeconds = 0.25;

void shrink(const std::shared_ptr<ThumbView>& thumb) {
  thumb->setTransform(gfx::AffineTransform::scaling(kShrunkScale, kShrunkScale));
  thumb->setAlpha(0);
}

}  // namespace

void BrowseView::touchesBegan(const ui::TouchSet& touches, const ui::Event&) {
  if (touches.empty()) return;
  const gfx::Point location = touches.front()->locationInView(this);
  int hit = -1;
  for (size_t i = 0; i < subviews().size(); ++i) {
    if (subviews()[i]->frame().contains(location)) {
      hit = static_cast<int>(i);
      break;
    }
  }
  if (hit < 0) return;
  changeHit(hit);
  deleteTimerExpired();
}

void BrowseView::touchesMoved(const ui::TouchSet&, const ui::Event&) {}

void BrowseView::touchesEnded(const ui::TouchSet&, const ui::Event&) {
  changeHit(-1);
}

void BrowseView::touchesCancelled(const ui::TouchSet&, const ui::Event&) {
  changeHit(-1);
}

void BrowseView::changeHit(int hit) {
  if (auto thumb = thumbAt(curHit_)) thumb->setSelected(false);
  curHit_ = hit;
  if (auto thumb = thumbAt(curHit_)) thumb->setSelected(true);
}

void BrowseView::deleteTimerExpired() {
  delHit_ = curHit_;
  changeHit(-1);
  if (auto thumb = thumbAt(delHit_)) thumb->setTargeted(true);
  auto self = std::static_pointer_cast<BrowseView>(sharedView());
  const std::string title = localizedText("DELETE_PHOTO_TITLE"), message = localizedText("DELETE_PHOTO");
  if (getTotalCount() < 2) {
    showConfirmAlert(kDeleteAlertTag, title, message, self, std::nullopt, std::nullopt);
  } else {
    showChoiceAlert(kDeleteAlertTag, title, message, self, localizedText("DELETE_THIS_PHOTO"),
                    localizedText("DELETE_ALL_PHOTO"), localizedText("CANCEL"));
  }
}

void BrowseView::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  if (alert.tag() == kAlbumFailedAlertTag) albumAlertShowing_ = false;
  if (alert.tag() != kDeleteAlertTag) return;
  const auto offered = thumbAt(delHit_);
  delHit_ = -1;
  if (buttonIndex == 1 && offered) {
    std::weak_ptr<ThumbView> weakThumb = offered;
    std::weak_ptr<BrowseView> weak = std::static_pointer_cast<BrowseView>(sharedView());
    ui::beginAnimations("delete", offered);
    ui::setAnimationCurve(ui::AnimationCurve::EaseIn);
    ui::setAnimationDuration(kShrinkSeconds);
    ui::setAnimationDidStop([weak, weakThumb](const std::string&, bool, const ui::AnimationContext&) {
      auto view = weak.lock();
      if (!view) return;
      if (auto thumb = weakThumb.lock())
        view->deleteAnimationDidStop(thumb);
      else
        view->moveAnimationDidStop();
    });
    shrink(offered);
    ui::commitAnimations();
    setAppInteraction(false);
  } else if (buttonIndex == 2) {
    // Exactly the photos there were when the question was answered; a photo arriving meanwhile stays.
    const int count = contents_->getPhotoCount();
    std::weak_ptr<BrowseView> weak = std::static_pointer_cast<BrowseView>(sharedView());
    for (int i = 0; i < count; ++i) {
      ui::beginAnimations("deleteAll");
      ui::setAnimationCurve(ui::AnimationCurve::EaseIn);
      ui::setAnimationDuration(kShrinkSeconds);
      ui::setAnimationDelay(i * kShrinkStagger);
      if (i == count - 1) {
        ui::setAnimationDidStop([weak, count](const std::string&, bool, const ui::AnimationContext&) {
          if (auto view = weak.lock()) view->deleteAllAnimationDidStop(count);
        });
      }
      if (auto thumb = thumbAt(i)) shrink(thumb);
      ui::commitAnimations();
    }
    setAppInteraction(false);
  } else if (offered) {
    offered->setTargeted(false);
  }
}

void BrowseView::deleteAnimationDidStop(const std::shared_ptr<ThumbView>& thumb) {
  changeHit(-1);
  const auto& views = subviews();
  const auto it = std::find(views.begin(), views.end(), thumb);
  if (it == views.end()) {
    moveAnimationDidStop();
    return;
  }
  const int index = static_cast<int>(it - views.begin());
  contents_->removePhotoAt(index);
  std::weak_ptr<BrowseView> weak = std::static_pointer_cast<BrowseView>(sharedView());
  ui::beginAnimations("move");
  ui::setAnimationCurve(ui::AnimationCurve::EaseInOut);
  ui::setAnimationDuration(kCloseGapSeconds);
  ui::setAnimationBeginsFromCurrentState(true);
  ui::setAnimationDidStop([weak](const std::string&, bool, const ui::AnimationContext&) {
    if (auto view = weak.lock()) view->moveAnimationDidStop();
  });
  for (int i = index; i < contents_->getPhotoCount(); ++i)
    if (auto moving = thumbAt(i)) moving->setFrame(thumbnailCellFrame(i));
  ui::commitAnimations();
}

void BrowseView::deleteAllAnimationDidStop(int count) {
  changeHit(-1);
  for (int i = std::min(count, contents_->getPhotoCount()) - 1; i >= 0; --i) contents_->removePhotoAt(i);
  // Photos that arrived while the thumbnails shrank move up into the freed cells.
  for (int i = 0; i < contents_->getPhotoCount(); ++i)
    if (auto thumb = thumbAt(i)) thumb->setFrame(thumbnailCellFrame(i));
  moveAnimationDidStop();
}

void BrowseView::moveAnimationDidStop() {
  layOutTray(false);
  if (auto d = delegate()) d->contentDeleted();
  setAppInteraction(true);
}

}  // namespace quilt
