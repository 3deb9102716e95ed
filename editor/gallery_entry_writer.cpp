#include "editor/gallery_entry_writer.h"

#include "editor/overlay_work.h"
#include "editor/work_save.h"
#include "foundation/app_state.h"
#include "foundation/app_values.h"
#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/file_utilities.h"
#include "foundation/image_fitting.h"
#include "platform/core/date_format.h"
#include "platform/core/log.h"
#include "platform/core/property_list.h"
#include "platform/graphics/image_codecs.h"
#include "tray/tray_contents.h"

namespace quilt {

namespace {

constexpr const char* kGalleryPrefix = "local/gallery/";

struct EntryFiles {
  std::string current;  // Documents/local/current
  std::string entry;    // the entry's folder
};

// Rate and title of the entry being overwritten, from the working copy's meta.plist.
std::pair<int64_t, std::string> keptRateAndTitle(const std::string& metaPath) {
  auto bytes = core::readFile(metaPath);
  if (!bytes) return {0, ""};
  auto meta = core::parsePropertyList(*bytes);
  if (!meta || !meta->asDictionary()) return {0, ""};
  int64_t rate = 0;
  std::string title;
  if (const core::Value* v = meta->find("rate"); v && v->asInteger()) rate = *v->asInteger();
  if (const core::Value* v = meta->find("title"); v && v->asString()) title = *v->asString();
  return {rate, title};
}

core::Dictionary metaOf(const GalleryWork& work, const Page& copy, core::Date now, int64_t rate,
                        const std::string& title) {
  const TrayContents& tray = *work.tray;
  const PaperType paper = tray.paperType().value_or(defaultPaperTypeForPhotoType(work.photoType));
  return core::Dictionary{
      {"theme", themeNameForPhotoType(work.photoType)},
      {"type", paperNameForPhotoType(work.photoType, paper, tray.paperSubType())},
      {"pinking", enumName(copy.framePinking())},
      {"photos", copy.getEffectiveImageCount()},
      {"quality", !tray.hasPhotoWithoutOriginal()},
      {"date", core::formatDate(now, "yyyy.MM.dd", core::TimeZone::Local)},
      {"rate", rate},
      {"title", title},
      {"tutorial", false},
  };
}

// What the worker needs, taken on the main thread: copies that share the photos' images, no pixels.
struct EntrySnapshot {
  PhotoType photoType = PhotoType::Multi;
  TraySnapshot tray;
  std::shared_ptr<Page> saved;     // archived into save.dat
  std::shared_ptr<Page> rendered;  // drawn into image.png
  core::Dictionary meta;
};

// The worker's part: save.dat archived, the collage and its thumbnail rendered, the four files written,
// the entry replaced.
core::IoStatus writeEntry(const EntrySnapshot& work, const EntryFiles& files) {
  auto trayArchive = archiveTraySnapshot(work.tray);
  if (!trayArchive) return tl::unexpected("the photo tray: " + trayArchive.error());
  auto saveData = archiveSavedState(
      WorkSnapshot{EditorStage::Share, work.photoType, std::move(*trayArchive), work.saved});
  if (!saveData) return tl::unexpected("save.dat: " + saveData.error());
  Page& copy = *work.rendered;
  const core::Dictionary& meta = work.meta;
  const bool retina = appState().retinaDisplay;
  gfx::ImagePtr image = copy.makeImageWithEdgeSize(retina ? 520 : 260, nullptr, true);
  if (!image) return tl::unexpected(std::string("the collage could not be rendered"));
  const double box = retina ? 150 : 75;
  gfx::ImagePtr thumb = fitImageIntoBox(image, box, box);
  if (!thumb) return tl::unexpected(std::string("the thumbnail could not be made"));
  auto imagePNG = gfx::encodePNG(*image);
  if (!imagePNG) return tl::unexpected("image.png: " + imagePNG.error());
  auto thumbPNG = gfx::encodePNG(*thumb);
  if (!thumbPNG) return tl::unexpected("thumb.png: " + thumbPNG.error());
  auto metaData = core::serializePropertyList(core::Value(meta), core::PropertyListFormat::Xml);
  if (!metaData) return tl::unexpected("meta.plist: " + metaData.error());

  const std::pair<const char*, const core::Data*> written[] = {{"save.dat", &*saveData},
                                                               {"image.png", &*imagePNG},
                                                               {"thumb.png", &*thumbPNG},
                                                               {"meta.plist", &*metaData}};
  for (const auto& [name, bytes] : written)
    if (auto status = core::writeFileAtomically(files.current + "/" + name, *bytes); !status) return status;
  if (!copyFileReplacing(files.current, files.entry))
    return tl::unexpected(files.entry + ": the work could not be copied into the gallery");
  return {};
}

}  // namespace

std::string galleryFolderOfRoot(const std::optional<std::string>& root) {
  if (!root || !root->starts_with(kGalleryPrefix)) return "";
  const std::string name = root->substr(std::string_view(kGalleryPrefix).size());
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos)
    return "";
  return name;
}

core::IoStatus saveToGallery(const GalleryWork& work, bool asNew, core::Date now,
                             const std::shared_ptr<MBProgressHUD>& overlay) {
  if (!work.page || !work.tray) return tl::unexpected(std::string("no work to save"));
  Page& page = *work.page;
  EntryFiles files{documentPath("local/current"), ""};
  for (const std::string& needed : {files.current, documentPath("local/gallery")})
    if (auto made = createDirectoryIfNeeded(needed); !made) return made;

  const std::optional<std::string> previousRoot = page.root();
  std::string folder = galleryFolderOfRoot(previousRoot);
  int64_t rate = 0;
  std::string title;
  if (!asNew && folder.empty())
    core::log("The work has no gallery folder of its own: it is saved as a new entry");
  if (asNew || folder.empty()) {
    const std::string name = core::formatDate(now, "yyyy-MM-dd HH:mm:ss ZZZ", core::TimeZone::Local);
    folder = lastPathComponentOf(uniquePathFor(documentPath(kGalleryPrefix + name)));
    page.setRoot(kGalleryPrefix + folder);
  } else {
    std::tie(rate, title) = keptRateAndTitle(files.current + "/meta.plist");
  }
  files.entry = documentPath(kGalleryPrefix + folder);

  auto restoreRoot = [&](core::IoStatus status) {
    page.setRoot(previousRoot);
    core::log("Gallery save failed: %s", status.error().c_str());
    return status;
  };
  // Every encode and the rendering run on the worker while the overlay shows; the main thread only takes
  // copies. Neither copy holds the canvas's textures, which belong to the main thread.
  EntrySnapshot entry{work.photoType,
                      work.tray->snapshot(),
                      Page::pageWithPage(page, page.canvasSize()),
                      Page::pageWithPage(page),
                      {}};
  entry.saved->setDirtyTexture();
  entry.rendered->setDirtyTexture();
  entry.meta = metaOf(work, *entry.rendered, now, rate, title);

  core::IoStatus status = tl::unexpected(std::string("another long job runs"));
  runShowingOverlay(overlay, [&] { status = writeEntry(entry, files); });
  if (!status) return restoreRoot(status);
  if (page.root() != previousRoot) setIntDefault(kAlbumControllerXKey, 0);  // a new entry
  return {};
}

}  // namespace quilt
