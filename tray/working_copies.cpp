#include "tray/working_copies.h"

#include <filesystem>
#include <vector>

#include "foundation/file_utilities.h"
#include "platform/core/log.h"
#include "platform/graphics/image_codecs.h"

namespace quilt {

namespace {

namespace fs = std::filesystem;

bool isPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// Writes the bytes under the first free name made from `name`; a name taken between the look and the
// write is skipped.
CopyResult writeUnique(const std::string& name, std::span<const uint8_t> bytes) {
  if (auto made = createDirectoryIfNeeded(currentPhotoFolder()); !made) return tl::unexpected(made.error());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string path = uniquePathFor(currentPhotoFolder() + "/" + name);
    auto written = core::writeNewFile(path, bytes);
    if (!written) return tl::unexpected(written.error());
    if (*written) return lastPathComponentOf(path);
  }
  return tl::unexpected("no free name for " + name);
}

}  // namespace

std::string currentPhotoFolder() {
  return documentPath("local/current");
}

std::optional<std::string> currentPhotoPath(const std::string& fileName) {
  if (!isPlainFileName(fileName)) return std::nullopt;
  return currentPhotoFolder() + "/" + fileName;
}

std::optional<std::string> fileNameInCurrentFolder(const std::string& storedPath) {
  if (storedPath.find('\0') != std::string::npos) return std::nullopt;
  const fs::path path = fs::path(storedPath).lexically_normal();
  if (path.parent_path() != fs::path(currentPhotoFolder()).lexically_normal()) return std::nullopt;
  const std::string name = path.filename().string();
  if (!isPlainFileName(name)) return std::nullopt;
  return name;
}

CopyResult saveFileWithImage(const gfx::Image& image) {
  auto bytes = gfx::encodeJPEG(image, kWorkingCopyJpegQuality);
  if (!bytes) return tl::unexpected(bytes.error());
  return writeUnique("import.img", *bytes);
}

CopyResult saveFileWithFile(const std::string& sourcePath) {
  auto bytes = core::readFile(sourcePath);
  if (!bytes) return tl::unexpected("cannot copy " + sourcePath + ": " + bytes.error());
  return saveFileWithFile(sourcePath, *bytes);
}

CopyResult saveFileWithFile(const std::string& sourcePath, std::span<const uint8_t> bytes) {
  const std::string name = lastPathComponentOf(sourcePath);
  if (!isPlainFileName(name)) return tl::unexpected("not a file name: " + sourcePath);
  // Written as a new file under a free name, never over one: a name picked and written by another
  // thread in between is skipped.
  return writeUnique(name, bytes);
}

CopyResult saveFileWithData(std::span<const uint8_t> bytes) {
  return writeUnique("import.dat", bytes);
}

CopyResult saveImageFileWithData(std::span<const uint8_t> bytes) {
  return writeUnique("import.img", bytes);
}

core::IoStatus removeCurrentPhoto(const std::string& fileName) {
  const auto path = currentPhotoPath(fileName);
  if (!path) {
    core::log("removeCurrentPhoto: not a file name of the current work: %s", fileName.c_str());
    return {};
  }
  // Only files: whatever else may sit in the folder is not a photo copy.
  if (!core::isRegularFile(*path)) return {};
  return removeFileAtPath(*path);
}

}  // namespace quilt
