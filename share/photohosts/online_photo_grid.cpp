/*
 * Shows a page source's photos in a grid of AsyncPhotoView cells and reports picks to a delegate.
 * searchPhoto asks the source for page 1; attachThumbnails resets every cell and starts each
 * thumbnail load, and gives the cell the photo's full-size address. Each cell's fade in counts
 * toward enabling MORE. MORE fades all cells out, and once every cell has reported the end of its
 * fade out, the next page is asked for. Taps reach the canvas, which hands the point to pickAt;
 * shades_ holds one shade slot per cell at the same index as imageViewArray_.
 */
#include "share/photohosts/online_photo_grid.h"

#include <cstdio>

#include "foundation/localized_text.h"
#include "foundation/ui/alerts.h"
#include "foundation/ui/control_factories.h"
#include "platform/core/log.h"
#include "platform/graphics/font.h"
#include "share/pickers/list_parts.h"

namespace quilt {

namespace {

constexpr double kWidth = 320;
constexpr double kCellSize = 75;
// Steps of 79 and 78 leave gaps of 4 and 3 points between the 75-point cells, so frames never
// overlap and a point lies in at most one cell.
constexpr double kCellLeft = 4, kCellTop = 3, kColumnStep = 79, kRowStep = 78;
constexpr double kCountLabelWidth = 180;
// Alpha of the dark shade laid over a picked cell's thumbnail.
constexpr double kShadeAlpha = 0.3;

// The canvas passes its taps to the grid.
class GridCanvas : public ui::View {
 public:
  GridCanvas(const gfx::Rect& frame, std::weak_ptr<OnlinePhotoGrid> grid)
      : ui::View(frame), grid_(std::move(grid)) {}
  // Only the first touch counts; its point is in canvas coordinates, which the cells' frames
  // share, since the cells are the canvas's subviews.
  void touchesBegan(const ui::TouchSet& touches, const ui::Event&) override {
    auto grid = grid_.lock();
    if (grid && !touches.empty()) grid->pickAt(touches.front()->locationInView(this));
  }

 private:
  std::weak_ptr<OnlinePhotoGrid> grid_;
};

// With a maximum of 0 the count stands alone; e.g. 3 and 20 give "3 / 20 photos selected", while 3
// and 0 give "3 photos selected".
std::string countText(int count, int maximum) {
  char text[64];
  if (maximum != 0)
    std::snprintf(text, sizeof text, "%d / %d photos selected", count, maximum);
  else
    std::snprintf(text, sizeof text, "%d photos selected", count);
  return text;
}

}  // namespace

std::shared_ptr<OnlinePhotoGrid> OnlinePhotoGrid::create(std::shared_ptr<PhotoPageSource> source,
                                                         std::string title, std::string backTitleKey) {
  return std::make_shared<OnlinePhotoGrid>(std::move(source), std::move(title), std::move(backTitleKey));
}

OnlinePhotoGrid::OnlinePhotoGrid(std::shared_ptr<PhotoPageSource> source, std::string title,
                                 std::string backTitleKey)
    : source_(std::move(source)), title_(std::move(title)), backTitleKey_(std::move(backTitleKey)) {}

OnlinePhotoGrid::~OnlinePhotoGrid() {
  // Stops the page request, so no reply reaches the grid, then stops every cell's load and fades.
  if (source_) source_->cancel();
  for (const auto& cell : imageViewArray_) cell->didCancelConnection();
}

std::shared_ptr<OnlinePhotoGrid> OnlinePhotoGrid::self() {
  // Needs the grid to be owned by a shared pointer, as create() makes it.
  return std::static_pointer_cast<OnlinePhotoGrid>(shared_from_this());
}

void OnlinePhotoGrid::viewDidLoad() {
  build();
}

void OnlinePhotoGrid::build() {
  auto root = view();
  root->setBackgroundColor(gfx::Color::white());
  const double height = root->bounds().size.height;
  std::weak_ptr<OnlinePhotoGrid> weak = self();
  // Bar items hold the grid weakly, as the canvas and the page request do, so none of them keeps
  // it alive.
  const auto action = [weak](void (OnlinePhotoGrid::*method)()) {
    return [weak, method](ui::BarButtonItem&) {
      if (auto grid = weak.lock()) ((*grid).*method)();
    };
  };

  bar_ = makeListBar(title_,
                     ui::BarButtonItem::withTitle(localizedText(backTitleKey_), ui::BarButtonItemStyle::Plain,
                                                  action(&OnlinePhotoGrid::backClicked)),
                     ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel,
                                                       action(&OnlinePhotoGrid::cancelClicked)),
                     true);

