#include "shell/album_controller.h"

#include <algorithm>
#include <cmath>

#include "foundation/defaults_access.h"
#include "foundation/device_checks.h"
#include "foundation/file_utilities.h"
#include "foundation/localized_text.h"
#include "foundation/ui/alerts.h"
#include "foundation/ui/control_factories.h"
#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/core/thread.h"
#include "platform/graphics/font.h"
#include "platform/ui/animations.h"
#include "shell/album_bar.h"
#include "shell/album_images.h"
#include "shell/album_meta.h"
#include "shell/album_rate_view.h"

namespace quilt {

namespace {

constexpr const char* kOffsetKey = "AlbumControllerX";
constexpr double kStripHeight = 436;
constexpr double kImageBox = 260;
constexpr double kPageInset = 30;
constexpr double kPageTop = 60;
const gfx::Color kTitleColour = gfx::Color::fromRGB255(97, 194, 159);

bool hasImage(const ui::Button& button) {
  return button.imageForState(ui::ControlStateNormal) != nullptr;
}

std::string folderOf(const UTButton& button) {
  const auto* folder = std::any_cast<std::string>(&button.extra());
  return folder ? *folder : std::string();
}

// The strip around the open panel: a tap on it counts as a tap on the panel's empty part.
class PanelSurround : public ui::View {
 public:
  PanelSurround(const gfx::Rect& frame, std::weak_ptr<AlbumPanelView> panel)
      : ui::View(frame), panel_(std::move(panel)) {}
  void touchesBegan(const ui::TouchSet&, const ui::Event&) override {}
  void touchesMoved(const ui::TouchSet&, const ui::Event&) override {}
  void touchesCancelled(const ui::TouchSet&, const ui::Event&) override {}
  void touchesEnded(const ui::TouchSet&, const ui::Event&) override {
    if (auto panel = panel_.lock()) panel->tapped();
  }

