// Paths and file operations the whole application uses: the Documents, temporary and bundle folders,
// existence and size checks, folder creation and removal, unique names and copying.
//
// Paths are plain strings built from the application's own constant names ("save.dat", "local/current");
// outside input never becomes part of a path here. Queries that only look (exists, sizes, dates) answer a
// neutral value for a missing item; operations that change the disk return a status to look at.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/files.h"
#include "platform/core/value.h"

namespace quilt {

// The Documents folder with the relative path appended ("save.dat", "local/current", "dn" ...).
std::string documentPath(const std::string& relativePath);
// The temporary folder with the name appended ("images").
std::string temporaryPath(const std::string& name);
// The bundle's resource folder with the name appended.
std::string resourcePath(const std::string& name);
// The last component of a path (the file name); trailing slashes are ignored.
std::string lastPathComponentOf(const std::string& path);

bool fileExistsAtPath(const std::string& path);
bool isDirectoryAtPath(const std::string& path);  // false for files and missing items
// When the item was made (its birth time where the file system records one, else its last change);
// nothing for a missing item.
std::optional<core::Date> fileCreationDate(const std::string& path);
uint64_t fileSizeAtPath(const std::string& path);    // 0 for a missing item or a folder
uint64_t folderSizeAtPath(const std::string& path);  // the files below the folder; 0 when missing

// Creates the folder with every missing parent when nothing is at the path. Anything already there is
// left alone: a folder is success, anything else (a file in the way) is reported as a failure.
[[nodiscard]] core::IoStatus createDirectoryIfNeeded(const std::string& path);
// Removes whatever is at the path, then creates the folder: it exists and is empty afterwards.
[[nodiscard]] core::IoStatus recreateDirectory(const std::string& path);
// Removes the item (a folder with everything in it); a missing item is not a failure.
[[nodiscard]] core::IoStatus removeFileAtPath(const std::string& path);

// The path itself when nothing is there, else the first free "<path>.1", "<path>.2", ...
// (a/b.jpg becomes a/b.jpg.1).
std::string uniquePathFor(const std::string& path);

// Copies the source (a file or a folder) to the destination, replacing what is there. The copy is made
// beside the destination first and only then put in its place, so a failed copy leaves the old
// destination whole. A failure logs "copy fail: <reason>", "src : <path>" and "dst : <path>" and answers
// false.
bool copyFileReplacing(const std::string& sourcePath, const std::string& destinationPath);

}  // namespace quilt
