/*
 * Makes the home screen's start-up choice and routes between it and the screens it presents.
 * viewDidLoad builds the picture, tagline, indicator and menu, then defers startUpDecision by one
 * loop turn. That shows the notice or goes on to startUpProcess, which offers to resume, opens the
 * camera or animates the menu in. Each presented screen closes through a delegate answer that sets
 * appearAction_ and dismisses. viewDidAppear then runs doAppearAction on the next turn, and
 * loading a gallery work copies its folder on a worker thread before the editor opens on the main
 * loop.
 */
#include "shell/quiltorama_controller.h"

#include <cstdlib>
#include <ctime>

#include "foundation/app_settings.h"
#include "foundation/app_values.h"
#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/device_checks.h"
#include "foundation/file_utilities.h"
#include "foundation/localized_text.h"
#include "foundation/network_checks.h"
#include "foundation/ui/alerts.h"
#include "foundation/ui/art_caption.h"
#include "foundation/ui/control_factories.h"
#include "foundation/working_files.h"
#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/core/thread.h"
#include "platform/ui/application.h"
#include "shell/home_menu_layout.h"
#include "shell/info_page_controller.h"
#include "shell/logo_view.h"
#include "shell/store_links.h"

namespace quilt {

namespace {

// The background thread that copies a gallery work into local/current while the indicator turns.
constexpr const char* kCopyThreadName = "gallery copy";

// The tagline lies on the start picture, in its soft grey and slanted.
const ArtCaptionStyle kTaglineStyle{"Verdana-Italic", 10.5, gfx::Color::fromRGB255(96, 96, 96),
                                    gfx::TextAlignment::Left, 8};

}  // namespace

// The factory may be null; presentEditor and doGallery check it and log instead of presenting.
QuiltoramaController::QuiltoramaController(std::shared_ptr<HomeScreenFactory> factory)
    : factory_(std::move(factory)) {}

QuiltoramaController::~QuiltoramaController() {
  // Drops every delayed call registered with this as owner, so none fires after destruction; the
  // closures also hold only weak pointers.
  core::RunLoop::main().cancelDelayedCalls(this);
}

std::shared_ptr<QuiltoramaController> QuiltoramaController::self() {
  // Needs the controller to be owned by a shared_ptr already, so it cannot be used from the
  // constructor.
  return std::static_pointer_cast<QuiltoramaController>(shared_from_this());
}

std::shared_ptr<ui::Button> QuiltoramaController::buttonWithTag(int tag) {
  // Null before the view is loaded, when no view has the tag, or when the tagged view is not a
  // Button.
  if (!isViewLoaded()) return nullptr;
  return std::dynamic_pointer_cast<ui::Button>(view()->viewWithTag(tag));
}

void QuiltoramaController::viewDidLoad() {
  ViewController::viewDidLoad();
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  const HomeMenuLayout layout = homeMenuLayout(isTallPhone());
  auto background = imageViewNamedInFrame(layout.backgroundImage, view()->bounds());
  view()->addSubview(background);
  auto tagline = makeArtCaption(localizedText(kTaglineKey), kTaglineStyle, layout.tagline.x, layout.tagline.y,
                                layout.taglineWidth);
  view()->addSubview(tagline);

  // Made here but only added to the view by showProgress.
  indicator_ = makeActivityIndicator(view()->bounds(), ui::ActivityIndicatorViewStyle::WhiteLarge, 1);

  // Guards against building a second menu if the view loads again.
  if (!menuBuilt_) {
    menuBuilt_ = true;
    // Built fully visible; an animated start-up sets the alphas to zero again and fades them in.
    makeButtonWithAlpha(1.0);
    // Decided once the view is in its window, so that an alert lies over the menu.
    std::weak_ptr<QuiltoramaController> weak = self();
    core::RunLoop::main().performAfterDelay(
        0,
        [weak] {
          if (auto controller = weak.lock()) controller->startUpDecision();
        },
        this);
  }
  // The first viewDidAppear therefore does nothing, and doAppearAction then leaves
  // kAppearBlinkLogo for later appearances.
  appearAction_ = kAppearNothing;
}

void QuiltoramaController::startUpDecision() {
  // The notice's answer comes back in clickedButtonAtIndex under kNoticeAlert, which records it
  // and then runs startUpProcess.
  if (needsPIPChangeNotice())
    showAlert(kNoticeAlert, localizedText("NOTICE_TITLE"), localizedText("NOTICE_MSG"), self(), std::nullopt);
  else
    startUpProcess();
}

void QuiltoramaController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  std::weak_ptr<QuiltoramaController> weak = self();
  core::RunLoop::main().performAfterDelay(
      0,
      [weak] {
        if (auto controller = weak.lock()) controller->doAppearAction();
      },
      this);
}

