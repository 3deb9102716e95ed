// The chooser of the gallery's counter button: every work as a thumbnail, four to a row, the saved works
// first and, under a "Tutorials" heading, the sample works. A tap answers the work's index in the gallery's
// list, so the gallery can jump to its page.
#pragma once

#include <memory>
#include <optional>

#include "foundation/ui/kit_buttons.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/scroll_view.h"
#include "platform/ui/view_controller.h"
#include "shell/album_list.h"

namespace quilt {

class AlbumPickingController;

class AlbumPickingControllerDelegate {
 public:
  virtual ~AlbumPickingControllerDelegate() = default;
  virtual void albumPickingControllerDidClose(AlbumPickingController& controller) = 0;
  virtual void albumPickingControllerDidDoneWithIndex(AlbumPickingController& controller, int index) = 0;
};

class AlbumPickingController : public ui::ViewController {
 public:
  static constexpr double kCell = 79;
  static constexpr double kThumbSide = 75;

  // The gallery hands over the list its strip shows, so that every index answered is one of its pages;
  // without one the chooser reads the gallery's folders itself.
  explicit AlbumPickingController(std::optional<AlbumList> list = std::nullopt);

  void setDelegate(std::weak_ptr<AlbumPickingControllerDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  void viewDidLoad() override;

  void closeClicked();
  void themeClicked(const ui::Button& button);

  const AlbumList& list() const { return list_; }
  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<ui::Button>& tutorialHeading() const { return heading_; }
  // The thumbnail of the work at that index; null when there is none.
  std::shared_ptr<ui::Button> thumbnailButton(int index) const;

 private:
  std::weak_ptr<AlbumPickingControllerDelegate> delegate_;
  AlbumList list_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<ui::Button> heading_;
  std::vector<std::shared_ptr<ui::Button>> thumbnails_;
};

}  // namespace quilt
