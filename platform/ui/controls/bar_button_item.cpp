/*
 * Builds bar button items through four factories, each filling one kind of content, and tells the
 * showing bar of changes through the change handler whenever a visible property is set. A system
 * item reads its standard title for the main bundle's text language, and its pictogram is drawn on
 * demand into a new 20-point image. The constructor is private, so every item lives in a shared
 * pointer, which trigger relies on for shared_from_this.
 */
#include "platform/ui/controls/bar_button_item.h"

#include <cmath>
#include <numbers>

#include "platform/core/bundle.h"
#include "platform/graphics/context.h"
#include "platform/graphics/path.h"
#include "platform/ui/controls/system_item_titles.h"

namespace ui {

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(const std::string& title, BarButtonItemStyle style,
                                                        BarButtonAction action) {
  // Built with new rather than make_shared because the constructor is private; the item must be
  // owned by a shared pointer before trigger can call shared_from_this.
  std::shared_ptr<BarButtonItem> item(new BarButtonItem());
  item->title_ = title;
  item->style_ = style;
  item->action_ = std::move(action);
  return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(gfx::ImagePtr image, BarButtonItemStyle style,
                                                        BarButtonAction action) {
  std::shared_ptr<BarButtonItem> item(new BarButtonItem());
  item->image_ = std::move(image);
  item->style_ = style;
  item->action_ = std::move(action);
  return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withSystemItem(BarButtonSystemItem system,
                                                             BarButtonAction action) {
  std::shared_ptr<BarButtonItem> item(new BarButtonItem());
  item->systemItem_ = system;
  item->action_ = std::move(action);
  // The style follows the system item: Done gets the Done style; Cancel, Edit and Save get the
  // bordered style; every other item, spaces and pictogram items alike, gets the plain style.
  switch (system) {
    case BarButtonSystemItem::Done:
      item->style_ = BarButtonItemStyle::Done;
      break;
    case BarButtonSystemItem::Cancel:
    case BarButtonSystemItem::Edit:
    case BarButtonSystemItem::Save:
      item->style_ = BarButtonItemStyle::Bordered;
      break;
    default:
      item->style_ = BarButtonItemStyle::Plain;
  }
  return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view) {
  std::shared_ptr<BarButtonItem> item(new BarButtonItem());
  item->customView_ = std::move(view);
  return item;
}

// With no handler set, for instance before a bar shows the item, changes are only stored. Every
// setter below calls this even when the value is unchanged, so the handler runs each time; setTag
// and setAction do not call it.
void BarButtonItem::changed() {
  if (changed_) changed_();
}

void BarButtonItem::setTitle(const std::string& title) {
  title_ = title;
  changed();
}
void BarButtonItem::setImage(gfx::ImagePtr image) {
  image_ = std::move(image);
  changed();
}
void BarButtonItem::setStyle(BarButtonItemStyle style) {
  style_ = style;
  changed();
}
void BarButtonItem::setCustomView(std::shared_ptr<View> view) {
  customView_ = std::move(view);
  changed();
}
void BarButtonItem::setWidth(double width) {
  // Negative widths are clamped to 0, which means the natural width, so -5 and 0 behave alike.
  width_ = std::max(0.0, width);
  changed();
}
void BarButtonItem::setEnabled(bool enabled) {
  enabled_ = enabled;
  changed();
}
void BarButtonItem::setTintColor(std::optional<gfx::Color> tint) {
  tint_ = tint;
  changed();
}

void BarButtonItem::trigger() {
  // A disabled item, or one without an action, does nothing.
  if (!enabled_ || !action_) return;
  // Holds a reference for the length of the call, so the item outlives its action even if the
  // action releases the last other owner.
  auto self = shared_from_this();
  action_(*this);
}

std::string BarButtonItem::displayTitle() const {
  // A system item always reads its standard title, whatever setTitle stored.
  return systemItem_ ? systemItemTitle(*systemItem_, core::Bundle::main().textLanguage()) : title_;
}

namespace {

// Pictograms of the standard items, white on clear, 20 points square.
void drawPictogram(gfx::Context& c, BarButtonSystemItem item) {
  using gfx::Point;
  // Coordinates are points in a 20-point square; mirrored points are written from s so each shape
  // stays symmetric about the centre.
  const double s = 20;
  gfx::Path p;
  c.setStrokeColor(gfx::Color::white());
  c.setFillColor(gfx::Color::white());
  c.setLineWidth(2.5);
  c.setLineCap(gfx::LineCap::Round);
  c.setLineJoin(gfx::LineJoin::Round);
  // Items without a case here, such as Done or the spaces, leave the image clear.
  switch (item) {
    case BarButtonSystemItem::Add:
      p.moveTo({s / 2, 3});
      p.lineTo({s / 2, s - 3});
      p.moveTo({3, s / 2});
      p.lineTo({s - 3, s / 2});
      c.strokePath(p);
      break;
    case BarButtonSystemItem::Trash:
      p.moveTo({4, 6});
      p.lineTo({5.5, s - 2});
      p.lineTo({s - 5.5, s - 2});
      p.lineTo({s - 4, 6});
      p.moveTo({2.5, 4.5});
      p.lineTo({s - 2.5, 4.5});
      p.moveTo({8, 2});
      p.lineTo({12, 2});
      c.setLineWidth(2);
      c.strokePath(p);
      break;
    case BarButtonSystemItem::Action:
      p.moveTo({6, 8});
      p.lineTo({3, 8});
      p.lineTo({3, s - 2});
      p.lineTo({s - 3, s - 2});
      p.lineTo({s - 3, 8});
      p.lineTo({s - 6, 8});
      p.moveTo({s / 2, 12});
      p.lineTo({s / 2, 2});
      p.moveTo({6.5, 5.5});
      p.lineTo({s / 2, 2});
      p.lineTo({s - 6.5, 5.5});
      c.setLineWidth(2);
      c.strokePath(p);
      break;
    case BarButtonSystemItem::Camera: {
      p.addRoundedRect(gfx::Rect(1, 5, s - 2, s - 8), 3, 3);
      p.addRect(gfx::Rect(7, 2.5, 6, 3));
      c.fillPath(p);
      // The lens is filled in translucent black over the white body, so it reads as a dark disc on
      // it.
      gfx::Path lens;
      lens.addEllipseInRect(gfx::Rect(6, 7.5, 8, 8));
      c.setFillColor(gfx::Color::black(0.6));
      c.fillPath(lens);
      break;
    }
    case BarButtonSystemItem::Refresh:
      // An open circle of radius 7 around the centre, with a gap between the end and start angles
      // where the filled arrowhead sits near the top right.
      p.addArc({s / 2, s / 2}, 7, -std::numbers::pi / 3, 1.6 * std::numbers::pi, false);
      c.setLineWidth(2.2);
      c.strokePath(p);
      {
        gfx::Path head;
        head.moveTo({s / 2 + 3, 1});
        head.lineTo({s / 2 + 8, 5.5});
        head.lineTo({s / 2 + 2, 8});
        head.close();
        c.fillPath(head);
      }
      break;
    case BarButtonSystemItem::Play:
      p.moveTo({5, 3});
      p.lineTo({s - 3, s / 2});
      p.lineTo({5, s - 3});
      p.close();
      c.fillPath(p);
      break;
    case BarButtonSystemItem::Pause:
      p.addRect(gfx::Rect(4, 3, 4, s - 6));
      p.addRect(gfx::Rect(s - 8, 3, 4, s - 6));
      c.fillPath(p);
      break;
    case BarButtonSystemItem::Stop:
      p.moveTo({4, 4});
      p.lineTo({s - 4, s - 4});
      p.moveTo({s - 4, 4});
      p.lineTo({4, s - 4});
      c.strokePath(p);
      break;
    case BarButtonSystemItem::Search:
      p.addEllipseInRect(gfx::Rect(2, 2, 11, 11));
      p.moveTo({11.5, 11.5});
      p.lineTo({s - 2, s - 2});
      c.strokePath(p);
      break;
    case BarButtonSystemItem::Rewind:
    case BarButtonSystemItem::FastForward: {
      const bool back = item == BarButtonSystemItem::Rewind;
      // Two triangles 9 points wide start at x 1 and 10. Rewind points their tips left, so its
      // first triangle runs (10,4), (1,10), (10,16); FastForward points them right.
      for (double x0 : {1.0, 10.0}) {
        gfx::Path t;
        t.moveTo({back ? x0 + 9 : x0, 4});
        t.lineTo({back ? x0 : x0 + 9, s / 2});
        t.lineTo({back ? x0 + 9 : x0, s - 4});
        t.close();
        c.fillPath(t);
      }
      break;
    }
    case BarButtonSystemItem::Compose:
    case BarButtonSystemItem::Reply:
    case BarButtonSystemItem::Organize:
    case BarButtonSystemItem::Bookmarks:
      // A page with lines: the shared pictogram of the writing and filing items.
      p.addRoundedRect(gfx::Rect(3, 2, s - 6, s - 4), 2, 2);
      c.setLineWidth(2);
      c.strokePath(p);
      for (double y : {7.0, 10.5, 14.0}) {
        gfx::Path line;
        line.moveTo({6.5, y});
        line.lineTo({s - 6.5, y});
        c.setLineWidth(1.5);
        c.strokePath(line);
      }
      break;
    default:
      break;
  }
}

}  // namespace

gfx::ImagePtr BarButtonItem::displayImage() const {
  // An explicit image always wins; a non-system item returns its own image, which may be null.
  if (image_ || !systemItem_) return image_;
  // A system item that reads as a title, or a space, gets no pictogram, so its button shows the
  // title alone.
  if (!displayTitle().empty() || isSpace()) return nullptr;
  // Each call draws a new image at scale 2, sized to match the pictogram's 20-point coordinates.
  gfx::ImageContext image({20, 20}, 2);
  drawPictogram(image.context(), *systemItem_);
  return image.makeImage();
}

}  // namespace ui
