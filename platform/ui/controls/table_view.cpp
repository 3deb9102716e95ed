/*
 * Lays out and displays rows grouped into sections, with heights and content supplied by a data
 * source and an optional delegate. computeGeometry asks them for every section's header, rows and
 * footer and records each section's top and row offsets, which all the rect and hit-test queries
 * read. tile then keeps visible_, a map from index path to cell, limited to rows that intersect
 * the bounds: it returns off-screen cells to a pool keyed by reuse identifier and asks the source
 * for newly exposed rows. Data loads on the first layout; after that, scrolling re-tiles, and
 * setters that change geometry reload. The single selection lives in selected_.
 */
#include "platform/ui/controls/table_view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/controls/control_art.h"

namespace ui {

TableViewDataSource::~TableViewDataSource() = default;
int TableViewDataSource::numberOfSectionsInTableView(TableView&) {
  return 1;
}
std::optional<std::string> TableViewDataSource::titleForHeaderInSection(TableView&, int) {
  return std::nullopt;
}
std::optional<std::string> TableViewDataSource::titleForFooterInSection(TableView&, int) {
  return std::nullopt;
}

// A negative height tells computeGeometry to fall back to the table's own height and then to the
// style default.
double TableViewDelegate::heightForRowAtIndexPath(TableView&, IndexPath) {
  return -1;
}
double TableViewDelegate::heightForHeaderInSection(TableView&, int) {
  return -1;
}
double TableViewDelegate::heightForFooterInSection(TableView&, int) {
  return -1;
}
std::shared_ptr<View> TableViewDelegate::viewForHeaderInSection(TableView&, int) {
  return nullptr;
}
std::shared_ptr<View> TableViewDelegate::viewForFooterInSection(TableView&, int) {
  return nullptr;
}
std::optional<IndexPath> TableViewDelegate::willSelectRowAtIndexPath(TableView&, IndexPath indexPath) {
  // Returning the path unchanged accepts the tap as it is; a delegate may return another row or
  // nullopt to veto it.
  return indexPath;
}
void TableViewDelegate::didSelectRowAtIndexPath(TableView&, IndexPath) {}
void TableViewDelegate::didDeselectRowAtIndexPath(TableView&, IndexPath) {}
void TableViewDelegate::willDisplayCell(TableView&, TableViewCell&, IndexPath) {}
void TableViewDelegate::accessoryButtonTappedForRowWithIndexPath(TableView&, IndexPath) {}

namespace {
// Grouped-style spacing used as the header or footer height of a section without a title, and the
// height given to a titled grouped header or footer.
constexpr double kGroupedSpacing = 10;
constexpr double kGroupedTitleHeight = 36;

// A section title: a bar across plain tables, loose text above or below a group in grouped ones.
class SectionTitleView : public View {
 public:
  SectionTitleView(const std::string& title, bool plain, bool header)
      : title_(title), plain_(plain), header_(header) {
    setContentMode(ContentMode::Redraw);
    setUserInteractionEnabled(false);
  }
  void draw(gfx::Context& context, const gfx::Rect&) override {
    const gfx::Rect b = bounds();
    // Plain titles draw the text twice: a dark copy one point lower first, then the white text
    // over it, so the dark copy shows as a shadow.
    if (plain_) {
      context.save();
      context.setAlpha(0.92);
      art::drawBarBackground(context, b, art::shade(art::kWood, -0.05), true);
      context.restore();
      auto font = gfx::Font::boldSystemFont(18);
      const double h = font->lineHeight();
      gfx::TextPaint shadow{gfx::Color::black(0.3)};
      gfx::drawText(context, title_, gfx::Rect(12, std::round(b.midY() - h / 2) + 1, b.width() - 24, h),
                    *font, gfx::LineBreakMode::TailTruncation, gfx::TextAlignment::Left, shadow);
      gfx::TextPaint paint{gfx::Color::white()};
      gfx::drawText(context, title_, gfx::Rect(12, std::round(b.midY() - h / 2), b.width() - 24, h), *font,
                    gfx::LineBreakMode::TailTruncation, gfx::TextAlignment::Left, paint);
      return;
    }
    auto font = header_ ? gfx::Font::boldSystemFont(17) : gfx::Font::systemFont(15);
    // Grouped headers sit 8 points above the bottom of their area, left-aligned in bold; footers
    // start 6 points from the top, centred. Both are inset 20 points on each side.
    const gfx::Rect text(20, header_ ? b.maxY() - font->lineHeight() - 8 : 6, b.width() - 40, b.height());
    gfx::TextPaint shadow{gfx::Color::white(0.8)};
    gfx::drawText(context, title_, text.offsetBy(0, 1), *font, gfx::LineBreakMode::WordWrap,
                  header_ ? gfx::TextAlignment::Left : gfx::TextAlignment::Center, shadow);
    gfx::TextPaint paint{art::kInk.withAlpha(0.75)};
    gfx::drawText(context, title_, text, *font, gfx::LineBreakMode::WordWrap,
                  header_ ? gfx::TextAlignment::Left : gfx::TextAlignment::Center, paint);
  }

