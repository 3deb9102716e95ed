/*
 * Implements the screen shared by the web album imports: it builds the bar and the album table,
 * keeps one cover view per album row, slides an album's grid in and out, and passes the grid's
 * reports on to the tray. A subclass fills the list with setAlbumRows; a tapped row goes to its
 * openAlbum, which hands a grid to showGrid. Each photo the grid reports is kept in imageUrlArray_
 * and offered to the tray at once. grid_ holds at most one grid, from showGrid until slideGridOut
 * starts. OTHER ACCOUNT sets releaseReload_, so that the next viewDidDisappear reports to the tray
 * once.
 */
#include "share/photohosts/photo_import_screen.h"

#include "foundation/file_utilities.h"
#include "foundation/localized_text.h"
#include "foundation/text_format.h"
#include "foundation/ui/control_factories.h"
#include "foundation/ui/image_helpers.h"
#include "platform/graphics/font.h"
#include "platform/ui/animations.h"
#include "platform/ui/controls/bar_button_item.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/navigation_item.h"
#include "platform/ui/controls/table_view_cell.h"

namespace quilt {

namespace {

// The lightest grey that reads at 4.5:1 on the white rows.
const gfx::Color kCountColor = gfx::Color::fromRGB255(0x75, 0x75, 0x75);
const gfx::Rect kIconFrame = kAlbumCoverFrame;
const gfx::Rect kTitleFrame{kAlbumTextX, kAlbumTitleY, 200, 25};
const gfx::Rect kCountFrame = kAlbumCountFrame;
const gfx::Rect kMarkFrame{285, 23, 23, 23};
constexpr const char* kCellIdentifier = "Cell";

}  // namespace

PhotoImportScreen::PhotoImportScreen(std::string titleKey, GridExit gridExit)
    : titleKey_(std::move(titleKey)), gridExit_(gridExit) {}

PhotoImportScreen::~PhotoImportScreen() {
  // Every row cover that may still be loading is told to stop as the screen goes.
  for (const auto& icon : cellArray_) icon->cancelLoading();
}

std::shared_ptr<PhotoImportScreen> PhotoImportScreen::self() {
  // shared_from_this needs the screen to be owned by a shared_ptr already; it cannot be used from
  // the constructor.
  return std::static_pointer_cast<PhotoImportScreen>(shared_from_this());
}

void PhotoImportScreen::setDatabaseName(const std::string& name) {
  databasePath_ = documentPath(name);
}

void PhotoImportScreen::viewDidLoad() {
  auto root = view();
  root->setBackgroundColor(gfx::Color::white());
  const double height = root->bounds().size.height;
  // The bar buttons hold only a weak pointer, so they do not keep the screen alive, and a tap
  // after the screen is gone does nothing.
  std::weak_ptr<PhotoImportScreen> weak = self();
  const auto action = [weak](void (PhotoImportScreen::*method)()) {
    return [weak, method](ui::BarButtonItem&) {
      if (auto screen = weak.lock()) ((*screen).*method)();
    };
  };
  bar_ =
      makeListBar(localizedText(titleKey_),
                  ui::BarButtonItem::withTitle(localizedText("CLOSE"), ui::BarButtonItemStyle::Plain,
                                               action(&PhotoImportScreen::cancelButton)),
                  ui::BarButtonItem::withTitle(localizedText("OTHER ACCOUNT"), ui::BarButtonItemStyle::Plain,
                                               action(&PhotoImportScreen::anotherAccountButton)));
  // The table starts under the 44-point bar and fills the rest; with a root 480 high it is 436
  // high. The screen serves as its own data source and delegate.
  table_ = makeListTable(gfx::Rect{0, kBarHeight, kWidth, height - kBarHeight}, kRowHeight,
                         std::static_pointer_cast<ui::TableViewDataSource>(self()),
                         std::static_pointer_cast<ui::TableViewDelegate>(self()));
  root->addSubview(table_);
  // The bar is added after the table, so it lies above it.
  root->addSubview(bar_);
}

void PhotoImportScreen::viewDidDisappear(bool animated) {
  ui::ViewController::viewDidDisappear(animated);
  // Only a disappearance that follows OTHER ACCOUNT is reported. The flag is cleared first, so any
  // later disappearance stays silent.
  if (!releaseReload_) return;
  releaseReload_ = false;
  if (auto tray = delegate()) tray->photoImportDidDisappear(*this);
}

void PhotoImportScreen::cancelButton() {
  // CLOSE sends nullopt rather than an empty list, so the tray can tell a plain close from a Done
  // with no picks.
  if (auto tray = delegate()) tray->photoImportDidDone(*this, std::nullopt);
}

void PhotoImportScreen::anotherAccountButton() {
  forgetAccount();
  // The flag must be set before the tray hears of it, because the tray's dismissal is what leads
  // to viewDidDisappear, which reads the flag.
  releaseReload_ = true;
  if (auto tray = delegate()) tray->photoImportDidReleaseReload(*this);
}

void PhotoImportScreen::setAlbumRows(std::vector<ImportAlbumRow> rows) {
  // view() is called only for its effect of building the screen, so that table_ exists before
  // reloadData below.
  view();
  // cellArray_[i] is row i's cover, one per row. The old covers are stopped before the list is
  // replaced.
  for (const auto& icon : cellArray_) icon->cancelLoading();
  rows_ = std::move(rows);
  cellArray_.clear();
  for (const ImportAlbumRow& row : rows_) {
    auto icon = AsyncImageView::create(kIconFrame);
    icon->setTag(kIconTag);
    // A row with no icon address gets a cover that never loads, and the placeholder image shows
    // through.
    if (!row.iconURL.empty()) icon->loadImageFromURL(row.iconURL);
    cellArray_.push_back(icon);
  }
  table_->reloadData();
}

int PhotoImportScreen::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(rows_.size());
}

