// The gallery: a horizontally paged strip with one page per work, the newest saved work first and the
// bundle's sample works last. A page shows the work's image with its title and rating; a tap flips it over
// to the work's panel (remove, edit, share); the round counter opens the chooser of every work.
//
// Only the page in focus and up to twelve neighbours hold their image; a loading thread decodes them in
// the order the focus moved. The strip's offset survives the screen in the setting "AlbumControllerX".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ui/kit_buttons.h"
#include "platform/core/files.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/scroll_view.h"
#include "platform/ui/view_controller.h"
#include "shell/album_controller_delegate.h"
#include "shell/album_list.h"
#include "shell/album_load_window.h"
#include "shell/album_loader.h"
#include "shell/album_panel_view.h"
#include "shell/album_picking_controller.h"

namespace quilt {

class AlbumController : public ui::ViewController,
                        public ui::ScrollViewDelegate,
                        public AlbumPanelViewDelegate,
                        public AlbumPickingControllerDelegate,
                        public ui::AlertViewDelegate {
 public:
  static constexpr double kPageWidth = 320;
  static constexpr int kRateViewTag = 333;
  static constexpr int kTitleLabelTag = 334;
  static constexpr int kCounterTag = 1;
  // Alert tags.
  static constexpr int kRemoveAlert = 1;
  static constexpr int kCantRemoveTutorialAlert = 2;
  static constexpr int kRemoveFailedAlert = 3;

  // The list comes from makeAlbumList unless another source is given (tests leave the samples out).
  explicit AlbumController(std::function<AlbumList()> listSource = makeAlbumList);
  ~AlbumController() override;

  void setDelegate(std::weak_ptr<AlbumControllerDelegate> delegate) { delegate_ = std::move(delegate); }
  // How a removed work's folder is deleted (removeFileAtPath unless replaced, as tests do to make it fail).
  using WorkRemover = std::function<core::IoStatus(const std::string& folder)>;
  void setWorkRemover(WorkRemover remover) { removeWork_ = std::move(remover); }

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  // --- the list and the counter ---
  const AlbumList& list() const { return list_; }
  int contentCount() const { return static_cast<int>(pages_.size()); }
  int tutorialCount() const { return list_.tutorialCount; }
  std::string getDisplayCountString() const;
  std::string getDisplayTotalString() const;
  int focus() const { return focus_; }
  void updateFocusAtPrompt(int index, bool prompt);

  // --- actions ---
  void closeClicked();
  void listClicked();
  void themeClicked(const std::shared_ptr<UTButton>& button);
  void dismissBackPanelWithRemove(bool remove);

  // --- what others tell it ---
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void albumPanelViewDidChangeRate(AlbumPanelView& panel, int rate) override;
  void albumPanelViewDidChangeTitle(AlbumPanelView& panel, const std::string& title) override;
  void albumPanelViewDidClose(AlbumPanelView& panel) override;
  void albumPanelViewDidActionClicked(AlbumPanelView& panel, int action) override;
  void albumPickingControllerDidClose(AlbumPickingController& controller) override;
  void albumPickingControllerDidDoneWithIndex(AlbumPickingController& controller, int index) override;
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
  // Touches that no view of the gallery took (the background, the counter while it is disabled): with the
  // panel open, a tap there is a tap around the panel.
  void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

  // --- for tests ---
  const std::vector<std::shared_ptr<UTButton>>& pages() const { return pages_; }
  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<ui::Button>& counter() const { return counter_; }
  const std::shared_ptr<ui::Label>& labelCount() const { return labelCount_; }
  const std::shared_ptr<ui::Label>& labelTotal() const { return labelTotal_; }
  const std::shared_ptr<AlbumPanelView>& backPanel() const { return backPanel_; }
  const AlbumLoadWindow& loadWindow() const { return window_; }
  const AlbumLoader* loader() const { return loader_.get(); }
  // The pages holding their image now.
  std::vector<int> pagesWithImage() const;

 private:
  std::shared_ptr<AlbumController> self();
  std::shared_ptr<UTButton> makePage(int index, const std::string& folder);
  void makeCounter();
  void refreshLabels();
  void setPanelMode(bool open);
  void refreshImage(const gfx::ImagePtr& image, const std::weak_ptr<UTButton>& button);
  int indexOfPage(const UTButton& button) const;
  void dissmisPanelDidStop();
  void removeDidStop();
  void removeDidStop2();
  void removeFailed();
  bool isTutorialFolder(const std::string& folder) const;

  std::weak_ptr<AlbumControllerDelegate> delegate_;
  std::function<AlbumList()> listSource_;
  WorkRemover removeWork_;
  double yOff_ = 0;
  int focus_ = -1;
  int panelTarget_ = -1;
  AlbumList list_;
  std::vector<std::shared_ptr<UTButton>> pages_;  // the strip's pages in list order
  AlbumLoadWindow window_;
  std::unique_ptr<AlbumLoader> loader_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<ui::Button> counter_;
  std::shared_ptr<ui::Label> labelCount_, labelTotal_;
  std::shared_ptr<AlbumPanelView> backPanel_;
  std::shared_ptr<ui::View> panelSurround_;  // under the open panel, over the rest of the strip
  std::shared_ptr<UTButton> buttonSaved_;
};

}  // namespace quilt