  // The canvas fills the height between the top bar and the toolbar.
  canvas_ = std::make_shared<GridCanvas>(gfx::Rect{0, kBarHeight, kWidth, height - 2 * kBarHeight}, weak);
  // A page's thumbnails load all at once: each waits on its own server, not on the others.
  const auto limiter = LoadLimiter::create(kCells);
  for (int i = 0; i < kCells; ++i) {
    // Row by row: cell i sits at column i % kColumns and row i / kColumns.
    const int column = i % kColumns, row = i / kColumns;
    auto cell = AsyncPhotoView::create(
        {kCellLeft + kColumnStep * column, kCellTop + kRowStep * row, kCellSize, kCellSize});
    cell->setDelegate(std::static_pointer_cast<AsyncPhotoDelegate>(self()));
    cell->setLoadLimiter(limiter);
    // Taps go to the canvas, which finds the cell.
    cell->setUserInteractionEnabled(false);
    canvas_->addSubview(cell);
    imageViewArray_.push_back(cell);
  }
  // One empty shade slot per cell, at the same index.
  shades_.assign(kCells, nullptr);

  toolbar_ = std::make_shared<ui::Toolbar>(gfx::Rect{0, height - kBarHeight, kWidth, kBarHeight});
  toolbar_->setBarStyle(ui::BarStyle::Black);
  toolbar_->setTranslucent(true);
  countLabel_ = makeLabel({0, 0, kCountLabelWidth, kBarHeight}, countText(0, 0),
                          gfx::Font::boldSystemFont(gfx::kLabelFontSize - 3), gfx::TextAlignment::Center,
                          gfx::Color::white(), gfx::Color::clear());
  moreItem_ = ui::BarButtonItem::withTitle(localizedText("MORE"), ui::BarButtonItemStyle::Bordered,
                                           action(&OnlinePhotoGrid::moreClicked));
  // MORE stays off until a whole page has faded in.
  moreItem_->setEnabled(false);
  toolbar_->setItems({ui::BarButtonItem::withCustomView(countLabel_), moreItem_,
                      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done,
                                                        action(&OnlinePhotoGrid::saveClicked))});

  // Added after the canvas, the bars lie above it.
  root->addSubview(canvas_);
  root->addSubview(bar_);
  root->addSubview(toolbar_);
}

void OnlinePhotoGrid::setDefaultDataToImageView() {
  // build() gave shades_ as many entries as imageViewArray_, so the same index is valid in both.
  for (size_t i = 0; i < imageViewArray_.size(); ++i) {
    imageViewArray_[i]->setDefault();
    if (shades_[i]) shades_[i]->removeFromSuperview();
    shades_[i].reset();
  }
}

void OnlinePhotoGrid::cancelAllLoads() {
  for (const auto& cell : imageViewArray_) cell->cancelLoading();
}

void OnlinePhotoGrid::searchPhoto() {
  view();
  // A new search drops the counters and both fade counts, then asks for page 1.
  page_ = PhotoPage{};
  responseCount_ = fadeInCount_ = 0;
  loadPage(1);
}

void OnlinePhotoGrid::loadPage(int number) {
  loading_ = true;
  // Kept so that a page that fails still moves page_.page to the number asked for.
  askedPage_ = number;
  std::weak_ptr<OnlinePhotoGrid> weak = self();
  source_->loadPage(number, [weak](std::optional<PhotoPage> page) {
    if (auto grid = weak.lock()) grid->attachThumbnails(page);
  });
}

void OnlinePhotoGrid::attachThumbnails(const std::optional<PhotoPage>& page) {
  loading_ = false;
  // A page that could not be read shows nothing and keeps the counters; it still counts as shown, so
  // that MORE goes on after it.
  if (page)
    page_ = *page;
  else
    page_.page = askedPage_;
  // The previous page's loads are dropped before the new ones start, and every cell is reset and
  // emptied, even when the page failed.
  cancelAllLoads();
  setDefaultDataToImageView();
  for (const auto& cell : imageViewArray_) cell->_imgView()->setImage(nullptr);
  if (!page) return;
  // Cells beyond the page's photos get no address, so pickAt skips them; photos beyond the cells
  // are left out.
  for (size_t i = 0; i < page->photos.size() && i < imageViewArray_.size(); ++i) {
    imageViewArray_[i]->loadImageFromURL(page->photos[i].thumbnailURL);
    imageViewArray_[i]->set_url(page->photos[i].originalURL);
  }
}