std::shared_ptr<ui::TableViewCell> PhotoImportScreen::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                            ui::IndexPath indexPath) {
  auto cell = tableView.dequeueReusableCell(kCellIdentifier);
  // Labels and the mark are built only when a new cell is made; a reused cell keeps them and only
  // gets new text below.
  if (!cell) {
    cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    auto content = cell->contentView();
    auto title = makeLabel(kTitleFrame, "", gfx::Font::systemFont(gfx::kLabelFontSize + 4),
                           gfx::TextAlignment::Left, gfx::Color::black(), gfx::Color::clear());
    title->setTag(kTitleLabelTag);
    title->setAdjustsFontSizeToFitWidth(true);
    content->addSubview(title);
    auto count = makeLabel(kCountFrame, "", gfx::Font::systemFont(gfx::kLabelFontSize - 2),
                           gfx::TextAlignment::Left, kCountColor, gfx::Color::clear());
    count->setTag(kCountLabelTag);
    content->addSubview(count);
    auto mark = imageViewNamed("unselected.png");
    mark->setFrame(kMarkFrame);
    content->addSubview(mark);
  }
  const auto index = static_cast<size_t>(indexPath.row);
  // A row index with no album row returns the cell unfilled.
  if (index >= rows_.size()) return cell;
  auto content = cell->contentView();
  // A reused cell still holds the previous row's tagged icon container, which is removed so icons
  // do not pile up.
  if (auto old = content->viewWithTag(kIconTag)) old->removeFromSuperview();
  auto placeholder = imageViewNamed("noimage.png");
  placeholder->setFrame(kIconFrame);
  placeholder->setTag(kIconTag);
  // The row's own icon, made once, so a row shown again keeps its picture.
  placeholder->addSubview(cellArray_[index]);
  content->addSubview(placeholder);
  const auto title = std::static_pointer_cast<ui::Label>(content->viewWithTag(kTitleLabelTag));
  title->setText(rows_[index].title);
  title->setFrame(frameHoldingLine(kTitleFrame, *title));
  const auto count = std::static_pointer_cast<ui::Label>(content->viewWithTag(kCountLabelTag));
  // The count is shown as the service wrote it, so "12" becomes "12 photos".
  count->setText(formatText("%@ photos", {rows_[index].photos}));
  count->setFrame(frameHoldingLine(kCountFrame, *count));
  return cell;
}

