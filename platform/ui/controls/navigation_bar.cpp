/*
 * Keeps a stack of navigation items and rebuilds the bar's subviews from the top item whenever the
 * stack or that item changes. Push and pop ask the delegate first and tell it afterwards, with
 * rebuild called in between. Rebuild drops the old subviews, makes buttons and a title from the
 * top item, and hands the item a handler that runs rebuild again. layoutSubviews then places the
 * left or back view, the right view, and the title in the room left between them. A back-button
 * tap goes through popNavigationItem, so the delegate can refuse it.
 */
#include "platform/ui/controls/navigation_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/controls/bar_button_view.h"
#include "platform/ui/controls/label.h"

namespace ui {

NavigationBarDelegate::~NavigationBarDelegate() = default;
bool NavigationBarDelegate::shouldPushItem(NavigationBar&, NavigationItem&) {
  return true;
}
void NavigationBarDelegate::didPushItem(NavigationBar&, NavigationItem&) {}
bool NavigationBarDelegate::shouldPopItem(NavigationBar&, NavigationItem&) {
  return true;
}
void NavigationBarDelegate::didPopItem(NavigationBar&, NavigationItem&) {}

namespace {
constexpr double kEdgeMargin = 5;
constexpr double kTitleGap = 8;
}  // namespace

NavigationBar::NavigationBar(const gfx::Rect& frame) : BarView(frame, ScreenEdge::Top) {}

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items, bool animated) {
  // The old items lose this bar's handler, so editing an item that is no longer shown does not
  // rebuild the bar; rebuild installs the handler on the new top item.
  for (auto& item : items_) item->setChangeHandler(nullptr);
  items_ = std::move(items);
  rebuild();
  // A wholesale change fades rather than slides, and only when the bar is in a window.
  if (animated && window()) addTransition({TransitionKind::Fade, Edge::Right, 0.25});
}

void NavigationBar::pushNavigationItem(const std::shared_ptr<NavigationItem>& item, bool animated) {
  // Null items and items already on the stack are ignored, so a push never adds a second copy of
  // an item.
  if (!item || std::find(items_.begin(), items_.end(), item) != items_.end()) return;
  // The strong reference keeps the bar alive if a delegate callback drops its last other owner.
  auto self = sharedView();
  auto delegate = delegate_.lock();
  if (delegate && !delegate->shouldPushItem(*this, *item)) return;
  items_.push_back(item);
  rebuild();
  // The slide runs after rebuild, so it animates in the new top item's views.
  if (animated) slide(true);
  if (delegate) delegate->didPushItem(*this, *item);
}

std::shared_ptr<NavigationItem> NavigationBar::popNavigationItem(bool animated) {
  // With one item or none there is nothing to go back to, so the root item is never popped here.
  if (items_.size() < 2) return nullptr;
  // As in push, this holds the bar alive across the delegate calls.
  auto self = sharedView();
  auto top = items_.back();
  auto delegate = delegate_.lock();
  if (delegate && !delegate->shouldPopItem(*this, *top)) return nullptr;
  // The delegate may have popped it itself (a navigation controller does).
  if (items_.empty() || items_.back() != top) return top;
  items_.pop_back();
  // The popped item's later edits must no longer rebuild this bar.
  top->setChangeHandler(nullptr);
  rebuild();
  if (animated) slide(false);
  if (delegate) delegate->didPopItem(*this, *top);
  return top;
}

void NavigationBar::slide(bool forward) {
  // Forward brings the new contents in from the right and back brings them in from the left;
  // outside a window nothing animates.
  if (window()) addTransition({TransitionKind::Push, forward ? Edge::Right : Edge::Left, kSlideDuration});
}

void NavigationBar::backTapped() {
  // Routing the tap through popNavigationItem lets shouldPopItem veto it.
  popNavigationItem(true);
}