 private:
  std::string title_;
  bool plain_, header_;
};
}  // namespace

TableView::TableView(const gfx::Rect& frame, TableViewStyle style) : ScrollView(frame), style_(style) {
  separatorColor_ = gfx::Color::fromRGB255(0xE0, 0xDA, 0xCF);
  setAlwaysBounceVertical(true);
  setBackgroundColor(style == TableViewStyle::Grouped ? art::shade(art::kPaper, -0.04) : gfx::Color::white());
}

TableView::~TableView() = default;

void TableView::setTableDelegate(const std::shared_ptr<TableViewDelegate>& delegate) {
  // The same object serves as the table delegate and the scroll view delegate.
  tableDelegate_ = delegate;
  setDelegate(delegate);
}

void TableView::setRowHeight(double height) {
  // Negative heights become 0. Because row heights are fixed in the computed geometry, a loaded
  // table reloads to apply the new height.
  rowHeight_ = std::max(0.0, height);
  if (loaded_) reloadData();
}

void TableView::setSeparatorStyle(TableViewSeparatorStyle style) {
  separatorStyle_ = style;
  // Only visible cells are restyled here; cells shown later pick up the style in configureCell
  // when tile adds them.
  for (auto& [ip, cell] : visible_) configureCell(*cell, ip);
}

void TableView::setSeparatorColor(const gfx::Color& color) {
  separatorColor_ = color;
  for (auto& [ip, cell] : visible_) configureCell(*cell, ip);
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
  // The previous view is detached from the table before it is replaced, and a reload moves the
  // sections to fit the new view's height.
  if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
  tableHeaderView_ = std::move(view);
  if (tableHeaderView_) addSubview(tableHeaderView_);
  if (loaded_) reloadData();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
  if (tableFooterView_) tableFooterView_->removeFromSuperview();
  tableFooterView_ = std::move(view);
  if (tableFooterView_) addSubview(tableFooterView_);
  if (loaded_) reloadData();
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
  // Returns the most recently pooled cell for the identifier after prepareForReuse, or null when
  // the pool is empty, in which case the data source has to make a new cell.
  auto it = reusePool_.find(identifier);
  if (it == reusePool_.end() || it->second.empty()) return nullptr;
  auto cell = it->second.back();
  it->second.pop_back();
  cell->prepareForReuse();
  return cell;
}

void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell) {
  cell->removeFromSuperview();
  // Cells with an empty reuse identifier are removed from the table and not pooled.
  if (!cell->reuseIdentifier().empty()) reusePool_[cell->reuseIdentifier()].push_back(cell);
}

std::shared_ptr<View> TableView::makeTitleView(const std::string& title, bool header, bool) {
  return std::make_shared<SectionTitleView>(title, style_ == TableViewStyle::Plain, header);
}

void TableView::reloadData() {
  loaded_ = true;
  // Visible cells go back to the pool and the old header and footer views are detached before
  // computeGeometry discards the old sections, so no stale subviews remain. The selection is also
  // cleared.
  for (auto& [ip, cell] : visible_) enqueue(cell);
  visible_.clear();
  selected_.reset();
  for (auto& section : sections_) {
    if (section.header) section.header->removeFromSuperview();
    if (section.footer) section.footer->removeFromSuperview();
  }
  computeGeometry();
  tile();
}

