/*
 * Implements a row of segments, each a title or an image (setting one clears the other), with an
 * optional fixed width and an enabled flag. A single selected index is kept pointing at the same
 * segment as segments are inserted and removed. rectForSegment divides the bounds, and hit
 * testing, title fitting and drawing all use it. beginTracking selects the touched segment and
 * sends a value change; for a momentary control, endTracking clears that selection after a short
 * delay. draw paints a glossy clipped background, the chosen segment pressed in, dividers, the
 * outline, then centred images or shrink-to-fit titles.
 */
#include "platform/ui/controls/segmented_control.h"

#include <algorithm>
#include <cmath>

#include "platform/core/run_loop.h"
#include "platform/graphics/color_contrast.h"
#include "platform/graphics/path.h"
#include "platform/graphics/text.h"
#include "platform/ui/controls/control_art.h"

namespace ui {

namespace {
// Delay, passed to performAfterDelay, before a momentary control drops its highlight.
constexpr double kMomentaryHighlight = 0.1;
// A title longer than its segment shrinks down to these sizes (bar, plain) before it is cut.
constexpr double kBarTitleSize = 13, kPlainTitleSize = 16;
constexpr double kBarMinimumTitleSize = 9, kPlainMinimumTitleSize = 11;
}  // namespace

SegmentedControl::SegmentedControl(const std::vector<std::string>& titles, const gfx::Rect& frame)
    : Control(frame), tint_(art::kTeal) {
  setContentMode(ContentMode::Redraw);
  for (const auto& t : titles) segments_.push_back({t, nullptr});
  // An empty frame becomes 60 wide per title (at least 1) and kDefaultHeight tall; three titles
  // give 180 by 44.
  if (frame.isEmpty())
    setFrame(gfx::Rect(frame.origin, {std::max(1.0, titles.size() * 60.0), kDefaultHeight}));
}

void SegmentedControl::insertSegmentWithTitle(const std::string& title, int index) {
  // An out-of-range index is clamped, so a large index appends.
  index = std::clamp(index, 0, numberOfSegments());
  segments_.insert(segments_.begin() + index, Segment{title, nullptr});
  // Keeps the selection on the same segment: with segment 2 selected, inserting at 1 moves the
  // selection to 3. No selection (-1) is never shifted, since the index is at least 0.
  if (selected_ >= index) ++selected_;
  setNeedsDisplay();
}

void SegmentedControl::insertSegmentWithImage(gfx::ImagePtr image, int index) {
  index = std::clamp(index, 0, numberOfSegments());
  segments_.insert(segments_.begin() + index, Segment{{}, std::move(image)});
  if (selected_ >= index) ++selected_;
  setNeedsDisplay();
}

void SegmentedControl::removeSegment(int index) {
  if (index < 0 || index >= numberOfSegments()) return;
  segments_.erase(segments_.begin() + index);
  // Removing the selected segment clears the selection. Removing one before it shifts the
  // selection down by one.
  if (selected_ == index)
    selected_ = kNoSegment;
  else if (selected_ > index)
    --selected_;
  setNeedsDisplay();
}

void SegmentedControl::removeAllSegments() {
  segments_.clear();
  selected_ = kNoSegment;
  setNeedsDisplay();
}

void SegmentedControl::setTitle(const std::string& title, int segment) {
  if (segment < 0 || segment >= numberOfSegments()) return;
  segments_[segment].title = title;
  segments_[segment].image.reset();
  setNeedsDisplay();
}

std::string SegmentedControl::titleForSegment(int segment) const {
  return segment >= 0 && segment < numberOfSegments() ? segments_[segment].title : std::string();
}

void SegmentedControl::setImage(gfx::ImagePtr image, int segment) {
  if (segment < 0 || segment >= numberOfSegments()) return;
  segments_[segment].image = std::move(image);
  segments_[segment].title.clear();
  setNeedsDisplay();
}

gfx::ImagePtr SegmentedControl::imageForSegment(int segment) const {
  return segment >= 0 && segment < numberOfSegments() ? segments_[segment].image : nullptr;
}

void SegmentedControl::setWidth(double width, int segment) {
  if (segment < 0 || segment >= numberOfSegments()) return;
  // A negative width becomes 0, which makes the segment automatic.
  segments_[segment].width = std::max(0.0, width);
  setNeedsDisplay();
}

void SegmentedControl::setEnabledForSegment(bool enabled, int segment) {
  if (segment < 0 || segment >= numberOfSegments()) return;
  segments_[segment].enabled = enabled;
  setNeedsDisplay();
}

bool SegmentedControl::isEnabledForSegment(int segment) const {
  return segment >= 0 && segment < numberOfSegments() && segments_[segment].enabled;
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
  // An out-of-range index means no selection.
  selected_ = index >= 0 && index < numberOfSegments() ? index : kNoSegment;
  setNeedsDisplay();
}

void SegmentedControl::setSegmentedControlStyle(SegmentedControlStyle style) {
  style_ = style;
  // The Bar style forces the height to kBarHeight and keeps the width. Other styles leave the
  // frame alone.
  if (style == SegmentedControlStyle::Bar) {
    const gfx::Rect f = frame();
    setFrame(gfx::Rect(f.minX(), f.minY(), f.width(), kBarHeight));
  }
  setNeedsDisplay();
}

void SegmentedControl::setTintColor(const gfx::Color& color) {
  tint_ = color;
  setNeedsDisplay();
}

gfx::Rect SegmentedControl::rectForSegment(int segment) const {
  if (segment < 0 || segment >= numberOfSegments()) return gfx::Rect();
  const gfx::Rect b = bounds();
  double fixed = 0;
  int automatic = 0;
  for (const auto& s : segments_) {
    if (s.width > 0)
      fixed += s.width;
    else
      ++automatic;
  }
  // Automatic segments split whatever the fixed ones leave. In 300 points with one fixed 100-wide
  // segment and two automatic ones, each automatic segment gets 100. If fixed widths exceed the
  // bounds, the share is 0.
  const double share = automatic ? std::max(0.0, b.width() - fixed) / automatic : 0;
  double x = b.minX();
  for (int i = 0; i < segment; ++i) x += segments_[i].width > 0 ? segments_[i].width : share;
  const double w = segments_[segment].width > 0 ? segments_[segment].width : share;
  // Both edges are rounded and the width is their difference, so neighbouring segments meet
  // exactly without gaps or overlaps.
  return gfx::Rect(std::round(x), b.minY(), std::round(x + w) - std::round(x), b.height());
}

int SegmentedControl::segmentAtPoint(gfx::Point point) const {
  for (int i = 0; i < numberOfSegments(); ++i) {
    const gfx::Rect r = rectForSegment(i);
    // Only x is tested, and the range is half-open, so a shared edge belongs to the right-hand
    // segment.
    if (point.x >= r.minX() && point.x < r.maxX()) return i;
  }
  return kNoSegment;
}

bool SegmentedControl::beginTracking(const Touch& touch, const Event& event) {
  const int segment = segmentAtPoint(touch.locationInView(this));
  // Touches in empty space or on a disabled segment are not tracked.
  if (segment == kNoSegment || !segments_[segment].enabled) return false;
  // A momentary control sends a value change on every touch, even on the same segment.
  if (momentary_) {
    pressed_ = segment;
    selected_ = segment;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventValueChanged, &event);
    return true;
  }
  // A normal control reports only an actual change of selection.
  if (segment != selected_) {
    selected_ = segment;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventValueChanged, &event);
  }
  return true;
}

