#include "editor/work_autosave.h"

#include <mutex>

#include "platform/core/keyed_archive.h"
#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "tray/tray_contents.h"

namespace quilt {

// Reports failed background writes on the main thread, once per run of failures. The worker holds it
// weakly, so a report that arrives after the editor closed goes nowhere.
struct WorkAutoSave::Reporter {
  FailureHandler handler;
  bool failing = false;  // main thread

  void result(const core::IoStatus& status) {
    if (status) {
      failing = false;
      return;
    }
    if (failing) return;
    failing = true;
    if (handler) handler(status.error());
  }
};

WorkAutoSave::WorkAutoSave(std::string path, Source source)
    : path_(std::move(path)), source_(std::move(source)), reporter_(std::make_shared<Reporter>()) {}

WorkAutoSave::~WorkAutoSave() {
  cancelTimer();
  if (pollTimer_) core::RunLoop::main().invalidateTimer(pollTimer_);
  writer_.waitUntilAllOperationsAreFinished();
}

void WorkAutoSave::setFailureHandler(FailureHandler handler) {
  reporter_->handler = std::move(handler);
}

void WorkAutoSave::start() {
  if (pollTimer_) return;
  pollTimer_ = core::RunLoop::main().scheduleTimer(kDelay, true, [this] { poll(); });
}

void WorkAutoSave::poll() {
  if (timer_ != 0) return;  // a save is on its way
  const Work work = source_();
  const bool hasWork = work.tray && work.tray->hasPhoto();
  if (!hasWork && !saved_) return;  // nothing was saved and there is nothing to keep
  if (hasWork) {
    auto tray = trayCache_.archiveOf(*work.tray);  // made again only when the tray changed
    auto page = work.page ? core::KeyedArchiver::archiveRootObject(*work.page) : core::Data();
    if (tray && page && saved_ &&
        *saved_ == Fingerprint{work.stage, work.photoType, trayCache_.generation(), *page})
      return;
  }
  enqueueSave(nullptr);
}

void WorkAutoSave::saveSoon() {
  cancelTimer();
  enqueueSave(nullptr);
}

void WorkAutoSave::workChanged() {
  if (timer_ != 0) return;
  timer_ = core::RunLoop::main().performAfterDelay(
      kDelay, [this] { timerFired(); }, this);
}

void WorkAutoSave::cancelTimer() {
  if (timer_ == 0) return;
  core::RunLoop::main().cancelDelayedCall(timer_);
  timer_ = 0;
}

void WorkAutoSave::timerFired() {
  timer_ = 0;
  enqueueSave(nullptr);
}

core::IoStatus WorkAutoSave::saveNow() {
  cancelTimer();
  auto status = std::make_shared<core::IoStatus>();
  enqueueSave(status);
  writer_.waitUntilAllOperationsAreFinished();
  if (status->has_value()) reporter_->failing = false;
  return *status;
}

core::IoStatus WorkAutoSave::discard() {
  cancelTimer();
  if (pollTimer_) core::RunLoop::main().invalidateTimer(pollTimer_);
  pollTimer_ = 0;
  // A write already on its way must land before the removal, or it would bring the file back.
  writer_.waitUntilAllOperationsAreFinished();
  return core::removeTree(path_);
}

void WorkAutoSave::enqueueSave(const std::shared_ptr<core::IoStatus>& status) {
  const Work work = source_();
  std::optional<core::Data> bytes;  // nothing: remove the file
  saved_.reset();
  if (work.tray && work.tray->hasPhoto()) {
    auto trayArchive = trayCache_.archiveOf(*work.tray);
    auto pageArchive = work.page ? core::KeyedArchiver::archiveRootObject(*work.page) : core::Data();
    if (trayArchive && pageArchive)
      saved_ = Fingerprint{work.stage, work.photoType, trayCache_.generation(), std::move(*pageArchive)};
    auto archive =
        trayArchive
            ? archiveSavedState(WorkSnapshot{work.stage, work.photoType, std::move(*trayArchive), work.page})
            : tl::expected<core::Data, std::string>(tl::unexpect, trayArchive.error());
    if (!archive) {
      const core::IoStatus failed = tl::unexpected(path_ + ": " + archive.error());
      core::log("work save: %s", failed.error().c_str());
      if (status)
        *status = failed;
      else
        reporter_->result(failed);
      return;
    }
    bytes = std::move(*archive);
  }
  writer_.addOperation([path = path_, bytes = std::move(bytes), status,
                        reporter = std::weak_ptr<Reporter>(reporter_)](const core::Operation&) {
    core::IoStatus result = bytes ? core::writeFileAtomically(path, *bytes) : core::removeTree(path);
    if (!result) core::log("work save: %s", result.error().c_str());
    if (status) {
      *status = std::move(result);  // read after the queue has drained
      return;
    }
    core::RunLoop::main().post([reporter, result = std::move(result)] {
      if (auto r = reporter.lock()) r->result(result);
    });
  });
}

}  // namespace quilt