void TableView::computeGeometry() {
  sections_.clear();
  auto source = dataSource_.lock();
  auto delegate = tableDelegate();
  const bool grouped = style_ == TableViewStyle::Grouped;
  // Sections start below the table header view. A missing data source, or a negative section
  // count, gives no sections.
  double y = tableHeaderView_ ? tableHeaderView_->bounds().height() : 0;
  const int count = source ? std::max(0, source->numberOfSectionsInTableView(*this)) : 0;
  for (int s = 0; s < count; ++s) {
    Section section;
    section.top = y;
    // Header
    section.header = delegate ? delegate->viewForHeaderInSection(*this, s) : nullptr;
    std::optional<std::string> headerTitle;
    if (!section.header) {
      headerTitle = source->titleForHeaderInSection(*this, s);
      if (headerTitle) section.header = makeTitleView(*headerTitle, true, s == 0);
    }
    // The height resolves in order: the delegate's value if not negative, then
    // sectionHeaderHeight_, then the style default. In grouped style, a titled section 0 gets 36 +
    // 10 = 46, a later titled section 36, and an untitled one 10. In plain style a title gets
    // kPlainHeaderHeight, a custom view its own height, and no header 0.
    double h = delegate ? delegate->heightForHeaderInSection(*this, s) : -1;
    if (h < 0) h = sectionHeaderHeight_;
    if (h < 0) {
      if (grouped)
        h = headerTitle ? kGroupedTitleHeight + (s == 0 ? kGroupedSpacing : 0) : kGroupedSpacing;
      else
        h = section.header ? (headerTitle ? kPlainHeaderHeight : section.header->bounds().height()) : 0;
    }
    section.headerHeight = h;
    y += h;
    // Rows
    const int rows = std::max(0, source->numberOfRowsInSection(*this, s));
    section.rowTops.reserve(rows);
    section.rowHeights.reserve(rows);
    for (int r = 0; r < rows; ++r) {
      // Negative delegate heights fall back to rowHeight_, which is never negative, so rowTops
      // ascend; indexPathForRowAtPoint relies on that order.
      double rh = delegate ? delegate->heightForRowAtIndexPath(*this, {s, r}) : -1;
      if (rh < 0) rh = rowHeight_;
      section.rowTops.push_back(y);
      section.rowHeights.push_back(rh);
      y += rh;
    }
    // Footer
    section.footer = delegate ? delegate->viewForFooterInSection(*this, s) : nullptr;
    std::optional<std::string> footerTitle;
    if (!section.footer) {
      footerTitle = source->titleForFooterInSection(*this, s);
      if (footerTitle) section.footer = makeTitleView(*footerTitle, false, false);
    }
    // Footers resolve the same way as headers, except that titled grouped footers get no extra
    // spacing.
    h = delegate ? delegate->heightForFooterInSection(*this, s) : -1;
    if (h < 0) h = sectionFooterHeight_;
    if (h < 0) {
      if (grouped)
        h = footerTitle ? kGroupedTitleHeight : kGroupedSpacing;
      else
        h = section.footer ? (footerTitle ? kPlainHeaderHeight : section.footer->bounds().height()) : 0;
    }
    section.footerHeight = h;
    y += h;
    section.height = y - section.top;
    // Header and footer views are added as subviews here, and tile positions them.
    for (const auto& v : {section.header, section.footer})
      if (v) addSubview(v);
    sections_.push_back(std::move(section));
  }
  if (tableHeaderView_) {
    tableHeaderView_->setFrame(gfx::Rect(0, 0, bounds().width(), tableHeaderView_->bounds().height()));
  }
  if (tableFooterView_) {
    // The table footer view goes after the last section, and its height is added to the content
    // size.
    tableFooterView_->setFrame(gfx::Rect(0, y, bounds().width(), tableFooterView_->bounds().height()));
    y += tableFooterView_->bounds().height();
  }
  setContentSize({bounds().width(), y});
}

int TableView::numberOfRowsInSection(int section) const {
  if (section < 0 || section >= numberOfSections()) return 0;
  return static_cast<int>(sections_[section].rowTops.size());
}

bool TableView::isValid(IndexPath ip) const {
  return ip.section >= 0 && ip.section < numberOfSections() && ip.row >= 0 &&
         ip.row < numberOfRowsInSection(ip.section);
}

gfx::Rect TableView::rectForRowAtIndexPath(IndexPath ip) const {
  if (!isValid(ip)) return gfx::Rect();
  const Section& s = sections_[ip.section];
  return gfx::Rect(0, s.rowTops[ip.row], bounds().width(), s.rowHeights[ip.row]);
}

gfx::Rect TableView::rectForSection(int section) const {
  if (section < 0 || section >= numberOfSections()) return gfx::Rect();
  return gfx::Rect(0, sections_[section].top, bounds().width(), sections_[section].height);
}

gfx::Rect TableView::rectForHeaderInSection(int section) const {
  if (section < 0 || section >= numberOfSections()) return gfx::Rect();
  return gfx::Rect(0, sections_[section].top, bounds().width(), sections_[section].headerHeight);
}