 private:
  std::weak_ptr<AlbumPanelView> panel_;
};

}  // namespace

AlbumController::AlbumController(std::function<AlbumList()> listSource)
    : listSource_(std::move(listSource)), removeWork_(removeFileAtPath) {}

AlbumController::~AlbumController() {
  if (loader_) loader_->stop();
  core::RunLoop::main().cancelDelayedCalls(this);
  if (scrollView_) setIntDefault(kOffsetKey, static_cast<int64_t>(scrollView_->contentOffset().x));
}

std::shared_ptr<AlbumController> AlbumController::self() {
  return std::static_pointer_cast<AlbumController>(shared_from_this());
}

void AlbumController::viewDidLoad() {
  ViewController::viewDidLoad();
  std::weak_ptr<AlbumController> weak = self();
  yOff_ = isTallPhone() ? 44 : 0;
  logMemoryUsage(std::string("gallery open"));
  focus_ = -1;
  loader_ = std::make_unique<AlbumLoader>(
      [weak](const gfx::ImagePtr& image, const std::weak_ptr<UTButton>& button) {
        if (auto controller = weak.lock()) controller->refreshImage(image, button);
      });
  list_ = listSource_ ? listSource_() : makeAlbumList();

  view()->addSubview(
      imageViewNamedInFrame(isTallPhone() ? "bgAlbum1136.png" : "bgAlbum.png", view()->bounds()));

  scrollView_ = std::make_shared<ui::ScrollView>(gfx::Rect{0, yOff_ + 44, kPageWidth, kStripHeight});
  scrollView_->setPagingEnabled(true);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setContentSize({list_.count() * kPageWidth, kStripHeight});
  view()->addSubview(scrollView_);

  view()->addSubview(makeAlbumBar(localizedText("GALLERY_TITLE"), [weak] {
    if (auto controller = weak.lock()) controller->closeClicked();
  }));

  for (int i = 0; i < list_.count(); ++i) {
    core::CleanupScope page;
    auto button = makePage(i, list_.folders[static_cast<size_t>(i)]);
    scrollView_->addSubview(button);
    pages_.push_back(button);
  }

  // A stored offset beyond the last page (or before the first) opens at the nearest page.
  const double contentWidth = scrollView_->contentSize().width;
  double x = static_cast<double>(intDefault(kOffsetKey));
  if (x + kPageWidth > contentWidth) x = contentWidth - kPageWidth;
  x = std::max(x, 0.0);
  scrollView_->setContentOffset({x, 0}, false);
  scrollView_->setDelegate(weak);

  makeCounter();
  updateFocusAtPrompt(static_cast<int>(std::floor((x + kPageWidth / 2) / kPageWidth)), true);
}

std::shared_ptr<UTButton> AlbumController::makePage(int index, const std::string& folder) {
  const gfx::Rect frame = albumFittedFrame(pngPixelSize(folder + "/" + kAlbumImageFileName), kImageBox,
                                           kPageInset + kPageWidth * index, kPageTop);
  auto button = std::make_shared<UTButton>(frame);
  button->setExtra(folder);
  button->setTag(index + 1);
  button->setAdjustsImageWhenHighlighted(false);
  std::weak_ptr<AlbumController> weak = self();
  std::weak_ptr<UTButton> weakButton = button;
  button->addAction(ui::ControlEventTouchUpInside, [weak, weakButton](ui::Control&, const ui::Event*) {
    auto controller = weak.lock();
    auto page = weakButton.lock();
    if (controller && page) controller->themeClicked(page);
  });

  const auto meta = readAlbumMeta(folder);
  if (!meta) return button;
  const double width = frame.width(), height = frame.height();
  if (!meta->tutorial) {
    auto stars = std::make_shared<AlbumRateView>(
        gfx::Rect{std::trunc((width - 140) / 2), height - 4, 140, 44}, meta->rate, false);
    stars->setTag(kRateViewTag);
    button->addSubview(stars);
  }
  auto title = makeLabel(gfx::Rect{-std::trunc((kImageBox - width) / 2), -30, kImageBox, 20}, meta->title,
                         gfx::Font::named("Georgia", 15), gfx::TextAlignment::Center, kTitleColour,
                         gfx::Color::clear());
  title->setNumberOfLines(1);
  title->setShadowColor(gfx::Color::black());
  title->setShadowOffset({1, 1});
  title->setTag(kTitleLabelTag);
  button->addSubview(title);
  if (meta->quality) button->addSubview(imageViewNamed("iconPhotoHigh.png"));
  return button;
}

void AlbumController::makeCounter() {
  counter_ = buttonWithTagFrame(kCounterTag, {128, yOff_ + 406, 64, 64});
  setButtonImageNamed(*counter_, "bgThemeCounter.png");
  std::weak_ptr<AlbumController> weak = self();
  counter_->addAction(ui::ControlEventTouchUpInside, [weak](ui::Control&, const ui::Event*) {
    if (auto controller = weak.lock()) controller->listClicked();
  });
  const double w = counter_->bounds().width(), h = counter_->bounds().height();
  const auto font = gfx::Font::named("Georgia-Italic", 20);
  labelCount_ = makeLabel({0, 0, w, h / 2 - 2}, getDisplayCountString(), font, gfx::TextAlignment::Center,
                          gfx::Color::white(), gfx::Color::clear());
  // The total in a grey light enough to read at 4.5:1 on the counter.
  labelTotal_ = makeLabel({0, h / 2, w, h / 2 - 10}, getDisplayTotalString(), font,
                          gfx::TextAlignment::Center, gfx::Color{0.67, 0.67, 0.67, 1}, gfx::Color::clear());
  labelCount_->setNumberOfLines(1);
  labelTotal_->setNumberOfLines(1);
  labelCount_->setUserInteractionEnabled(false);
  labelTotal_->setUserInteractionEnabled(false);
  counter_->addSubview(labelCount_);
  counter_->addSubview(labelTotal_);
  view()->addSubview(counter_);
}

void AlbumController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  if (loader_ && !loader_->isStarted() && !loader_->isStopped()) loader_->start();
}

