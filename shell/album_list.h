// The gallery's list of works: the saved works of Documents/local/gallery, newest first, then the sample
// works of the bundle's "Tutorials" folder in name order. The gallery strip and the work chooser both index
// into this list.
#pragma once

#include <string>
#include <vector>

namespace quilt {

struct AlbumList {
  std::vector<std::string> folders;  // full paths, saved works first
  int tutorialCount = 0;             // sample works at the end of the list

  int count() const { return static_cast<int>(folders.size()); }
  int workCount() const { return count() - tutorialCount; }
  bool isTutorial(int index) const { return index >= workCount() && index < count(); }
};

// Reads both folders now. Only folders join the list; anything else in them is passed over.
AlbumList makeAlbumList();

// The folder names sorted the way the gallery orders them: case-insensitively, ties bytewise.
void sortFolderNames(std::vector<std::string>& names);

}  // namespace quilt