gfx::Rect TableView::rectForFooterInSection(int section) const {
  if (section < 0 || section >= numberOfSections()) return gfx::Rect();
  const Section& s = sections_[section];
  return gfx::Rect(0, s.top + s.height - s.footerHeight, bounds().width(), s.footerHeight);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(gfx::Point point) const {
  for (int s = 0; s < numberOfSections(); ++s) {
    const Section& section = sections_[s];
    if (point.y < section.top || point.y >= section.top + section.height) continue;
    // upper_bound finds the first row whose top is past the point, so the row before it is the
    // candidate. With rowTops 40, 84, 128, heights 44 and y 90, the search lands on 128 and picks
    // row 1, which holds y because 90 < 128. Points in a header, footer or zero-height gap give
    // nullopt.
    auto it = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), point.y);
    if (it == section.rowTops.begin()) return std::nullopt;
    const int row = static_cast<int>(it - section.rowTops.begin()) - 1;
    if (point.y < section.rowTops[row] + section.rowHeights[row]) return IndexPath{s, row};
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
  // A linear scan over the visible cells, so cells that are off screen or pooled have no index
  // path.
  for (const auto& [ip, c] : visible_)
    if (c.get() == &cell) return ip;
  return std::nullopt;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(IndexPath ip) const {
  auto it = visible_.find(ip);
  return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
  std::vector<std::shared_ptr<TableViewCell>> cells;
  for (const auto& [ip, cell] : visible_) cells.push_back(cell);
  return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
  std::vector<IndexPath> paths;
  for (const auto& [ip, cell] : visible_) paths.push_back(ip);
  return paths;
}

std::shared_ptr<View> TableView::headerViewForSection(int section) const {
  if (section < 0 || section >= numberOfSections()) return nullptr;
  return sections_[section].header;
}

void TableView::configureCell(TableViewCell& cell, IndexPath ip) {
  using GP = TableViewCell::GroupPosition;
  GP position = GP::None;
  if (style_ == TableViewStyle::Grouped) {
    const int rows = numberOfRowsInSection(ip.section);
    // In grouped style a lone row is Single; otherwise the first row is Top, the last Bottom and
    // the rest Middle. Plain rows are None.
    position = rows == 1 ? GP::Single : ip.row == 0 ? GP::Top : ip.row == rows - 1 ? GP::Bottom : GP::Middle;
  }
  cell.setTableLook(position, separatorStyle_ == TableViewSeparatorStyle::SingleLine, separatorColor_);
  cell.setFrame(rectForRowAtIndexPath(ip));
}

void TableView::tile() {
  // The flag stops tile from re-entering itself while it adds and moves subviews; nothing is tiled
  // before the first load.
  if (tiling_ || !loaded_) return;
  tiling_ = true;
  auto self = sharedView();
  auto source = dataSource_.lock();
  // A scroll view's bounds are the visible region in content coordinates, so intersecting with
  // them selects the rows on screen.
  const gfx::Rect visible = bounds();
  // Cells that left the screen go back to the pool first, so that new rows can reuse them.
  for (auto it = visible_.begin(); it != visible_.end();) {
    if (!rectForRowAtIndexPath(it->first).intersects(visible)) {
      enqueue(it->second);
      it = visible_.erase(it);
    } else {
      ++it;
    }
  }
  for (int s = 0; s < numberOfSections() && source; ++s) {
    if (!rectForSection(s).intersects(visible)) continue;
    const Section& section = sections_[s];
    for (int r = 0; r < static_cast<int>(section.rowTops.size()); ++r) {
      const IndexPath ip{s, r};
      if (visible_.count(ip) || !rectForRowAtIndexPath(ip).intersects(visible)) continue;
      auto cell = source->cellForRowAtIndexPath(*this, ip);
      // A null cell from the source leaves that row empty.
      if (!cell) continue;
      cell->setTable(std::static_pointer_cast<TableView>(self));
      configureCell(*cell, ip);
      // Reapplies the selection, since a reused cell may have last shown another row.
      cell->setSelected(selected_ == ip);
      // Cells are inserted at the back so that section headers, brought to the front below, stay
      // above them.
      insertSubview(cell, 0);
      visible_[ip] = cell;
      if (auto d = tableDelegate()) d->willDisplayCell(*this, *cell, ip);
    }
  }
  // Section headers and footers; plain headers stay at the top while their section is under it.
  const double top = visible.minY() + contentInset().top;
  for (int s = 0; s < numberOfSections(); ++s) {
    const Section& section = sections_[s];
    if (section.header) {
      double y = section.top;
      if (style_ == TableViewStyle::Plain)
        y = std::clamp(top, section.top,
                       std::max(section.top, section.top + section.height - section.headerHeight));
      section.header->setFrame(gfx::Rect(0, y, visible.width(), section.headerHeight));
      bringSubviewToFront(section.header);
    }
    if (section.footer) section.footer->setFrame(rectForFooterInSection(s));
  }
  tiling_ = false;
}

void TableView::layoutSubviews() {
  ScrollView::layoutSubviews();
  if (!loaded_) {
    // The first layout loads the data instead of tiling an empty table.
    reloadData();
    return;
  }
  tile();
}

void TableView::contentOffsetDidChange() {
  tile();
}

void TableView::selectRowAtIndexPath(std::optional<IndexPath> ip, bool animated,
                                     TableViewScrollPosition position) {
  // Invalid paths are ignored and nullopt clears the selection. No delegate methods are called
  // here, and cell highlighting is never animated.
  if (ip && !isValid(*ip)) return;
  if (selected_ && selected_ != ip) {
    if (auto cell = cellForRowAtIndexPath(*selected_)) cell->setSelected(false, false);
  }
  selected_ = ip;
  if (!ip) return;
  if (auto cell = cellForRowAtIndexPath(*ip)) cell->setSelected(true, false);
  if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(*ip, position, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath ip, bool animated) {
  // The cell's appearance is cleared even when ip was not the recorded selection.
  if (selected_ == ip) selected_.reset();
  if (auto cell = cellForRowAtIndexPath(ip)) cell->setSelected(false, animated);
}

void TableView::scrollToRowAtIndexPath(IndexPath ip, TableViewScrollPosition position, bool animated) {
  if (!isValid(ip)) return;
  const gfx::Rect row = rectForRowAtIndexPath(ip);
  const gfx::Rect b = bounds();
  // A plain table's header covers the top of the area while its section is under it.
  const double header = style_ == TableViewStyle::Plain ? sections_[ip.section].headerHeight : 0;
  gfx::Point offset = b.origin;
  switch (position) {
    case TableViewScrollPosition::Top:
      offset.y = row.minY() - header - contentInset().top;
      break;
    case TableViewScrollPosition::Middle:
      offset.y = row.midY() - b.height() / 2;
      break;
    case TableViewScrollPosition::Bottom:
      offset.y = row.maxY() - b.height() + contentInset().bottom;
      break;
    case TableViewScrollPosition::None:
      // None scrolls only when the row is partly hidden, moving it by the smallest amount that
      // brings it into view.
      if (row.minY() - header < b.minY())
        offset.y = row.minY() - header;
      else if (row.maxY() > b.maxY())
        offset.y = row.maxY() - b.height();
      break;
  }
  const gfx::Point min = minimumContentOffset(), max = maximumContentOffset();
  // The offset is clamped into the scrollable range, and an unchanged offset skips the scroll.
  offset.y = std::clamp(offset.y, min.y, max.y);
  if (offset == b.origin) return;
  setContentOffset(offset, animated);
}

void TableView::cellWasTapped(TableViewCell& cell) {
  // Taps that arrive while the table is being dragged are ignored.
  if (!allowsSelection_ || isDragging()) return;
  // Holds a reference to the table while delegate callbacks run.
  auto self = sharedView();
  auto ip = indexPathForCell(cell);
  if (!ip) return;
  auto delegate = tableDelegate();
  std::optional<IndexPath> target = *ip;
  if (delegate) target = delegate->willSelectRowAtIndexPath(*this, *ip);
  if (!target || !isValid(*target)) return;
  // The old row is deselected, with didDeselect, before the new one is selected. Tapping the
  // already selected row skips this and sends didSelect again.
  if (selected_ && selected_ != target) {
    const IndexPath old = *selected_;
    if (auto oldCell = cellForRowAtIndexPath(old)) oldCell->setSelected(false, false);
    selected_.reset();
    if (delegate) delegate->didDeselectRowAtIndexPath(*this, old);
  }
  selected_ = target;
  if (auto chosen = cellForRowAtIndexPath(*target)) chosen->setSelected(true, false);
  if (delegate) delegate->didSelectRowAtIndexPath(*this, *target);
}

void TableView::accessoryWasTapped(TableViewCell& cell) {
  // Unlike a row tap, an accessory tap is reported even when selection is disabled and does not
  // change the selection.
  auto self = sharedView();
  auto ip = indexPathForCell(cell);
  if (!ip) return;
  if (auto delegate = tableDelegate()) delegate->accessoryButtonTappedForRowWithIndexPath(*this, *ip);
}

}  // namespace ui