void QuiltoramaController::doAppearAction() {
  const int action = appearAction_;
  // Reset before acting so each requested action runs once; an appearance no delegate answer
  // prepared just blinks the logo.
  appearAction_ = kAppearBlinkLogo;
  switch (action) {
    case kAppearBlinkLogo:
      blinkLogo(kLogoBlinkDelay);
      break;
    case kAppearOpenGallery:
      doGallery();
      // Stops the indicator that editorControllerWantGoToGallery started before the dismissal.
      stopProgress();
      break;
    case kAppearLoadForEdit:
      startWithLoad(EditorStage::Edit);
      break;
    case kAppearLoadForShare:
      startWithLoad(EditorStage::Share);
      break;
    default:
      break;
  }
}

void QuiltoramaController::startUpProcess() {
  // Read once here and kept, because the resume alert's answer needs it later.
  needDirectCamera_ = directCameraEnabled();
  if (fileExistsAtPath(savedStatePath())) {
    // Answered in clickedButtonAtIndex: button 1 resumes, any other discards the saved state.
    showConfirmAlert(kResumeAlert, localizedText("RESUME"), localizedText("RESUME_ASK"), self(), std::nullopt,
                     std::nullopt);
  } else if (needDirectCamera_) {
    std::weak_ptr<QuiltoramaController> weak = self();
    // Deferred one loop turn and registered with this as owner, so the destructor cancels it.
    core::RunLoop::main().performAfterDelay(
        0,
        [weak] {
          if (auto controller = weak.lock()) controller->startWithCamera();
        },
        this);
  } else {
    showAllButtonWithAnimation(true);
  }
}

// ---- Actions ----

void QuiltoramaController::themeClicked(int tag) {
  // The rating prompt takes the tap: the theme does not start, and the user must tap again.
  if (doAskRate()) return;
  // Tags are photo type + 1, so the tag 2 button opens PhotoType 1.
  startWithTheme(static_cast<PhotoType>(tag - 1));
}

void QuiltoramaController::buttonClicked(int tag) {
  switch (tag) {
    case kGalleryTag:
      doGallery();
      break;
    case kSettingTag: {
      auto settings = PropertyView::create(view()->bounds());
      settings->setDelegate(self());
      // The settings view is wrapped in a plain controller so it can be presented. Its delegate
      // answer, propertyViewDidEnd, dismisses it after it has saved.
      auto holder = std::make_shared<ui::ViewController>();
      holder->setView(settings);
      presentViewController(holder, true);
      break;
    }
    case kInfoTag: {
      auto info = std::make_shared<InfoPageController>();
      info->setModalTransitionStyle(ui::ModalTransitionStyle::CoverVertical);
      presentViewController(info, true);
      break;
    }
    case kLogoTag:
      // The logo view is laid over this screen rather than presented.
      view()->addSubview(LogoView::create(view()->bounds()));
      break;
    default:
      break;
  }
}

bool QuiltoramaController::doAskRate() {
  if (!shouldAskForRating()) return false;
  showChoiceAlert(kRateAlert, localizedText("ASK_RATE"), localizedText("ASK_RATE_DESC"), self(),
                  localizedText("ASK_RATE_YES"), localizedText("DONT_ASK"), localizedText("REMIND_ME_LATER"));
  return true;
}

void QuiltoramaController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  switch (alert.tag()) {
    case kResumeAlert:
      if (buttonIndex == 1) {
        startWithSave();
      } else {
        (void)removeSavedState();
        if (needDirectCamera_)
          startWithCamera();
        else
          blinkLogo(kLogoBlinkDelay);
      }
      break;
    case kRateAlert:
      // 1 opens the store page and 2 stops further asking; both set the rated key. Any other
      // answer leaves the key as it was.
      if (buttonIndex == 1) {
        setBoolDefault(kAppStoreRatedKey, true);
        openStorePage(storeAppPage(kQuiltoramaStoreId));
      } else if (buttonIndex == 2) {
        setBoolDefault(kAppStoreRatedKey, true);
      }
      break;
    case kNoticeAlert:
      // Recorded before continuing, so the start-up goes on to its usual choice right after the
      // notice.
      setBoolDefault(kNotifiedChangeToPIPKey, true);
      startUpProcess();
      break;
    default:
      break;
  }
}

// ---- Starting the next screen ----

void QuiltoramaController::presentEditor(const EditorOpening& opening, std::function<void()> presented) {
  // With no factory or no editor, nothing is presented and presented is never called.
  auto editor = factory_ ? factory_->makeEditor(opening, self()) : nullptr;
  if (!editor) {
    core::log("The editor is not available");
    return;
  }
  editor->setModalTransitionStyle(ui::ModalTransitionStyle::FlipHorizontal);
  presentViewController(editor, true);
  if (presented) presented();
}

