// The upload half of the service skeleton: the progress overlay, the worker and its hand-over with the
// main thread, the result marks and the end of an upload.
#include "foundation/device_checks.h"
#include "foundation/localized_text.h"
#include "foundation/ui/alerts.h"
#include "foundation/ui/control_factories.h"
#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "share/form/share_view.h"
#include "share/kit/account_store.h"
#include "share/kit/alert_text.h"

namespace quilt {

namespace {

// How long a result mark stays before the overlay starts to hide.
constexpr double kMarkSeconds = 2.0;

void showResultFor(double seconds) {
  // Only a worker may wait; on the main thread the overlay's own linger keeps the mark up.
  if (!core::RunLoop::main().isMainThread()) sleepSeconds(seconds);
}

}  // namespace

void ShareView::initProgress() {
  auto hud = MBProgressHUD::createWithView(self());
  hud->setDelegate(std::static_pointer_cast<MBProgressHUDDelegate>(self()));
  hud->setLabelText(localizedText("UPLOAD_ING"));
  hud->setOpacity(0.4);
  hud->setFrame(gfx::Rect((bounds().size.width - kProgressSize) / 2, 32, kProgressSize, kProgressSize));
  std::lock_guard lock(hudMutex_);
  hud_ = std::move(hud);
}

void ShareView::initProgress(bool hidePrompt) {
  initProgress();
  progressHUD()->setHidePrompt(hidePrompt);
}

std::shared_ptr<MBProgressHUD> ShareView::progressHUD() const {
  std::lock_guard lock(hudMutex_);
  return hud_;
}

void ShareView::startUpload(std::function<int()> upload) {
  completed_ = false;
  runOnOverlay("UPLOAD_ING", false,
               [view = self(), upload = std::move(upload)] { view->selectIndicator(upload()); });
}

void ShareView::runOnOverlay(const std::string& labelKey, bool hidePrompt, std::function<void()> task) {
  initProgress(hidePrompt);
  const auto hud = progressHUD();
  hud->setLabelText(localizedText(labelKey));
  sleepView(false);
  hud->showWhileExecuting(
      [view = self(), task = std::move(task)] {
        // A lock of its own for this task, so nothing of an earlier one carries over.
        const auto lock = std::make_shared<core::ConditionLock>(0);
        view->startIndicator(lock);
        task();
        // Return only once the overlay is on screen.
        lock->lockWhenCondition(1);
        lock->unlock();
      },
      true);
}

void ShareView::startIndicator(const std::shared_ptr<core::ConditionLock>& lock) {
  std::weak_ptr<ShareView> weak = self();
  core::RunLoop::main().post([weak, hud = progressHUD(), lock] {
    lock->lock();
    if (auto view = weak.lock(); view && hud) view->addSubview(hud);
    lock->unlockWithCondition(1);
  });
}

void ShareView::selectIndicator(int resultCode) {
  if (style_.logsResultCode) core::log("Received Return Value  = %d", resultCode);
  const auto hud = progressHUD();
  if (!hud) return;
  if (resultCode == style_.successCode) {
    completed_ = true;
    completedIndicator();
    return;
  }
  std::string label;
  if (resultCode == kUploadFailed)
    label = style_.failureLabel;
  else if (resultCode == kUploadLoginFailed)
    label = "ERROR_LOGIN_ERROR_TITLE";
  else if (resultCode == kUploadDuplicated && style_.reportsDuplicate)
    label = "Duplicated";
  else
    return;  // nothing is shown for other codes
  hud->setLabelText(localizedText(label));
  failedIndicator();
}

void ShareView::showMark(const std::string& imageName) {
  core::RunLoop::main().post([hud = progressHUD(), imageName] {
    if (!hud) return;
    hud->setCustomView(imageViewNamed(imageName));
    hud->setMode(MBProgressHUD::CustomView);
  });
}

void ShareView::completedIndicator() {
  showMark("checkmark.png");
  if (auto hud = progressHUD()) hud->setLabelText(localizedText("UPLOAD_COMPLETE"));
  showResultFor(kMarkSeconds);
}

void ShareView::failedIndicator() {
  showMark("errormark.png");
  showResultFor(kMarkSeconds);
}

void ShareView::alertUploadFailure(int errorCode) {
  postAlert("ERROR_FAIL", errorCode == net::kHttpErrorNotConnectedToInternet
                              ? "ERROR_INTERNET_CONNECTION_OFFLINE_MSG"
                              : "ERROR_UPLOAD_FAIL_MSG");
}

void ShareView::postAlert(const std::string& titleKey, const std::string& messageKey) {
  std::weak_ptr<ShareView> weak = self();
  // A text no table holds is the server's own and may be a whole page: the alert gets a readable part
  // of it, cut here on the caller's thread (a key is far shorter than the cut).
  core::RunLoop::main().post(
      [weak, titleKey = readableAlertText(titleKey), messageKey = readableAlertText(messageKey)] {
        if (auto view = weak.lock())
          view->popupAlertView(localizedText(titleKey), localizedText(messageKey), localizedText("OK"));
      });
}

void ShareView::alertUnlessLoginStored(bool stored) {
  if (!stored) postAlert("WARNING", kLoginNotSavedMessageKey);
}

void ShareView::hudWasHidden() {
  sleepView(true);
  std::shared_ptr<MBProgressHUD> hud;
  {
    std::lock_guard lock(hudMutex_);
    hud = std::move(hud_);
  }
  if (hud) hud->removeFromSuperview();
  if (completed_) uploadCompleted();
}

}  // namespace quilt
