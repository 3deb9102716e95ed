// The help screen of the home screen's information button: one of five tall help pictures in a vertical
// scroll view under the stage bar. The overview page comes first; the stage bar's stages show the pages
// of the Shake, Edit and Share stages, its setting button the settings page and its home button closes
// the screen. The pictures' file names come from the strings table, so each language has its own.
#pragma once

#include <memory>

#include "foundation/ui/stage_bar.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/scroll_view.h"
#include "platform/ui/view_controller.h"

namespace quilt {

class InfoPageController : public ui::ViewController, public StageBarDelegate {
 public:
  static constexpr int kPageCount = 5;
  static constexpr int kHomePageButtonTag = 10;

  void viewDidLoad() override;

  // Shows the page (0 overview, 1-3 the stages, 4 the settings) from its top; nothing for the page shown.
  void setStage(int page);
  int stage() const { return stage_; }
  void buttonClicked();

  bool stageBarCanChangeToStage(int stage) override;
  void stageBarChangeFromTo(int from, int to) override;
  void stageBarHomeClicked() override;
  void stageBarSettingClicked() override;

  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
  const std::shared_ptr<StageBar>& stageBar() const { return stageBar_; }
  const std::shared_ptr<ui::Button>& homePageButton() const { return homePageButton_; }

 private:
  void createUI();

  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<ui::ImageView> imageView_;
  std::shared_ptr<StageBar> stageBar_;
  std::shared_ptr<ui::Button> homePageButton_;
  int stage_ = -1;
};

}  // namespace quilt