void QuiltoramaController::doGallery() {
  auto album = factory_ ? factory_->makeAlbum(self()) : nullptr;
  if (!album) {
    core::log("The gallery is not available");
    return;
  }
  album->setModalTransitionStyle(ui::ModalTransitionStyle::CoverVertical);
  presentViewController(album, true);
}

void QuiltoramaController::startWithTheme(PhotoType photoType) {
  (void)resetCurrentDirectory();
  presentEditor(EditorOpening::newWork(photoType));
}

void QuiltoramaController::startWithCamera() {
  (void)resetCurrentDirectory();
  presentEditor(EditorOpening::newWork(directCameraTheme(), true),
                [this] { showAllButtonWithAnimation(false); });
}

void QuiltoramaController::startWithSave() {
  // local/current holds the saved work's photos: it is not emptied.
  presentEditor(EditorOpening::storedWork(savedStatePath(), -1),
                [this] { showAllButtonWithAnimation(false); });
}

void QuiltoramaController::startWithLoad(EditorStage stage) {
  // Without a chosen folder, it only stops the indicator that the gallery's answer started.
  if (!loadRoot_) {
    stopProgress();
    return;
  }
  // The copy runs on a worker while the main loop keeps the indicator turning. The gallery folder replaces
  // local/current as a whole or not at all: a failed copy leaves the current work as it was.
  const std::string source = *loadRoot_;
  const std::string current = documentPath("local/current");
  std::weak_ptr<QuiltoramaController> weak = self();
  core::detachThread(kCopyThreadName, [weak, source, current, stage] {
    const bool copied = copyFileReplacing(source, current);
    // Only the result travels back; presenting and alerts happen on the main loop.
    core::RunLoop::main().post([weak, copied, current, stage] {
      auto controller = weak.lock();
      if (!controller) return;
      if (copied) {
        controller->presentEditor(EditorOpening::storedWork(current + "/save.dat", static_cast<int>(stage)),
                                  [controller] { controller->showAllButtonWithAnimation(false); });
      } else {
        // Without a delegate, the alert needs no answer.
        showAlert(kGalleryOpenFailedAlert, "", localizedText("GALLERY_OPEN_FAILED"), nullptr, std::nullopt);
      }
      // Runs on both outcomes, after presentEditor has returned.
      controller->stopProgress();
    });
  });
}

// ---- The busy indicator ----

void QuiltoramaController::startProgress() {
  // Cleared so that the posted showProgress may act; a stopProgress before it runs sets the flag
  // again.
  progressHalt_ = false;
  // Shown on the next turn of the loop, once the answer that started it has returned; a stop meanwhile
  // keeps it away.
  std::weak_ptr<QuiltoramaController> weak = self();
  core::RunLoop::main().post([weak] {
    if (auto controller = weak.lock()) controller->showProgress();
  });
}

void QuiltoramaController::showProgress() {
  if (progressHalt_ || !indicator_) return;
  view()->addSubview(indicator_);
  indicator_->startAnimating();
}

void QuiltoramaController::stopProgress() {
  // Set even without an indicator, so a pending showProgress is cancelled.
  progressHalt_ = true;
  if (!indicator_) return;
  indicator_->stopAnimating();
  indicator_->removeFromSuperview();
}

// ---- Delegate answers ----

void QuiltoramaController::propertyViewDidEnd(PropertyView&) {
  dismissViewController(true);
}

void QuiltoramaController::albumControllerDidClose(ui::ViewController&) {
  appearAction_ = kAppearBlinkLogo;
  dismissViewController(true);
}

void QuiltoramaController::albumControllerDidDoneWithDirectoryGotoShare(ui::ViewController&,
                                                                        const std::string& directory,
                                                                        bool gotoShare) {
  startProgress();
  // Kept for startWithLoad, which runs from doAppearAction once this view reappears after the
  // dismissal.
  loadRoot_ = directory;
  appearAction_ = gotoShare ? kAppearLoadForShare : kAppearLoadForEdit;
  dismissViewController(true);
}

void QuiltoramaController::editorControllerWantClose() {
  appearAction_ = kAppearBlinkLogo;
  dismissViewController(true);
}

void QuiltoramaController::editorControllerWantGoToGallery() {
  startProgress();
  // The indicator keeps turning across the dismissal until doAppearAction opens the gallery and
  // stops it.
  appearAction_ = kAppearOpenGallery;
  dismissViewController(true);
}

}  // namespace quilt