void SegmentedControl::endTracking(const Touch*, const Event*) {
  if (!momentary_) return;
  // A momentary control shows the touched segment briefly, then lets go of it.
  std::weak_ptr<View> weak = sharedView();
  // Captures a weak pointer so the reset is skipped if the control is destroyed before the delay
  // ends.
  core::RunLoop::main().performAfterDelay(kMomentaryHighlight, [weak] {
    auto view = weak.lock();
    if (!view) return;
    auto& self = static_cast<SegmentedControl&>(*view);
    self.pressed_ = kNoSegment;
    self.selected_ = kNoSegment;
    self.setNeedsDisplay();
  });
}

void SegmentedControl::cancelTracking(const Event* event) {
  Control::cancelTracking(event);
  if (momentary_) {
    // A cancelled momentary touch clears the highlight at once, with no delay.
    pressed_ = selected_ = kNoSegment;
    setNeedsDisplay();
  }
}

gfx::Rect SegmentedControl::titleRectForSegment(int segment) const {
  return rectForSegment(segment).insetBy(4, 0);
}

gfx::FontPtr SegmentedControl::titleFontForSegment(int segment) const {
  const bool bar = style_ == SegmentedControlStyle::Bar;
  // Starts at the style's bold size and shrinks toward the style's minimum to fit the title rect's
  // width.
  return gfx::fontFittingWidth(
      titleForSegment(segment), gfx::Font::boldSystemFont(bar ? kBarTitleSize : kPlainTitleSize),
      titleRectForSegment(segment).width(), bar ? kBarMinimumTitleSize : kPlainMinimumTitleSize);
}