void NavigationBar::rebuild() {
  // Each old view is detached and its pointer reset first, so an empty stack leaves a bare bar.
  for (auto* v : {&backButton_, &leftView_, &rightView_, &titleView_}) {
    if (*v) (*v)->removeFromSuperview();
    v->reset();
  }
  setNeedsDisplay();
  auto top = topItem();
  if (!top) return;
  // The handlers and the back action capture only a weak pointer, so they do not keep the bar
  // alive.
  std::weak_ptr<View> weak = sharedView();
  auto refresh = [weak] {
    if (auto v = weak.lock()) static_cast<NavigationBar&>(*v).rebuild();
  };
  top->setChangeHandler(refresh);
  const gfx::Color tint = barColor();
  // A left button takes the back button's place; the two never appear together.
  if (auto left = top->leftBarButtonItem()) {
    leftView_ = makeViewForBarItem(left, tint);
    left->setChangeHandler(refresh);
  } else if (auto back = backItem(); back && !top->hidesBackButton()) {
    auto item = back->backBarButtonItem();
    // The item below supplies its own back button, or else gets a bordered one with its title, or
    // "Back" when its title is empty.
    if (!item)
      item = BarButtonItem::withTitle(back->title().empty() ? "Back" : back->title(),
                                      BarButtonItemStyle::Bordered);
    auto button = std::make_shared<BarButtonView>(item, tint, true);
    button->addAction(ControlEventTouchUpInside, [weak](Control&, const Event*) {
      if (auto v = weak.lock()) static_cast<NavigationBar&>(*v).backTapped();
    });
    backButton_ = button;
  }
  if (auto right = top->rightBarButtonItem()) {
    rightView_ = makeViewForBarItem(right, tint);
    right->setChangeHandler(refresh);
  }
  // A custom title view wins over the title text; with neither, the bar has no title.
  if (top->titleView()) {
    titleView_ = top->titleView();
  } else if (!top->title().empty()) {
    auto label = std::make_shared<Label>();
    label->setBackgroundColor(gfx::Color::clear());
    label->setText(top->title());
    label->setFont(gfx::Font::boldSystemFont(20));
    label->setTextColor(gfx::Color::white());
    label->setShadowColor(gfx::Color::black(0.5));
    label->setShadowOffset({0, -1});
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumFontSize(14);
    titleView_ = label;
  }
  for (const auto& v : {backButton_, leftView_, rightView_, titleView_})
    if (v) addSubview(v);
  // Frames are left to layoutSubviews, which uses the views' own sizes.
  setNeedsLayout();
}

void NavigationBar::layoutSubviews() {
  View::layoutSubviews();
  const gfx::Rect b = bounds();
  // left and right are cursors that move inward as views are placed on each side.
  double left = kEdgeMargin, right = b.maxX() - kEdgeMargin;
  // Each placed view moves its cursor past itself plus kTitleGap. For example, in a 320-point bar
  // a 60-point back button sits at x 5 and moves left to 73, and a 50-point right button sits at x
  // 265 and moves right to 257.
  auto place = [&](const std::shared_ptr<View>& v, bool atLeft) {
    if (!v) return;
    const gfx::Size s = v->bounds().size;
    const double x = atLeft ? left : right - s.width;
    v->setFrame(gfx::Rect(std::round(x), std::round(b.midY() - s.height / 2), s.width, s.height));
    if (atLeft)
      left = x + s.width + kTitleGap;
    else
      right = x - kTitleGap;
  };
  place(backButton_ ? backButton_ : leftView_, true);
  place(rightView_, false);
  if (!titleView_) return;
  // The title is centred on the bar when it fits between the buttons, else in the room between them.
  if (auto label = std::dynamic_pointer_cast<Label>(titleView_)) {
    // A label is narrowed to the room it has. With a natural width of 200 and room from 73 to 257,
    // w is 184, the centred x of 68 is clamped to 73, and the label fills the gap.
    const double natural = std::ceil(gfx::textSize(label->text(), *label->font()).width);
    const double room = std::max(0.0, right - left);
    const double w = std::min(natural, room);
    double x = b.midX() - w / 2;
    // When the buttons overlap, room is 0 and right - w falls below left; taking the max keeps the
    // clamp range valid for std::clamp.
    x = std::clamp(x, left, std::max(left, right - w));
    // The label spans the bar's full height and is not centred vertically by frame.
    label->setFrame(gfx::Rect(std::round(x), 0, w, b.height()));
    return;
  }
  // Other title views keep their own size; they are moved between the cursors but never narrowed.
  const gfx::Size s = titleView_->bounds().size;
  double x = std::clamp(b.midX() - s.width / 2, left, std::max(left, right - s.width));
  titleView_->setFrame(gfx::Rect(std::round(x), std::round(b.midY() - s.height / 2), s.width, s.height));
}

}  // namespace ui
