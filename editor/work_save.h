// The work in progress as one keyed archive: the stage shown, the photo type, the photo tray's own archive
// and, on the Edit and Share stages, the page. It is written to Documents/save.dat so that the next start
// can resume the work, and to Documents/local/current/save.dat as the work file of a gallery entry.
//
// Root keys, in the order written: "saveVer" ("1.0.0.0"), "stageType" and "photoType" (by name),
// "browseView" (data: the tray's archive) and "page" (only on Edit and Share).
//
// Reading treats the file as outside input: the version must be the one written here, both names must be
// in their tables, the page must read whole and every cell must name a photo the tray has. A file that fails
// any check is refused as a whole with a reason the editor shows the user; nothing half-read is used.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include <tl/expected.hpp>

#include "foundation/enum_names.h"
#include "model/page.h"
#include "platform/core/files.h"
#include "platform/core/value.h"

namespace quilt {

class TrayContents;

inline constexpr const char* kSavedStateVersion = "1.0.0.0";

// What is saved of the editor's present state.
struct WorkSnapshot {
  EditorStage stage = EditorStage::Shake;
  PhotoType photoType = PhotoType::Multi;
  core::Data trayArchive;            // TrayContents::archive()
  std::shared_ptr<const Page> page;  // written only when the stage is Edit or Share
};

// The tray's archive with the rest of the snapshot; fails when the tray cannot be archived.
tl::expected<WorkSnapshot, std::string> snapshotOfWork(EditorStage stage, PhotoType photoType,
                                                       const TrayContents& tray,
                                                       std::shared_ptr<const Page> page);

// The archive's bytes.
tl::expected<core::Data, std::string> archiveSavedState(const WorkSnapshot& snapshot);
// Writes the archive to the path atomically: a failure leaves the file that was there whole.
[[nodiscard]] core::IoStatus doSave(const std::string& path, const WorkSnapshot& snapshot);

// A save file read and checked, not yet applied to the editor.
struct SavedState {
  EditorStage stage = EditorStage::Shake;
  PhotoType photoType = PhotoType::Multi;
  core::Data browseView;
  std::shared_ptr<Page> page;  // null when the file holds none
};
tl::expected<SavedState, std::string> readSavedState(std::span<const uint8_t> bytes);
tl::expected<SavedState, std::string> readSavedStateFile(const std::string& path);

// What loading gave the editor.
struct LoadedWork {
  // The stage to open; never Edit or Share without a page.
  EditorStage stage = EditorStage::Shake;
  // The restored photo type, and the page with every cell's photo set from the tray and its effect
  // rendered again; nothing when the file could not be used.
  std::optional<PhotoType> photoType;
  std::shared_ptr<Page> page;
  // For the user, when the file (or its page) could not be used: "WORK_LOAD_FAILED" (nothing restored) or
  // "WORK_PAGE_LOAD_FAILED" (the photos are back, the page is not), looked up. The log has the reason.
  std::optional<std::string> failure;
};

// Restores the tray, the photo type and the page from the file. `loadStage` is the stage asked for by
// whoever opens the editor on the file (a gallery work opened into Edit or Share); without it the stored
// stage is resumed. An unusable file changes nothing and opens the Shake stage (a requested stage too,
// since there is no page to show). When the page names photos the tray does not hold, the tray's photos are
// kept and the work opens on the Shake stage without the page.
LoadedWork doLoad(const std::string& path, std::optional<EditorStage> loadStage, TrayContents& tray);

}  // namespace quilt
