// Keeps the work in progress on disk while the editor is open, so that a crash or a killed process loses
// at most the last few seconds of work.
//
// Once started it looks at the work every kDelay seconds and saves it when it differs from the last save
// (stage, photo type, the tray's photos, the page's archive); the editor may also tell it of a change, which
// is then saved kDelay seconds later at the latest. The editor saves at once when the user leaves the Edit
// or Share stage and at termination. An empty tray leaves nothing to resume: the file is removed instead.
//
// The archive is made on the main thread (the tray's archive is reused while the tray is unchanged, see
// TrayArchiveCache); the file is written on a serial worker, atomically, so saves land in the order made
// and the window never waits for the disk except in saveNow. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "editor/tray_archive_cache.h"
#include "editor/work_save.h"
#include "platform/core/operation_queue.h"
#include "platform/core/run_loop.h"

namespace quilt {

class WorkAutoSave {
 public:
  static constexpr double kDelay = 3;

  // The editor's present state; a null tray (or one without photos) means there is nothing to keep.
  struct Work {
    EditorStage stage = EditorStage::Shake;
    PhotoType photoType = PhotoType::Multi;
    std::shared_ptr<const TrayContents> tray;
    std::shared_ptr<const Page> page;
  };
  using Source = std::function<Work()>;
  // Told, on the main thread, why a save failed: once for each run of failures.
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
  // Hands a save to the worker now without waiting for it (leaving the Edit or Share stage).
  void saveSoon();
  // Saves (or removes the file for an empty tray) and waits until it is on disk. The failure handler is not
  // called: the caller has the result.
  [[nodiscard]] core::IoStatus saveNow();
  // The user left the work (home or gallery): nothing pending is saved and the file is removed.
  [[nodiscard]] core::IoStatus discard();

 private:
  struct Reporter;
  // What tells one saved state from another, cheaply: the page's own archive is small (its photos are the
  // tray's), the tray's archive is only made again when the tray changed.
  struct Fingerprint {
    EditorStage stage = EditorStage::Shake;
    PhotoType photoType = PhotoType::Multi;
    int trayGeneration = -1;
    core::Data page;
    friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
  };
  void poll();
  void timerFired();
  void cancelTimer();
  // Hands the save (or the removal) to the worker; `status` receives the result when given.
  void enqueueSave(const std::shared_ptr<core::IoStatus>& status);

  std::string path_;
  Source source_;
  TrayArchiveCache trayCache_;
  core::TaskId timer_ = 0;
  core::TaskId pollTimer_ = 0;
  std::optional<Fingerprint> saved_;  // of the last save handed to the worker
  std::shared_ptr<Reporter> reporter_;
  core::OperationQueue writer_{"work save"};
};

}  // namespace quilt