std::string AlbumController::getDisplayCountString() const {
  if (pages_.empty() || focus_ < 0) return "-";
  const int n = contentCount() - focus_;
  const int t = list_.tutorialCount;
  // Appended rather than "t" + number: GCC 12 warns falsely (-Wrestrict) about the latter when optimising.
  return t < n ? std::to_string(n - t) : std::string("t").append(std::to_string(t - n + 1));
}

std::string AlbumController::getDisplayTotalString() const {
  const int works = list_.workCount();
  return works > 0 ? std::to_string(works) : "-";
}

void AlbumController::refreshLabels() {
  if (labelCount_) labelCount_->setText(getDisplayCountString());
  if (labelTotal_) labelTotal_->setText(getDisplayTotalString());
}

// ---- Focus and loading ----

void AlbumController::updateFocusAtPrompt(int index, bool prompt) {
  const int count = contentCount();
  if (count == 0) return;
  const int k = std::clamp(index, 0, count - 1);
  const int old = focus_;
  if (k != focus_) {
    focus_ = k;
    if (labelCount_) labelCount_->setText(getDisplayCountString());
  }

  window_ = albumLoadWindow(count, old, k);
  std::vector<AlbumLoadRequest> queue;
  auto request = [&](int page) {
    const auto& button = pages_[static_cast<size_t>(page)];
    queue.push_back({folderOf(*button) + "/" + kAlbumImageFileName, button});
  };
  const auto& focused = pages_[static_cast<size_t>(k)];
  if (!hasImage(*focused)) {
    if (prompt)
      setButtonImage(*focused,
                     loadAlbumImage(folderOf(*focused) + "/" + kAlbumImageFileName, kAlbumImageMaxEdge));
    else
      request(k);
  }
  for (int page : window_.neighbours)
    if (!hasImage(*pages_[static_cast<size_t>(page)])) request(page);

  for (int page = 0; page < count; ++page) {
    auto& button = *pages_[static_cast<size_t>(page)];
    if (window_.contains(page) || !hasImage(button)) continue;
    const long held = button.imageForState(ui::ControlStateNormal).use_count();
    clearButtonImages(button);
    core::log("release: page %d (image held %ld times)", page, held);
    logMemoryUsage(std::string("release"));
  }
  if (loader_) loader_->replaceQueue(std::move(queue));
}

void AlbumController::refreshImage(const gfx::ImagePtr& image, const std::weak_ptr<UTButton>& button) {
  auto page = button.lock();
  if (!page || !image) return;
  // A page the focus has left while its image was decoding stays empty: the window's limit holds.
  const int index = indexOfPage(*page);
  if (index < 0 || !window_.contains(index)) return;
  setButtonImage(*page, image);
  logMemoryUsage(std::string("refresh"));
}

std::vector<int> AlbumController::pagesWithImage() const {
  std::vector<int> held;
  for (int i = 0; i < contentCount(); ++i)
    if (hasImage(*pages_[static_cast<size_t>(i)])) held.push_back(i);
  return held;
}

int AlbumController::indexOfPage(const UTButton& button) const {
  for (size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i].get() == &button) return static_cast<int>(i);
  return -1;
}

void AlbumController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  const int page = static_cast<int>(std::floor((scrollView.contentOffset().x + kPageWidth / 2) / kPageWidth));
  if (page != focus_) updateFocusAtPrompt(page, false);
}

// ---- Closing and the chooser ----

void AlbumController::closeClicked() {
  if (loader_) loader_->stop();
  if (auto delegate = delegate_.lock()) delegate->albumControllerDidClose(*this);
}

void AlbumController::listClicked() {
  auto chooser = std::make_shared<AlbumPickingController>(list_);
  chooser->setDelegate(self());
  presentViewController(chooser, true);
}

void AlbumController::albumPickingControllerDidClose(AlbumPickingController&) {
  dismissViewController(true);
}

void AlbumController::albumPickingControllerDidDoneWithIndex(AlbumPickingController&, int index) {
  if (index >= 0 && index < contentCount()) {
    updateFocusAtPrompt(index, true);
    scrollView_->setContentOffset({index * kPageWidth, 0}, false);
  }
  dismissViewController(true);
}

// ---- The panel ----

