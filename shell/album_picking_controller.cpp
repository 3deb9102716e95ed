/*
 * Builds the gallery chooser's scroll view of thumbnail buttons from the album list: the saved
 * works come first, then a heading and the tutorials, each grid four cells wide. viewDidLoad lays
 * out the thumbnails, keeps them in thumbnails_ by list index and tags each with its index + 1. A
 * tap goes through a weak reference to themeClicked, which turns the tag back into the index and
 * passes it to the delegate. The bar's close button reports through closeClicked, and both
 * callbacks do nothing once the controller or the delegate is gone.
 */
#include "shell/album_picking_controller.h"

#include "foundation/device_checks.h"
#include "foundation/localized_text.h"
#include "foundation/ui/control_factories.h"
#include "foundation/ui/image_helpers.h"
#include "shell/album_bar.h"
#include "shell/album_images.h"

namespace quilt {

namespace {

constexpr double kMargin = 4;
constexpr double kHeadingHeight = 26;

// Rows of four that a count needs, rounded up: 5 works take 2 rows and 0 take none.
int rowsFor(int count) {
  return (count + 3) / 4;
}

}  // namespace

// Uses the list it is given; with none it builds one with makeAlbumList.
AlbumPickingController::AlbumPickingController(std::optional<AlbumList> list)
    : list_(list ? std::move(*list) : makeAlbumList()) {}

void AlbumPickingController::viewDidLoad() {
  ViewController::viewDidLoad();
  view()->setBackgroundColor(gfx::Color{0.1, 0.1, 0.1, 1});
  // Weak, so the lambdas stored in views this controller owns do not keep it alive in a cycle;
  // shared_from_this needs the controller to be held by a shared_ptr before the view loads.
  std::weak_ptr<AlbumPickingController> weak =
      std::static_pointer_cast<AlbumPickingController>(shared_from_this());

  // Fills the view below the 44-point bar.
  scrollView_ = std::make_shared<ui::ScrollView>(gfx::Rect{0, 44, 320, view()->bounds().height() - 44});
  scrollView_->setAlwaysBounceVertical(true);
  scrollView_->setShowsVerticalScrollIndicator(true);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  view()->addSubview(scrollView_);
  view()->addSubview(makeAlbumBar(localizedText("GALLERY_PICKER_TITLE"), [weak] {
    if (auto self = weak.lock()) self->closeClicked();
  }));

  const int works = list_.workCount();
  double rowTop = kMargin;
  for (int i = 0; i < list_.count(); ++i) {
    // The heading goes in once, just before the first tutorial. With no works it sits at the top,
    // and when the list holds only works it is never made.
    if (i == works) {
      // Just under the works' rows: with 6 works (2 rows), y = 4 + 158 + 2 = 164, and the
      // tutorials start 32 lower, at 196.
      const double y = rowTop + rowsFor(works) * kCell + 2;
      heading_ = ui::Button::create(ui::ButtonType::RoundedRect, gfx::Rect{kMargin, y, 312, kHeadingHeight});
      heading_->setTitle("Tutorials");
      // A grey light enough to read at 4.5:1 on the heading's dark bar.
      heading_->setTitleColor(gfx::Color{0.62, 0.62, 0.62, 1});
      heading_->setBackgroundImage(
          roundedRectImage(312, kHeadingHeight, isRetina(), gfx::Color{0.2, 0.2, 0.2, 1}, 4));
      scrollView_->addSubview(heading_);
      rowTop = y + 32;
    }
    // k starts again at 0 for the tutorials, so their grid begins on a fresh row under the
    // heading.
    const int k = i < works ? i : i - works;
    const std::string thumb = list_.folders[static_cast<size_t>(i)] + "/" + kAlbumThumbFileName;
    // Column k % 4 and row k / 4 of the 79-point cells, with the frame fitted from the PNG's pixel
    // size and the 75-point side. For example, k = 5 lands at x = 83, y = rowTop + 79.
    const gfx::Rect frame = albumFittedFrame(pngPixelSize(thumb), kThumbSide, kMargin + (k % 4) * kCell,
                                             rowTop + (k / 4) * kCell);
    // The tag is index + 1, so a tag of 0 never names a work.
    auto button = buttonWithTagFrame(i + 1, frame);
    setButtonImage(*button, loadAlbumImage(thumb, kAlbumThumbMaxEdge));
    button->addAction(ui::ControlEventTouchUpInside, [weak](ui::Control& control, const ui::Event*) {
      auto self = weak.lock();
      if (auto tapped = dynamic_cast<ui::Button*>(&control); self && tapped) self->themeClicked(*tapped);
    });
    scrollView_->addSubview(button);
    thumbnails_.push_back(button);
  }
  // Both grids' rows plus 38, which is the 4-point top margin, the 2-point gap and the 32 points
  // the heading takes.
  scrollView_->setContentSize({320, (rowsFor(list_.tutorialCount) + rowsFor(works)) * kCell + 38});
}

std::shared_ptr<ui::Button> AlbumPickingController::thumbnailButton(int index) const {
  // Negative or out-of-range indexes give null.
  if (index < 0 || index >= static_cast<int>(thumbnails_.size())) return nullptr;
  return thumbnails_[static_cast<size_t>(index)];
}

void AlbumPickingController::closeClicked() {
  if (auto delegate = delegate_.lock()) delegate->albumPickingControllerDidClose(*this);
}

void AlbumPickingController::themeClicked(const ui::Button& button) {
  // The tag carries the index, wherever the button stands among the grid's views.
  const int index = button.tag() - 1;
  // A tag outside the list, such as 0 (index -1), is ignored, so the delegate only ever gets
  // indexes into list_.
  if (index < 0 || index >= list_.count()) return;
  if (auto delegate = delegate_.lock()) delegate->albumPickingControllerDidDoneWithIndex(*this, index);
}

}  // namespace quilt
