// The editor's work on disk: reading a stored work, keeping the work in progress saved, the renderings the
// share screen asks for and the gallery save.
#include "editor/collage_renderer.h"
#include "editor/editor_controller.h"
#include "editor/gallery_entry_writer.h"
#include "editor/work_save.h"
#include "foundation/localized_text.h"
#include "foundation/ui/alerts.h"
#include "foundation/working_files.h"
#include "platform/core/date_format.h"
#include "platform/core/log.h"

namespace quilt {

namespace {

// Posted by the program when it terminates.
constexpr const char* kTerminateSaveNotification = "save";

}  // namespace

EditorStage EditorController::loadStoredWork() {
  // A negative loadStage_ requests no stage. An index without an EditorStage also gives nullopt to
  // doLoad.
  const std::optional<EditorStage> requested =
      loadStage_ >= 0 ? enumFromIndex<EditorStage>(loadStage_) : std::nullopt;
  TrayContents& tray = *photoBrowser_->trayContents();
  // doLoad fills the photo browser's tray in place and returns the rest of what it read.
  LoadedWork work = doLoad(loadPath_, requested, tray);
  // Photo type and page are applied only when the load produced them; otherwise the current ones
  // stay.
  if (work.photoType) photoType_ = *work.photoType;
  if (work.page) canvasPaintor_->canvasView()->setPage(work.page);
  if (work.failure) {
    std::weak_ptr<EditorController> weak = self();
    // Told once the screen is up.
    core::RunLoop::main().performAfterDelay(
        0,
        [weak, message = *work.failure] {
          // The weak pointer drops the alert if the editor is gone by then.
          if (auto editor = weak.lock())
            showAlert(kWorkLoadFailedAlert, "", message,
                      std::static_pointer_cast<ui::AlertViewDelegate>(editor), std::nullopt);
        },
        this);
  }
  // The stage is returned even when the load failed.
  return work.stage;
}

void EditorController::startWorkSave() {
  std::weak_ptr<EditorController> weak = self();
  // The auto-save pulls the work through this closure each time it saves. If the editor is gone,
  // or there is no stage bar yet, it gets an empty Work.
  workSave_ = std::make_unique<WorkAutoSave>(savedStatePath(), [weak] {
    auto editor = weak.lock();
    if (!editor || !editor->stageBar_) return WorkAutoSave::Work{};
    const EditorStage shown = editor->stage();
    std::shared_ptr<const Page> page;
    // On the Shake stage no page is saved, only the stage, the photo type and the tray.
    if (shown != EditorStage::Shake) page = editor->canvasPaintor_->canvasView()->page();
    return WorkAutoSave::Work{shown, editor->photoType_, editor->photoBrowser_->trayContents(), page};
  });
  workSave_->setFailureHandler([weak](const std::string& reason) {
    // Told once for a run of failures: the saves go on trying, and an alert every few seconds would stop
    // the work.
    core::log("The work in progress could not be saved: %s", reason.c_str());
    // The failure is always logged; the alert needs the editor to still exist.
    if (auto editor = weak.lock())
      showAlert(kWorkSaveFailedAlert, localizedText("WORK_SAVE_FAILED_TITLE"),
                localizedText("WORK_SAVE_FAILED"), std::static_pointer_cast<ui::AlertViewDelegate>(editor),
                std::nullopt);
  });
  workSave_->start();
  // The program's terminate notification forces one last save through onTerminate.
  saveObserver_ = core::NotificationCenter::defaultCenter().addObserver(kTerminateSaveNotification,
                                                                        [weak](const core::Notification&) {
                                                                          if (auto editor = weak.lock())
                                                                            editor->onTerminate();
                                                                        });
}

void EditorController::onTerminate() {
  // There is nothing to save before startWorkSave has run; a failed final save is only logged.
  if (!workSave_) return;
  if (auto saved = workSave_->saveNow(); !saved)
    core::log("The work was not kept: %s", saved.error().c_str());
}

void EditorController::discardWork() {
  // Without an auto-save the saved state is removed directly; otherwise the auto-save discards it.
  if (!workSave_) {
    if (const auto removed = removeSavedState(); !removed) core::log("The saved work was not removed");
    return;
  }
  if (const auto removed = workSave_->discard(); !removed)
    core::log("The saved work was not removed: %s", removed.error().c_str());
}

// The first argument is unused. Both renderings read the current page, the photo type, the paper
// sub-type and the tray's photo paths, and report through progress_.
gfx::ImagePtr EditorController::requestSaveImage(int, bool png) {
  const TrayContents& tray = *photoBrowser_->trayContents();
  return renderSaveImage(RenderSource{canvasPaintor_->canvasView()->page(), photoType_, tray.paperSubType(),
                                      trayPhotoPaths(tray)},
                         png, progress_);
}

gfx::ImagePtr EditorController::requestShareImage(int shareTarget) {
  const TrayContents& tray = *photoBrowser_->trayContents();
  return renderShareImage(RenderSource{canvasPaintor_->canvasView()->page(), photoType_, tray.paperSubType(),
                                       trayPhotoPaths(tray)},
                          shareTarget, progress_);
}

bool EditorController::requestIsInGallery() {
  const auto& page = canvasPaintor_->canvasView()->page();
  // A missing page counts as not in the gallery.
  return page && page->isInGallery();
}

void EditorController::requestSaveToGallery(bool asNew) {
  const GalleryWork work{canvasPaintor_->canvasView()->page(), photoType_, photoBrowser_->trayContents()};
  // The gallery entry is stamped with the current date. A failure shows an alert; a success shows
  // nothing.
  if (auto saved = saveToGallery(work, asNew, core::currentDate(), progress_); !saved)
    showAlert(kGallerySaveFailedAlert, localizedText("GALLERY_SAVE_FAILED_TITLE"),
              localizedText("GALLERY_SAVE_FAILED"), std::static_pointer_cast<ui::AlertViewDelegate>(self()),
              std::nullopt);
}

std::optional<gfx::Color> EditorController::requestBackgroundColor() const {
  const auto& page = canvasPaintor_->canvasView()->page();
  // No page gives no color.
  return page ? page->bgColor() : std::nullopt;
}

}  // namespace quilt
