// The full-size copies of the tray's photos, kept in the current work's folder Documents/local/current.
//
// A copy is known by its file name alone: "import.img" (a JPEG the tray wrote), "import.dat" (downloaded
// bytes) or the source file's own name, made unique with ".1", ".2" ... A name is resolved against the
// folder every time, and only names of files directly inside it are ever resolved, so a stored name can
// neither reach nor remove anything elsewhere. Safe to call from the picking thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include <tl/expected.hpp>

#include "platform/core/files.h"
#include "platform/graphics/image.h"

namespace quilt {

using CopyResult = tl::expected<std::string, std::string>;  // the file name written, or why not

inline constexpr double kWorkingCopyJpegQuality = 0.95;

// Documents/local/current.
std::string currentPhotoFolder();
// The path of the copy of that name; nothing for anything but a plain file name ("", ".", "..", a name
// holding "/" or a NUL).
std::optional<std::string> currentPhotoPath(const std::string& fileName);
// The copy's file name when a stored path names a file directly inside the folder (earlier archives
// stored whole paths); nothing for a path anywhere else.
std::optional<std::string> fileNameInCurrentFolder(const std::string& storedPath);

// "import.img": the image as a JPEG at quality 0.95.
CopyResult saveFileWithImage(const gfx::Image& image);
// The source file's last path component: a copy of the file. Copies of files of one name made at once
// (on several threads) each get a name of their own.
CopyResult saveFileWithFile(const std::string& sourcePath);
// The same with the file's bytes as already read.
CopyResult saveFileWithFile(const std::string& sourcePath, std::span<const uint8_t> bytes);
// "import.dat": the bytes as they are.
CopyResult saveFileWithData(std::span<const uint8_t> bytes);
// "import.img": bytes that already are the picture's file (a library photo's stored bytes).
CopyResult saveImageFileWithData(std::span<const uint8_t> bytes);

// Removes the copy of that name. A name that is not a plain file name removes nothing (and is logged),
// nor does a name of anything but a file.
core::IoStatus removeCurrentPhoto(const std::string& fileName);

}  // namespace quilt
