// The home screen, the window's root: the start picture with the six collage themes, the gallery, settings
// and information buttons, the maker's logo and the version. At start-up it chooses between the one-time
// notice, the offer to resume the work saved at termination, a start straight in the camera and the
// animated menu. It presents the editor, the gallery, the settings and the information pages, and when it
// shows again it carries out what the closing screen asked for (its appear action).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "editor/editor_controller_delegate.h"
#include "foundation/enum_names.h"
#include "platform/ui/controls/activity_indicator_view.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/view_controller.h"
#include "shell/album_controller_delegate.h"
#include "shell/home_screen_factory.h"
#include "shell/property_view.h"

namespace quilt {

class QuiltoramaController : public ui::ViewController,
                             public PropertyViewDelegate,
                             public AlbumControllerDelegate,
                             public EditorControllerDelegate,
                             public ui::AlertViewDelegate {
 public:
  // What to do when the view shows again.
  enum AppearAction : int {
    kAppearBlinkLogo = 0,     // after the editor, the gallery or the settings closed
    kAppearNothing = 1,       // the first appearance
    kAppearOpenGallery = 2,   // the editor asked for the gallery
    kAppearLoadForEdit = 3,   // the gallery chose a work to edit
    kAppearLoadForShare = 4,  // the gallery chose a work to share
  };
  // Alert tags.
  static constexpr int kResumeAlert = 0;
  static constexpr int kRateAlert = 1;
  static constexpr int kNoticeAlert = 2;
  static constexpr int kGalleryOpenFailedAlert = 3;
  // Button tags besides the themes' (photo type + 1).
  static constexpr int kGalleryTag = 100;
  static constexpr int kSettingTag = 101;
  static constexpr int kInfoTag = 102;
  static constexpr int kLogoTag = 103;
  static constexpr int kThemeCount = 6;
  // The themes' tags in the order of their buttons, left to right, top to bottom.
  static constexpr std::array<int, kThemeCount> kThemeTags = {2, 7, 1, 4, 3, 8};

  explicit QuiltoramaController(std::shared_ptr<HomeScreenFactory> factory);
  ~QuiltoramaController() override;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  // --- actions ---
  void themeClicked(int tag);
  void buttonClicked(int tag);
  // Shows the rating prompt when this is the run to ask; true when it did.
  bool doAskRate();

  // --- starting the next screen ---
  void doGallery();
  void startWithTheme(PhotoType photoType);
  void startWithCamera();
  void startWithSave();
  void startWithLoad(EditorStage stage);

  // --- the busy indicator ---
  void startProgress();
  void stopProgress();

  // --- what the screens it presents tell it ---
  void propertyViewDidEnd(PropertyView& view) override;
  void albumControllerDidClose(ui::ViewController& controller) override;
  void albumControllerDidDoneWithDirectoryGotoShare(ui::ViewController& controller,
                                                    const std::string& directory, bool gotoShare) override;
  void editorControllerWantClose() override;
  void editorControllerWantGoToGallery() override;
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

  int appearAction() const { return appearAction_; }
  bool needDirectCamera() const { return needDirectCamera_; }
  const std::optional<std::string>& loadRoot() const { return loadRoot_; }
  const std::shared_ptr<ui::ActivityIndicatorView>& indicator() const { return indicator_; }
  const std::shared_ptr<ui::ImageView>& logoLight() const { return logoLight_; }
  std::shared_ptr<ui::Button> buttonWithTag(int tag);

 private:
  std::shared_ptr<QuiltoramaController> self();
  void doAppearAction();
  void startUpDecision();
  void startUpProcess();
  void makeButtonWithAlpha(double alpha);
  void addThemeButton(int index, double alpha);
  void addMenuButton(int tag, const gfx::Rect& frame, const char* image, const char* highlighted,
                     double alpha);
  void showAllButtonWithAnimation(bool animated);
  void animateIntro();
  void blinkLogo(double delay);
  void showProgress();
  void presentEditor(const EditorOpening& opening, std::function<void()> presented = nullptr);

  std::shared_ptr<HomeScreenFactory> factory_;
  bool menuBuilt_ = false;
  bool needDirectCamera_ = false;
  int appearAction_ = kAppearNothing;
  std::optional<std::string> loadRoot_;
  bool progressHalt_ = true;
  std::shared_ptr<ui::ActivityIndicatorView> indicator_;
  std::shared_ptr<ui::ImageView> logoLight_;
};

}  // namespace quilt
