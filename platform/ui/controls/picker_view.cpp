/*
 * Builds one Wheel, a scroll view, per component reported by the data source, lays the wheels side
 * by side, and draws an Overlay above them with shading and the selection band. Each wheel's
 * content is one row height per row, padded by insets so that offsetForRow(r) puts row r in the
 * middle. tile keeps views only for the rows within the bounds and reuses one spare view. The
 * picker is every wheel's scroll delegate. When a wheel stops, settled reports the centred row
 * unless the wheel's quiet flag marks the move as made by code. Building happens lazily, on first
 * layout or on any call that needs the wheels.
 */
#include "platform/ui/controls/picker_view.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/text.h"
#include "platform/ui/controls/control_art.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/screen.h"

namespace ui {

PickerViewDataSource::~PickerViewDataSource() = default;
PickerViewDelegate::~PickerViewDelegate() = default;
double PickerViewDelegate::widthForComponent(PickerView&, int) {
  return -1;
}
double PickerViewDelegate::rowHeightForComponent(PickerView&, int) {
  return -1;
}
std::optional<std::string> PickerViewDelegate::titleForRow(PickerView&, int, int) {
  return std::nullopt;
}
std::shared_ptr<View> PickerViewDelegate::viewForRow(PickerView&, int, int, const std::shared_ptr<View>&) {
  return nullptr;
}
void PickerViewDelegate::didSelectRow(PickerView&, int, int) {}

namespace {
constexpr double kSideMargin = 9;
constexpr double kGap = 5;
constexpr double kWheelTop = 10;
}  // namespace

// The label a row gets when the delegate gives a title rather than a view; it spans the row.
class TitleLabel : public Label {};

// One component: a vertical scroll view whose rows rest centred in the band.
class PickerView::Wheel : public ScrollView {
 public:
  Wheel(PickerView& picker, int component) : picker_(picker), component_(component) {
    setShowsVerticalScrollIndicator(false);
    setShowsHorizontalScrollIndicator(false);
    setAlwaysBounceVertical(true);
    setBackgroundColor(gfx::Color::white());
  }

  int component() const { return component_; }
  int rows() const { return rows_; }
  double rowHeight() const { return rowHeight_; }

  void reload(int rows, double rowHeight) {
    // All row views and the spare are dropped, so every row is asked for afresh.
    for (auto& [row, view] : visible_) view->removeFromSuperview();
    visible_.clear();
    spare_.reset();
    rows_ = std::max(0, rows);
    // A non-positive height from the delegate falls back to kRowHeight.
    rowHeight_ = rowHeight > 0 ? rowHeight : kRowHeight;
    // Geometry comes before tile because tile depends on the row height and the content extent.
    layoutGeometry();
    tile();
  }

  void layoutGeometry() {
    // With a 196-point wheel and 44-point rows, pad is round(98 - 22) = 76. Offset -76 then shows
    // row 0 in the middle.
    const double pad = std::max(0.0, std::round(bounds().height() / 2 - rowHeight_ / 2));
    setContentInset({pad, 0, pad, 0});
    setContentSize({bounds().width(), rows_ * rowHeight_});
  }

  // Row 2 gives 88 - 76 = 12.
  double offsetForRow(int row) const { return row * rowHeight_ - contentInset().top; }

  int rowAtOffset(double y) const {
    if (rows_ == 0) return -1;
    // The result is rounded to the nearest row and clamped to the last one. An offset of -46 gives
    // round(30 / 44) = 1.
    return std::clamp(static_cast<int>(std::lround((y + contentInset().top) / rowHeight_)), 0, rows_ - 1);
  }

  int selectedRow() const { return rowAtOffset(contentOffset().y); }

  std::shared_ptr<View> viewForRow(int row) const {
    auto it = visible_.find(row);
    return it == visible_.end() ? nullptr : it->second;
  }

