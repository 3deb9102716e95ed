// What the photo imports of the web albums share: a modal screen with a bar ("CLOSE", the title,
// "OTHER ACCOUNT") over the list of the account's albums (72-point rows: the cover, the title, "N photos"),
// the online photo grid of an album sliding in over the list, and the road of the picked addresses to the
// tray (PhotoImportDelegate): each tapped photo at once, all of this screen's on Done, none on CLOSE.
//
// A service's screen gives its login, its album list (setAlbumRows) and, for a tapped row, the grid's page
// source (showGrid). Main thread only; the service's calls run on workers.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ui/progress_hud.h"
#include "platform/core/run_loop.h"
#include "platform/core/thread.h"
#include "platform/ui/controls/navigation_bar.h"
#include "platform/ui/controls/table_view.h"
#include "platform/ui/view_controller.h"
#include "share/photohosts/async_image_view.h"
#include "share/photohosts/online_photo_grid.h"
#include "share/photohosts/photo_import_delegate.h"
#include "share/pickers/list_parts.h"

namespace quilt {

struct ImportAlbumRow {
  std::string title;
  std::string photos;   // the count as the service wrote it
  std::string iconURL;  // the cover's thumbnail ("" for none)
  friend bool operator==(const ImportAlbumRow&, const ImportAlbumRow&) = default;
};

class PhotoImportScreen : public ui::ViewController,
                          public OnlinePhotoGridDelegate,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate {
 public:
  static constexpr double kWidth = 320;
  static constexpr double kBarHeight = 44;
  static constexpr double kRowHeight = kAlbumRowHeight;
  static constexpr double kSlideSeconds = 0.5;
  static constexpr int kTitleLabelTag = 1001;
  static constexpr int kCountLabelTag = 1002;
  static constexpr int kIconTag = 1003;

  ~PhotoImportScreen() override;

  void setDelegate(std::weak_ptr<PhotoImportDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<PhotoImportDelegate> delegate() const { return delegate_.lock(); }
  // The account store: Documents/ + the name.
  void setDatabaseName(const std::string& name);
  const std::string& databasePath() const { return databasePath_; }
  // The entry: the login, then the album list.
  virtual void initPage() = 0;

  void viewDidLoad() override;
  void viewDidDisappear(bool animated) override;

  // --- the bar ---
  // CLOSE: done, with no list of addresses.
  void cancelButton();
  // OTHER ACCOUNT: the stored login is forgotten and the screen starts again.
  void anotherAccountButton();

  // --- the album list ---
  const std::vector<ImportAlbumRow>& albumRows() const { return rows_; }
  // Each row's cover, loading or loaded.
  const std::vector<std::shared_ptr<AsyncImageView>>& albumIcons() const { return cellArray_; }
  const std::shared_ptr<ui::NavigationBar>& navigationBar() const { return bar_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return table_; }
  const std::shared_ptr<OnlinePhotoGrid>& grid() const { return grid_; }
  // Every address tapped in this screen's grids, in order.
  const std::vector<std::string>& imageUrls() const { return imageUrlArray_; }
  // The busy overlay, while a call runs.
  const std::shared_ptr<MBProgressHUD>& progress() const { return progress_; }

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  // --- the grid's reports ---
  void photoGridDidFinishPickingUrl(OnlinePhotoGrid& grid, const std::string& url) override;
  void photoGridDidCancel(OnlinePhotoGrid& grid) override;
  void photoGridDidDone(OnlinePhotoGrid& grid) override;
  void photoGridBackToAlbums(OnlinePhotoGrid& grid) override;
  int numberForPhotoGrid() override;
  int maxNumberForPhotoGrid() override;

 protected:
  // Where a grid goes when it leaves: back out to the right, or down below the screen.
  enum class GridExit { Right, Down };
  // The bar's title (a strings key).
  explicit PhotoImportScreen(std::string titleKey, GridExit gridExit = GridExit::Right);
  std::shared_ptr<PhotoImportScreen> self();

  void setAlbumRows(std::vector<ImportAlbumRow> rows);
  // A row was tapped (not while a grid is on its way in).
  virtual void openAlbum(int row) = 0;
  // Forgets the stored login (OTHER ACCOUNT).
  virtual void forgetAccount() = 0;
  // Slides the grid in from the right; its first page loads when the slide has ended.
  void showGrid(std::shared_ptr<OnlinePhotoGrid> grid);
  // Runs the work on a worker and hands its result to `then` on the main loop while the screen lives.
  template <class T>
  void runOffMain(std::function<T()> work, std::function<void(PhotoImportScreen&, T)> then);
  // The same while the busy overlay (no label, at 0.4 opacity) shows in the frame; `then` runs before it
  // hides.
  template <class Screen, class T>
  void underOverlay(const gfx::Rect& overlayFrame, std::function<T()> work,
                    std::function<void(Screen&, T)> then);

 private:
  void slideGridOut();

  const std::string titleKey_;
  const GridExit gridExit_;
  std::weak_ptr<PhotoImportDelegate> delegate_;
  std::string databasePath_;
  std::shared_ptr<ui::NavigationBar> bar_;
  std::shared_ptr<ui::TableView> table_;
  std::vector<ImportAlbumRow> rows_;
  std::vector<std::shared_ptr<AsyncImageView>> cellArray_;
  std::shared_ptr<OnlinePhotoGrid> grid_;
  std::vector<std::string> imageUrlArray_;
  std::shared_ptr<MBProgressHUD> progress_;
  bool releaseReload_ = false;
};

template <class T>
void PhotoImportScreen::runOffMain(std::function<T()> work, std::function<void(PhotoImportScreen&, T)> then) {
  std::weak_ptr<PhotoImportScreen> weak = self();
  core::detachThread("photo import call", [work = std::move(work), then = std::move(then), weak] {
    T result = work();
    core::RunLoop::main().post([weak, then, result = std::move(result)]() mutable {
      if (auto screen = weak.lock()) then(*screen, std::move(result));
    });
  });
}

template <class Screen, class T>
void PhotoImportScreen::underOverlay(const gfx::Rect& overlayFrame, std::function<T()> work,
                                     std::function<void(Screen&, T)> then) {
  constexpr double kOverlayOpacity = 0.4;
  auto root = view();
  if (!progress_) {
    progress_ = MBProgressHUD::createWithView(root);
    progress_->setOpacity(kOverlayOpacity);
    progress_->setFrame(overlayFrame);
    progress_->setHidePrompt(true);
    progress_->setRemoveFromSuperViewOnHide(true);
    root->addSubview(progress_);
  }
  progress_->show(true);
  runOffMain<T>(std::move(work), [then = std::move(then)](PhotoImportScreen& screen, T result) {
    then(static_cast<Screen&>(screen), std::move(result));
    if (auto overlay = std::move(screen.progress_)) overlay->hideWithNoDelay(true);
  });
}

}  // namespace quilt
