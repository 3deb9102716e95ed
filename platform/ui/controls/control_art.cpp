/*
 * Draws the shared control shapes as free functions over a graphics context: colour shading,
 * rounded paths with clamped radii, glossy and bar gradients, and stroked glyphs. Functions that
 * clip wrap the clip in save and restore. baseUnder searches shades of a base until a title's
 * contrast is met.
 */
#include "platform/ui/controls/control_art.h"
#include "platform/graphics/image_ops.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/color_contrast.h"
#include "platform/graphics/path.h"

namespace ui::art {

gfx::Color shade(const gfx::Color& c, double amount) {
  // Lightening moves each channel toward 1 and darkening scales it toward 0: r 0.4 becomes 0.55 at
  // 0.25 and 0.3 at -0.25.
  if (amount >= 0) return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
  const double k = 1 + amount;
  return {c.r * k, c.g * k, c.b * k, c.a};
}

namespace {
gfx::Path roundedPath(const gfx::Rect& rect, double radius) {
  gfx::Path path;
  // The radius is clamped to half the shorter side, so 100x30 with radius 20 gets 15; zero or less
  // gives a plain rect.
  const double r = std::max(0.0, std::min(radius, std::min(rect.width(), rect.height()) / 2));
  if (r > 0)
    path.addRoundedRect(rect, r, r);
  else
    path.addRect(rect);
  return path;
}
}  // namespace

void fillRoundedRect(gfx::Context& context, const gfx::Rect& rect, double radius, const gfx::Color& fill) {
  if (rect.isEmpty()) return;
  context.setFillColor(fill);
  context.fillPath(roundedPath(rect, radius));
}

void strokeRoundedRect(gfx::Context& context, const gfx::Rect& rect, double radius, const gfx::Color& stroke,
                       double width) {
  if (rect.isEmpty()) return;
  context.setStrokeColor(stroke);
  context.setLineWidth(width);
  // The stroke is centred on the path, so insetting by half the width keeps it inside rect: width
  // 1 and radius 8 give a path inset 0.5 with radius 7.5.
  context.strokePath(roundedPath(rect.insetBy(width / 2, width / 2), std::max(0.0, radius - width / 2)));
}

namespace {
// The glossy face's gradient: lighter above, darker below; pressed, darker and the other way round.
gfx::Color glossyTop(const gfx::Color& base, bool pressed) {
  return pressed ? shade(base, -0.25) : shade(base, 0.25);
}
gfx::Color glossyBottom(const gfx::Color& base, bool pressed) {
  return pressed ? shade(base, -0.1) : shade(base, -0.08);
}
}  // namespace

gfx::Color glossyMiddle(const gfx::Color& base, bool pressed) {
  const gfx::Color top = glossyTop(base, pressed), bottom = glossyBottom(base, pressed);
  // Plain average of the two gradient ends, alpha from base: grey 0.5 unpressed gives top 0.625,
  // bottom 0.46 and middle 0.5425.
  return {(top.r + bottom.r) / 2, (top.g + bottom.g) / 2, (top.b + bottom.b) / 2, base.a};
}

gfx::Color baseUnder(const gfx::Color& text, const gfx::Color& base, double ratio,
                     const std::function<gfx::Color(const gfx::Color&)>& faceOf) {
  // A text lighter than the face darkens the base; otherwise the base lightens.
  const double towards = gfx::relativeLuminance(text) > gfx::relativeLuminance(faceOf(base)) ? -1 : 1;
  // Steps of a hundredth keep the change to what the text needs.
  gfx::Color shaded = base;
  // The check runs before each step, so a base that is already readable comes back untouched. Each
  // try shades the original base by step/100; if none suffices, the result is shade ±1, full black
  // or white.
  for (int step = 1; step <= 100 && gfx::contrastRatio(text, faceOf(shaded)) < ratio; ++step)
    shaded = shade(base, towards * step / 100.0);
  return shaded;
}

gfx::Color glossyBaseUnder(const gfx::Color& text, const gfx::Color& base, bool pressed, double ratio) {
  return baseUnder(text, base, ratio, [pressed](const gfx::Color& b) { return glossyMiddle(b, pressed); });
}

void drawGlossyRoundedRect(gfx::Context& context, const gfx::Rect& rect, double radius,
                           const gfx::Color& base, bool pressed) {
  if (rect.isEmpty()) return;
  const gfx::Color top = glossyTop(base, pressed);
  const gfx::Color bottom = glossyBottom(base, pressed);
  context.save();
  context.addPath(roundedPath(rect, radius));
  context.clip();
  context.drawLinearGradient(gfx::Gradient{{{0, top}, {1, bottom}}}, {rect.minX(), rect.minY()},
                             {rect.minX(), rect.maxY()}, true, true);
  // A pressed face drops the highlight line, one point below the top at 35% white.
  if (!pressed) {
    context.setFillColor(gfx::Color::white(0.35));
    context.fillRect(gfx::Rect(rect.minX(), rect.minY() + 1, rect.width(), 1));
  }
  context.restore();
  strokeRoundedRect(context, rect, radius, kOutline);
}

void drawBarBackground(gfx::Context& context, const gfx::Rect& rect, const gfx::Color& base,
                       bool outlineBelow) {
  context.save();
  context.clipToRect(rect);
  // The standard bar runs from #3A3A3A to bar black; tinted bars lighten their tint by as much.
  const gfx::Color top =
      base == kBarBlack ? gfx::Color::fromRGB255(0x3A, 0x3A, 0x3A, 0.9) : shade(base, 0.13);
  context.drawLinearGradient(gfx::Gradient{{{0, top}, {1, base}}}, {rect.minX(), rect.minY()},
                             {rect.minX(), rect.maxY()}, true, true);
  context.restore();
  context.setFillColor(gfx::Color::white(0.15));
  // With the outline below, the highlight takes the top row; otherwise the outline takes the top
  // row and the highlight the row beneath it.
  context.fillRect(gfx::Rect(rect.minX(), rect.minY() + (outlineBelow ? 0 : 1), rect.width(), 1));
  context.setFillColor(kOutline);
  context.fillRect(gfx::Rect(rect.minX(), outlineBelow ? rect.maxY() - 1 : rect.minY(), rect.width(), 1));
}

void drawStretchableImage(gfx::Context& context, const gfx::ImagePtr& image, const gfx::EdgeInsets& caps,
                          const gfx::Rect& rect) {
  gfx::drawImageWithCapInsets(context, image, rect, caps);
}

gfx::Color textColorOn(const gfx::Color& background) {
  const double luma = 0.299 * background.r + 0.587 * background.g + 0.114 * background.b;
  // Weighted luma, so mid grey 0.5 gets a white title; a background under 0.3 alpha gets ink
  // whatever its colour.
  return background.a < 0.3 || luma > 0.6 ? kInk : gfx::Color::white();
}

void drawChevron(gfx::Context& context, gfx::Point c, double size, const gfx::Color& color) {
  gfx::Path path;
  // The points span size/2 across and size down, with the tip size/4 right of the centre; size 12
  // gives a stroke 3 wide.
  path.moveTo({c.x - size / 4, c.y - size / 2});
  path.lineTo({c.x + size / 4, c.y});
  path.lineTo({c.x - size / 4, c.y + size / 2});
  context.setStrokeColor(color);
  context.setLineWidth(std::max(2.0, size / 4));
  context.setLineCap(gfx::LineCap::Round);
  context.setLineJoin(gfx::LineJoin::Round);
  context.strokePath(path);
}

void drawCheckmark(gfx::Context& context, gfx::Point c, double size, const gfx::Color& color) {
  gfx::Path path;
  path.moveTo({c.x - size / 2, c.y});
  // A short stroke to (c.x - size/8, c.y + size/3), then a long one to (c.x + size/2, c.y -
  // size/2); size 15 gives a stroke 3 wide.
  path.lineTo({c.x - size / 8, c.y + size / 3});
  path.lineTo({c.x + size / 2, c.y - size / 2});
  context.setStrokeColor(color);
  context.setLineWidth(std::max(2.0, size / 5));
  context.setLineCap(gfx::LineCap::Round);
  context.setLineJoin(gfx::LineJoin::Round);
  context.strokePath(path);
}

}  // namespace ui::art
