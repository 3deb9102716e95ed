/*
 * Builds working paths under Documents and the temporary folder, and recreates or removes them.
 * Each reset logs before it acts, and the file helpers' statuses are handed back for the caller to
 * check.
 */
#include "foundation/working_files.h"

#include "foundation/file_utilities.h"
#include "platform/core/log.h"

namespace quilt {

core::IoStatus prepareDownloadDirectories() {
  const core::IoStatus downloads = recreateDirectory(documentPath("dn"));
  const core::IoStatus images = recreateDirectory(temporaryPath("images"));
  // Both folders are always recreated. The first failure is returned, which is the downloads
  // status when both fail.
  return downloads ? images : downloads;
}

std::string savedStatePath() {
  return documentPath("save.dat");
}

core::IoStatus resetCurrentDirectory() {
  core::log("Current Directory Reset");
  return recreateDirectory(documentPath("local/current"));
}

core::IoStatus resetGalleryDirectory() {
  core::log("gallery Directory Reset");
  return recreateDirectory(documentPath("local/gallery"));
}

core::IoStatus removeSavedState() {
  core::log("Local Save Reset");
  return removeFileAtPath(savedStatePath());
}

int galleryCollageCount() {
  const std::string gallery = documentPath("local/gallery");
  auto names = core::listDirectory(gallery);
  if (!names) return 0;
  int count = 0;
  for (const std::string& name : *names) {
    // Only entries that are folders count; loose files are skipped.
    if (isDirectoryAtPath(gallery + "/" + name)) ++count;
  }
  return count;
}

}  // namespace quilt
