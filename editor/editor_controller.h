// The editor screen: one work from gathering photos to sharing it, in three stages that the stage bar at
// the top switches: Shake (the photo tray), Edit (the canvas with its tool bars and palettes) and Share.
// It owns the three stage controllers, the stage bar, the bars at the bottom (editor/editor_bars.h), the
// guides and the rendering overlay; it forwards shakes to the tray, turns every tap on a bar into an
// operation on the page (editor_controller_bars.cpp, editor_controller_palettes.cpp) and shows the guides
// (editor_controller_guides.cpp).
// The home screen creates, presents and dismisses it. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "editor/canvas_view_controller.h"
#include "editor/editor_bars.h"
#include "editor/editor_colors.h"
#include "editor/editor_controller_delegate.h"
#include "editor/editor_settings_screen.h"
#include "editor/pattern_picker_controller.h"
#include "editor/sticker_picker_controller.h"
#include "editor/work_autosave.h"
#include "foundation/enum_names.h"
#include "foundation/ui/progress_hud.h"
#include "foundation/ui/stage_bar.h"
#include "platform/core/notification_center.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/view_controller.h"
#include "share/export_panel.h"
#include "share/share_view_controller.h"
#include "share/share_view_controller_delegate.h"
#include "tray/browse_view_controller.h"
#include "tray/camera/camera_source.h"

namespace quilt {

class EditorController : public ui::ViewController,
                         public UTTabBarDelegate,
                         public StageBarDelegate,
                         public CanvasViewUIDelegate,
                         public BrowseViewControllerDelegate,
                         public MBProgressHUDDelegate,
                         public PatternPickerControllerDelegate,
                         public StickerPickerControllerDelegate,
                         public ui::AlertViewDelegate,
                         public ShareViewControllerDelegate {
 public:
  // Alert tags.
  static constexpr int kReturnHomeAlert = 1;
  static constexpr int kNoPhotoAlert = 2;
  static constexpr int kResetToShakeAlert = 3;
  static constexpr int kHighQualityAlert = 4;

  static constexpr double kStageSlideDuration = 0.4;
  static constexpr double kShareButtonsDelayFromShake = 0.5;

  static std::shared_ptr<EditorController> create();
  ~EditorController() override;

  // ---- Set before the view is loaded ----
  std::shared_ptr<EditorControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<EditorControllerDelegate>& delegate) { delegate_ = delegate; }
  PhotoType photoType() const { return photoType_; }
  void setPhotoType(PhotoType type) { photoType_ = type; }
  bool directCamera() const { return directCamera_; }
  void setDirectCamera(bool direct) { directCamera_ = direct; }
  // A stored work: the archive and the stage to open it at (-1: the stage it was saved at).
  void setLoadFromFileToStage(const std::string& path, int stage);
  bool loadsData() const { return bLoadData_; }
  const std::string& loadPath() const { return loadPath_; }
  int loadStage() const { return loadStage_; }
  // How the settings are opened (the program installs it; without one the Setting button is logged).
  void setSettingsScreenMaker(EditorSettingsScreenMaker maker) { settingsMaker_ = std::move(maker); }
  // What makes the share screen's Wi-Fi export panel (the program installs the Wi-Fi one).
  void setExportPanelMaker(ExportPanelMaker maker) { exportPanelMaker_ = std::move(maker); }
  const ExportPanelMaker& exportPanelMaker() const { return exportPanelMaker_; }
  // The tray's photo sources (none unless set: the menu then offers only the paste) and pasteboard (the
  // system's unless set); set before the view loads.
  void setPhotoSources(std::shared_ptr<const PhotoSourceRegistry> sources) { sources_ = std::move(sources); }
  void setPasteboard(std::shared_ptr<media::Pasteboard> pasteboard) { pasteboard_ = std::move(pasteboard); }
  // The posting services of the share screen (none unless set; set before the view loads).
  void setShareServices(std::shared_ptr<const ShareServiceRegistry> services) {
    shareServices_ = std::move(services);
  }
  // The camera a cell's new photo is taken with, asked for when the camera button is tapped (none unless
  // set: the user is told the camera is unavailable). The program gives the one of the tray's sources.
  void setCamera(CameraProvider camera) { camera_ = std::move(camera); }