  // The rows on screen have views; the others give theirs back for reuse.
  void tile() {
    const gfx::Rect b = bounds();
    // These are the rows overlapping the bounds. With no rows, last is -1 and the creation loop
    // does nothing.
    const int first = std::max(0, static_cast<int>(std::floor(b.minY() / rowHeight_)));
    const int last = std::min(rows_ - 1, static_cast<int>(std::floor(b.maxY() / rowHeight_)));
    for (auto it = visible_.begin(); it != visible_.end();) {
      if (it->first < first || it->first > last) {
        it->second->removeFromSuperview();
        // Only the most recently removed view is kept as spare.
        spare_ = it->second;
        it = visible_.erase(it);
      } else {
        ++it;
      }
    }
    auto delegate = picker_.delegate_.lock();
    for (int row = first; row <= last; ++row) {
      if (visible_.count(row)) continue;
      std::shared_ptr<View> view;
      if (delegate) view = delegate->viewForRow(picker_, row, component_, spare_);
      // Once the delegate hands the spare back, it is in use, so it is no longer offered.
      if (view == spare_) spare_.reset();
      if (!view) {
        auto label = std::make_shared<TitleLabel>();
        label->setBackgroundColor(gfx::Color::clear());
        label->setFont(gfx::Font::boldSystemFont(20));
        label->setTextColor(art::kInk);
        label->setLineBreakMode(gfx::LineBreakMode::TailTruncation);
        // Without a title the label stays empty.
        if (delegate)
          if (auto title = delegate->titleForRow(picker_, row, component_)) label->setText(*title);
        view = label;
      }
      const gfx::Size s = view->bounds().size;
      if (std::dynamic_pointer_cast<TitleLabel>(view)) {
        // Title labels fill the row, inset 12 points on each side.
        view->setFrame(gfx::Rect(12, row * rowHeight_, std::max(0.0, b.width() - 24), rowHeight_));
      } else {
        // Custom views keep their size, centred in the row.
        view->setFrame(gfx::Rect(std::round((b.width() - s.width) / 2),
                                 row * rowHeight_ + std::round((rowHeight_ - s.height) / 2), s.width,
                                 s.height));
      }
      // Row views take no touches, so drags and taps reach the wheel.
      view->setUserInteractionEnabled(false);
      addSubview(view);
      visible_[row] = view;
    }
  }

  // Set around code-driven moves; settled clears it and stays silent.
  bool quiet = false;  // the next rest was asked for by code: nobody is told

 protected:
  // Every offset change retiles, so views follow the scroll.
  void contentOffsetDidChange() override { tile(); }

  std::optional<gfx::Point> restingOffsetForFlick(gfx::Point projected, gfx::Point) override {
    // A flick always ends on the row nearest its projected stop, with that row centred.
    return gfx::Point{0, offsetForRow(rowAtOffset(projected.y))};
  }

  void didTapContent(gfx::Point point) override {
    if (rows_ == 0) return;
    // The tap point is in content coordinates. Subtracting half the height turns it into the
    // offset that would centre it. For example, a tap at y 150 in a 196-point wheel gives offset
    // 52, which is round(128 / 44) = row 3, spanning 132 to 176.
    const int row = rowAtOffset(point.y - bounds().height() / 2);
    setContentOffset({0, offsetForRow(row)}, true);
  }

 private:
  PickerView& picker_;
  int component_;
  int rows_ = 0;
  double rowHeight_ = kRowHeight;
  std::map<int, std::shared_ptr<View>> visible_;
  std::shared_ptr<View> spare_;
};

// The wheels' curved shading and the band that marks the selection, over the wheels.
class PickerView::Overlay : public View {
 public:
  explicit Overlay(PickerView& picker) : picker_(picker) {
    setUserInteractionEnabled(false);
    setContentMode(ContentMode::Redraw);
  }
  void draw(gfx::Context& context, const gfx::Rect&) override {
    for (const auto& wheel : picker_.wheels_) {
      const gfx::Rect r = wheel->frame();
      const gfx::Color edge = art::kInk.withAlpha(0.55);
      // Each wheel darkens towards its top and bottom edges and stays clear from 35% to 65% of its
      // height.
      context.drawLinearGradient(
          gfx::Gradient{{{0, edge}, {0.35, edge.withAlpha(0)}, {0.65, edge.withAlpha(0)}, {1, edge}}},
          {r.minX(), r.minY()}, {r.minX(), r.maxY()}, false, false);
      context.setStrokeColor(art::kOutline);
      context.setLineWidth(1);
      // The outline sits half a point outside the wheel's frame.
      context.strokeRect(r.insetBy(-0.5, -0.5));
    }
    if (!picker_.showsSelectionIndicator_ || picker_.wheels_.empty()) return;
    // The band takes the first wheel's row height and middle. All wheels share one top and height,
    // and the band spans the picker 4 points in from each side.
    const double h = picker_.wheels_.front()->rowHeight();
    const gfx::Rect b = bounds();
    const gfx::Rect band(b.minX() + 4, std::round(picker_.wheels_.front()->frame().midY() - h / 2),
                         b.width() - 8, h);
    context.save();
    context.setAlpha(0.35);
    art::drawGlossyRoundedRect(context, band, 4, art::kSky);
    context.restore();
    art::strokeRoundedRect(context, band, 4, art::kOutline);
  }