void OnlinePhotoGrid::fadeInEnd() {
  // Counts fade-ins across all cells; only the kCells-th one enables MORE and restarts the count.
  if (++fadeInCount_ < kCells) return;
  // A whole page has faded in.
  moreItem_->setEnabled(true);
  fadeInCount_ = 0;
}

void OnlinePhotoGrid::moreClicked() {
  // No page count has been read yet: MORE turns off and nothing else happens.
  if (page_.pages == 0) {
    moreItem_->setEnabled(false);
    return;
  }
  // On the last page an alert says there is no more, and MORE stays on.
  if (page_.page == page_.pages) {
    showAlert(0, kNoMoreTitle, kNoMoreMessage, nullptr, std::string("OK"));
    return;
  }
  moreItem_->setEnabled(false);
  // Cells are reset before they fade out, so none can be picked meanwhile; animationEnd counts the
  // fade-outs.
  setDefaultDataToImageView();
  responseCount_ = 0;
  for (const auto& cell : imageViewArray_) cell->fadeInOutAnimation();
}

void OnlinePhotoGrid::animationEnd() {
  // The next page is asked for only once every cell has reported its fade out; e.g. on page 2 of
  // 3, the kCells-th report loads page 3.
  if (++responseCount_ < kCells) return;
  responseCount_ = 0;
  loadPage(page_.page + 1);
}

void OnlinePhotoGrid::pickAt(gfx::Point canvasPoint) {
  int hit = -1;
  for (size_t i = 0; i < imageViewArray_.size(); ++i) {
    const auto& cell = imageViewArray_[i];
    // A cell can be picked only if the point is in its frame, it has faded in and it has an
    // address.
    if (!cell->frame().contains(canvasPoint) || !cell->getEnableState() || !cell->_url()) continue;
    hit = static_cast<int>(i);
    // A shade already on this cell is replaced, so a second tap still leaves one shade.
    if (shades_[i]) shades_[i]->removeFromSuperview();
    auto shade = std::make_shared<ui::View>(cell->bounds());
    shade->setBackgroundColor(gfx::Color{0, 0, 0, kShadeAlpha});
    shade->setUserInteractionEnabled(false);
    cell->_imgView()->addSubview(shade);
    shades_[i] = shade;
    cell->set_bSelected(true);
    const std::string url = *cell->_url();
    // The address is copied before the delegate is called; the delegate hears of every tap on a
    // pickable cell, even one already picked.
    if (auto delegate = delegate_.lock()) delegate->photoGridDidFinishPickingUrl(*this, url);
    updateItemCount();
  }
  if (hit < 0) return;
  // One dark cell at a time.
  for (size_t i = 0; i < imageViewArray_.size(); ++i) {
    // Only pickable cells lose their shade here; a shade on a cell that cannot be picked stays.
    if (static_cast<int>(i) == hit || !shades_[i] || !imageViewArray_[i]->getEnableState()) continue;
    shades_[i]->removeFromSuperview();
    shades_[i].reset();
    imageViewArray_[i]->set_bSelected(false);
  }
}

void OnlinePhotoGrid::updateItemCount() {
  // Without a delegate the label keeps its text.
  auto delegate = delegate_.lock();
  if (!delegate) return;
  countLabel_->setText(countText(delegate->numberForPhotoGrid(), delegate->maxNumberForPhotoGrid()));
}

void OnlinePhotoGrid::backClicked() {
  // Back and Cancel stop the page request and every cell's load and fades before telling the
  // delegate.
  source_->cancel();
  for (const auto& cell : imageViewArray_) cell->didCancelConnection();
  if (auto delegate = delegate_.lock()) delegate->photoGridBackToAlbums(*this);
}

void OnlinePhotoGrid::cancelClicked() {
  source_->cancel();
  for (const auto& cell : imageViewArray_) cell->didCancelConnection();
  if (auto delegate = delegate_.lock()) delegate->photoGridDidCancel(*this);
}

void OnlinePhotoGrid::saveClicked() {
  // Done stops the page request but only the cells' loads, so fades under way run on.
  source_->cancel();
  cancelAllLoads();
  if (auto delegate = delegate_.lock()) delegate->photoGridDidDone(*this);
}

}  // namespace quilt
