#include "shell/album_list.h"

#include <algorithm>
#include <cctype>

#include "foundation/file_utilities.h"
#include "platform/core/files.h"
#include "platform/core/log.h"

namespace quilt {

namespace {

std::string folded(const std::string& name) {
  std::string out = name;
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The sub-folders of `folder`, sorted; an unreadable or missing folder gives none.
std::vector<std::string> subfolders(const std::string& folder) {
  std::vector<std::string> found;
  auto names = core::listDirectory(folder);
  if (!names) {
    if (fileExistsAtPath(folder))
      core::log("gallery: cannot list %s: %s", folder.c_str(), names.error().c_str());
    return found;
  }
  sortFolderNames(*names);
  for (const auto& name : *names) {
    const std::string path = folder + "/" + name;
    if (isDirectoryAtPath(path)) found.push_back(path);
  }
  return found;
}

}  // namespace

void sortFolderNames(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string fa = folded(a), fb = folded(b);
    return fa != fb ? fa < fb : a < b;
  });
}

AlbumList makeAlbumList() {
  AlbumList list;
  auto works = subfolders(documentPath("local/gallery"));
  list.folders.assign(works.rbegin(), works.rend());
  const auto tutorials = subfolders(resourcePath("Tutorials"));
  list.folders.insert(list.folders.end(), tutorials.begin(), tutorials.end());
  list.tutorialCount = static_cast<int>(tutorials.size());
  return list;
}

}  // namespace quilt