void AlbumController::setPanelMode(bool open) {
  scrollView_->setScrollEnabled(!open);
  counter_->setEnabled(!open);
  labelCount_->setEnabled(!open);
  labelTotal_->setEnabled(!open);
}

void AlbumController::themeClicked(const std::shared_ptr<UTButton>& button) {
  if (backPanel_ || buttonSaved_) return;
  const int index = indexOfPage(*button);
  if (index < 0) return;
  buttonSaved_ = button;
  setPanelMode(true);
  panelTarget_ = index;
  backPanel_ = AlbumPanelView::create(
      {panelTarget_ * kPageWidth + kPageInset, kPageTop, kImageBox, kImageBox}, folderOf(*button));
  backPanel_->setDelegate(self());
  panelSurround_ = std::make_shared<PanelSurround>(gfx::Rect{gfx::Point{}, scrollView_->contentSize()},
                                                   std::weak_ptr<AlbumPanelView>(backPanel_));

  ui::beginAnimations();
  ui::setAnimationDuration(0.3);
  ui::setAnimationBeginsFromCurrentState(true);
  ui::setAnimationTransition(ui::TransitionKind::FlipFromLeft, scrollView_, true);
  button->removeFromSuperview();
  scrollView_->addSubview(panelSurround_);
  scrollView_->addSubview(backPanel_);
  ui::commitAnimations();
}

void AlbumController::dismissBackPanelWithRemove(bool remove) {
  if (!backPanel_ || !buttonSaved_) return;
  view()->setUserInteractionEnabled(false);
  std::weak_ptr<AlbumController> weak = self();
  ui::beginAnimations();
  ui::setAnimationBeginsFromCurrentState(true);
  if (remove) {
    buttonSaved_->setHidden(true);
    ui::setAnimationTransition(ui::TransitionKind::CurlUp, scrollView_, true);
    ui::setAnimationDuration(0.4);
    ui::setAnimationDelay(0.2);
    ui::setAnimationDidStop([weak](const std::string&, bool, const ui::AnimationContext&) {
      if (auto controller = weak.lock()) controller->removeDidStop();
    });
  } else {
    ui::setAnimationTransition(ui::TransitionKind::FlipFromRight, scrollView_, true);
    ui::setAnimationDuration(0.3);
    ui::setAnimationDidStop([weak](const std::string&, bool, const ui::AnimationContext&) {
      if (auto controller = weak.lock()) controller->dissmisPanelDidStop();
    });
  }
  backPanel_->removeFromSuperview();
  panelSurround_->removeFromSuperview();
  panelSurround_ = nullptr;
  // Back in its place among the pages, below the next page that is in the strip.
  std::shared_ptr<ui::View> next;
  for (size_t i = static_cast<size_t>(panelTarget_) + 1; i < pages_.size() && !next; ++i)
    if (pages_[i]->superview().get() == scrollView_.get()) next = pages_[i];
  if (next)
    scrollView_->insertSubviewBelow(buttonSaved_, next);
  else
    scrollView_->addSubview(buttonSaved_);
  ui::commitAnimations();
  setPanelMode(false);
  backPanel_ = nullptr;
}

void AlbumController::dissmisPanelDidStop() {
  buttonSaved_ = nullptr;
  view()->setUserInteractionEnabled(true);
}

void AlbumController::albumPanelViewDidChangeRate(AlbumPanelView&, int rate) {
  if (!buttonSaved_) return;
  if (auto stars = std::dynamic_pointer_cast<AlbumRateView>(buttonSaved_->viewWithTag(kRateViewTag)))
    stars->setRate(rate);
}

void AlbumController::albumPanelViewDidChangeTitle(AlbumPanelView&, const std::string& title) {
  if (!buttonSaved_) return;
  if (auto label = std::dynamic_pointer_cast<ui::Label>(buttonSaved_->viewWithTag(kTitleLabelTag)))
    label->setText(title);
}

void AlbumController::albumPanelViewDidClose(AlbumPanelView&) {
  dismissBackPanelWithRemove(false);
}

