#include "editor/work_autosave.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "editor/tray_archive_cache.h"
#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "tray/tray_contents.h"

namespace quilt {

// What the main thread hands the worker: nothing in it is shared with anything the main thread changes.
struct WorkAutoSave::Snapshot {
  EditorStage stage = EditorStage::Shake;
  PhotoType photoType = PhotoType::Multi;
  std::optional<TraySnapshot> tray;  // nothing: no photos, the file is removed
  std::shared_ptr<const Page> page;
  Version version;
};

// The worker's side: the tray's archive kept between saves. Used by the serial writer only.
struct WorkAutoSave::Worker {
  TrayArchiveCache trays;

  core::IoStatus save(const std::string& path, const Snapshot& work) {
    if (!work.tray) return core::removeTree(path);
    auto trayArchive = trays.archiveOf(*work.tray);
    if (!trayArchive) return tl::unexpected(path + ": the photo tray: " + trayArchive.error());
    auto bytes =
        archiveSavedState(WorkSnapshot{work.stage, work.photoType, std::move(*trayArchive), work.page});
    if (!bytes) return tl::unexpected(path + ": " + bytes.error());
    return core::writeFileAtomically(path, *bytes);
  }
};

// Hands background results to the main thread. The worker holds it weakly, so a result that arrives after
// the editor closed goes nowhere.
struct WorkAutoSave::Reporter {
  WorkAutoSave* owner;  // cleared by the owner before it dies
};

WorkAutoSave::WorkAutoSave(std::string path, Source source)
    : path_(std::move(path)),
      source_(std::move(source)),
      reporter_(std::make_shared<Reporter>(Reporter{this})),
      worker_(std::make_shared<Worker>()) {}

WorkAutoSave::~WorkAutoSave() {
  cancelTimer();
  cancelRetry();
  if (pollTimer_) core::RunLoop::main().invalidateTimer(pollTimer_);
  reporter_->owner = nullptr;
  writer_.waitUntilAllOperationsAreFinished();
}

void WorkAutoSave::setFailureHandler(FailureHandler handler) {
  failureHandler_ = std::move(handler);
}

void WorkAutoSave::start() {
  if (pollTimer_) return;
  pollTimer_ = core::RunLoop::main().scheduleTimer(kDelay, true, [this] { poll(); });
}

WorkAutoSave::Version WorkAutoSave::versionOf(const Work& work) {
  Version version{work.stage, work.photoType, nullptr, 0, nullptr, 0};
  if (!work.tray || !work.tray->hasPhoto()) return version;
  version.tray = work.tray.get();
  version.trayStamp = work.tray->changeStamp();
  if (work.page) {
    version.page = work.page.get();
    version.pageStamp = work.page->changeStamp();
  }
  return version;
}

void WorkAutoSave::poll() {
  // A save on its way or a failed one waiting for its next try: that one saves the work as it then is.
  if (timer_ != 0 || retryTimer_ != 0 || inFlight_ > 0) return;
  if (written_ && *written_ == versionOf(source_())) return;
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

void WorkAutoSave::cancelRetry() {
  if (retryTimer_ == 0) return;
  core::RunLoop::main().cancelDelayedCall(retryTimer_);
  retryTimer_ = 0;
}

void WorkAutoSave::timerFired() {
  timer_ = 0;
  enqueueSave(nullptr);
}

core::IoStatus WorkAutoSave::saveNow() {
  cancelTimer();
  auto status = std::make_shared<core::IoStatus>();
  const Version version = enqueueSave(status);
  writer_.waitUntilAllOperationsAreFinished();
  if (status->has_value()) {
    written_ = version;
    failures_ = 0;
    told_ = false;
    cancelRetry();
  }
  return *status;
}

core::IoStatus WorkAutoSave::discard() {
  cancelTimer();
  cancelRetry();
  if (pollTimer_) core::RunLoop::main().invalidateTimer(pollTimer_);
  pollTimer_ = 0;
  // A write already on its way must land before the removal, or it would bring the file back.
  writer_.waitUntilAllOperationsAreFinished();
  written_.reset();
  return core::removeTree(path_);
}

WorkAutoSave::Version WorkAutoSave::enqueueSave(const std::shared_ptr<core::IoStatus>& status) {
  const auto started = std::chrono::steady_clock::now();
  const Work work = source_();
  auto snapshot = std::make_shared<Snapshot>();
  snapshot->stage = work.stage;
  snapshot->photoType = work.photoType;
  snapshot->version = versionOf(work);
  if (work.tray && work.tray->hasPhoto()) {
    snapshot->tray = work.tray->snapshot();
    if (work.page) {
      // The copy shares the photos' images, not the canvas's textures (which belong to the main thread).
      auto page = Page::pageWithPage(*work.page, work.page->canvasSize());
      page->setDirtyTexture();
      snapshot->page = std::move(page);
    }
  }
  if (!status) ++inFlight_;
  writer_.addOperation([path = path_, snapshot, status, worker = worker_,
                        reporter = std::weak_ptr<Reporter>(reporter_)](const core::Operation&) {
    core::IoStatus result = worker->save(path, *snapshot);
    if (!result) core::log("work save: %s", result.error().c_str());
    if (status) {
      *status = std::move(result);  // read after the queue has drained
      return;
    }
    core::RunLoop::main().post([reporter, result = std::move(result), version = snapshot->version] {
      if (auto r = reporter.lock(); r && r->owner) r->owner->saveEnded(result, version);
    });
  });
  lastSnapshotSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return snapshot->version;
}

void WorkAutoSave::saveEnded(const core::IoStatus& status, const Version& version) {
  inFlight_ = std::max(0, inFlight_ - 1);
  if (status) {
    written_ = version;
    failures_ = 0;
    told_ = false;
    return;
  }
  ++failures_;
  if (failures_ >= kFailuresTold && !told_) {
    told_ = true;
    if (failureHandler_) failureHandler_(status.error());
  }
  // The work as it is then, changed or not.
  cancelRetry();
  const double delay = std::min(kMaxRetryDelay, kDelay * std::pow(2.0, failures_ - 1));
  retryTimer_ = core::RunLoop::main().performAfterDelay(
      delay,
      [this] {
        retryTimer_ = 0;
        if (inFlight_ == 0) enqueueSave(nullptr);
      },
      this);
}

}  // namespace quilt
