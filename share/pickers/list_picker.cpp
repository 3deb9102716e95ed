/*
 * Shows a list that slides in from the right over a host view, takes its rows through initData,
 * and reports choices to a weakly held delegate. The style sets the row layout (plain, with icons,
 * album rows, or a count beside or under the text) and whether rows are checked one or many at a
 * time. The table loads its rows through updateData only after the slide-in ends, and dismiss
 * keeps the picker alive until the slide-out ends. rows_ and icons_ run in parallel with one entry
 * per row, indexed by the table's row numbers.
 */
#include "share/pickers/list_picker.h"

#include <cmath>

#include "foundation/localized_text.h"
#include "foundation/ui/control_factories.h"
#include "foundation/ui/image_helpers.h"
#include "platform/graphics/font.h"
#include "platform/ui/animations.h"
#include "platform/ui/controls/bar_button_item.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/navigation_item.h"
#include "share/photohosts/async_image_view.h"
#include "share/pickers/list_parts.h"

namespace quilt {

namespace {

const gfx::Color kBarTint = gfx::Color{1.0 / 3, 1.0 / 3, 1.0 / 3, 1};
// The row's text: 270 points from x 25; an icon takes its left part, a count its right part.
const gfx::Rect kTextFrame{25, 15, 270, 22};
const gfx::Rect kIconFrame{10, 5, 40, 40};
// The title of an album row: its width and height (its place comes from the style).
constexpr double kAlbumTitleWidth = 200, kAlbumTitleHeight = 22;
constexpr double kIconTextX = 58;
constexpr double kCountWidth = 70;
constexpr double kCheckMarkWidth = 30;
// A count under the text: the text from y 3, the count below it.
constexpr double kTextAboveY = 3, kCountBelowY = 29,
                 kCountBelowHeight = 17;  // kept free at the right for a multiple-choice row's mark

// A URL wins over a name: a remote picture loads through AsyncImageView, and otherwise the named
// image is scaled to fit.
std::shared_ptr<ui::View> makeIcon(const PickerRow& row, const gfx::Rect& frame) {
  if (!row.iconURL.empty()) {
    auto icon = AsyncImageView::create(frame);
    icon->loadImageFromURL(row.iconURL);
    return icon;
  }
  auto icon = std::make_shared<ui::ImageView>(frame);
  icon->setImage(loadImage(row.iconName));
  icon->setContentMode(ui::ContentMode::ScaleAspectFit);
  return icon;
}

}  // namespace

std::shared_ptr<ListPicker> ListPicker::create(ListPickerStyle style) {
  return std::make_shared<ListPicker>(std::move(style));
}

ListPicker::~ListPicker() {
  // Disposed of while still shown (its host went first, or let it go without dismissing).
  if (isViewLoaded()) view()->removeFromSuperview();
}

std::shared_ptr<ListPicker> ListPicker::self() {
  return std::static_pointer_cast<ListPicker>(shared_from_this());
}

void ListPicker::viewDidLoad() {
  auto root = view();
  root->setBackgroundColor(gfx::Color::white());
  const double height = root->bounds().size.height;

  // The bar buttons hold the picker weakly, so the bar it owns makes no cycle with it.
  std::weak_ptr<ListPicker> weak = self();
  auto left = ui::BarButtonItem::withTitle(localizedText(style_.leftKey), ui::BarButtonItemStyle::Plain,
                                           [weak](ui::BarButtonItem&) {
                                             if (auto picker = weak.lock()) picker->cancelButton();
                                           });
  std::shared_ptr<ui::BarButtonItem> right;
  // Only a multiple-choice picker gets a Done button; a single choice is reported on the tap
  // itself.
  if (style_.multipleChoice)
    right = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done, [weak](ui::BarButtonItem&) {
      if (auto picker = weak.lock()) picker->doneButton();
    });
  bar_ = makeListBar(localizedText(style_.titleKey), std::move(left), std::move(right));

  // The table fills the height under the bar. presentOver sets both frames again from the host's
  // bounds.
  table_ = makeListTable(gfx::Rect{0, kBarHeight, kWidth, height - kBarHeight}, rowHeight(),
                         std::static_pointer_cast<ui::TableViewDataSource>(self()),
                         std::static_pointer_cast<ui::TableViewDelegate>(self()));
  root->addSubview(table_);
  // Added last, so the bar lies above the table.
  root->addSubview(bar_);
}

void ListPicker::initData(std::vector<PickerRow> rows) {
  rows_ = std::move(rows);
  // One empty slot per row drops the icons of the previous rows; each is made again when its row
  // is first shown.
  icons_.assign(rows_.size(), nullptr);
}

