/*
 * Draws kAlbumMaxRate star glyphs, lit up to the rating, and in edit mode lets a touch set the
 * rating. Every path that stores a rating clamps it to 0..kAlbumMaxRate. Touches that begin or
 * move go through rateAtX and updateRate, which redraw only when the value changes.
 */
#include "shell/album_rate_view.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/font.h"
#include "platform/graphics/text.h"
#include "platform/ui/touch.h"
#include "shell/album_meta.h"

namespace quilt {

namespace {

constexpr const char* kStar = "\u2605";
const gfx::Color kLitStar = gfx::Color::fromRGB255(204, 169, 62);
// An unlit star is black, rimmed in a grey light enough that its shape reads at 4.5:1 on the gallery's
// dark pages and panel.
const gfx::Color kUnlitStarRim = gfx::Color::fromRGB255(175, 175, 175);

}  // namespace

// Touches are enabled only when the view is editable, so a read-only view never gets them.
AlbumRateView::AlbumRateView(const gfx::Rect& frame, int rate, bool edit)
    : ui::View(frame), rate_(std::clamp(rate, 0, kAlbumMaxRate)), edit_(edit) {
  setBackgroundColor(gfx::Color::clear());
  setUserInteractionEnabled(edit);
}

void AlbumRateView::setRate(int rate) {
  rate_ = std::clamp(rate, 0, kAlbumMaxRate);
  setNeedsDisplay();
}

int AlbumRateView::rateAtX(double x) {
  if (!std::isfinite(x)) return 0;
  // x = 45 gives trunc(42 / 20) = 2. Anything left of 3 gives 0, and far right is capped at the
  // maximum. A non-finite x gives 0 before the clamp and the cast.
  return static_cast<int>(std::clamp(std::trunc((x - 3) / 20), 0.0, double{kAlbumMaxRate}));
}

void AlbumRateView::updateRate(gfx::Point point) {
  const int rate = rateAtX(point.x);
  if (rate == rate_) return;
  rate_ = rate;
  setNeedsDisplay();
}

void AlbumRateView::draw(gfx::Context& context, const gfx::Rect&) {
  const auto font = gfx::Font::boldSystemFont(kStarSize);
  // Centres the star glyphs vertically in the bounds.
  const double y = (bounds().height() - kStarSize) / 2;
  // Editable stars stand wider apart, for the finger.
  const double first = edit_ ? 23 : 31, step = edit_ ? 20 : 16;
  for (int star = 1; star <= kAlbumMaxRate; ++star) {
    gfx::TextPaint paint;
    // Lit stars are filled gold; unlit ones are filled black and then stroked with the grey rim.
    paint.fill = star <= rate_ ? kLitStar : gfx::Color::black();
    if (star > rate_) {
      paint.mode = gfx::TextDrawingMode::FillStroke;
      paint.stroke = kUnlitStarRim;
    }
    gfx::drawText(context, kStar, gfx::Point{first + step * (star - 1), y}, *font, paint);
  }
}

void AlbumRateView::touchesBegan(const ui::TouchSet& touches, const ui::Event&) {
  // Only the first touch in the set counts.
  if (!touches.empty()) updateRate(touches.front()->locationInView(this));
}

void AlbumRateView::touchesMoved(const ui::TouchSet& touches, const ui::Event&) {
  if (!touches.empty()) updateRate(touches.front()->locationInView(this));
}

// Lifting the finger keeps the rating that the last begin or move set.
void AlbumRateView::touchesEnded(const ui::TouchSet&, const ui::Event&) {}

}  // namespace quilt
