// Keeps the work in progress on disk while the editor is open, so that a crash or a killed process loses
// at most the last few seconds of work.
//
// Once started it looks at the work every kDelay seconds and saves it when it changed since the last save
// written: the stage, the photo type, which tray and page, and their change stamps (set by the tray's and
// the page's own changes), compared in microseconds. The editor may also tell it of a change, which is then
// saved kDelay seconds later at the latest. The editor saves at once when the user leaves the Edit or Share
// stage and at termination, changed or not. An empty tray leaves nothing to resume: the file is removed
// instead.
//
// A save takes a snapshot of the work on the main thread: a copy of the page (which shares the photos'
// images) and the tray's photos (sharing their images too); no pixel is copied and nothing is encoded
// there. A serial worker archives the snapshot (reusing the tray's archive, and each photo's PNG data,
// while they are unchanged) and writes the file atomically, so saves land in the order made and the window
// never waits for the disk except in saveNow. A write that fails is tried again, changed or not, kDelay
// seconds later and then twice as long after each failure (at most kMaxRetryDelay), while the work is open;
// the failure handler hears of it once from the second failure in a row until a save succeeds. Main
// thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "editor/work_save.h"
#include "platform/core/operation_queue.h"
#include "platform/core/run_loop.h"
#include "tray/tray_contents.h"

namespace quilt {

class WorkAutoSave {
 public:
  static constexpr double kDelay = 3;
  static constexpr double kMaxRetryDelay = 60;
  // Failures in a row before the user is told.
  static constexpr int kFailuresTold = 2;

  // The editor's present state; a null tray (or one without photos) means there is nothing to keep.
  struct Work {
    EditorStage stage = EditorStage::Shake;
    PhotoType photoType = PhotoType::Multi;
    std::shared_ptr<const TrayContents> tray;
    std::shared_ptr<const Page> page;
  };
  using Source = std::function<Work()>;
  // Told, on the main thread, why saving keeps failing: once for each run of failures.
  using FailureHandler = std::function<void(const std::string& reason)>;

  WorkAutoSave(std::string path, Source source);
  // Pending changes are not saved; a write already handed to the worker is finished.
  ~WorkAutoSave();
  WorkAutoSave(const WorkAutoSave&) = delete;
  WorkAutoSave& operator=(const WorkAutoSave&) = delete;

  void setFailureHandler(FailureHandler handler);

  // Starts looking for changes every kDelay seconds.
  void start();

  // Something in the work changed: a save follows within kDelay seconds.
  void workChanged();
  bool savePending() const { return timer_ != 0; }
  // A failed write waits for its next try.
  bool retryPending() const { return retryTimer_ != 0; }
  // Hands a save to the worker now without waiting for it (leaving the Edit or Share stage).
  void saveSoon();
  // Saves (or removes the file for an empty tray) and waits until it is on disk. The failure handler is not
  // called: the caller has the result.
  [[nodiscard]] core::IoStatus saveNow();
  // The user left the work (home or gallery): nothing pending is saved and the file is removed.
  [[nodiscard]] core::IoStatus discard();

  // What the last save cost the main thread, in seconds: taking the snapshot and handing it over.
  double lastSnapshotSeconds() const { return lastSnapshotSeconds_; }

 private:
  struct Worker;
  struct Reporter;
  struct Snapshot;
  // What tells the work saved from the work now: no copy and no archive.
  struct Version {
    EditorStage stage = EditorStage::Shake;
    PhotoType photoType = PhotoType::Multi;
    const TrayContents* tray = nullptr;  // null: nothing to keep
    uint64_t trayStamp = 0;
    const Page* page = nullptr;
    uint64_t pageStamp = 0;
    friend bool operator==(const Version&, const Version&) = default;
  };
  static Version versionOf(const Work& work);
  void poll();
  void timerFired();
  void cancelTimer();
  void cancelRetry();
  // Takes the snapshot and hands the save (or the removal) to the worker; `status` receives the result
  // when given, else the reporter does.
  // Answers the version handed over.
  Version enqueueSave(const std::shared_ptr<core::IoStatus>& status);
  // On the main thread, after a background save of the work as it was at `version`.
  void saveEnded(const core::IoStatus& status, const Version& version);

  std::string path_;
  Source source_;
  core::TaskId timer_ = 0;
  core::TaskId pollTimer_ = 0;
  core::TaskId retryTimer_ = 0;
  int inFlight_ = 0;   // background saves handed over and not yet reported
  int failures_ = 0;   // in a row
  bool told_ = false;  // of this run of failures
  double lastSnapshotSeconds_ = 0;
  std::optional<Version> written_;  // the work as the file holds it
  FailureHandler failureHandler_;
  std::shared_ptr<Reporter> reporter_;
  std::shared_ptr<Worker> worker_;  // used on the writer's thread only
  core::OperationQueue writer_{"work save"};
};

}  // namespace quilt