void ListPicker::updateData() {
  // view() makes sure table_ exists before it is reloaded.
  view();
  table_->reloadData();
}

std::vector<int> ListPicker::checkedIndices() const {
  std::vector<int> indices;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].checked) indices.push_back(static_cast<int>(i));
  return indices;
}

int ListPicker::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(rows_.size());
}

double ListPicker::rowHeight() const {
  return style_.albumRows ? kAlbumRowHeight : style_.rowHeight;
}

std::shared_ptr<ui::TableViewCell> ListPicker::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                     ui::IndexPath indexPath) {
  auto cell = tableView.dequeueReusableCell(kCellIdentifier);
  if (!cell) {
    // Only a new cell gets the text label; a reused cell keeps its label, found by tag, and only
    // the text and frame change.
    cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    auto label = std::make_shared<ui::Label>(kTextFrame);
    label->setTag(kTextLabelTag);
    label->setBackgroundColor(gfx::Color::clear());
    label->setTextColor(gfx::Color::black());
    label->setFont(
        gfx::Font::systemFont(gfx::kLabelFontSize + (style_.albumRows ? style_.albumTitleGrowth : 4)));
    label->setAdjustsFontSizeToFitWidth(true);
    cell->contentView()->addSubview(label);
  }
  const PickerRow& row = rows_.at(static_cast<size_t>(indexPath.row));
  auto content = cell->contentView();
  // What an earlier row left in a reused cell goes.
  for (int tag : {kIconTag, kCountLabelTag, kRowImageTag})
    if (auto old = content->viewWithTag(tag)) old->removeFromSuperview();

  gfx::Rect textFrame = kTextFrame;
  // The icon takes the left part of the text's space. With kTextFrame at x 25 and 270 wide, the
  // text moves to x 58 and becomes 237 wide.
  if (!row.iconName.empty() || !row.iconURL.empty()) {
    // Made once per row, so a row shown again keeps its picture and asks for it only once.
    auto& icon = icons_.at(static_cast<size_t>(indexPath.row));
    if (!icon) icon = makeIcon(row, style_.albumRows ? kAlbumCoverFrame : kIconFrame);
    icon->setTag(kIconTag);
    content->addSubview(icon);
    textFrame.size.width -= kIconTextX - textFrame.origin.x;
    textFrame.origin.x = kIconTextX;
  }
  // A multiple-choice row with an unchecked image gives 30 more points to the mark: 270 becomes
  // 240, or 237 becomes 207 with an icon.
  if (style_.multipleChoice && !style_.uncheckedImage.empty()) textFrame.size.width -= kCheckMarkWidth;
  // Album rows replace all of the widths above and put the title at the style's x, 200 by 22.
  if (style_.albumRows)
    textFrame = gfx::Rect(style_.albumTextX, kAlbumTitleY, kAlbumTitleWidth, kAlbumTitleHeight);
  if (row.count) {
    // This may move or narrow textFrame, so it has to run before the text label's frame is set
    // below.
    auto count = makeCountLabel(*row.count, textFrame);
    count->setTag(kCountLabelTag);
    content->addSubview(count);
  }
  auto label = std::static_pointer_cast<ui::Label>(content->viewWithTag(kTextLabelTag));
  // A row with an image shows the image in place of its text.
  label->setText(row.rowImage.empty() ? row.text : "");
  label->setFrame(frameHoldingLine(textFrame, *label));
  if (!row.rowImage.empty()) {
    auto art = imageViewNamed(row.rowImage);
    gfx::Rect frame = art->frame();
    // The image is centred vertically, with the offset truncated to whole points: a 30-high image
    // in a 50-high row sits at y 10.
    frame.origin = gfx::Point{kIconFrame.origin.x, std::trunc((rowHeight() - frame.size.height) / 2)};
    art->setFrame(frame);
    art->setTag(kRowImageTag);
    content->addSubview(art);
  }
  // Pickers that neither check nor mark rows never set the accessory.
  if (style_.multipleChoice || style_.marksCheckedRow) cell->setAccessoryView(checkMark(row.checked));
  return cell;
}