void PhotoImportScreen::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  // While a grid is shown, taps on the list are ignored, as are rows outside the list. During a
  // slide-out grid_ is already empty, so taps work again.
  if (grid_ || indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= rows_.size()) return;
  openAlbum(indexPath.row);
}

void PhotoImportScreen::showGrid(std::shared_ptr<OnlinePhotoGrid> grid) {
  // A second grid is dropped while one is shown.
  if (grid_) return;
  grid_ = std::move(grid);
  // The grid keeps its delegate as a weak_ptr, so the screen and the grid do not own each other.
  grid_->setDelegate(std::static_pointer_cast<OnlinePhotoGridDelegate>(self()));
  auto root = view();
  const gfx::Rect place = root->bounds();
  auto gridView = grid_->view();
  // The grid starts one screen width to the right: with bounds at (0, 0) its frame's x is 320, and
  // it then slides to the bounds.
  gridView->setFrame({place.origin.x + kWidth, place.origin.y, kWidth, place.size.height});
  root->addSubview(gridView);
  std::weak_ptr<OnlinePhotoGrid> weak = grid_;
  ui::beginAnimations("BEGIN");
  ui::setAnimationDuration(kSlideSeconds);
  ui::setAnimationBeginsFromCurrentState(true);
  // The first page is asked for only when the slide-in has ended, and not at all if the grid is
  // gone by then.
  ui::setAnimationDidStop([weak](const std::string&, bool, const ui::AnimationContext&) {
    if (auto shown = weak.lock()) shown->searchPhoto();
  });
  gridView->setFrame(place);
  ui::commitAnimations();
}

void PhotoImportScreen::slideGridOut() {
  // grid_ is emptied at once, so a new grid can open during the slide-out. The copy captured by
  // the stop handler keeps the grid alive until its view is removed.
  auto leaving = std::move(grid_);
  if (!leaving) return;
  auto gridView = leaving->view();
  gfx::Rect away = gridView->frame();
  // Down moves the grid's top to the bottom edge of the screen; Right moves it one width further
  // right.
  if (gridExit_ == GridExit::Down)
    away.origin.y = view()->bounds().size.height;
  else
    away.origin.x += kWidth;
  ui::beginAnimations("END");
  ui::setAnimationDuration(kSlideSeconds);
  ui::setAnimationDidStop([leaving](const std::string&, bool, const ui::AnimationContext&) {
    leaving->view()->removeFromSuperview();
  });
  gridView->setFrame(away);
  ui::commitAnimations();
}

void PhotoImportScreen::photoGridDidFinishPickingUrl(OnlinePhotoGrid&, const std::string& url) {
  // Every tap is recorded, repeats included, and the list only grows while this screen lives.
  imageUrlArray_.push_back(url);
  if (auto tray = delegate()) tray->photoImportGetUrl(*this, url);
}

void PhotoImportScreen::photoGridDidCancel(OnlinePhotoGrid&) {
  if (auto tray = delegate()) tray->photoImportDidCancel(*this);
  slideGridOut();
}

void PhotoImportScreen::photoGridDidDone(OnlinePhotoGrid&) {
  // Done sends every address tapped in any grid this screen has shown, not only those from the
  // grid now closing.
  if (auto tray = delegate()) tray->photoImportDidDone(*this, imageUrlArray_);
  slideGridOut();
}

void PhotoImportScreen::photoGridBackToAlbums(OnlinePhotoGrid&) {
  slideGridOut();
}

int PhotoImportScreen::numberForPhotoGrid() {
  auto tray = delegate();
  // With no tray the count is 0, which the grid reads as no limit to show.
  return tray ? tray->numberForPhotoImport() : 0;
}

int PhotoImportScreen::maxNumberForPhotoGrid() {
  auto tray = delegate();
  return tray ? tray->maxNumberForPhotoImport() : 0;
}

}  // namespace quilt