  // ---- The screen ----
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  EditorStage stage() const;
  const std::shared_ptr<StageBar>& stageBar() const { return stageBar_; }
  const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
  const std::shared_ptr<BrowseViewController>& photoBrowser() const { return photoBrowser_; }
  const std::shared_ptr<CanvasViewController>& canvasPaintor() const { return canvasPaintor_; }
  // The Share stage's view.
  const std::shared_ptr<ui::View>& shareView() const { return shareView_; }
  const std::shared_ptr<ShareViewController>& shareScreen() const { return shareScreen_; }
  EditorBars& bars() { return *bars_; }
  const std::shared_ptr<MBProgressHUD>& progress() const { return progress_; }

  // ---- Stages ----
  void changeStage(EditorStage to);
  void changeStageFromTo(EditorStage from, EditorStage to);
  void doShake();
  void shakeClicked();
  void showShakeButtonAnimate(bool show, bool animate);
  void changeFormatImage(const gfx::ImagePtr& image);
  // The caption of the Share tab bar: theme, paper and the number of photos.
  void updateMetaInfoString();
  // The Instant type's text box: appended to the page's items.
  void addInstantDefaultBalloon(Page& page);
  void returnHome();
  void requestGoToGallery() override;

  // StageBarDelegate
  bool stageBarCanChangeToStage(int stage) override;
  void stageBarChangeFromTo(int from, int to) override;
  void stageBarHomeClicked() override;
  void stageBarSettingClicked() override;

  // BrowseViewControllerDelegate
  PhotoType requestPhotoType() override { return photoType_; }
  bool isPhotoType(PhotoType type) override { return type == photoType_; }
  void browseViewControllerGotoEditWithPage(std::shared_ptr<Page> page) override;
  void browseViewControllerGotoShareWithPage(std::shared_ptr<Page> page) override;
  void browseViewControllerDidPhotoCountChanged(int count) override;
  void browseViewControllerNeedsChangeFormatImage(gfx::ImagePtr image) override;

  // CanvasViewUIDelegate (editor_controller_bars.cpp; the import in editor_controller.cpp)
  void requestPaletteShow(bool show) override;
  void requestToolShowForSelection(bool show, CanvasSelection selection) override;
  std::optional<ImportedPhoto> importImageAtIndex(const gfx::ImagePtr& image, int index) override;

  // ---- The bars' taps (editor_controller_bars.cpp) ----
  void tabBarClickedButtonWithTool(const std::shared_ptr<UTTabBar>& bar, const ButtonPtr& button,
                                   const Tool& tool) override;

  // ---- Selection checks (editor_controller_selection_hints.cpp) ----
  // Whether a cell, balloon or sticker is selected; otherwise a hint asks the user to select one.
  bool checkSectionSelect();
  bool checkBalloonSelect();
  bool checkStickerSelect();

  // ---- The pickers' answers (editor_controller_pickers.cpp) ----
  void stickerPickerControllerCancel(StickerPickerController& picker) override;
  void stickerPickerControllerPickWithIndexOutlined(StickerPickerController& picker, int index,
                                                    bool outlined) override;
  void patternPickerControllerCancel(PatternPickerController& picker) override;
  void patternPickerControllerPickWithPath(PatternPickerController& picker, const std::string& path) override;

  // ---- Guides (editor_controller_guides.cpp) ----
  void doStartGuide();
  void doIntro();
  void doGuideForTagWithDelay(int tag, double delay);
  void doGuideForEffectSubEffectWithDelay(std::optional<PhotoEffect> effect, int subEffect, double delay);
  void requestShakeGuide();
  bool disableGuide() const { return disableGuide_; }