gfx::Color SegmentedControl::titleColour(bool chosen) const {
  // White titles on a dark face, ink on a light one: a bar's titles are white unless ink reads better on
  // the segment's face (its tint, pressed in when chosen); a plain control's chosen title is white.
  if (style_ != SegmentedControlStyle::Bar) return chosen ? gfx::Color::white() : art::kInk;
  // Compares against the face the title sits on: the tint, or the tint pressed in when chosen.
  const gfx::Color face = chosen ? art::glossyMiddle(tint_, true) : tint_;
  // Picks ink only when it contrasts more than white with the face.
  return gfx::contrastRatio(art::kInk, face) > gfx::contrastRatio(gfx::Color::white(), face)
             ? art::kInk
             : gfx::Color::white();
}

gfx::Color SegmentedControl::chosenBase() const {
  // The chosen segment is the tint pressed in, as deep (or, under ink, as light) as its title needs.
  return art::glossyBaseUnder(titleColour(true), tint_, true, art::kReadableTitleContrast);
}

void SegmentedControl::draw(gfx::Context& context, const gfx::Rect&) {
  // The half-point inset keeps the one-point outline stroke inside the bounds.
  const gfx::Rect b = bounds().insetBy(0.5, 0.5);
  if (b.isEmpty()) return;
  context.save();
  if (!isEnabled()) context.setAlpha(art::kDisabledAlpha);
  const bool bar = style_ == SegmentedControlStyle::Bar;
  const double radius = bar ? 5 : 8;
  const gfx::Color base = bar ? tint_ : art::kPaper;
  gfx::Path outline;
  outline.addRoundedRect(b, radius, radius);
  context.save();
  context.addPath(outline);
  // Clipping to the rounded outline trims the square-ended background and chosen segment to the
  // corners.
  context.clip();
  // Drawn 2 points larger on each side so the clip, not the fill's own edge, shapes the border.
  art::drawGlossyRoundedRect(context, b.insetBy(-2, -2), 0, base);
  for (int i = 0; i < numberOfSegments(); ++i) {
    const gfx::Rect r = rectForSegment(i);
    // Widened by 1 point on each side to cover the dividers next to it.
    if (i == selected_) art::drawGlossyRoundedRect(context, r.insetBy(-1, -2), 0, chosenBase(), true);
    // Each segment after the first gets a one-point divider at its left edge.
    if (i > 0) {
      context.setFillColor(art::kOutline);
      context.fillRect(gfx::Rect(r.minX(), b.minY(), 1, b.height()));
    }
  }
  // Restored before stroking so the outline itself is not clipped.
  context.restore();
  art::strokeRoundedRect(context, b, radius, art::kOutline);
  for (int i = 0; i < numberOfSegments(); ++i) {
    const Segment& s = segments_[i];
    const gfx::Rect r = titleRectForSegment(i);
    context.save();
    if (!s.enabled) context.setAlpha(art::kDisabledAlpha);
    const bool chosen = i == selected_;
    // An image is drawn centred at its own size and is never scaled to the segment.
    if (s.image) {
      const gfx::Size size = s.image->size();
      context.drawImage(s.image, gfx::Rect(std::round(r.midX() - size.width / 2),
                                           std::round(r.midY() - size.height / 2), size.width, size.height));
    } else if (!s.title.empty()) {
      const auto font = titleFontForSegment(i);
      const double h = font->lineHeight();
      const gfx::Rect text(r.minX(), std::round(r.midY() - h / 2), r.width(), h);
      const gfx::Color colour = titleColour(chosen);
      // An ink title gets a white shadow one point below; a white title gets a dark shadow one
      // point above.
      const bool light = colour == art::kInk;
      gfx::TextPaint shadow{light ? gfx::Color::white(0.8) : gfx::Color::black(0.3)};
      gfx::drawText(context, s.title, text.offsetBy(0, light ? 1 : -1), *font,
                    gfx::LineBreakMode::TailTruncation, gfx::TextAlignment::Center, shadow);
      gfx::TextPaint paint{colour};
      gfx::drawText(context, s.title, text, *font, gfx::LineBreakMode::TailTruncation,
                    gfx::TextAlignment::Center, paint);
    }
    context.restore();
  }
  context.restore();
}

}  // namespace ui
