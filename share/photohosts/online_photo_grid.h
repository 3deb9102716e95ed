// The online photo grid of both photo imports: the photos of one album or set as pages of 20 thumbnails
// in 5 rows of 4, from a PhotoPageSource. Each thumbnail fades in as it arrives and can then be tapped:
// the tap darkens it (one dark cell at a time) and reports its full-size address to the delegate, every
// tap, also a repeated one. MORE turns to the next page once a whole page of 20 has faded in: the cells
// fade out, the next page is asked for, and its thumbnails load; on the last page MORE says "No more
// image.". The count label shows the delegate's count of picked photos (and its maximum, when it has one).
//
// The bar's back button ("SETS" unless the owner names another), Cancel and Done stop every load and report;
// the owner slides the grid away. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/bar_button_item.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/navigation_bar.h"
#include "platform/ui/controls/toolbar.h"
#include "platform/ui/view_controller.h"
#include "share/photohosts/async_photo_view.h"
#include "share/photohosts/photo_page_source.h"

namespace quilt {

class OnlinePhotoGrid;

class OnlinePhotoGridDelegate {
 public:
  virtual ~OnlinePhotoGridDelegate() = default;
  // A photo was tapped: its full-size address.
  virtual void photoGridDidFinishPickingUrl(OnlinePhotoGrid& grid, const std::string& url) = 0;
  virtual void photoGridDidCancel(OnlinePhotoGrid& grid) = 0;
  virtual void photoGridDidDone(OnlinePhotoGrid& grid) = 0;
  // The back button: to the list of albums or sets.
  virtual void photoGridBackToAlbums(OnlinePhotoGrid& grid) = 0;
  // Photos picked so far, and the most that may be picked (0: no limit shown).
  virtual int numberForPhotoGrid() = 0;
  virtual int maxNumberForPhotoGrid() = 0;
};

class OnlinePhotoGrid : public ui::ViewController, public AsyncPhotoDelegate {
 public:
  static constexpr int kColumns = 4;
  static constexpr int kRows = 5;
  static constexpr int kCells = kColumns * kRows;
  static constexpr double kBarHeight = 44;
  static constexpr const char* kNoMoreTitle = "Error";
  static constexpr const char* kNoMoreMessage = "No more image.";

  // The title shows as given (a literal or an album's title); the back button's title is a strings key.
  static std::shared_ptr<OnlinePhotoGrid> create(std::shared_ptr<PhotoPageSource> source, std::string title,
                                                 std::string backTitleKey = "SETS");
  OnlinePhotoGrid(std::shared_ptr<PhotoPageSource> source, std::string title,
                  std::string backTitleKey);  // use create()
  ~OnlinePhotoGrid() override;

  void setDelegate(const std::shared_ptr<OnlinePhotoGridDelegate>& delegate) { delegate_ = delegate; }

  // Builds the screen (the bars, the canvas and its 20 cells).
  void viewDidLoad() override;
  // Loads and shows the first page.
  void searchPhoto();

  // --- the bar buttons ---
  void moreClicked();
  void backClicked();
  void cancelClicked();
  void saveClicked();

  // --- the cells' reports ---
  void fadeInEnd() override;
  void animationEnd() override;

  // A tap at the point of the canvas.
  void pickAt(gfx::Point canvasPoint);
  void updateItemCount();

  const std::vector<std::shared_ptr<AsyncPhotoView>>& cells() const { return imageViewArray_; }
  const std::shared_ptr<ui::View>& canvas() const { return canvas_; }
  const std::shared_ptr<ui::NavigationBar>& navigationBar() const { return bar_; }
  const std::shared_ptr<ui::Toolbar>& toolbar() const { return toolbar_; }
  const std::shared_ptr<ui::BarButtonItem>& moreItem() const { return moreItem_; }
  const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
  const PhotoPage& page() const { return page_; }
  // A page is asked for and has not come yet.
  bool loading() const { return loading_; }

 private:
  std::shared_ptr<OnlinePhotoGrid> self();
  void build();
  void setDefaultDataToImageView();
  void cancelAllLoads();
  void loadPage(int number);
  void attachThumbnails(const std::optional<PhotoPage>& page);

  std::shared_ptr<PhotoPageSource> source_;
  const std::string title_;
  const std::string backTitleKey_;
  std::weak_ptr<OnlinePhotoGridDelegate> delegate_;
  std::shared_ptr<ui::NavigationBar> bar_;
  std::shared_ptr<ui::Toolbar> toolbar_;
  std::shared_ptr<ui::View> canvas_;
  std::shared_ptr<ui::Label> countLabel_;
  std::shared_ptr<ui::BarButtonItem> moreItem_;
  std::vector<std::shared_ptr<AsyncPhotoView>> imageViewArray_;
  std::vector<std::shared_ptr<ui::View>> shades_;  // the darkening of each cell, while it shows
  PhotoPage page_;
  int askedPage_ = 0;
  int responseCount_ = 0;
  int fadeInCount_ = 0;
  bool loading_ = false;
};

}  // namespace quilt