  // ---- The work on disk and its renderings (editor_controller_work.cpp) ----
  // Alert tags of this part.
  static constexpr int kWorkLoadFailedAlert = 5;
  static constexpr int kGallerySaveFailedAlert = 6;
  static constexpr int kWorkSaveFailedAlert = 7;
  // The share screen's requests: the image to save (the settings' edge), the image for a share target,
  // whether the work has its gallery entry, saving it there (as a new entry or over its own) and the page's
  // background colour. Images are rendered on a worker while the overlay shows; null when none could be.
  gfx::ImagePtr requestSaveImage(int kind, bool png) override;
  gfx::ImagePtr requestShareImage(int shareTarget) override;
  bool requestIsInGallery() override;
  void requestSaveToGallery(bool asNew) override;
  std::optional<gfx::Color> requestBackgroundColor() const;
  // The "save" notification of the program's termination: the work is kept for the next start (removed
  // when the tray is empty).
  void onTerminate();
  WorkAutoSave* workSave() const { return workSave_.get(); }

  // MBProgressHUDDelegate
  void hudWasHidden() override {}
  // ui::AlertViewDelegate
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

 private:
  EditorController() = default;
  std::shared_ptr<EditorController> self() {
    return std::static_pointer_cast<EditorController>(shared_from_this());
  }
  void initUI();
  void buildStageControllers(double height);
  void buildProgressOverlay();
  void openStoredWork();
  // Restores the tray, the photo type and the page of the stored work; the stage to open.
  EditorStage loadStoredWork();
  void startWorkSave();
  // The user leaves the work: nothing more is saved and the resume file goes.
  void discardWork();
  void openNewWork();
  std::optional<std::string> paperIconName() const;
  void gotoStageWithPage(const std::shared_ptr<Page>& page, EditorStage stage);
  void swapContent(EditorStage from, EditorStage to);
  void showShareStage(EditorStage from);
  void hideShareStage();
  void changeStageDidStop(const std::shared_ptr<UTTabBar>& next);
  void settingsDidEnd(const EditorSettingsChanges& changes);
  // The bars' taps.
  void slideTool(const ButtonPtr& button, const Tool& tool);
  void editModeForTab(int buttonTag);
  bool editStageTool(const ButtonPtr& button, const Tool& tool);
  std::shared_ptr<UTTabBar> editToolBar(int tag) const;
  // A tap on a palette button (editor_controller_palettes.cpp).
  void paletteAction(int paletteTag, const ButtonPtr& button, const std::shared_ptr<UTTabBar>& bar);
  void presentPicker(const std::shared_ptr<ui::ViewController>& picker);
  bool checkSelected(bool selected, const char* hintKey);
  void showHint(const std::string& message);
  // Guides.
  void doStartGuideDidStop();
  void introGuideDidStop();

  std::weak_ptr<EditorControllerDelegate> delegate_;
  PhotoType photoType_ = PhotoType::Multi;
  bool directCamera_ = false;
  bool bLoadData_ = false;
  std::string loadPath_;
  int loadStage_ = -1;
  EditorSettingsScreenMaker settingsMaker_;
  ExportPanelMaker exportPanelMaker_;
  std::shared_ptr<const PhotoSourceRegistry> sources_;
  std::shared_ptr<media::Pasteboard> pasteboard_;
  std::shared_ptr<const ShareServiceRegistry> shareServices_;
  CameraProvider camera_;

  std::shared_ptr<StageBar> stageBar_;
  std::shared_ptr<ui::View> contentView_;
  std::shared_ptr<BrowseViewController> photoBrowser_;
  std::shared_ptr<CanvasViewController> canvasPaintor_;
  std::shared_ptr<ShareViewController> shareScreen_;
  std::shared_ptr<ui::View> shareView_;  // the share screen's view
  std::unique_ptr<EditorBars> bars_;
  EditorColors colors_;
  std::shared_ptr<MBProgressHUD> progress_;
  core::ObserverToken shakeObserver_;
  core::ObserverToken saveObserver_;
  std::unique_ptr<WorkAutoSave> workSave_;
  bool disableGuide_ = false;
};

}  // namespace quilt
