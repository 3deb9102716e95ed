/*
 * Runs the editor screen: it builds the tray (photo browser), canvas and share controllers, then
 * the stage bar and the EditorBars stack, and moves the work between the Shake, Edit and Share
 * stages. viewDidLoad builds the stage controllers before initUI, because initUI reads the tray
 * for the paper icon. It then opens a direct camera start, a stored work or a new one. Every stage
 * change goes through changeStageFromTo, which slides the tab bars, swaps tray and canvas, saves
 * on leaving Edit or Share, and shows or hides the share screen. Delayed calls capture a weak
 * reference and are registered with this object so the destructor can cancel them.
 */
#include "editor/editor_controller.h"

#include <cmath>

#include "editor/camera_photo_picker.h"
#include "editor/editor_tool_tags.h"
#include "editor/guide_view.h"
#include "editor/library_photo_picker.h"
#include "foundation/app_values.h"
#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/device_checks.h"
#include "foundation/enum_values.h"
#include "foundation/localized_text.h"
#include "foundation/paper_styles.h"
#include "foundation/text_format.h"
#include "foundation/ui/alerts.h"
#include "foundation/ui/image_helpers.h"
#include "foundation/work_caption_names.h"
#include "foundation/working_files.h"
#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/ui/animations.h"
#include "tray/quiltorama_window.h"