bool AlbumController::isTutorialFolder(const std::string& folder) const {
  const auto found = std::find(list_.folders.begin(), list_.folders.end(), folder);
  return found == list_.folders.end() || list_.isTutorial(static_cast<int>(found - list_.folders.begin()));
}

void AlbumController::albumPanelViewDidActionClicked(AlbumPanelView&, int action) {
  if (!buttonSaved_) return;
  const std::string folder = folderOf(*buttonSaved_);
  if (action == AlbumPanelView::kActionRemove) {
    // Only a saved work can go: the sample works belong to the application.
    if (isTutorialFolder(folder))
      showAlert(kCantRemoveTutorialAlert, "", localizedText("ALBUM_CANT_TUTORIAL"), nullptr, std::nullopt);
    else
      showConfirmAlert(kRemoveAlert, "", localizedText("ALBUM_REMOVE"), self(), std::nullopt, std::nullopt);
    return;
  }
  if (action != AlbumPanelView::kActionEdit && action != AlbumPanelView::kActionShare) return;
  if (loader_) loader_->stop();
  if (auto delegate = delegate_.lock())
    delegate->albumControllerDidDoneWithDirectoryGotoShare(*this, folder,
                                                           action == AlbumPanelView::kActionShare);
}

void AlbumController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  if (alert.tag() == kRemoveAlert && buttonIndex == 1) dismissBackPanelWithRemove(true);
}

void AlbumController::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
  if (backPanel_)
    backPanel_->tapped();
  else
    ui::ViewController::touchesEnded(touches, event);
}

// ---- Removing a work ----

void AlbumController::removeDidStop() {
  if (!buttonSaved_) return;
  // The folder goes first: a work that cannot be deleted keeps its page.
  if (auto removed = removeWork_(folderOf(*buttonSaved_)); !removed) {
    core::log("gallery: the work could not be removed: %s", removed.error().c_str());
    removeFailed();
    return;
  }
  std::weak_ptr<AlbumController> weak = self();
  const int index = indexOfPage(*buttonSaved_);
  if (index == contentCount() - 1) {
    const double x = std::max(0.0, scrollView_->contentOffset().x - kPageWidth);
    scrollView_->setContentOffset({x, 0}, true);
    core::RunLoop::main().performAfterDelay(
        0.5,
        [weak] {
          if (auto controller = weak.lock()) controller->removeDidStop2();
        },
        this);
    return;
  }
  ui::animate(
      0.3,
      [&] {
        for (size_t i = static_cast<size_t>(index) + 1; i < pages_.size(); ++i) {
          gfx::Point centre = pages_[i]->center();
          centre.x -= kPageWidth;
          pages_[i]->setCenter(centre);
        }
      },
      [weak](bool) {
        if (auto controller = weak.lock()) controller->removeDidStop2();
      });
}

void AlbumController::removeDidStop2() {
  if (!buttonSaved_) return;
  const int index = indexOfPage(*buttonSaved_);
  buttonSaved_->removeFromSuperview();
  if (index >= 0) {
    pages_.erase(pages_.begin() + index);
    list_.folders.erase(list_.folders.begin() + index);
  }
  // The tags keep telling each page's index.
  for (size_t i = 0; i < pages_.size(); ++i) pages_[i]->setTag(static_cast<int>(i) + 1);
  scrollView_->setContentSize({contentCount() * kPageWidth, kStripHeight});
  buttonSaved_ = nullptr;
  // The window now misses the page that moved into it.
  focus_ = std::min(focus_, contentCount() - 1);
  updateFocusAtPrompt(
      static_cast<int>(std::floor((scrollView_->contentOffset().x + kPageWidth / 2) / kPageWidth)), true);
  refreshLabels();
  view()->setUserInteractionEnabled(true);
}

void AlbumController::removeFailed() {
  buttonSaved_->setHidden(false);
  buttonSaved_ = nullptr;
  view()->setUserInteractionEnabled(true);
  showAlert(kRemoveFailedAlert, "", localizedText("ALBUM_REMOVE_FAILED"), nullptr, std::nullopt);
}

}  // namespace quilt
