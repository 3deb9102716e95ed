/*
 * Builds, lays out and draws a table row and reports taps on it. The constructor creates the
 * content view, image view and labels and sets their fonts and colours by style. assemble() adds
 * them to the cell on the first accessor call, layout, highlight update or move into a superview.
 * The accessory, background and selection setters add or remove subviews, and
 * updateHighlightLook() puts the selected look under the content and passes the highlight to the
 * labels, image and drawn accessory. layoutSubviews() places everything inside the group
 * rectangle, draw() paints the plain or grouped segment, and touches highlight the cell and report
 * a tap to the weakly held table.
 */
#include "platform/ui/controls/table_view_cell.h"

#include <algorithm>

#include "platform/graphics/path.h"
#include "platform/ui/animations.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/control_art.h"
#include "platform/ui/controls/table_view.h"

namespace ui {

namespace {
// Horizontal inset of a grouped segment from each side of the cell, used by groupRect() and the
// selection background so both shapes match.
constexpr double kGroupInset = 10;
constexpr double kGroupRadius = 8;
// Spacing around the accessory, the image and the labels.
constexpr double kPadding = 10;

// The rounded (or square, in plain tables) shape a cell takes in its group.
gfx::Path segmentPath(const gfx::Rect& r, TableViewCell::GroupPosition position) {
  gfx::Path path;
  const bool roundTop =
      position == TableViewCell::GroupPosition::Top || position == TableViewCell::GroupPosition::Single;
  const bool roundBottom =
      position == TableViewCell::GroupPosition::Bottom || position == TableViewCell::GroupPosition::Single;
  // A corner that is not rounded gets radius 0 and its arc is skipped. For example, Top gives
  // 8-point arcs at the top and square bottom corners, while Middle and None give a plain
  // rectangle.
  const double rt = roundTop ? kGroupRadius : 0, rb = roundBottom ? kGroupRadius : 0;
  // Starts on the left edge just below the top-left corner and runs along the top, down the right
  // side, along the bottom and back up the left.
  path.moveTo({r.minX(), r.minY() + rt});
  if (rt > 0) path.addArcToPoint({r.minX(), r.minY()}, {r.minX() + rt, r.minY()}, rt);
  path.lineTo({r.maxX() - rt, r.minY()});
  if (rt > 0) path.addArcToPoint({r.maxX(), r.minY()}, {r.maxX(), r.minY() + rt}, rt);
  path.lineTo({r.maxX(), r.maxY() - rb});
  if (rb > 0) path.addArcToPoint({r.maxX(), r.maxY()}, {r.maxX() - rb, r.maxY()}, rb);
  path.lineTo({r.minX() + rb, r.maxY()});
  if (rb > 0) path.addArcToPoint({r.minX(), r.maxY()}, {r.minX(), r.maxY() - rb}, rb);
  path.close();
  return path;
}

// The standard selected look: the accent in a soft gradient, shaped like the cell's segment.
class SelectionBackground : public View {
  // The gradient's colour `at` (0 top .. 1 bottom) of the way down: a little lighter above, darker below.
  static gfx::Color gradientAt(const gfx::Color& c, double at) {
    // Each channel is interpolated between a shade 0.15 lighter and one 0.1 darker, and the alpha
    // stays the input's. At 0.5 each channel lies halfway between the two shades.
    const gfx::Color top = art::shade(c, 0.15), bottom = art::shade(c, -0.1);
    return {top.r + (bottom.r - top.r) * at, top.g + (bottom.g - top.g) * at, top.b + (bottom.b - top.b) * at,
            c.a};
  }

