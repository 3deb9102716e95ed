/*
 * Turns the editor's state into one keyed archive and back. Saving runs snapshotOfWork, which
 * archives the tray on the caller's thread and keeps the page as a shared pointer, then
 * archiveSavedState, which encodes the root keys, then doSave, which writes the bytes atomically.
 * Loading runs readSavedStateFile and readSavedState, which check the version, both names, the
 * tray archive and the page before anything is applied. doLoad then restores the tray, picks the
 * stage and binds each page cell to a tray image, falling back to Shake when the page cannot be
 * shown. Errors travel as tl::expected strings prefixed with the key or path; doLoad logs them and
 * hands the user a localized text instead.
 */
#include "editor/work_save.h"

#include "foundation/localized_text.h"
#include "model/page_archive_values.h"
#include "platform/core/keyed_archive.h"
#include "platform/core/log.h"
#include "tray/tray_contents.h"

namespace quilt {

namespace {

// Every stage but Shake counts as showing a page, both when writing and when reading, so a new
// EditorStage value needs a page unless it is added here.
bool stageHasPage(EditorStage stage) {
  return stage != EditorStage::Shake;
}

// A name that is not in its table is refused: nothing is opened on a guessed stage or photo type.
template <NamedEnum E>
tl::expected<E, std::string> decodeRequiredName(const core::KeyedUnarchiver& archive,
                                                const std::string& key) {
  // -1 is passed as both fallbacks, so a missing key or an unlisted name cannot fall back to a
  // real entry; enumFromIndex then refuses the index and the key's error is returned.
  constexpr int kUnknown = -1;
  auto index = decodeNamedIndex(archive, key, EnumTraits<E>::kNames, kUnknown, kUnknown);
  if (!index) return tl::unexpected(index.error());
  auto value = enumFromIndex<E>(*index);
  if (!value) return tl::unexpected(key + ": missing or not a known name");
  return *value;
}

}  // namespace

tl::expected<WorkSnapshot, std::string> snapshotOfWork(EditorStage stage, PhotoType photoType,
                                                       const TrayContents& tray,
                                                       std::shared_ptr<const Page> page) {
  // Only the tray is archived at this point; the page is not encoded until archiveSavedState runs.
  auto trayArchive = tray.archive();
  if (!trayArchive) return tl::unexpected("the photo tray: " + trayArchive.error());
  return WorkSnapshot{stage, photoType, std::move(*trayArchive), std::move(page)};
}

tl::expected<core::Data, std::string> archiveSavedState(const WorkSnapshot& snapshot) {
  core::KeyedArchiver archiver;
  // The version goes first and readSavedState refuses any other string, so a change to the keys or
  // their meaning needs a new kSavedStateVersion.
  archiver.encodeString("saveVer", kSavedStateVersion);
  encodeName(archiver, "stageType", snapshot.stage);
  encodeName(archiver, "photoType", snapshot.photoType);
  archiver.encodeData("browseView", snapshot.trayArchive);
  // On Shake no "page" key is written even when snapshot.page is set, and reading accepts a file
  // without one on that stage.
  if (stageHasPage(snapshot.stage)) {
    // A stage that shows a page without one would be read back as a damaged file.
    if (!snapshot.page)
      return tl::unexpected(std::string("no page on the ") + enumName(snapshot.stage) + " stage");
    archiver.encodeObject("page", *snapshot.page);
  }
  return archiver.archivedData();
}

// Archive errors come back prefixed with the path, e.g. "<path>: no page on the Edit stage"; write
// errors come back exactly as writeFileAtomically reports them.
core::IoStatus doSave(const std::string& path, const WorkSnapshot& snapshot) {
  auto bytes = archiveSavedState(snapshot);
  if (!bytes) return tl::unexpected(path + ": " + bytes.error());
  return core::writeFileAtomically(path, *bytes);
}

tl::expected<SavedState, std::string> readSavedState(std::span<const uint8_t> bytes) {
  auto archive = core::KeyedUnarchiver::open(bytes);
  if (!archive) return tl::unexpected(archive.error());
  auto version = archive->decodeString("saveVer");
  if (!version) return tl::unexpected(version.error());
  if (*version != kSavedStateVersion) return tl::unexpected("saveVer: unknown version \"" + *version + "\"");

  SavedState state;
  auto stage = decodeRequiredName<EditorStage>(*archive, "stageType");
  if (!stage) return tl::unexpected(stage.error());
  state.stage = *stage;
  auto photoType = decodeRequiredName<PhotoType>(*archive, "photoType");
  if (!photoType) return tl::unexpected(photoType.error());
  state.photoType = *photoType;
  auto browseView = archive->decodeData("browseView");
  if (!browseView) return tl::unexpected(browseView.error());
  // The photos' counts and sizes are checked before the page or any picture is decoded.
  if (auto checked = TrayContents::checkArchive(*browseView); !checked)
    return tl::unexpected("browseView: " + checked.error());
  state.browseView = std::move(*browseView);
  // A page stored with a Shake stage is still decoded and kept, so doLoad can show it when the
  // caller asks for a stage with a page.
  if (archive->containsValueForKey("page")) {
    auto page = archive->decodeObject<Page>("page");
    if (!page) return tl::unexpected(page.error());
    state.page = std::move(*page);
  }
  // This checks the stored stage only; doLoad checks again against the stage it actually opens.
  if (stageHasPage(state.stage) && !state.page)
    return tl::unexpected(std::string("page: missing on the ") + enumName(state.stage) + " stage");
  return state;
}

tl::expected<SavedState, std::string> readSavedStateFile(const std::string& path) {
  auto bytes = core::readFile(path);
  if (!bytes) return tl::unexpected(bytes.error());
  auto state = readSavedState(*bytes);
  if (!state) return tl::unexpected(path + ": " + state.error());
  return state;
}

// The tray is restored before the page is looked at. A read or tray failure therefore returns
// Shake with no photo type (WORK_LOAD_FAILED), while a page failure keeps the restored photos and
// the photo type (WORK_PAGE_LOAD_FAILED).
LoadedWork doLoad(const std::string& path, std::optional<EditorStage> loadStage, TrayContents& tray) {
  LoadedWork work;
  auto state = readSavedStateFile(path);
  if (!state) {
    core::log("doLoad: %s", state.error().c_str());
    work.failure = localizedText("WORK_LOAD_FAILED");
    return work;
  }
  if (auto restored = tray.unarchive(state->browseView); !restored) {
    core::log("doLoad: %s: browseView: %s", path.c_str(), restored.error().c_str());
    work.failure = localizedText("WORK_LOAD_FAILED");
    return work;
  }
  work.photoType = state->photoType;
  // A requested stage wins over the stored one. For example, a file saved on Shake without a page
  // and opened with loadStage Edit has nothing to show, so it ends on Shake with
  // WORK_PAGE_LOAD_FAILED.
  work.stage = loadStage.value_or(state->stage);
  if (!state->page) {
    if (stageHasPage(work.stage)) {
      core::log("doLoad: %s: no page to show on the %s stage", path.c_str(), enumName(work.stage));
      work.failure = localizedText("WORK_PAGE_LOAD_FAILED");
      work.stage = EditorStage::Shake;
    }
    return work;
  }

  Page& page = *state->page;
  // The photo type from the root key replaces whatever the decoded page held, so the page and the
  // editor agree.
  page.setPhotoType(state->photoType);
  const auto images = tray.getImages();
  const auto& sections = page.sections();
  // All cell indexes are checked before any image is set, so a bad cell drops the page without
  // having half-bound it. A negative index is an empty cell; with a tray of 3 images, index 3 is
  // refused because 3 >= 3.
  for (size_t i = 0; i < sections.size(); ++i) {
    const int index = sections[i]->imageIndex();
    if (index < 0) continue;
    if (static_cast<size_t>(index) >= images.size()) {
      core::log("doLoad: %s: cell %zu shows photo %d of a tray of %zu", path.c_str(), i, index,
                images.size());
      work.failure = localizedText("WORK_PAGE_LOAD_FAILED");
      work.stage = EditorStage::Shake;
      return work;
    }
  }
  for (const auto& section : sections) {
    if (section->imageIndex() < 0) continue;
    section->setImage(images[static_cast<size_t>(section->imageIndex())]);
    // The effect is rendered again from the image just set, which is why setImage has to come
    // first.
    section->applyEffect();
  }
  work.page = std::move(state->page);
  return work;
}

}  // namespace quilt
