// The Shake stage with the photo library as a source: a fixture Pictures folder per test, the Album button
// registered, and helpers that drive the library picker as a user would (open it from the source menu,
// choose an album, tap thumbnails, Done, back, Cancel).
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/app_texts.h"
#include "platform/media/photo_library.h"
#include "tests/tray/sources/library_picker_screens.h"
#include "tests/tray/tray_test_support.h"
#include "tray/sources/asset_overlay_view.h"
#include "tray/sources/asset_photo_picker_controller.h"
#include "tray/sources/library_source.h"

namespace tray_test {

using library_test::RefusingLibrary;

class LibraryPickerScreen : public TrayScreen {
 protected:
  void SetUp() override {
    TrayScreen::SetUp();
    if (IsSkipped()) return;
    static int serial = 0;
    picturesRoot = fs::path(scratchRoot()) / ("Pictures-" + std::to_string(++serial));
    fs::remove_all(picturesRoot);
    fs::create_directories(picturesRoot);
    tray->setPhotoLibrary(std::make_shared<media::PhotoLibrary>(picturesRoot.string(), "Quiltorama"));
    quilt::registerLibrarySource(*sources);
  }

  std::string albumPhoto(const std::string& album, int index) const {
    char name[32];
    std::snprintf(name, sizeof name, "P%03d.jpg", index);
    return (picturesRoot / album / name).string();
  }

  // `count` JPEGs of different colours, photo i older than photo i + 1.
  void makeAlbum(const std::string& album, int count) {
    fs::create_directories(picturesRoot / album);
    const auto base = fs::file_time_type::clock::now() - std::chrono::hours(48);
    for (int i = 0; i < count; ++i) {
      const std::string path = albumPhoto(album, i);
      const gfx::Color color{(i % 5) * 0.2, (i % 3) * 0.4, 1.0 - (i % 7) * 0.12, 1};
      auto bytes = gfx::encodeJPEG(*solidImage(64 + i % 9, 48, color), 0.9);
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
      fs::last_write_time(path, base + std::chrono::minutes(i));
    }
  }

  std::shared_ptr<quilt::AssetPhotoPickerController> picker() {
    return std::dynamic_pointer_cast<quilt::AssetPhotoPickerController>(parent->presentedViewController());
  }
  std::shared_ptr<quilt::AssetAlbumSelectController> albums() { return library_test::albumListOf(picker()); }
  std::shared_ptr<quilt::AssetPhotoSelectController> grid() { return library_test::photoGridOf(picker()); }

  // Opens the source menu, taps Albums and waits for the album list (or the guide); with `list` false the
  // grid of the remembered album is expected instead.
  std::shared_ptr<quilt::AssetPhotoPickerController> openPicker(bool list = true) {
    tray->doSelectPhoto();
    host->advance(0.5);
    EXPECT_TRUE(tray->photoView()) << "no source menu";
    if (!tray->photoView()) return nullptr;
    auto button = tray->photoView()->viewWithTag(albumButtonTag());
    EXPECT_TRUE(button) << "no Albums button in the source menu";
    if (!button) return nullptr;
    tap(*button);
    EXPECT_TRUE(core::RunLoop::main().runUntil(
        [&] {
          auto nav = picker();
          return nav && (nav->guideView() || (albums() && albums()->listed()));
        },
        20));
    host->advance(1);
    if (!list) waitForGrid();
    return picker();
  }

  static int albumButtonTag() {
    for (const auto& button : quilt::kSourceButtons)
      if (button.source == quilt::PhotoSourceType::Album) return button.tag;
    return -1;
  }

  std::vector<std::string> albumNames() {
    std::vector<std::string> names;
    if (auto list = albums())
      for (const auto& group : list->groups()) names.push_back(quilt::AssetGroupCell::titleOfGroup(group));
    return names;
  }

  void waitForGrid() {
    EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return grid() && grid()->reloadCount() > 0; }, 20))
        << "the album's photos were not listed";
    host->advance(0.1);
  }

  void openAlbumRow(int row) {
    tapRect(library_test::albumRowRect(*albums(), row));
    host->advance(1);
    waitForGrid();
  }

  std::shared_ptr<quilt::UTTaskButton> thumbnailButton(int index) {
    return library_test::thumbnailButtonOf(*grid(), index);
  }
  void tapThumbnail(int index) {
    auto button = thumbnailButton(index);
    ASSERT_TRUE(button) << "no thumbnail " << index;
    tap(*button);
  }
  // The number on the thumbnail's mark; "" when it has none.
  std::string markNumber(int index) {
    auto button = thumbnailButton(index);
    if (!button) return "?";
    auto mark = std::dynamic_pointer_cast<quilt::AssetOverlayView>(
        button->viewWithTag(quilt::AssetOverlayView::kTag));
    return mark ? mark->label()->text() : "";
  }
  bool waitForThumbnails() {
    return core::RunLoop::main().runUntil(
        [&] {
          for (const auto& cell : grid()->tableView()->visibleCells())
            if (auto row = std::dynamic_pointer_cast<quilt::AssetCell>(cell))
              for (const auto& button : row->buttons())
                if (!button->imageForState(ui::ControlStateNormal)) return false;
          return true;
        },
        20);
  }

  void tapBarSide(bool right) {
    auto bar = picker()->navigationBar();
    auto view = right ? bar->rightView() : bar->leftView();
    ASSERT_TRUE(view) << (right ? "no right bar button" : "no left bar button");
    tap(*view);
    host->advance(1);
  }
  void tapDone() { tapBarSide(true); }
  void tapCancel() { tapBarSide(true); }
  void tapBack() { tapBarSide(false); }

  void tapRect(const gfx::Rect& rect) {
    host->tap(rect.center());
    host->runPending();
  }

  std::vector<uint8_t> copyBytesOfPhoto(int index) {
    const auto& photo = contents().photos().at(static_cast<size_t>(index));
    if (!photo->filepath()) return {};
    return fileBytes((fs::path(quilt::currentPhotoFolder()) / *photo->filepath()).string());
  }

  fs::path picturesRoot;
};

}  // namespace tray_test
