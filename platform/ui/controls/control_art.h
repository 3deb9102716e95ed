// The look shared by every control: the palette, the rounded glossy shapes bars and buttons are made
// of, and images stretched between fixed caps. Drawing only; no state.
#pragma once

#include <functional>

#include "platform/graphics/color.h"
#include "platform/graphics/context.h"
#include "platform/graphics/font.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/image.h"

namespace ui::art {

// The palette of the application.
inline const gfx::Color kPaper = gfx::Color::fromRGB255(0xFA, 0xF7, 0xF0);
inline const gfx::Color kInk = gfx::Color::fromRGB255(0x2B, 0x2B, 0x2B);
inline const gfx::Color kWood = gfx::Color::fromRGB255(0xB8, 0x8A, 0x5A);
inline const gfx::Color kCoral = gfx::Color::fromRGB255(0xF2, 0x66, 0x5A);
inline const gfx::Color kTeal = gfx::Color::fromRGB255(0x2F, 0xA7, 0xA0);
// Teal deep enough for a white title on it.
inline const gfx::Color kDeepTeal = gfx::Color::fromRGB255(0x1C, 0x70, 0x6B);
inline const gfx::Color kSun = gfx::Color::fromRGB255(0xF6, 0xC4, 0x45);
inline const gfx::Color kSky = gfx::Color::fromRGB255(0x6F, 0xB7, 0xE9);
inline const gfx::Color kBarBlack = gfx::Color::fromRGB255(0x1C, 0x1C, 0x1C, 0.9);
inline const gfx::Color kOutline = gfx::Color::black(0.3);
inline constexpr double kDisabledAlpha = 0.4;

// Lighter or darker by `amount` (-1..1), alpha kept.
gfx::Color shade(const gfx::Color& color, double amount);

// A rounded rect filled with a soft vertical gradient from a lighter to a darker tone of `base`, a light
// inner highlight along its top and the one-point dark outline. `pressed` darkens it and drops the
// highlight.
void drawGlossyRoundedRect(gfx::Context& context, const gfx::Rect& rect, double radius,
                           const gfx::Color& base, bool pressed = false);

// The colour halfway down the glossy face drawGlossyRoundedRect draws for `base`, where a title sits.
gfx::Color glossyMiddle(const gfx::Color& base, bool pressed);

// The base of a face drawn from it (`faceOf(base)` being where the text sits) that keeps `text` readable
// at `ratio`: `base` itself when it does, else `base` shaded away from the text (darker under a light
// text, lighter under a dark one) only as far as needed. The hue stays.
gfx::Color baseUnder(const gfx::Color& text, const gfx::Color& base, double ratio,
                     const std::function<gfx::Color(const gfx::Color&)>& faceOf);
// The same for a glossy face, the text in its middle.
gfx::Color glossyBaseUnder(const gfx::Color& text, const gfx::Color& base, bool pressed, double ratio);

// What a title needs against its background to read well (the guidelines' 4.5:1), with a little room for
// its antialiased edges.
inline constexpr double kReadableTitleContrast = 4.6;

// A plain rounded rect, filled and optionally outlined.
void fillRoundedRect(gfx::Context& context, const gfx::Rect& rect, double radius, const gfx::Color& fill);
void strokeRoundedRect(gfx::Context& context, const gfx::Rect& rect, double radius, const gfx::Color& stroke,
                       double width = 1);

// A bar across the whole rect (navigation bar, toolbar, search bar): the vertical gradient of `base`, a
// highlight line at the top and the outline on the side facing the content.
void drawBarBackground(gfx::Context& context, const gfx::Rect& rect, const gfx::Color& base,
                       bool outlineBelow);

// Draws the image into rect keeping the caps unscaled: corners stay as they are, edges stretch along
// their length and the middle fills the rest. Caps wider than the image or than the rect are shrunk.
void drawStretchableImage(gfx::Context& context, const gfx::ImagePtr& image, const gfx::EdgeInsets& caps,
                          const gfx::Rect& rect);

// Text colour that reads on top of `background`.
gfx::Color textColorOn(const gfx::Color& background);

// A chevron ">" in the rect's middle, as on rows that lead further.
void drawChevron(gfx::Context& context, gfx::Point center, double size, const gfx::Color& color);
// A tick, as on chosen rows.
void drawCheckmark(gfx::Context& context, gfx::Point center, double size, const gfx::Color& color);

}  // namespace ui::art