 public:
  // Redraw mode makes the gradient and the segment shape follow a new size. With interaction off,
  // touches go to the cell beneath it.
  SelectionBackground() {
    setContentMode(ContentMode::Redraw);
    setUserInteractionEnabled(false);
  }
  // updateHighlightLook() calls this each time the look turns on, so a change of selection style
  // or group position shows at the next draw.
  void setLook(gfx::Color colour, TableViewCell::GroupPosition position) {
    colour_ = colour;
    position_ = position;
    setNeedsDisplay();
  }
  void draw(gfx::Context& context, const gfx::Rect&) override {
    const gfx::Rect b = bounds();
    // Grouped cells narrow by kGroupInset on each side to match the white segment the cell itself
    // draws.
    const gfx::Rect r = position_ == TableViewCell::GroupPosition::None ? b : b.insetBy(kGroupInset, 0);
    // The colour as deep as the white titles on it need, up to the upper part where a subtitled title sits.
    const gfx::Color base = art::baseUnder(gfx::Color::white(), colour_, art::kReadableTitleContrast,
                                           [](const gfx::Color& c) { return gradientAt(c, 0.25); });
    // Clipping to the segment path gives the gradient its rounded corners. save/restore keeps that
    // clip out of any later drawing.
    context.save();
    context.addPath(segmentPath(r, position_));
    context.clip();
    context.drawLinearGradient(gfx::Gradient{{{0, gradientAt(base, 0)}, {1, gradientAt(base, 1)}}},
                               {0, r.minY()}, {0, r.maxY()}, true, true);
    context.restore();
  }

 private:
  gfx::Color colour_ = art::kTeal;
  TableViewCell::GroupPosition position_ = TableViewCell::GroupPosition::None;
};

// A round accent button with a white chevron.
gfx::ImagePtr detailDisclosureImage() {
  // The circle is inset by 1 in the 23 by 23 image so its 1-wide stroke stays inside the image.
  gfx::ImageContext image({23, 23}, 2);
  gfx::Context& c = image.context();
  gfx::Path circle;
  circle.addEllipseInRect(gfx::Rect(1, 1, 21, 21));
  c.save();
  c.addPath(circle);
  c.clip();
  c.drawLinearGradient(
      gfx::Gradient{{{0, art::shade(art::kCoral, 0.25)}, {1, art::shade(art::kCoral, -0.1)}}}, {0, 1},
      {0, 22}, true, true);
  c.restore();
  c.setStrokeColor(art::kOutline);
  c.setLineWidth(1);
  c.strokePath(circle);
  art::drawChevron(c, {12.5, 11.5}, 10, gfx::Color::white());
  return image.makeImage();
}

// The drawn accessory for DisclosureIndicator (a chevron) and Checkmark. DetailDisclosureButton
// uses a real button instead. It has a fixed 20 by 20 frame and turns white while the cell is
// highlighted.
class StandardAccessory : public View {
 public:
  explicit StandardAccessory(TableViewCellAccessory type) : View(gfx::Rect(0, 0, 20, 20)), type_(type) {
    setUserInteractionEnabled(false);
  }
  void setHighlighted(bool on) {
    highlighted_ = on;
    setNeedsDisplay();
  }
  void draw(gfx::Context& context, const gfx::Rect&) override {
    const gfx::Color colour = highlighted_                                 ? gfx::Color::white()
                              : type_ == TableViewCellAccessory::Checkmark ? art::kTeal
                                                                           : art::kInk.withAlpha(0.5);
    if (type_ == TableViewCellAccessory::Checkmark)
      art::drawCheckmark(context, bounds().center(), 13, colour);
    else
      art::drawChevron(context, bounds().center(), 12, colour);
  }