namespace quilt {

namespace {

// Screen width in points; tab bars slide in and out by exactly this much on a stage change.
constexpr double kWidth = 320;
// The stage bar sits at the top, and every stage's content starts below it.
constexpr double kStageBarHeight = 44;
constexpr double kProgressSide = 200;

// One index serves both as the position in bars_->tabBars() and as the stage bar's index, so the
// tab bars must be built in stage order with Shake at 0, as stageBarCanChangeToStage also assumes.
int stageIndex(EditorStage stage) {
  return enumIndex(stage);
}

}  // namespace

std::shared_ptr<EditorController> EditorController::create() {
  return std::shared_ptr<EditorController>(new EditorController());
}

// Cancels the delayed calls registered with this as owner (every performAfterDelay below passes
// this), so none of them runs after destruction.
EditorController::~EditorController() {
  core::RunLoop::main().cancelDelayedCalls(this);
}

// Only records the request. bLoadData_ is read when the view loads and by paperIconName, so this
// takes effect only if it is called before viewDidLoad.
void EditorController::setLoadFromFileToStage(const std::string& path, int stage) {
  bLoadData_ = true;
  loadPath_ = path;
  loadStage_ = stage;
}

// Before initUI there is no stage bar and index 0 is used; an index that maps to no stage also
// gives Shake.
EditorStage EditorController::stage() const {
  const int shown = stageBar_ ? stageBar_->stage() : 0;
  return enumFromIndex<EditorStage>(shown).value_or(EditorStage::Shake);
}

// ---- Building the screen ----

void EditorController::viewDidLoad() {
  auto root = view();
  const double height = root->bounds().height();
  std::weak_ptr<EditorController> weak = self();
  // Shake notifications reach doShake through a weak reference, so the observer does not keep the
  // editor alive; the returned token is kept in shakeObserver_.
  shakeObserver_ = core::NotificationCenter::defaultCenter().addObserver(kShakeNotification,
                                                                         [weak](const core::Notification&) {
                                                                           if (auto editor = weak.lock())
                                                                             editor->doShake();
                                                                         });
  root->setBackgroundColor(gfx::Color::fromRGB255(130, 130, 130));
  // Holds either the tray's view or the canvas view; swapContent exchanges them at index 0 so that
  // either one stays beneath any other subviews.
  contentView_ = std::make_shared<ui::View>(gfx::Rect(0, 0, kWidth, height));
  root->addSubview(contentView_);

  buildStageControllers(height);
  // With a direct camera start the UI is built now and the camera opens from viewDidAppear; a
  // stored work is opened only when there is no direct camera start.
  if (directCamera_) {
    initUI();
  } else if (bLoadData_) {
    openStoredWork();
  } else {
    openNewWork();
  }
  // Added after the bars, so the overlay is the top subview of root at this point; showShareStage
  // inserts the share view below it.
  buildProgressOverlay();
  startWorkSave();
  logMemoryUsage("editor loaded");
}

void EditorController::buildStageControllers(double height) {
  // Height minus 87 leaves room for the 44-point stage bar and the 43-point tab bar: for a
  // 480-point view the stage area is 393 points tall, starting at y 44.
  const gfx::Rect stageFrame(0, kStageBarHeight, kWidth, height - 87);
  photoBrowser_ = BrowseViewController::create();
  photoBrowser_->setDelegate(std::static_pointer_cast<BrowseViewControllerDelegate>(self()));
  photoBrowser_->setParentController(self());
  // Sources and pasteboard are handed over only when they were set; otherwise the browser keeps
  // its own.
  if (sources_) photoBrowser_->setPhotoSources(sources_);
  if (pasteboard_) photoBrowser_->setPasteboard(pasteboard_);
  photoBrowser_->initBrowseViewWithFrame(stageFrame);
  contentView_->addSubview(photoBrowser_->view());

  canvasPaintor_ = CanvasViewController::create();
  canvasPaintor_->setParentController(self());
  canvasPaintor_->view()->setFrame({0, 0, kWidth, height});
  canvasPaintor_->initViewWithFrame(stageFrame);
  canvasPaintor_->canvasView()->setUiDelegate(std::static_pointer_cast<CanvasViewUIDelegate>(self()));
  // A pasted photo for a cell comes from the same pasteboard as the tray's.
  std::shared_ptr<media::Pasteboard> pasteboard = pasteboard_ ? pasteboard_ : media::Pasteboard::general();
  // A missing pasteboard image reaches the canvas as nullopt; otherwise the bytes are moved into
  // the callback.
  canvasPaintor_->setPasteboardImageReader([pasteboard](auto done) {
    pasteboard->readImage([done](std::optional<media::PasteboardImageData> data) {
      if (data)
        done(std::move(data->bytes));
      else
        done(std::nullopt);
    });
  });
  // A photo for a cell from the library comes from the tray's library, at the tray's working size; the
  // camera is the one the tray's camera sources use.
  canvasPaintor_->setPhotoPicker(PhotoSource::Library, std::make_shared<LibraryPhotoPicker>(photoBrowser_));
  canvasPaintor_->setPhotoPicker(PhotoSource::Camera, std::make_shared<CameraPhotoPicker>(camera_));

  shareScreen_ = ShareViewController::create();
  shareScreen_->setParentController(self());
  shareScreen_->setDelegate(std::static_pointer_cast<ShareViewControllerDelegate>(self()));
  shareScreen_->setExportPanelMaker(exportPanelMaker_);
  shareScreen_->setServices(shareServices_);
  // Completion messages show in the editor's guide balloon, which the share screen (below the editor) cannot
  // make itself.
  shareScreen_->setGuideMessagePresenter(
      [](const std::shared_ptr<ui::View>& over, const std::string& message) {
        // The balloon covers the whole `over` view, cannot be interrupted, and is shown with no
        // delay for 2.5.
        auto guide = GuideView::initWithFrameMessageEffect(over->bounds(), message, false);
        guide->disableInterrupt();
        guide->addToSuperviewWithAnimationDelayDuration(over, true, 0, 2.5);
      });
  // The Share tab bar with the work's caption stays over the bottom of the share screen (see
  // showShareStage): the service grid keeps every slot above it.
  shareScreen_->setCoveredBottomHeight(EditorBars::kTabBarHeight);
  // Unlike the tray and canvas stage frame, the share screen reaches the bottom of the view; the
  // tab bar's height is declared as covered instead.
  shareScreen_->initViewWithFrame(gfx::Rect(0, kStageBarHeight, kWidth, height - kStageBarHeight));
  shareView_ = shareScreen_->view();
}

void EditorController::buildProgressOverlay() {
  auto root = view();
  progress_ = MBProgressHUD::createWithView(root);
  progress_->setDelegate(std::static_pointer_cast<MBProgressHUDDelegate>(self()));
  progress_->setLabelText(localizedText("Rendering..."));
  progress_->setOpacity(0.4);
  // Centres the 200-point square: in a 320 x 480 root its origin is (60, 140).
  progress_->setFrame({(root->bounds().width() - kProgressSide) / 2,
                       (root->bounds().height() - kProgressSide) / 2, kProgressSide, kProgressSide});
  root->addSubview(progress_);
}

std::optional<std::string> EditorController::paperIconName() const {
  // A new work shows the type's default paper. A stored wallpaper work uses the tray's paper sub
  // type; other stored works use the tray's paper type when it has one and the default otherwise.
  if (!bLoadData_) return paperStyleImageName(photoType_, std::nullopt);
  const TrayContents& tray = *photoBrowser_->trayContents();
  if (photoType_ == PhotoType::Wallpaper)
    return paperStyleImageName(photoType_, PaperChoice(tray.paperSubType()));
  if (const auto paper = tray.paperType()) return paperStyleImageName(photoType_, PaperChoice(*paper));
  return paperStyleImageName(photoType_, std::nullopt);
}

void EditorController::initUI() {
  // The colour tables are rebuilt on every initUI and handed to EditorBars by value.
  colors_ = EditorColors::initColors();
  auto root = view();
  stageBar_ = StageBar::create({0, 0, kWidth, kStageBarHeight});
  stageBar_->setDelegate(std::static_pointer_cast<StageBarDelegate>(self()));
  root->addSubview(stageBar_);

  std::weak_ptr<EditorController> weak = self();
  // EditorBars holds the editor only weakly, through the weak delegate pointer and the guide
  // callback's weak capture.
  bars_ = std::make_unique<EditorBars>(root->bounds().height(), photoType_, colors_,
                                       std::static_pointer_cast<UTTabBarDelegate>(self()),
                                       [weak](int tag, double delay) {
                                         if (auto editor = weak.lock())
                                           editor->doGuideForTagWithDelay(tag, delay);
                                       });
  bars_->setHostView(root);
  // The three tab bars are built in stage order, Shake, Edit, Share, so their indices in tabBars()
  // match stageIndex.
  bars_->initShakeTabWithFrameToolFrame(bars_->tabBarRect(), bars_->toolBarRect(), paperIconName(), [weak] {
    if (auto editor = weak.lock()) editor->shakeClicked();
  });
  bars_->initEditTabWithFrameToolFrame(bars_->tabBarRect(), bars_->toolBarRect());
  bars_->initShareTabWithFrameToolFrame(bars_->tabBarRect(), bars_->toolBarRect());
  // Only the Shake tab bar is placed now; changeStageFromTo adds the others to root when their
  // stage is entered.
  root->addSubview(bars_->tabBars()[0]);
}

void EditorController::openStoredWork() {
  const EditorStage stored = loadStoredWork();
  initUI();
  // A work stored on Edit or Share opens straight on that stage. Only a work resumed on Shake gets
  // the intro, and only when the guide default is on; the zero delay runs it after the current
  // pass of the run loop.
  if (stored != EditorStage::Shake) {
    changeStageFromTo(stage(), stored);
    stageBar_->setStage(stageIndex(stored));
  } else if (boolDefault(kGuideMessageKey)) {
    std::weak_ptr<EditorController> weak = self();
    core::RunLoop::main().performAfterDelay(
        0,
        [weak] {
          if (auto editor = weak.lock()) editor->doIntro();
        },
        this);
  }
  // The shake button appears at once, without animation, when the tray already holds photos.
  if (photoBrowser_->trayContents()->getPhotoCount() != 0) showShakeButtonAnimate(true, false);
}

void EditorController::openNewWork() {
  initUI();
  TrayContents& tray = *photoBrowser_->trayContents();
  // A new work starts with its type's default paper and wallpaper sub type.
  tray.setPaperType(defaultPaperTypeForPhotoType(photoType_));
  tray.setPaperSubType(defaultWallpaperSubType(photoType_));
  std::weak_ptr<EditorController> weak = self();
  // At most one of the two guides runs, the spot guide taking precedence; either starts a second
  // after the screen is built. Only the intro path switches interaction off here.
  if (boolDefault(kPrefSpotGuideShakeKey)) {
    core::RunLoop::main().performAfterDelay(
        1.0,
        [weak] {
          if (auto editor = weak.lock()) editor->doStartGuide();
        },
        this);
  } else if (boolDefault(kGuideMessageKey)) {
    view()->setUserInteractionEnabled(false);
    core::RunLoop::main().performAfterDelay(
        1.0,
        [weak] {
          if (auto editor = weak.lock()) editor->doIntro();
        },
        this);
  }
}

void EditorController::viewDidAppear(bool) {
  // Runs only once: the flag is cleared so later appearances do nothing.
  if (!directCamera_) return;
  directCamera_ = false;
  TrayContents& tray = *photoBrowser_->trayContents();
  tray.setPaperType(defaultPaperTypeForPhotoType(photoType_));
  tray.setPaperSubType(defaultWallpaperSubType(photoType_));
  std::weak_ptr<EditorController> weak = self();
  // The camera opens after the current pass of the run loop, once the view has appeared.
  core::RunLoop::main().performAfterDelay(
      0,
      [weak] {
        if (auto editor = weak.lock()) editor->photoBrowser_->doDirectCamera();
      },
      this);
}

// ---- Stage requests ----

bool EditorController::stageBarCanChangeToStage(int to) {
  // Away from Shake, a move between Edit and Share is allowed. A move back to Shake asks first; a
  // confirmed alert fires the Shake tab through clickedButtonAtIndex.
  if (stage() != EditorStage::Shake) {
    if (to != 0) return true;
    showConfirmAlert(kResetToShakeAlert, "", localizedText("RESET_TO_SHAKE"),
                     std::static_pointer_cast<ui::AlertViewDelegate>(self()), std::nullopt, std::nullopt);
    return false;
  }
  // From Shake the stage bar is never allowed to change by itself. The tray lays out the page, and
  // the stage moves later through changeStage, as browseViewControllerGotoEditWithPage and
  // browseViewControllerGotoShareWithPage do. An empty tray only shows the no-photo alert.
  if (!photoBrowser_->trayContents()->getImages().empty()) {
    photoBrowser_->doLayout(to == stageIndex(EditorStage::Share));
  } else {
    showAlert(kNoPhotoAlert, "", localizedText("NO_PHOTO"),
              std::static_pointer_cast<ui::AlertViewDelegate>(self()), std::nullopt);
  }
  return false;
}

// Indices that map to no stage are treated as Shake.
void EditorController::stageBarChangeFromTo(int from, int to) {
  changeStageFromTo(enumFromIndex<EditorStage>(from).value_or(EditorStage::Shake),
                    enumFromIndex<EditorStage>(to).value_or(EditorStage::Shake));
}

// Runs the animated change first and then moves the stage bar to match.
void EditorController::changeStage(EditorStage to) {
  changeStageFromTo(stage(), to);
  stageBar_->setStage(stageIndex(to));
}

void EditorController::changeStageFromTo(EditorStage from, EditorStage to) {
  auto root = view();
  // Interaction stays off until changeStageDidStop runs at the end of the tab bar slide.
  root->setUserInteractionEnabled(false);

  // The new stage's tab bar slides in from the side the stage lies on, the old one out to the other.
  const auto& tabBars = bars_->tabBars();
  const std::shared_ptr<UTTabBar> old = tabBars[static_cast<size_t>(stageIndex(from))];
  const std::shared_ptr<UTTabBar> next = tabBars[static_cast<size_t>(stageIndex(to))];
  const gfx::Rect& rect = bars_->tabBarRect();
  const bool forward = stageIndex(from) < stageIndex(to);
  // The incoming bar goes directly above the outgoing one when that bar is in root; otherwise it
  // is added on top.
  if (old->superview() == root)
    root->insertSubviewAbove(next, old);
  else
    root->addSubview(next);
  // Going forward the new bar starts at x 320 and the old one leaves to x -320; going back it is
  // mirrored. The old != next check keeps a same-stage change from sliding the only bar off
  // screen.
  next->setFrame(rect.offsetBy(forward ? kWidth : -kWidth, 0));
  std::weak_ptr<EditorController> weak = self();
  ui::beginAnimations("changeStage");
  ui::setAnimationCurve(ui::AnimationCurve::EaseInOut);
  ui::setAnimationDuration(kStageSlideDuration);
  ui::setAnimationDidStop([weak, next](const std::string&, bool, const ui::AnimationContext&) {
    if (auto editor = weak.lock()) editor->changeStageDidStop(next);
  });
  next->setFrame(rect);
  if (old != next) old->setFrame(rect.offsetBy(forward ? -kWidth : kWidth, 0));
  ui::commitAnimations();

  // The open tool bar (and its palette) of the Edit stage goes with its tab bar.
  if (auto tools = bars_->slideViewOfTag(old->tag()); EditorBars::isOnScreen(tools)) {
    old->tabArray()->clearSelection();
    if (auto bar = std::dynamic_pointer_cast<UTTabBar>(tools->currentView()))
      bars_->showToolHidePaletteWithAnimation(false, bar, true, true);
  }
  old->tabArray()->clearSelection();

  const auto& canvas = canvasPaintor_->canvasView();
  // Editing is allowed only on Edit, and leaving Edit ends any edit mode. Entering Edit or Share
  // resets scroll and zoom, animated only when coming from Edit.
  canvas->setDisableEditing(to != EditorStage::Edit);
  if (from == EditorStage::Edit) canvas->changeEditMode(CanvasEditMode::None);
  if (to != EditorStage::Shake) canvasPaintor_->resetScrollAndZoomWithAnimation(from == EditorStage::Edit);

  // Only moves into or out of Shake exchange the tray and the canvas; between Edit and Share the
  // canvas stays.
  if (from == EditorStage::Shake || to == EditorStage::Shake) swapContent(from, to);
  // Leaving Edit or Share saves the work, once the stage bar shows the new stage.
  if (from != EditorStage::Shake) {
    // The weak reference and the null check let the posted save do nothing if the editor or its
    // work saver is gone.
    core::RunLoop::main().post([weak] {
      auto editor = weak.lock();
      if (editor && editor->workSave_) editor->workSave_->saveSoon();
    });
  }
  if (to == EditorStage::Share)
    showShareStage(from);
  else if (from == EditorStage::Share)
    hideShareStage();
}

void EditorController::swapContent(EditorStage from, EditorStage to) {
  // Leaving Shake, the canvas replaces the tray; returning to Shake, the tray replaces the canvas.
  const bool leavingShake = from == EditorStage::Shake;
  if (leavingShake) {
    photoBrowser_->view()->removeFromSuperview();
    contentView_->insertSubview(canvasPaintor_->view(), 0);
  } else {
    canvasPaintor_->view()->removeFromSuperview();
    contentView_->insertSubview(photoBrowser_->view(), 0);
  }
  (void)to;
  // Coming from Share the views swap without the push transition.
  if (from == EditorStage::Share) return;
  std::weak_ptr<EditorController> weak = self();
  // The push comes from the right when leaving Shake and from the left when returning, with the
  // same duration and curve as the tab bars.
  contentView_->addTransition({ui::TransitionKind::Push, leavingShake ? ui::Edge::Right : ui::Edge::Left,
                               kStageSlideDuration, ui::AnimationCurve::EaseInOut},
                              [weak](bool) {
                                // Back on the Shake stage the canvas lets its page go once the old page has
                                // slid away.
                                auto editor = weak.lock();
                                // The stage check skips the release if the user has left Shake
                                // again before the transition ended.
                                if (editor && editor->stage() == EditorStage::Shake)
                                  editor->canvasPaintor_->canvasView()->setPage(nullptr);
                              });
}

void EditorController::showShareStage(EditorStage from) {
  updateMetaInfoString();
  auto root = view();
  // The share view goes below the progress overlay so the overlay stays on top.
  if (progress_ && progress_->superview() == root)
    root->insertSubviewBelow(shareView_, progress_);
  else
    root->addSubview(shareView_);
  // The caption bar stays above the share screen's dark backdrop: the work's caption reads in its own gold.
  const auto& captionBar = bars_->tabBars()[static_cast<size_t>(stageIndex(EditorStage::Share))];
  // The caption bar is already in root here, since changeStageFromTo added it before calling this.
  if (captionBar->superview() == root) root->insertSubviewAbove(captionBar, shareView_);
  // The share buttons come in after the stage has settled when it came from the tray.
  const double delay = from == EditorStage::Shake ? kShareButtonsDelayFromShake : 0;
  shareScreen_->showButtonsWithDelay(true, delay, nullptr);
  std::weak_ptr<EditorController> weak = self();
  // The export redraw waits for the same delay as the buttons and is skipped if the stage has
  // changed by then.
  core::RunLoop::main().performAfterDelay(
      delay,
      [weak] {
        auto editor = weak.lock();
        if (editor && editor->stage() == EditorStage::Share)
          editor->canvasPaintor_->canvasView()->redrawForExport(true);
      },
      this);
}

void EditorController::hideShareStage() {
  // Normal drawing comes back at once, while the share view leaves only when its buttons finish.
  canvasPaintor_->canvasView()->redrawForExport(false);
  // The buttons fold away and the screen fades; the view leaves when they are gone, unless the user
  // came back to Share meanwhile.
  std::weak_ptr<EditorController> weak = self();
  shareScreen_->showButtonsWithDelay(false, 0, [weak](const std::string&, bool, const ui::AnimationContext&) {
    auto editor = weak.lock();
    if (editor && editor->stage() != EditorStage::Share) editor->shareView_->removeFromSuperview();
  });
}

void EditorController::changeStageDidStop(const std::shared_ptr<UTTabBar>& next) {
  view()->setUserInteractionEnabled(true);
  // Asks for the guide of the stage just shown; the Share stage waits 0.1 before it.
  doGuideForTagWithDelay(next->tag(), next->tag() == tooltag::kShareStage ? 0.1 : 0);
}

// ---- Shaking and the Shake tab bar ----

void EditorController::doShake() {
  // A shake gesture acts only on the Shake stage, with photos in the tray and no browse thread
  // running; the button path in shakeClicked skips these checks.
  if (stage() != EditorStage::Shake) return;
  if (photoBrowser_->browseView()->threadRunning() || photoBrowser_->trayContents()->getPhotoCount() == 0)
    return;
  photoBrowser_->doShake();
}

void EditorController::shakeClicked() {
  photoBrowser_->doShake();
}

void EditorController::showShakeButtonAnimate(bool show, bool animate) {
  bars_->showShakeButtonAnimate(show, animate);
}

void EditorController::changeFormatImage(const gfx::ImagePtr& image) {
  // Whether the tray holds a photo decides if the icon moves aside for the shake button.
  bars_->changeFormatImage(image, photoBrowser_->trayContents()->hasPhoto());
}

// Builds the caption from the theme and paper names. Single and Instant works, or a missing page,
// get no count; otherwise a count of 1 uses META_CAPTION_IMAGE and 3 uses META_CAPTION_IMAGES with
// "3" as the third value.
void EditorController::updateMetaInfoString() {
  const TrayContents& tray = *photoBrowser_->trayContents();
  const std::string theme = captionThemeName(photoType_);
  const std::string paper = captionPaperName(
      photoType_, tray.paperType().value_or(defaultPaperTypeForPhotoType(photoType_)), tray.paperSubType());
  std::string caption;
  const auto& page = canvasPaintor_->canvasView()->page();
  if (photoType_ == PhotoType::Single || photoType_ == PhotoType::Instant || !page) {
    caption = formatText(localizedText("META_CAPTION"), {theme, paper});
  } else {
    const int count = Page::pageWithPage(*page)->getEffectiveImageCount();
    caption = formatText(localizedText(count == 1 ? "META_CAPTION_IMAGE" : "META_CAPTION_IMAGES"),
                         {theme, paper, std::to_string(count)});
  }
  bars_->metaButton()->setTitle(caption);
}

// ---- The tray's reports ----

void EditorController::addInstantDefaultBalloon(Page& page) {
  // Instant works get a text balloon in the page's instant text rect, with a white body, a hidden
  // black edge and pink text at full alpha. The rect comes from the canvas's page bound rect and
  // inset, so the canvas must already be laid out.
  const auto& canvas = canvasPaintor_->canvasView();
  auto balloon = Balloon::create(BalloonBodyType::Text, false);
  const gfx::Rect pageRect = page.calcPageRectWithInset(canvas->pageBoundRect(), canvas->pageInset());
  balloon->setBodyRect(page.getInstantTextRect(pageRect.size));
  balloon->setBodyColor(gfx::Color::white());
  balloon->setEdgeColor(gfx::Color::black());
  balloon->setTextColor(gfx::Color::fromRGB255(255, 0, 151));
  balloon->setEdgeVisible(false);
  balloon->setAlpha(1.0);
  balloon->setFontName("MarkerFelt-Thin");
  page.items().push_back(balloon);
}

void EditorController::gotoStageWithPage(const std::shared_ptr<Page>& page, EditorStage to) {
  // A null page is ignored. The Instant balloon is added before the canvas gets the page, so the
  // balloon shows with it.
  if (!page) return;
  if (photoType_ == PhotoType::Instant) addInstantDefaultBalloon(*page);
  canvasPaintor_->canvasView()->setPage(page);
  changeStage(to);
}

void EditorController::browseViewControllerGotoEditWithPage(std::shared_ptr<Page> page) {
  gotoStageWithPage(page, EditorStage::Edit);
}

void EditorController::browseViewControllerGotoShareWithPage(std::shared_ptr<Page> page) {
  gotoStageWithPage(page, EditorStage::Share);
}

void EditorController::browseViewControllerDidPhotoCountChanged(int count) {
  // The shake button shows, animated, for any count but zero.
  showShakeButtonAnimate(count != 0, true);
}

void EditorController::browseViewControllerNeedsChangeFormatImage(gfx::ImagePtr image) {
  changeFormatImage(image);
}

std::optional<ImportedPhoto> EditorController::importImageAtIndex(const gfx::ImagePtr& image, int index) {
  // On failure the error is logged, an alert is shown and nullopt tells the cell to keep its
  // photo; on success the stored image and its tray index are returned.
  auto stored = photoBrowser_->trayContents()->importImageAtIndex(image, index);
  if (!stored) {
    core::log("The photo could not be stored in the tray: %s", stored.error().c_str());
    // Told as the tray tells of the photos it could not take; the cell keeps its photo.
    // A cell's photo has no file name of its own: it is named as the tray names its photos.
    BrowseView::showLoadFailedAlert({PhotoLoadFailure{localizedText("photo"), PhotoLoadProblem::NotStored}});
    return std::nullopt;
  }
  return ImportedPhoto{stored->image, stored->index};
}

// ---- Leaving and the settings ----

void EditorController::stageBarHomeClicked() {
  // Confirmation is asked only when the tray holds images; a confirmed alert returns home through
  // clickedButtonAtIndex.
  if (!photoBrowser_->trayContents()->getImages().empty()) {
    showConfirmAlert(kReturnHomeAlert, localizedText("RETURN_HOME"), localizedText("RETURN_HOME_ASK"),
                     std::static_pointer_cast<ui::AlertViewDelegate>(self()), std::nullopt, std::nullopt);
    return;
  }
  returnHome();
}

void EditorController::returnHome() {
  // The work is discarded even when no delegate is left to close the editor.
  discardWork();
  if (auto owner = delegate()) owner->editorControllerWantClose();
}

void EditorController::requestGoToGallery() {
  discardWork();
  if (auto owner = delegate()) owner->editorControllerWantGoToGallery();
}

void EditorController::stageBarSettingClicked() {
  // Without a settings maker the tap only logs and nothing is shown.
  if (!settingsMaker_) {
    core::log("The settings are not available");
    return;
  }
  std::weak_ptr<EditorController> weak = self();
  // The maker may return null, and then nothing is presented; settingsDidEnd applies the changes
  // and dismisses the settings.
  auto settings = settingsMaker_(view()->bounds(), [weak](const EditorSettingsChanges& changes) {
    if (auto editor = weak.lock()) editor->settingsDidEnd(changes);
  });
  if (settings) presentViewController(settings, true);
}

void EditorController::settingsDidEnd(const EditorSettingsChanges& changes) {
  const auto& canvas = canvasPaintor_->canvasView();
  // Each flagged change re-reads its stored default and hands it to the canvas.
  if (changes.backgroundColor)
    canvas->frameBackgroundColorChanged(archivedObjectDefault(kBackgroundColorKey));
  if (changes.frameBorderColor) canvas->frameColorChanged(archivedObjectDefault(kFrameBorderColorKey));
  // The high-quality question is asked only when some tray photo has no original; answering with
  // button 1 returns home through clickedButtonAtIndex.
  if (changes.toHighQuality && photoBrowser_->trayContents()->hasPhotoWithoutOriginal())
    showConfirmAlert(kHighQualityAlert, localizedText("HIGH_QUALITY_TITLE"), localizedText("HIGH_QUALITY"),
                     std::static_pointer_cast<ui::AlertViewDelegate>(self()),
                     localizedText("HIGH_QUALITY_YES"), localizedText("HIGH_QUALITY_NO"));
  if (changes.enableZoom) canvasPaintor_->enableZoom(boolDefault(kEnableZoomCanvasKey));
  // The settings are dismissed in every case, after any alert has been raised.
  dismissViewController(true);
}

void EditorController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  // Only button index 1 acts; any other index leaves the editor as it is. Resetting to Shake fires
  // the stage bar's Shake tab rather than calling changeStage.
  if (buttonIndex != 1) return;
  switch (alert.tag()) {
    case kReturnHomeAlert:
    case kHighQualityAlert:
      returnHome();
      break;
    case kResetToShakeAlert:
      stageBar_->triggerClicked(stageIndex(EditorStage::Shake));
      break;
    default:
      break;
  }
}

}  // namespace quilt