 private:
  PickerView& picker_;
};

PickerView::PickerView(const gfx::Rect& frame)
    : View(gfx::Rect(frame.origin, {frame.width() > 0 ? frame.width() : Screen::kWidth, kHeight})) {
  setContentMode(ContentMode::Redraw);
  setBackgroundColor(art::kBarBlack.withAlpha(1));
  setClipsToBounds(true);
}

PickerView::~PickerView() = default;

void PickerView::setShowsSelectionIndicator(bool on) {
  showsSelectionIndicator_ = on;
  if (overlay_) overlay_->setNeedsDisplay();
}

void PickerView::build() {
  loaded_ = true;
  std::vector<int> previous;
  // Selections are read before the old wheels are discarded.
  for (auto& wheel : wheels_) previous.push_back(wheel->selectedRow());
  for (auto& wheel : wheels_) wheel->removeFromSuperview();
  wheels_.clear();
  auto source = dataSource_.lock();
  const int count = source ? std::max(0, source->numberOfComponentsInPickerView(*this)) : 0;
  // The picker must be owned by a shared pointer, since each wheel's delegate is a weak pointer to
  // it.
  auto self = std::static_pointer_cast<PickerView>(sharedView());
  for (int c = 0; c < count; ++c) {
    auto wheel = std::make_shared<Wheel>(*this, c);
    wheel->setDelegate(std::weak_ptr<ScrollViewDelegate>(std::static_pointer_cast<ScrollViewDelegate>(self)));
    wheels_.push_back(wheel);
    addSubview(wheel);
  }
  // The overlay is made once and added after the wheels, so it sits above them.
  if (!overlay_) overlay_ = std::make_shared<Overlay>(*this);
  addSubview(overlay_);
  // Wheels get their frames and insets before reloadComponent tiles them and computes offsets.
  layoutWheels();
  for (int c = 0; c < count; ++c) {
    reloadComponent(c);
    // Rows chosen before the reload stay chosen where they still exist.
    Wheel& wheel = *wheels_[c];
    // Row 0 needs no restoring, since reloadComponent on a fresh wheel already rests on row 0.
    // Larger rows are clamped to the new last row.
    if (c < static_cast<int>(previous.size()) && previous[c] > 0 && wheel.rows() > 0) {
      // quiet brackets the move so that any settle it causes is not reported to the delegate.
      wheel.quiet = true;
      wheel.setContentOffset({0, wheel.offsetForRow(std::min(previous[c], wheel.rows() - 1))});
      wheel.quiet = false;
    }
  }
}

void PickerView::layoutWheels() {
  const gfx::Rect b = bounds();
  const int n = numberOfComponents();
  if (n == 0) return;
  auto delegate = delegate_.lock();
  std::vector<double> widths(n, -1);
  double fixed = 0;
  int automatic = 0;
  for (int c = 0; c < n; ++c) {
    // A negative width marks an automatic wheel.
    widths[c] = delegate ? delegate->widthForComponent(*this, c) : -1;
    if (widths[c] >= 0)
      fixed += widths[c];
    else
      ++automatic;
  }
  // Three wheels in 320 points leave 320 - 18 - 10 = 292. One fixed at 100 gives the other two 96
  // each.
  const double room = b.width() - 2 * kSideMargin - (n - 1) * kGap;
  // If fixed widths exceed the room, automatic wheels get width 0.
  const double share = automatic ? std::max(0.0, room - fixed) / automatic : 0;
  // Wheels of given widths are centred together when they leave room to spare.
  double total = 0;
  for (double& w : widths) total += (w = w >= 0 ? w : share);
  // Two fixed 50-point wheels total 105 with the gap, so they start at round(107.5) = 108,
  // centred.
  double x = std::round(b.midX() - (total + (n - 1) * kGap) / 2);
  for (int c = 0; c < n; ++c) {
    wheels_[c]->setFrame(gfx::Rect(x, kWheelTop, widths[c], b.height() - 2 * kWheelTop));
    // The insets depend on the wheel's height, so they are recomputed with each new frame.
    wheels_[c]->layoutGeometry();
    x += widths[c] + kGap;
  }
  overlay_->setFrame(b);
  overlay_->setNeedsDisplay();
}

void PickerView::layoutSubviews() {
  View::layoutSubviews();
  // build lays out the wheels itself, so the first layout only builds.
  if (!loaded_) {
    build();
    return;
  }
  layoutWheels();
}

void PickerView::reloadAllComponents() {
  build();
}

void PickerView::reloadComponent(int component) {
  if (!loaded_) build();
  if (component < 0 || component >= numberOfComponents()) return;
  auto source = dataSource_.lock();
  auto delegate = delegate_.lock();
  const int rows = source ? source->numberOfRowsInComponent(*this, component) : 0;
  const double h = delegate ? delegate->rowHeightForComponent(*this, component) : -1;
  Wheel& wheel = *wheels_[component];
  // The current selection is kept; an empty wheel counts as row 0.
  const int keep = std::max(0, wheel.selectedRow());
  wheel.reload(rows, h);
  if (rows > 0) {
    wheel.quiet = true;
    // The selection is restored quietly, clamped to the new last row.
    wheel.setContentOffset({0, wheel.offsetForRow(std::min(keep, rows - 1))});
    wheel.quiet = false;
  }
}

int PickerView::numberOfRowsInComponent(int component) const {
  return component >= 0 && component < numberOfComponents() ? wheels_[component]->rows() : 0;
}

gfx::Size PickerView::rowSizeForComponent(int component) const {
  if (component < 0 || component >= numberOfComponents()) return {};
  return {wheels_[component]->bounds().width(), wheels_[component]->rowHeight()};
}

int PickerView::selectedRowInComponent(int component) const {
  if (component < 0 || component >= numberOfComponents()) return -1;
  return wheels_[component]->selectedRow();
}

void PickerView::selectRow(int row, int component, bool animated) {
  if (!loaded_) build();
  if (component < 0 || component >= numberOfComponents()) return;
  Wheel& wheel = *wheels_[component];
  if (row < 0 || row >= wheel.rows()) return;
  wheel.quiet = true;
  // When animated, quiet stays set until the animation ends and settled clears it.
  wheel.setContentOffset({0, wheel.offsetForRow(row)}, animated);
  if (!animated) wheel.quiet = false;
}

std::shared_ptr<View> PickerView::viewForRow(int row, int component) const {
  if (component < 0 || component >= numberOfComponents()) return nullptr;
  return wheels_[component]->viewForRow(row);
}

int PickerView::componentOf(const ScrollView& wheel) const {
  for (int c = 0; c < numberOfComponents(); ++c)
    if (wheels_[c].get() == &wheel) return c;
  return -1;
}

void PickerView::settled(ScrollView& scroll) {
  const int component = componentOf(scroll);
  if (component < 0) return;
  Wheel& wheel = *wheels_[component];
  // The flag is consumed here, so only one settle is silenced per code-driven move.
  if (wheel.quiet) {
    wheel.quiet = false;
    return;
  }
  const int row = wheel.selectedRow();
  if (row < 0) return;
  // Keeps the picker alive while the delegate runs.
  auto self = sharedView();
  if (auto delegate = delegate_.lock()) delegate->didSelectRow(*this, row, component);
}

void PickerView::scrollViewDidScroll(ScrollView&) {}

void PickerView::scrollViewWillBeginDragging(ScrollView& scroll) {
  // The user took over from a turn asked for by code: where it stops is the user's choice.
  const int component = componentOf(scroll);
  if (component >= 0) wheels_[component]->quiet = false;
}

void PickerView::scrollViewDidEndDragging(ScrollView& wheel, bool willDecelerate) {
  // A drag that ends without momentum has already come to rest; otherwise the wheel waits for
  // deceleration to finish.
  if (!willDecelerate) settled(wheel);
}

void PickerView::scrollViewDidEndDecelerating(ScrollView& wheel) {
  settled(wheel);
}

void PickerView::scrollViewDidEndScrollingAnimation(ScrollView& wheel) {
  settled(wheel);
}

}  // namespace ui