// The count's place depends on the style and may move the text. Album rows put it under the title
// at the style's x. A count below lifts the text to y 3 and puts the count at y 29, 17 high.
// Otherwise the count takes the last 70 points of the text, right-aligned: text at x 25 that is
// 270 wide becomes 200 wide, and the count spans x 225 to 295.
std::shared_ptr<ui::Label> ListPicker::makeCountLabel(const std::string& text, gfx::Rect& textFrame) const {
  gfx::Rect countFrame;
  double shrink = 3;
  if (style_.albumRows) {
    // Under the title, from its left edge.
    countFrame = kAlbumCountFrame;
    countFrame.origin.x = style_.albumTextX;
    shrink = 2;
  } else if (style_.countBelowText) {
    // Two lines: the text in the row's upper part, the count under it, both from the text's left edge.
    countFrame = gfx::Rect(textFrame.origin.x, kCountBelowY, textFrame.size.width, kCountBelowHeight);
    textFrame.origin.y = kTextAboveY;
  } else {
    textFrame.size.width -= kCountWidth;
    countFrame = gfx::Rect(textFrame.maxX(), textFrame.origin.y, kCountWidth, textFrame.size.height);
  }
  const bool below = style_.albumRows || style_.countBelowText;
  auto count =
      makeLabel(countFrame, text, gfx::Font::systemFont(gfx::kLabelFontSize - shrink),
                below ? gfx::TextAlignment::Left : gfx::TextAlignment::Right, kBarTint, gfx::Color::clear());
  count->setFrame(frameHoldingLine(countFrame, *count));
  return count;
}

std::shared_ptr<ui::View> ListPicker::checkMark(bool checked) const {
  const std::string& name = checked ? style_.checkedImage : style_.uncheckedImage;
  // An empty image name gives no view, so a picker without mark images shows no accessory.
  return name.empty() ? nullptr : imageViewNamed(name);
}

void ListPicker::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  const auto index = static_cast<size_t>(indexPath.row);
  // A row number past the end of the rows is ignored.
  if (index >= rows_.size()) return;
  tableView.deselectRowAtIndexPath(indexPath, true);
  // Multiple choice toggles the row and redraws only its mark; the delegate hears nothing until
  // Done.
  if (style_.multipleChoice) {
    rows_[index].checked = !rows_[index].checked;
    if (auto cell = tableView.cellForRowAtIndexPath(indexPath))
      cell->setAccessoryView(checkMark(rows_[index].checked));
    return;
  }
  if (style_.marksCheckedRow) {
    // With marks, only the tapped row stays checked, and the whole table reloads so every mark is
    // redrawn.
    for (size_t i = 0; i < rows_.size(); ++i) rows_[i].checked = i == index;
    tableView.reloadData();
  }
  // A copy: the delegate may let the picker go.
  const std::string text = rows_[index].text;
  if (auto delegate = delegate_.lock()) delegate->listPickerDidChoose(*this, text, indexPath.row);
}

void ListPicker::cancelButton() {
  if (auto delegate = delegate_.lock()) delegate->listPickerDidCancel(*this);
}

void ListPicker::doneButton() {
  if (auto delegate = delegate_.lock()) delegate->listPickerDidChooseIndices(*this, checkedIndices());
}

void ListPicker::presentOver(const std::shared_ptr<ui::View>& host) {
  auto root = view();
  const gfx::Rect place = host->bounds();
  // The view starts one list width (320) to the right of the host's bounds and is animated to fill
  // them. The bar and table are laid out again for the host's height.
  root->setFrame(gfx::Rect(place.origin.x + kWidth, place.origin.y, kWidth, place.size.height));
  bar_->setFrame(gfx::Rect{0, 0, kWidth, kBarHeight});
  table_->setFrame(gfx::Rect{0, kBarHeight, kWidth, place.size.height - kBarHeight});
  host->addSubview(root);
  std::weak_ptr<ListPicker> weak = self();
  ui::beginAnimations(kSlideIn);
  ui::setAnimationDuration(style_.slideSeconds);
  ui::setAnimationBeginsFromCurrentState(true);
  // The handler holds the picker weakly, so a picker let go during the slide loads nothing.
  ui::setAnimationDidStop([weak](const std::string&, bool, const ui::AnimationContext&) {
    if (auto picker = weak.lock()) picker->updateData();
  });
  root->setFrame(place);
  ui::commitAnimations();
}

void ListPicker::dismiss(std::function<void()> disposed) {
  auto root = view();
  gfx::Rect away = root->frame();
  away.origin.x += kWidth;
  // The picker stays alive until the slide has ended, whoever else lets it go.
  ui::beginAnimations(kSlideOut);
  ui::setAnimationDuration(style_.slideSeconds);
  // The slide starts from the current state, so a dismiss during the slide-in turns it back from
  // wherever it is.
  ui::setAnimationBeginsFromCurrentState(true);
  ui::setAnimationDidStop([picker = self(), disposed = std::move(disposed)](const std::string&, bool,
                                                                            const ui::AnimationContext&) {
    picker->view()->removeFromSuperview();
    if (disposed) disposed();
  });
  root->setFrame(away);
  ui::commitAnimations();
}

}  // namespace quilt
