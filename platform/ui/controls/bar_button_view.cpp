/*
 * Turns a bar button item into a button. update copies the item's title, image, enabled state,
 * font, insets and size. draw paints a glossy face for bordered, Done and back buttons; the
 * inherited button drawing then lays the title and image on top. A tap runs the item's action
 * through trigger.
 */
#include "platform/ui/controls/bar_button_view.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/path.h"
#include "platform/graphics/text.h"
#include "platform/ui/controls/control_art.h"

namespace ui {

namespace {
constexpr double kTitlePadding = 10;
constexpr double kImagePadding = 8;
constexpr double kBackPoint = 10;
}  // namespace

BarButtonView::BarButtonView(std::shared_ptr<BarButtonItem> item, const gfx::Color& barTint, bool back)
    : Button(ButtonType::Custom), item_(std::move(item)), barTint_(barTint), back_(back) {
  setFont(gfx::Font::boldSystemFont(12));
  setTitleColor(gfx::Color::white());
  setTitleShadowColor(gfx::Color::black(0.45));
  setTitleShadowOffset({0, -1});
  setShowsTouchWhenHighlighted(item_->style() == BarButtonItemStyle::Plain);
  std::weak_ptr<BarButtonItem> weak = item_;
  // Captures the item weakly and runs trigger only while it still exists.
  addAction(ControlEventTouchUpInside, [weak](Control&, const Event*) {
    if (auto item = weak.lock()) item->trigger();
  });
  update();
}

void BarButtonView::update() {
  setTitle(item_->displayTitle());
  setImage(item_->displayImage());
  setEnabled(item_->isEnabled());
  const bool plain = item_->style() == BarButtonItemStyle::Plain && !back_;
  // Plain titles use 15 points and everything else uses 12. The font is set before setBounds
  // because naturalWidth measures with the current font.
  setFont(gfx::Font::boldSystemFont(plain && item_->displayImage() == nullptr ? 15 : 12));
  // A back button's content moves right by 7 points, half the point plus 2, to clear the arrow
  // tip.
  setContentEdgeInsets({0, back_ ? kBackPoint / 2 + 2 : 0, 0, 0});
  const double h = plain ? 44 : kBorderedHeight;
  setBounds(gfx::Rect(0, 0, item_->width() > 0 ? item_->width() : naturalWidth(), h));
  setNeedsDisplay();
}

double BarButtonView::naturalWidth() const {
  double w = 0;
  if (auto image = item_->displayImage())
    w = image->size().width + 2 * kImagePadding;
  else
    w = std::ceil(gfx::textSize(item_->displayTitle(), *font()).width) + 2 * kTitlePadding;
  if (back_) w += kBackPoint / 2;
  // Example: a title measuring 37.3 points gives 38 + 20 = 58, or 63 for a back button. The result
  // is never below 30 for plain items or 40 for others.
  return std::max(w, item_->style() == BarButtonItemStyle::Plain ? 30.0 : 40.0);
}

void BarButtonView::draw(gfx::Context& context, const gfx::Rect& rect) {
  const bool plain = item_->style() == BarButtonItemStyle::Plain && !back_;
  // A plain item draws no face of its own, only the inherited title, image and touch glow.
  if (!plain) {
    // A bordered button stands a little lighter than its bar, yet stays deep enough for its white title.
    const gfx::Color tint =
        art::glossyBaseUnder(titleColorForState(state()),
                             item_->tintColor().value_or(item_->style() == BarButtonItemStyle::Done
                                                             ? art::kDeepTeal
                                                             : art::shade(barTint_.withAlpha(1), 0.08)),
                             isHighlighted(), art::kReadableTitleContrast);
    // Inset by half a point so a 1-point stroke along the edge stays inside the bounds.
    const gfx::Rect b = bounds().insetBy(0.5, 0.5);
    context.save();
    if (!isEnabled()) context.setAlpha(art::kDisabledAlpha);
    if (back_) {
      // A button pointing back: the left end is an arrow tip.
      gfx::Path shape;
      const double r = 5;
      shape.moveTo({b.minX(), b.midY()});
      shape.lineTo({b.minX() + kBackPoint, b.minY()});
      shape.lineTo({b.maxX() - r, b.minY()});
      shape.addArcToPoint({b.maxX(), b.minY()}, {b.maxX(), b.minY() + r}, r);
      shape.lineTo({b.maxX(), b.maxY() - r});
      shape.addArcToPoint({b.maxX(), b.maxY()}, {b.maxX() - r, b.maxY()}, r);
      shape.lineTo({b.minX() + kBackPoint, b.maxY()});
      shape.close();
      context.save();
      context.addPath(shape);
      context.clip();
      // The fill is grown by 2 points with square corners so that the clip alone shapes it. The
      // outline is stroked after the clip is restored, so none of it is cut.
      art::drawGlossyRoundedRect(context, b.insetBy(-2, -2), 0, tint, isHighlighted());
      context.restore();
      context.setStrokeColor(art::kOutline);
      context.setLineWidth(1);
      context.strokePath(shape);
    } else {
      art::drawGlossyRoundedRect(context, b, 5, tint, isHighlighted());
    }
    context.restore();
  }
  // Without a background image, a Custom button draws no face of its own, so the title and image
  // land on the face painted above.
  Button::draw(context, rect);
}

std::shared_ptr<View> makeViewForBarItem(const std::shared_ptr<BarButtonItem>& item,
                                         const gfx::Color& barTint) {
  // A custom view is shown as it is, with no button and no tint.
  if (item->customView()) return item->customView();
  if (item->isSpace()) return nullptr;
  return std::make_shared<BarButtonView>(item, barTint);
}

}  // namespace ui
