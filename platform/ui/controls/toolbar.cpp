#include "platform/ui/controls/toolbar.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/controls/bar_button_view.h"

namespace ui {

namespace {
constexpr double kEdgeMargin = 6;
constexpr double kItemGap = 8;
}  // namespace

Toolbar::Toolbar(const gfx::Rect& frame) : BarView(frame, ScreenEdge::Bottom) {}

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated) {
  items_ = std::move(items);
  rebuild();
  if (animated && window()) addTransition({TransitionKind::Fade, Edge::Right, 0.25});
}

void Toolbar::rebuild() {
  for (auto& v : views_)
    if (v) v->removeFromSuperview();
  views_.clear();
  std::weak_ptr<View> weak = weak_from_this().expired() ? std::weak_ptr<View>() : sharedView();
  for (auto& item : items_) {
    auto view = makeViewForBarItem(item, barColor());
    views_.push_back(view);
    if (view) addSubview(view);
    item->setChangeHandler([weak] {
      if (auto v = weak.lock()) static_cast<Toolbar&>(*v).rebuild();
    });
  }
  setNeedsLayout();
  setNeedsDisplay();
}

std::shared_ptr<View> Toolbar::viewForItem(const BarButtonItem& item) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == &item) return views_[i];
  return nullptr;
}

void Toolbar::layoutSubviews() {
  View::layoutSubviews();
  const gfx::Rect b = bounds();
  double used = 0;
  int flexible = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    const auto& item = items_[i];
    if (item->systemItem() == BarButtonSystemItem::FlexibleSpace)
      ++flexible;
    else if (item->systemItem() == BarButtonSystemItem::FixedSpace)
      used += item->width();
    else if (views_[i])
      used += views_[i]->bounds().width();
  }
  const int gaps = std::max(0, static_cast<int>(items_.size()) - 1);
  const double spare = std::max(0.0, b.width() - 2 * kEdgeMargin - used - gaps * kItemGap);
  const double flex = flexible ? spare / flexible : 0;
  // Without flexible space the items are centred.
  double x = kEdgeMargin + (flexible ? 0 : spare / 2);
  for (size_t i = 0; i < items_.size(); ++i) {
    const auto& item = items_[i];
    if (item->systemItem() == BarButtonSystemItem::FlexibleSpace) {
      x += flex;
    } else if (item->systemItem() == BarButtonSystemItem::FixedSpace) {
      x += item->width();
    } else if (const auto& v = views_[i]) {
      const gfx::Size s = v->bounds().size;
      v->setFrame(gfx::Rect(std::round(x), std::round(b.midY() - s.height / 2), s.width, s.height));
      x += s.width;
    }
    x += kItemGap;
  }
}

}  // namespace ui
