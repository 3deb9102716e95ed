// The library picker's screens as a test finds them: the album list and photo grid of a presented
// picker, a thumbnail's button in the grid (its row scrolled in when needed), and a library that may not
// be read. Shared by the tests that drive the picker from the tray and from the Edit stage.
#pragma once

#include <memory>
#include <vector>

#include "platform/media/photo_library.h"
#include "tray/sources/asset_album_select_controller.h"
#include "tray/sources/asset_cell.h"
#include "tray/sources/asset_photo_picker_controller.h"
#include "tray/sources/asset_photo_select_controller.h"

namespace library_test {

// A library that may not be read.
class RefusingLibrary : public media::PhotoLibrary {
 public:
  RefusingLibrary() : media::PhotoLibrary("", "") {}
  tl::expected<std::vector<media::LibraryAlbum>, media::LibraryError> albums() const override {
    return tl::unexpected(media::LibraryError::AccessDenied);
  }
};

inline std::shared_ptr<quilt::AssetAlbumSelectController> albumListOf(
    const std::shared_ptr<quilt::AssetPhotoPickerController>& picker) {
  if (!picker || picker->viewControllers().empty()) return nullptr;
  return std::dynamic_pointer_cast<quilt::AssetAlbumSelectController>(picker->viewControllers().front());
}

inline std::shared_ptr<quilt::AssetPhotoSelectController> photoGridOf(
    const std::shared_ptr<quilt::AssetPhotoPickerController>& picker) {
  return picker ? std::dynamic_pointer_cast<quilt::AssetPhotoSelectController>(picker->topViewController())
                : nullptr;
}

// The album row in window coordinates.
inline gfx::Rect albumRowRect(const quilt::AssetAlbumSelectController& albums, int row) {
  auto table = albums.tableView();
  return table->convertRectToView(table->rectForRowAtIndexPath({0, row}), nullptr);
}

inline std::shared_ptr<quilt::UTTaskButton> thumbnailButtonOf(const quilt::AssetPhotoSelectController& grid,
                                                              int index) {
  auto table = grid.tableView();
  const int perLine = grid.photosPerLine();
  const ui::IndexPath row{0, index / perLine};
  if (!table->cellForRowAtIndexPath(row))
    table->scrollToRowAtIndexPath(row, ui::TableViewScrollPosition::Middle, false);
  auto cell = std::dynamic_pointer_cast<quilt::AssetCell>(table->cellForRowAtIndexPath(row));
  if (!cell) return nullptr;
  return cell->buttons().at(static_cast<size_t>(index % perLine));
}

}  // namespace library_test