 private:
  TableViewCellAccessory type_;
  bool highlighted_ = false;
};
}  // namespace

// Starts at 320 by 44. The subviews are only created here, and assemble() later puts them into the
// hierarchy.
TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(gfx::Rect(0, 0, 320, 44)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
  setBackgroundColor(gfx::Color::clear());
  setContentMode(ContentMode::Redraw);
  contentView_ = std::make_shared<View>(bounds());
  imageView_ = std::make_shared<ImageView>();
  // The cell's labels let the selected look show through.
  textLabel_ = std::make_shared<Label>();
  textLabel_->setBackgroundColor(gfx::Color::clear());
  textLabel_->setTextColor(art::kInk);
  // Default gets a 20-point bold title and every other style starts at 17. Subtitle and Value2
  // then override this in the switch below.
  textLabel_->setFont(gfx::Font::boldSystemFont(style == TableViewCellStyle::Default ? 20 : 17));
  // Only non-Default styles get a detail label, so later code checks detailTextLabel_ for null.
  if (style != TableViewCellStyle::Default) {
    detailTextLabel_ = std::make_shared<Label>();
    detailTextLabel_->setBackgroundColor(gfx::Color::clear());
    switch (style) {
      case TableViewCellStyle::Subtitle:
        textLabel_->setFont(gfx::Font::boldSystemFont(18));
        detailTextLabel_->setFont(gfx::Font::systemFont(14));
        detailTextLabel_->setTextColor(art::kInk.withAlpha(0.55));
        break;
      case TableViewCellStyle::Value1:
        detailTextLabel_->setFont(gfx::Font::systemFont(17));
        detailTextLabel_->setTextColor(art::shade(art::kTeal, -0.3));
        detailTextLabel_->setTextAlignment(gfx::TextAlignment::Right);
        break;
      case TableViewCellStyle::Value2:
        textLabel_->setFont(gfx::Font::boldSystemFont(12));
        textLabel_->setTextColor(art::shade(art::kTeal, -0.3));
        textLabel_->setTextAlignment(gfx::TextAlignment::Right);
        detailTextLabel_->setFont(gfx::Font::boldSystemFont(15));
        detailTextLabel_->setTextColor(art::kInk);
        break;
      // This case cannot be reached inside the outer if. It is listed so the switch names every
      // enumerator.
      case TableViewCellStyle::Default:
        break;
    }
  }
}

// Runs once per cell. Every accessor and layoutSubviews, willMoveToSuperview and
// updateHighlightLook call it first, so the content view is in place before anything is added to
// it or positioned against it.
void TableViewCell::assemble() {
  if (assembled_) return;
  assembled_ = true;
  // A background given before the content was first asked for stays below it.
  if (backgroundView_ && backgroundView_->superview().get() == this)
    insertSubviewAbove(contentView_, backgroundView_);
  else
    insertSubview(contentView_, 0);
  contentView_->addSubview(imageView_);
  contentView_->addSubview(textLabel_);
  if (detailTextLabel_) contentView_->addSubview(detailTextLabel_);
}

// Assembling first means custom subviews a caller adds to the content view land in a view already
// inside the cell.
const std::shared_ptr<View>& TableViewCell::contentView() {
  assemble();
  return contentView_;
}
const std::shared_ptr<Label>& TableViewCell::textLabel() {
  assemble();
  return textLabel_;
}
const std::shared_ptr<Label>& TableViewCell::detailTextLabel() {
  assemble();
  return detailTextLabel_;
}
const std::shared_ptr<ImageView>& TableViewCell::imageView() {
  assemble();
  return imageView_;
}

void TableViewCell::willMoveToSuperview(const std::shared_ptr<View>& newSuperview) {
  assemble();
  View::willMoveToSuperview(newSuperview);
}

void TableViewCell::setAccessoryType(TableViewCellAccessory type) {
  // Setting the same type returns early, so the existing accessory and its button action are kept.
  if (accessoryType_ == type) return;
  accessoryType_ = type;
  // The old standard accessory is dropped whatever the new type is.
  if (standardAccessory_) standardAccessory_->removeFromSuperview();
  standardAccessory_.reset();
  if (type == TableViewCellAccessory::DetailDisclosureButton) {
    auto button = Button::create(ButtonType::Custom, gfx::Rect(0, 0, 29, 31));
    button->setImage(detailDisclosureImage());
    // The action holds the cell weakly because the cell owns the button, which owns the action. If
    // the cell or table is gone, the tap does nothing.
    std::weak_ptr<Responder> weakCell = weak_from_this();
    button->addAction(ControlEventTouchUpInside, [weakCell](Control&, const Event*) {
      // weak_from_this() yields a Responder pointer, so it is cast back to the cell type.
      auto cell = std::static_pointer_cast<TableViewCell>(weakCell.lock());
      if (!cell) return;
      if (auto table = cell->table_.lock()) table->accessoryWasTapped(*cell);
    });
    standardAccessory_ = button;
  } else if (type != TableViewCellAccessory::None) {
    standardAccessory_ = std::make_shared<StandardAccessory>(type);
  }
  // While a custom accessoryView is set, the standard one is kept but not shown.
  // setAccessoryView(nullptr) adds it back.
  if (standardAccessory_ && !accessoryView_) addSubview(standardAccessory_);
  // Layout narrows the content view by the accessory's width.
  setNeedsLayout();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
  if (accessoryView_) accessoryView_->removeFromSuperview();
  accessoryView_ = std::move(view);
  // A custom view takes the standard accessory's place. Clearing it brings the standard one back.
  if (accessoryView_) {
    if (standardAccessory_) standardAccessory_->removeFromSuperview();
    addSubview(accessoryView_);
  } else if (standardAccessory_) {
    addSubview(standardAccessory_);
  }
  setNeedsLayout();
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
  if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
  selectedBackgroundView_ = std::move(view);
  // If the cell is selected or highlighted, the new view is inserted at once, and the old or
  // default look is removed.
  updateHighlightLook();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(view);
  if (backgroundView_) {
    backgroundView_->setFrame(bounds());
    // Index 0 puts the background under everything, including the content view and any selection
    // look.
    insertSubview(backgroundView_, 0);
  }
  // Redraws because draw() skips its white fill while a background view exists.
  setNeedsDisplay();
}

void TableViewCell::setSelected(bool selected, bool animated) {
  // Only an unanimated call with no change returns early. An animated call goes on even when the
  // state is the same.
  if (selected_ == selected && !animated) return;
  selected_ = selected;
  // A fade runs only for an animated deselection while the cell is not highlighted. Other cases
  // switch the look at once.
  if (!selected && animated && !highlighted_) {
    // The selected look fades away.
    auto shown = selectedBackgroundView_ ? selectedBackgroundView_ : defaultSelectedBackground_;
    // The fade applies only if the look is actually in this cell. Otherwise updateHighlightLook()
    // below handles it.
    if (shown && shown->superview().get() == this) {
      // Holding the cell's own shared pointer keeps it alive until the completion runs.
      auto self = sharedView();
      animate(
          0.3, [shown] { shown->setAlpha(0); },
          [self, shown](bool) {
            auto& cell = static_cast<TableViewCell&>(*self);
            // Alpha goes back to 1 without animation so the look is opaque when it is next
            // inserted. updateHighlightLook() then removes it because selected_ is already false.
            performWithoutAnimation([&] { shown->setAlpha(1); });
            cell.updateHighlightLook();
          });
      // The labels lose their highlight at once instead of waiting for the fade.
      for (auto* label : {textLabel_.get(), detailTextLabel_.get()})
        if (label) label->setHighlighted(false);
      return;
    }
  }
  updateHighlightLook();
}

// The animated flag is ignored, so a highlight change always switches at once.
void TableViewCell::setHighlighted(bool highlighted, bool) {
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  updateHighlightLook();
}

void TableViewCell::updateHighlightLook() {
  // The look shows while the cell is selected or highlighted, unless the selection style is None.
  const bool on = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
  std::shared_ptr<View> look = selectedBackgroundView_;
  // The default background is created lazily and recoloured each time. Gray uses the fixed colour,
  // and any other style uses the teal accent.
  if (!look && on) {
    if (!defaultSelectedBackground_) defaultSelectedBackground_ = std::make_shared<SelectionBackground>();
    static_cast<SelectionBackground&>(*defaultSelectedBackground_)
        .setLook(selectionStyle_ == TableViewCellSelectionStyle::Gray
                     ? gfx::Color::fromRGB255(0x8C, 0x8C, 0x8C)
                     : art::kTeal,
                 groupPosition_);
    look = defaultSelectedBackground_;
  }
  // Removes each look that is not the one to show, or both when the look is off. With a custom
  // selected background, a default one left from earlier is also removed.
  for (const auto& candidate : {selectedBackgroundView_, defaultSelectedBackground_}) {
    if (candidate && (candidate != look || !on) && candidate->superview().get() == this)
      candidate->removeFromSuperview();
  }
  // Assembling first makes contentView_ a subview, so the insert below can place the look under
  // it.
  assemble();
  // Just below the content view, and so above any background view at index 0.
  if (on && look && look->superview().get() != this) {
    look->setFrame(bounds());
    insertSubviewBelow(look, contentView_);
  }
  for (auto* label : {textLabel_.get(), detailTextLabel_.get()})
    if (label) label->setHighlighted(on);
  // Only the drawn accessory takes the highlight. The disclosure button and custom accessory views
  // are not StandardAccessory, so the cast yields null for them.
  if (auto accessory = std::dynamic_pointer_cast<StandardAccessory>(standardAccessory_))
    accessory->setHighlighted(on);
  imageView_->setHighlighted(on);
}

void TableViewCell::prepareForReuse() {
  setHighlighted(false);
  // selected_ is cleared directly so no fade runs on a cell about to be handed out again.
  selected_ = false;
  updateHighlightLook();
}

void TableViewCell::setTableLook(GroupPosition position, bool separator, const gfx::Color& separatorColor) {
  groupPosition_ = position;
  separator_ = separator;
  separatorColor_ = separatorColor;
  setNeedsDisplay();
  setNeedsLayout();
}

gfx::Rect TableViewCell::groupRect() const {
  const gfx::Rect b = bounds();
  // For example, a 320-wide grouped cell gets a segment from x 10 to 310, while a plain cell uses
  // its full bounds.
  return groupPosition_ == GroupPosition::None ? b : b.insetBy(kGroupInset, 0);
}

void TableViewCell::layoutSubviews() {
  assemble();
  View::layoutSubviews();
  const gfx::Rect b = bounds();
  const gfx::Rect area = groupRect();
  if (backgroundView_) backgroundView_->setFrame(b);
  // Backgrounds fill the whole bounds, not the group rect. The default selection background insets
  // itself when it draws.
  for (const auto& v : {selectedBackgroundView_, defaultSelectedBackground_})
    if (v) v->setFrame(b);
  double right = area.maxX();
  if (auto accessory = accessoryView_ ? accessoryView_ : standardAccessory_) {
    const gfx::Size s = accessory->bounds().size;
    // For example, a 320-wide grouped cell with a 20-wide accessory gives right = 310 - 10 - 20 =
    // 280. The content view then spans x 10 to 280, 270 wide.
    right = area.maxX() - kPadding - s.width;
    accessory->setFrame(gfx::Rect(right, std::round(b.midY() - s.height / 2), s.width, s.height));
  }
  // The clamp to 0 stops a wide accessory from giving the content view a negative width.
  contentView_->setFrame(gfx::Rect(area.minX(), 0, std::max(0.0, right - area.minX()), b.height()));
  const gfx::Rect c = contentView_->bounds();
  double x = kPadding;
  if (auto image = imageView_->image()) {
    const gfx::Size s = image->size();
    // The image is offset 5 when its width is less than the content height, otherwise 0. In a
    // 44-high row a 30-wide image sits at x 5, and the text starts at 45.
    imageView_->setFrame(
        gfx::Rect(std::round((std::min(s.width, c.height()) < c.height() ? kPadding / 2 : 0)),
                  std::round(c.midY() - s.height / 2), s.width, s.height));
    x = imageView_->frame().maxX() + kPadding;
  } else {
    imageView_->setFrame({});
  }
  // Label width after padding on both sides. With no image in a 270-wide content view, x is 10 and
  // w is 250.
  const double w = std::max(0.0, c.width() - x - kPadding);
  switch (style_) {
    case TableViewCellStyle::Default:
      textLabel_->setFrame(gfx::Rect(x, 0, w, c.height()));
      break;
    case TableViewCellStyle::Subtitle: {
      const double top = textLabel_->font()->lineHeight(), bottom = detailTextLabel_->font()->lineHeight();
      // The two lines are stacked and centred vertically as one block.
      const double y = std::round(c.midY() - (top + bottom) / 2);
      textLabel_->setFrame(gfx::Rect(x, y, w, top));
      detailTextLabel_->setFrame(gfx::Rect(x, y + top, w, bottom));
      break;
    }
    case TableViewCellStyle::Value1: {
      // The value gets its fitted width but at most half. With w 250 it is capped at 125, and the
      // title gets the rest less 10 of padding.
      const double valueWidth = std::min(w / 2, detailTextLabel_->sizeThatFits({w, c.height()}).width);
      detailTextLabel_->setFrame(gfx::Rect(x + w - valueWidth, 0, valueWidth, c.height()));
      textLabel_->setFrame(gfx::Rect(x, 0, std::max(0.0, w - valueWidth - kPadding), c.height()));
      break;
    }
    case TableViewCellStyle::Value2: {
      // Value2 gives the title a fixed 67-wide column, then a 6-point gap before the detail.
      const double column = 67;
      textLabel_->setFrame(gfx::Rect(x, 0, column, c.height()));
      detailTextLabel_->setFrame(gfx::Rect(x + column + 6, 0, std::max(0.0, w - column - 6), c.height()));
      break;
    }
  }
}

void TableViewCell::draw(gfx::Context& context, const gfx::Rect&) {
  const gfx::Rect b = bounds();
  if (groupPosition_ == GroupPosition::None) {
    if (!backgroundView_) {
      context.setFillColor(gfx::Color::white());
      context.fillRect(b);
    }
    // In a plain table the separator is a 1-high line along the cell's bottom edge.
    if (separator_) {
      context.setFillColor(separatorColor_);
      context.fillRect(gfx::Rect(b.minX(), b.maxY() - 1, b.width(), 1));
    }
    return;
  }
  const gfx::Rect r = groupRect();
  // The half-point horizontal inset keeps the 1-wide outline, which is centred on the path, inside
  // the group rect.
  const gfx::Path shape = segmentPath(r.insetBy(0.5, 0), groupPosition_);
  if (!backgroundView_) {
    context.setFillColor(gfx::Color::white());
    context.fillPath(shape);
  }
  // The outline runs round the whole group: a cell strokes its sides, and its top or bottom only where
  // the group begins or ends (the edge shared with the next cell is left to the separator).
  const bool openTop = groupPosition_ == GroupPosition::Middle || groupPosition_ == GroupPosition::Bottom;
  const bool openBottom = groupPosition_ == GroupPosition::Top || groupPosition_ == GroupPosition::Middle;
  gfx::Rect outlineRect = r.insetBy(0.5, 0);
  // Extending the rect 2 past an open end puts that edge outside the bounds, and the clip below
  // hides it. Only the sides are stroked there.
  if (openTop)
    outlineRect =
        gfx::Rect(outlineRect.minX(), outlineRect.minY() - 2, outlineRect.width(), outlineRect.height() + 2);
  if (openBottom)
    outlineRect =
        gfx::Rect(outlineRect.minX(), outlineRect.minY(), outlineRect.width(), outlineRect.height() + 2);
  context.save();
  context.clipToRect(b);
  context.setStrokeColor(art::kOutline);
  context.setLineWidth(1);
  // Only a Single segment, closed at both ends, is inset half a point vertically.
  context.strokePath(segmentPath(outlineRect.insetBy(0, openTop || openBottom ? 0 : 0.5), groupPosition_));
  context.restore();
  // Only Top and Middle cells draw a separator; a group's last cell ends with the outline. It is
  // inset 1 on each side so it meets the side strokes.
  if (separator_ && openBottom) {
    context.setFillColor(separatorColor_);
    context.fillRect(gfx::Rect(r.minX() + 1, b.maxY() - 1, r.width() - 2, 1));
  }
}

void TableViewCell::touchesBegan(const TouchSet& touches, const Event&) {
  // Only one touch is tracked. Further touches are ignored while one is held.
  if (touch_ || touches.empty()) return;
  touch_ = touches.front();
  auto table = table_.lock();
  // The cell highlights only if it has a table that allows selection.
  if (table && table->allowsSelection()) setHighlighted(true);
}

// Movement does not change the highlight. The end location alone decides whether a tap happened.
void TableViewCell::touchesMoved(const TouchSet&, const Event&) {}

void TableViewCell::touchesEnded(const TouchSet& touches, const Event&) {
  // Ignores the end of any touch other than the tracked one.
  if (!touch_ || std::find(touches.begin(), touches.end(), touch_) == touches.end()) return;
  const bool inside = bounds().contains(touch_->locationInView(this));
  touch_.reset();
  // Keeps the cell alive while the table handles the tap.
  auto self = sharedView();
  auto table = table_.lock();
  // The tap is reported only if the touch ended inside the bounds, and before the highlight is
  // cleared.
  if (inside && table) table->cellWasTapped(*this);
  setHighlighted(false);
}

void TableViewCell::touchesCancelled(const TouchSet&, const Event&) {
  // A cancelled touch clears the highlight without reporting a tap.
  touch_.reset();
  setHighlighted(false);
}

}  // namespace ui
