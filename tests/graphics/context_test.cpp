/*
 * Exercises the cairo-based gfx::Context and the bitmap-owning ImageContext through GoogleTest
 * cases. Each case draws into a small bitmap, takes a snapshot with makeImage or takeImage, and
 * checks it with pixelIs, alphaAt or a stored reference image via matchesFixture. The cases cover
 * size and scale, bitmap reuse, fills, strokes, fill rules, lines, clips, gradients, patterns,
 * blend modes, transparency layers, shadows, save/restore, transforms and unusable input. After
 * bad input, many cases check that cairo_status is still success, because an error status in cairo
 * is sticky and would stop all later drawing.
 */
#include "platform/graphics/context.h"

#include <gtest/gtest.h>

#include <numbers>

#include "tests/graphics/drawing_test_support.h"
#include "tests/graphics/pixel_compare.h"

namespace {

using drawing_test::alphaAt;
using drawing_test::imageFromPixels;
using drawing_test::pixelIs;
using gfx::AffineTransform;
using gfx::BlendMode;
using gfx::Color;
using gfx::Context;
using gfx::DrawMode;
using gfx::FillRule;
using gfx::Gradient;
using gfx::ImageContext;
using gfx::Path;
using gfx::Point;
using gfx::Rect;
using gfx::Size;

constexpr double kPi = std::numbers::pi;
// Colours are RGBA doubles in 0..1. kClear is what a fresh ImageContext holds before any drawing
// unless it is made opaque.
const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1}, kClear{0, 0, 0, 0};

TEST(ImageContext, SizeScaleStartAndSnapshots) {
  // At scale 2, 10.5 by 4 points gives 21 by 8 pixels. The trailing pixelIs argument is 0 wherever
  // the expected colour is exact.
  ImageContext clear({10.5, 4}, 2);
  // The third argument asks for an opaque start, which reads back as black rather than clear.
  ImageContext opaque({3, 3}, 1, true);
  auto first = clear.makeImage();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->pixelWidth(), 21);
  EXPECT_EQ(first->pixelHeight(), 8);
  EXPECT_EQ(first->scale(), 2);
  EXPECT_EQ(first->size(), (Size{10.5, 4}));
  EXPECT_TRUE(pixelIs(first, 0, 0, kClear, 0));
  EXPECT_TRUE(pixelIs(opaque.makeImage(), 1, 1, Color::black(), 0));

  // Points map onto pixels by the scale; a snapshot does not change with later drawing.
  clear.context().setFillColor(kRed);
  // In points at scale 2, this rect covers pixels 2 through 5 on each axis, so pixels 2 and 5 are
  // red and pixel 6 is clear.
  clear.context().fillRect(Rect(1, 1, 2, 2));
  auto second = clear.makeImage();
  EXPECT_TRUE(pixelIs(second, 2, 2, kRed, 0));
  EXPECT_TRUE(pixelIs(second, 5, 5, kRed, 0));
  EXPECT_TRUE(pixelIs(second, 6, 6, kClear, 0));
  // The first snapshot was taken before the fill and still reads clear.
  EXPECT_TRUE(pixelIs(first, 2, 2, kClear, 0));

  // Unusable sizes make an empty bitmap rather than failing.
  for (Size bad : {Size{-5, 5}, Size{NAN, 1}, Size{0, 0}}) {
    // Negative, NaN and zero sizes each give a bitmap with no pixels, and drawing into it does not
    // fail.
    ImageContext empty(bad, 1);
    empty.context().fillRect(Rect(0, 0, 10, 10));
    auto image = empty.makeImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth() * image->pixelHeight(), 0);
  }
}

// An image taken without a copy; its bitmap drawn over again (cleared first) only when nothing but the
// image handed back holds it and the size is the same.
TEST(ImageContext, TakenImagesAndReusedBitmaps) {
  // Declared outside the block so that the taken image outlives the ImageContext that drew it.
  gfx::ImagePtr last;
  {
    ImageContext ic({8, 6}, 2);
    ic.context().setFillColor(kRed);
    ic.context().fillRect(Rect(0, 0, 4, 3));
    last = ic.takeImage();
  }
  ASSERT_TRUE(last);
  EXPECT_TRUE(pixelIs(last, 1, 1, kRed, 0));
  // Kept only to compare bitmap identity below.
  cairo_surface_t* bitmap = last->surface();

  // Handing the image in by move lets the new context draw into the same bitmap, because its size
  // matches.
  ImageContext again({8, 6}, 2, std::move(last));
  EXPECT_FALSE(last);  // released
  again.context().setFillColor(kBlue);
  again.context().fillRect(Rect(4, 3, 4, 3));
  gfx::ImagePtr second = again.takeImage();
  EXPECT_EQ(second->surface(), bitmap);
  EXPECT_TRUE(pixelIs(second, 1, 1, kClear, 0));  // cleared before drawing
  // Rect(4, 3, 4, 3) at scale 2 covers pixels 8 through 15 by 6 through 11, which includes (10,
  // 8).
  EXPECT_TRUE(pixelIs(second, 10, 8, kBlue, 0));

  // Held elsewhere as well, or of another size: a new bitmap, and the held image keeps its pixels.
  const gfx::ImagePtr shown = second;
  // shown holds a second reference, so the bitmap cannot be drawn over and a fresh one is made.
  ImageContext shared({8, 6}, 2, std::move(second));
  shared.context().fillRect(Rect(0, 0, 8, 6));
  EXPECT_NE(shared.takeImage()->surface(), bitmap);
  EXPECT_TRUE(pixelIs(shown, 10, 8, kBlue, 0));
  // alone is held nowhere else, but its size is 8 by 6, so it cannot serve an 8 by 5 context. The
  // new bitmap has 5 × 2 = 10 rows.
  gfx::ImagePtr alone = ImageContext({8, 6}, 2).makeImage();
  ImageContext smaller({8, 5}, 2, std::move(alone));
  EXPECT_EQ(smaller.takeImage()->pixelHeight(), 10);
}

TEST(Context, FillsStrokesAndGlobalAlpha) {
  ImageContext ic({40, 40}, 1);
  Context& c = ic.context();
  c.setFillColor(kRed);
  c.fillRect(Rect(0, 0, 20, 20));
  // Global alpha multiplies later fills. Half blue over opaque red gives (0.5, 0, 0.5), and over
  // clear it gives blue at alpha 0.5.
  c.setAlpha(0.5);
  c.setFillColor(kBlue);
  c.fillRect(Rect(10, 10, 20, 20));
  c.setAlpha(1);
  // The stroke colour carries its own 0.5 alpha while the global alpha is back at 1.
  c.setStrokeColor(kGreen.withAlpha(0.5));
  c.setLineWidth(4);
  // A width-4 stroke is centred on the edges. The top edge at y = 30 spans rows 28 to 32, and the
  // bottom edge spans rows 36 to 40, so row 34 lies between them.
  c.strokeRect(Rect(4, 30, 30, 8));
  auto image = ic.makeImage();
  EXPECT_TRUE(pixelIs(image, 5, 5, kRed));
  EXPECT_TRUE(pixelIs(image, 15, 15, {0.5, 0, 0.5, 1}));  // half blue over red
  EXPECT_TRUE(pixelIs(image, 25, 25, kBlue.withAlpha(0.5)));
  EXPECT_TRUE(pixelIs(image, 20, 30, kGreen.withAlpha(0.5)));  // on the stroke's top edge line
  EXPECT_TRUE(pixelIs(image, 20, 34, kClear));                 // inside the stroked rect
}

TEST(Context, DrawModesUseFillAndStrokeColoursAndRules) {
  // Two nested squares turning the same way: non-zero fills the inner one, even-odd does not.
  Path nested;
  // Outer square 2..22 and inner square 8..16, added one after the other into the same path.
  nested.addRect(Rect(2, 2, 20, 20));
  nested.addRect(Rect(8, 8, 8, 8));
  // inner is the expected colour at (12, 12), inside the small square. outerEdge is the expected
  // colour at (2, 12), on the outer square's left edge, where the stroke covers the fill.
  struct Case {
    DrawMode mode;
    Color inner, outerEdge;
  } cases[] = {
      {DrawMode::Fill, kRed, kRed},
      {DrawMode::EOFill, kClear, kRed},
      {DrawMode::Stroke, kClear, kBlue},
      {DrawMode::FillStroke, kRed, kBlue},
      {DrawMode::EOFillStroke, kClear, kBlue},
  };
  for (const Case& k : cases) {
    // Labels any failure with the draw mode's integer value.
    SCOPED_TRACE(static_cast<int>(k.mode));
    ImageContext ic({24, 24}, 1);
    Context& c = ic.context();
    c.setFillColor(kRed);
    c.setStrokeColor(kBlue);
    // The width-2 stroke on x = 2 spans x = 1 to 3, so pixel column 2 lies fully under the stroke
    // colour whenever a stroke is drawn.
    c.setLineWidth(2);
    c.addPath(nested);
    c.drawPath(k.mode);
    auto image = ic.makeImage();
    EXPECT_TRUE(pixelIs(image, 12, 12, k.inner));
    EXPECT_TRUE(pixelIs(image, 2, 12, k.outerEdge));
    // The path is used up by drawing.
    c.setFillColor(kGreen);
    // The green fill finds no current path, so (12, 12) keeps the colour the mode left there.
    c.fillPath();
    EXPECT_TRUE(pixelIs(ic.makeImage(), 12, 12, k.inner));
  }
}

TEST(Context, LineCapsJoinsAndDashes) {
  ImageContext ic({96, 64}, 1);
  Context& c = ic.context();
  c.setStrokeColor(kBlue);
  c.setLineWidth(6);
  const gfx::LineCap caps[] = {gfx::LineCap::Butt, gfx::LineCap::Round, gfx::LineCap::Square};
  for (int i = 0; i < 3; ++i) {
    c.setLineCap(caps[i]);
    Path p;
    // Three horizontal lines at y = 8, 18 and 28, each running from x = 10 to 40, with butt, round
    // and square caps respectively.
    p.moveTo({10, 8.0 + 10 * i});
    p.lineTo({40, 8.0 + 10 * i});
    c.strokePath(p);
  }
  const gfx::LineJoin joins[] = {gfx::LineJoin::Miter, gfx::LineJoin::Round, gfx::LineJoin::Bevel};
  c.setLineCap(gfx::LineCap::Butt);
  for (int i = 0; i < 3; ++i) {
    c.setLineJoin(joins[i]);
    // Each join is a V whose apex points up, shifted 16 points right per join style.
    const Point corner[] = {{50.0 + 16 * i, 34}, {55.0 + 16 * i, 16}, {60.0 + 16 * i, 34}};
    Path p;
    p.addLines(corner, 3);
    c.strokePath(p);
  }
  c.setLineWidth(2);
  c.setStrokeColor(kRed);
  // The first argument is the dash phase; the list alternates on and off lengths.
  c.setLineDash(0, {5, 4});
  Path dashed;
  dashed.moveTo({10, 50});
  dashed.lineTo({90, 50});
  c.strokePath(dashed);
  auto image = ic.makeImage();
  // Compared against the stored reference image named "lines".
  EXPECT_TRUE(matchesFixture(image, "lines"));
  // Butt ends at the end points; square caps reach half the width beyond them.
  EXPECT_EQ(alphaAt(image, 8, 8), 0);
  // The butt line starts at x = 10, so column 8 is empty. The square cap at y = 28 starts at x =
  // 7, so column 8 is fully covered.
  EXPECT_EQ(alphaAt(image, 8, 28), 255);
  // 5 on, 4 off from x = 10.
  EXPECT_EQ(alphaAt(image, 12, 50), 255);
  // The dashes are on from 10 to 15, off from 15 to 19 and on again from 19 to 24, which puts
  // pixel 12 on, 17 off and 20 on.
  EXPECT_EQ(alphaAt(image, 17, 50), 0);
  EXPECT_EQ(alphaAt(image, 20, 50), 255);
}

TEST(Context, InvalidDashesAndWidthsKeepTheContextWorking) {
  ImageContext ic({20, 20}, 1);
  Context& c = ic.context();
  c.setStrokeColor(kRed);
  // An all-zero dash, a negative length and a NaN phase. The solid result below shows that none of
  // them turned dashing on.
  c.setLineDash(0, {0, 0});
  c.setLineDash(0, {-1, 3});
  c.setLineDash(NAN, {2, 3});
  c.setLineWidth(-3);
  // After the rejected negative width, width 4 on y = 10 covers rows 8 to 12.
  c.setLineWidth(4);
  Path p;
  p.moveTo({0, 10});
  p.lineTo({20, 10});
  c.strokePath(p);
  EXPECT_EQ(cairo_status(c.cairo()), CAIRO_STATUS_SUCCESS);
  auto image = ic.makeImage();
  for (int x : {1, 5, 9, 13, 17}) EXPECT_TRUE(pixelIs(image, x, 10, kRed)) << x;  // solid
}

TEST(Context, UnusableImagesRectsAndPhasesDrawNothingAndKeepTheContextWorking) {
  // One ARGB32 pixel of opaque blue.
  const uint32_t blue[] = {0xFF0000FF};
  auto image = imageFromPixels(1, 1, blue);
  cairo_surface_t* none = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0);
  auto empty = gfx::Image::fromSurface(none);
  cairo_surface_destroy(none);
  ImageContext ic({10, 10}, 1);
  Context& c = ic.context();
  // NaN origin, a denormal width, an empty image and null: none of these may draw or put cairo
  // into an error state.
  c.drawImage(image, Rect(NAN, 0, 5, 5));
  c.drawImage(image, Rect(0, 0, 1e-320, 5));
  c.drawImage(empty, Rect(0, 0, 5, 5));
  c.drawImage(nullptr, Rect(0, 0, 5, 5));
  // Unusable patterns are ignored: fills keep the colour.
  c.setFillColor(kRed);
  // A NaN phase and an empty image are both refused as patterns, and the red fill colour stays in
  // force.
  c.setFillPattern(image, {NAN, 0});
  c.setFillPattern(empty, {0, 0});
  c.setShadow({NAN, 1}, NAN, Color::black());
  // A NaN alpha must not leave the fill below partly transparent.
  c.setAlpha(NAN);
  c.fillRect(Rect(0, 0, 2, 2));
  EXPECT_EQ(cairo_status(c.cairo()), CAIRO_STATUS_SUCCESS);
  auto out = ic.makeImage();
  EXPECT_TRUE(pixelIs(out, 5, 5, kClear, 0));
  EXPECT_TRUE(pixelIs(out, 1, 1, kRed, 0));  // alpha 1; the shadow (no offset, no blur) is under it
  // A usable pattern does replace the colour: the 1×1 blue tile repeats over the rect.
  c.setFillPattern(image, {0, 0});
  c.fillRect(Rect(4, 4, 2, 2));
  EXPECT_TRUE(pixelIs(ic.makeImage(), 5, 5, kBlue, 0));
}

TEST(Context, ClipsWithBothRulesAndReportsTheClipBox) {
  ImageContext ic({64, 64}, 1);
  Context& c = ic.context();
  // A five-pointed star: even-odd leaves the centre out, non-zero keeps it.
  const Path star = drawing_test::pentagram({32, 33}, 30);
  c.save();
  c.addPath(star);
  // The gradient is drawn only inside the clip. restore then lifts the clip again.
  c.clip(FillRule::EvenOdd);
  Gradient g{{{0, kRed}, {1, kBlue}}};
  // Extending both ends makes the gradient cover the whole clip, so coverage depends only on the
  // star.
  c.drawLinearGradient(g, {0, 0}, {64, 64}, true, true);
  c.restore();
  auto image = ic.makeImage();
  EXPECT_TRUE(matchesFixture(image, "clip_even_odd"));
  EXPECT_EQ(alphaAt(image, 32, 33), 0);
  // (32, 8) lies in the upper spike, which both fill rules keep.
  EXPECT_EQ(alphaAt(image, 32, 8), 255);
  EXPECT_EQ(alphaAt(image, 2, 2), 0);

  ImageContext nz({64, 64}, 1);
  nz.context().addPath(star);
  nz.context().clip(FillRule::NonZero);
  // A plain rect fill through the non-zero clip. Full alpha at the centre shows that the inner
  // pentagon was kept.
  nz.context().fillRect(Rect(0, 0, 64, 64));
  EXPECT_EQ(alphaAt(nz.makeImage(), 32, 33), 255);

  // The clip box is in user space and shrinks with each clip; restore brings the old one back.
  Context& b = ic.context();
  // b is the same context as c, and its clip was restored, so the box is the whole bitmap.
  EXPECT_EQ(b.clipBoundingBox(), Rect(0, 0, 64, 64));
  b.save();
  b.translate(10, 0);
  b.scale(2, 2);
  // Under translate 10 and scale 2, this rect maps to device 10..30 by 0..200. The 64-pixel bitmap
  // cuts that to 10..30 by 0..64, which in user space is 0..10 by 0..32.
  b.clipToRect(Rect(0, 0, 10, 100));
  EXPECT_EQ(b.clipBoundingBox(), Rect(0, 0, 10, 32));
  b.restore();
  EXPECT_EQ(b.clipBoundingBox(), Rect(0, 0, 64, 64));
}

TEST(Context, LinearGradientEndsExtendOnRequest) {
  struct Case {
    bool before, after;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  const Gradient g{{{0, kRed}, {1, kBlue}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "before " << k.before << " after " << k.after);
    ImageContext ic({40, 2}, 1);
    // The gradient runs 20 points from x = 10 to x = 30. Pixel 5 lies before the start and pixel
    // 35 after the end.
    ic.context().drawLinearGradient(g, {10, 0}, {30, 0}, k.before, k.after);
    auto image = ic.makeImage();
    EXPECT_TRUE(pixelIs(image, 5, 0, k.before ? kRed : kClear));
    EXPECT_TRUE(pixelIs(image, 35, 0, k.after ? kBlue : kClear));
    EXPECT_TRUE(pixelIs(image, 10, 0, {0.975, 0, 0.025, 1}, 3));  // pixel centre 10.5 is 1/40 along
    // Pixel centre 19.5 lies 9.5 / 20 = 0.475 along, giving 0.525 red and 0.475 blue.
    EXPECT_TRUE(pixelIs(image, 19, 1, {0.525, 0, 0.475, 1}, 3));
  }
}

TEST(Context, RadialGradientEndsExtendOnRequest) {
  struct Case {
    bool before, after;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  const Gradient g{{{0, kRed}, {1, kBlue}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "before " << k.before << " after " << k.after);
    ImageContext ic({60, 60}, 1);
    // Concentric circles of radius 10 and 20, so the mix at radius r is (r − 10) / 10 of the way
    // to blue.
    ic.context().drawRadialGradient(g, {30, 30}, 10, {30, 30}, 20, k.before, k.after);
    auto image = ic.makeImage();
    EXPECT_TRUE(pixelIs(image, 30, 30, k.before ? kRed : kClear));  // radius 0.5
    // (15.5 − 10) / 10 = 0.55 blue.
    EXPECT_TRUE(pixelIs(image, 45, 30, {0.45, 0, 0.55, 1}, 4));     // radius 15.5
    EXPECT_TRUE(pixelIs(image, 54, 30, k.after ? kBlue : kClear));  // radius 24.5
    // The corner is about 40 from the centre, well past the outer circle.
    EXPECT_TRUE(pixelIs(image, 1, 1, k.after ? kBlue : kClear));
  }
  // Degenerate gradients draw nothing and leave the context working.
  ImageContext ic({8, 8}, 1);
  // A negative radius, a zero-length linear axis and a gradient without stops: each draws nothing.
  ic.context().drawRadialGradient(g, {4, 4}, -1, {4, 4}, 3, true, true);
  ic.context().drawLinearGradient(g, {4, 4}, {4, 4}, true, true);
  ic.context().drawLinearGradient(Gradient{}, {0, 0}, {8, 0}, true, true);
  EXPECT_TRUE(pixelIs(ic.makeImage(), 4, 4, kClear, 0));
  EXPECT_EQ(cairo_status(ic.context().cairo()), CAIRO_STATUS_SUCCESS);
}

TEST(Context, GradientsFixture) {
  ImageContext ic({96, 64}, 1);
  Context& c = ic.context();
  const Gradient rainbow{{{0, kRed}, {0.5, kGreen}, {1, kBlue}}};
  c.save();
  c.clipToRect(Rect(0, 0, 96, 20));
  // Extended only after the end, so the band is clear left of x = 16 and blue right of x = 80.
  c.drawLinearGradient(rainbow, {16, 0}, {80, 0}, false, true);
  c.restore();
  // The cell vignette: clear in the middle, the colour at full strength outside.
  c.save();
  c.clipToRect(Rect(0, 24, 48, 40));
  const Gradient vignette{{{0, Color{0, 0, 0, 0}}, {1, Color{0, 0, 0, 0.9}}}};
  c.setFillColor(kWhite);
  c.fillRect(Rect(0, 24, 48, 40));
  // Radii 14 and 32. Inside radius 14 the vignette is fully clear, and beyond 32 it is black at
  // 0.9.
  c.drawRadialGradient(vignette, {24, 44}, 0.35 * 40, {24, 44}, 0.8 * 40, true, true);
  c.restore();
  c.save();
  c.clipToRect(Rect(52, 24, 44, 40));
  // Non-concentric circles: a point start at (66, 38) growing to radius 18 around (74, 44),
  // extended only before the start.
  c.drawRadialGradient(rainbow, {66, 38}, 0, {74, 44}, 18, true, false);
  c.restore();
  auto image = ic.makeImage();
  EXPECT_TRUE(matchesFixture(image, "gradients"));
  // The centre is inside the inner radius, so the white fill shows through unchanged.
  EXPECT_TRUE(pixelIs(image, 24, 44, kWhite));
  // At pixel (24, 26) the distance from the centre is 17.5: 3.5 / 18 of the way from 14 to 32.
  const double strength = 0.9 * 3.5 / 18;
  EXPECT_TRUE(pixelIs(image, 24, 26, {1 - strength, 1 - strength, 1 - strength, 1}, 3));
}

TEST(Context, ImagePatternFillsTileFromThePhase) {
  const uint32_t tile[] = {0xFFFF0000, 0xFF0000FF,   // red, blue
                           0xFF00FF00, 0xFFFFFFFF};  // green, white
  auto image = imageFromPixels(2, 2, tile);
  ImageContext ic({8, 8}, 1);
  Context& c = ic.context();
  // No filtering keeps the tile's pixels hard-edged, so the exact checks with zero tolerance hold.
  c.setInterpolationQuality(gfx::InterpolationQuality::None);
  // Phase (1, 0) shifts the tiles one pixel right. Pixel 0 shows tile column 1 and pixel 1 shows
  // column 0. Pixel (5, 3) maps to column (5 − 1) mod 2 = 0 and row 1, which is green.
  c.setFillPattern(image, {1, 0});
  c.fillRect(Rect(0, 0, 8, 4));
  c.setAlpha(0.5);
  // The half-alpha row shows the pattern at alpha 0.5 over clear.
  c.fillRect(Rect(0, 4, 8, 2));
  c.setAlpha(1);
  c.setFillColor(kRed);  // a colour replaces the pattern
  c.fillRect(Rect(0, 6, 8, 2));
  auto out = ic.makeImage();
  EXPECT_TRUE(pixelIs(out, 0, 0, kBlue, 0));
  EXPECT_TRUE(pixelIs(out, 1, 0, kRed, 0));
  EXPECT_TRUE(pixelIs(out, 0, 1, kWhite, 0));
  EXPECT_TRUE(pixelIs(out, 5, 3, kGreen, 0));
  EXPECT_TRUE(pixelIs(out, 0, 4, kBlue.withAlpha(0.5), 1));
  EXPECT_TRUE(pixelIs(out, 3, 7, kRed, 0));

  // A scaled, rotated user space turns the tiles with it.
  ImageContext big({64, 64}, 1);
  Context& b = big.context();
  const uint32_t checker[] = {0xFFE04040, 0xFFF0F0F0, 0xFFF0F0F0, 0xFF4040E0};
  // The order is translate, rotate, then scale. The disc of radius 4.5 becomes 27 pixels around
  // the centre, and each tile cell becomes 6 pixels turned by π/8.
  b.translate(32, 32);
  b.rotate(kPi / 8);
  b.scale(6, 6);
  b.setInterpolationQuality(gfx::InterpolationQuality::None);
  b.setFillPattern(imageFromPixels(2, 2, checker), {0, 0});
  Path disc;
  disc.addEllipseInRect(Rect(-4.5, -4.5, 9, 9));
  b.fillPath(disc);
  EXPECT_TRUE(matchesFixture(big.makeImage(), "pattern"));
}

TEST(Context, RoundedRectsAndArcToPointCorners) {
  ImageContext ic({96, 64}, 1);
  Context& c = ic.context();
  Path rounded;
  // Corner radius 10 on both axes.
  rounded.addRoundedRect(Rect(4, 4, 40, 56), 10, 10);
  c.setFillColor(Color::fromRGB255(80, 160, 220));
  c.fillPath(rounded);
  // A triangle rounded at every corner by arcs to the next edge midpoint.
  const Point corners[] = {{70, 6}, {92, 58}, {50, 58}};
  Path tri;
  auto mid = [](Point a, Point b) { return (a + b) * 0.5; };
  // Starting at the midpoint of the last edge lets the first arc round corner 0 and keeps the
  // closed outline smooth.
  tri.moveTo(mid(corners[2], corners[0]));
  // Each arc is tangent to the edge into the corner and to the edge towards the next midpoint,
  // with radius 6.
  for (int i = 0; i < 3; ++i) tri.addArcToPoint(corners[i], mid(corners[i], corners[(i + 1) % 3]), 6);
  tri.close();
  c.setStrokeColor(Color::fromRGB255(30, 30, 30));
  c.setLineWidth(2);
  c.setFillColor(Color::fromRGB255(250, 200, 60));
  c.addPath(tri);
  c.drawPath(DrawMode::FillStroke);
  auto image = ic.makeImage();
  EXPECT_TRUE(matchesFixture(image, "rounded_corners"));
  // The top-left arc is centred at (14, 14) with radius 10. Pixel centre (5.5, 5.5) is about 12.0
  // from it, and (8.5, 8.5) is about 7.8.
  EXPECT_EQ(alphaAt(image, 5, 5), 0);     // cut away by the corner
  EXPECT_EQ(alphaAt(image, 8, 8), 255);   // inside the rounding
  EXPECT_EQ(alphaAt(image, 24, 4), 255);  // the straight top edge
  EXPECT_EQ(alphaAt(image, 70, 7), 0);    // the tip of the triangle is rounded off
}

TEST(Context, BlendModesAreBoundedByTheShape) {
  struct Case {
    BlendMode mode;
    Color inside;
  } cases[] = {
      {BlendMode::Normal, {0.5, 0.5, 1, 1}},
      {BlendMode::Copy, {0, 0, 1, 0.5}},
      {BlendMode::Clear, kClear},
  };
  // Collects every mode side by side, 32 pixels apart, for the reference image.
  ImageContext strip({96, 32}, 1);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(static_cast<int>(cases[i].mode));
    ImageContext ic({20, 20}, 1);
    Context& c = ic.context();
    c.setFillColor(kWhite);
    c.fillRect(Rect(0, 0, 20, 20));
    c.setBlendMode(cases[i].mode);
    // Normal gives half blue over white, (0.5, 0.5, 1). Copy replaces the pixel with the source,
    // blue at 0.5. Clear empties it.
    c.setFillColor(kBlue.withAlpha(0.5));
    Path disc;
    disc.addEllipseInRect(Rect(4, 4, 12, 12));
    c.fillPath(disc);
    auto image = ic.makeImage();
    EXPECT_TRUE(pixelIs(image, 10, 10, cases[i].inside));
    // Outside the disc, even Copy and Clear leave the white untouched.
    EXPECT_TRUE(pixelIs(image, 1, 1, kWhite, 0));

    Context& s = strip.context();
    // save and restore keep each mode and offset from leaking into the next iteration.
    s.save();
    s.translate(4 + 32 * i, 4);
    s.setFillColor(Color::fromRGB255(240, 180, 40));
    s.fillRect(Rect(0, 0, 24, 24));
    s.setBlendMode(cases[i].mode);
    s.setFillColor(kBlue.withAlpha(0.5));
    // Scaled by 1.5, the disc spans 6..24, inside the 24-point square.
    s.fillPath(disc.transformed(AffineTransform::scaling(1.5, 1.5)));
    s.restore();
  }
  EXPECT_TRUE(matchesFixture(strip.makeImage(), "blend_modes"));
}

TEST(Context, TransparencyLayerCompositesAsOne) {
  auto draw = [](bool layer) {
    ImageContext ic({40, 20}, 1);
    Context& c = ic.context();
    c.setAlpha(0.5);
    c.setFillColor(kRed);
    // The two fills go into one layer, which is composited once at the global alpha.
    if (layer) c.beginTransparencyLayer(Rect(0, 0, 40, 20));
    c.fillRect(Rect(0, 0, 25, 20));
    c.fillRect(Rect(15, 0, 25, 20));
    if (layer) c.endTransparencyLayer();
    return ic.makeImage();
  };
  auto separate = draw(false), layered = draw(true);
  // Without a layer the overlap gets 0.5 + 0.5 × 0.5 = 0.75.
  EXPECT_TRUE(pixelIs(separate, 20, 10, kRed.withAlpha(0.75)));  // overlap drawn twice
  EXPECT_TRUE(pixelIs(layered, 5, 10, kRed.withAlpha(0.5)));
  EXPECT_TRUE(pixelIs(layered, 20, 10, kRed.withAlpha(0.5)));  // the overlap is not darker

  // The layer is bounded by its rect, and restores the state it began with.
  ImageContext ic({40, 20}, 1);
  Context& c = ic.context();
  c.setFillColor(kBlue);
  // The layer begins while the fill colour is blue and the transform is untranslated.
  c.beginTransparencyLayer(Rect(0, 0, 20, 20));
  c.setFillColor(kRed);
  c.save();  // left unbalanced on purpose: ending the layer undoes it
  c.translate(100, 0);
  // Ending the layer brings back blue and drops the 100-point translation. Without that, the fill
  // below would be red and off the bitmap.
  c.endTransparencyLayer();
  c.fillRect(Rect(0, 0, 40, 20));
  c.restore();  // nothing left to restore: ignored
  auto image = ic.makeImage();
  EXPECT_TRUE(pixelIs(image, 30, 10, kBlue));
  EXPECT_EQ(cairo_status(c.cairo()), CAIRO_STATUS_SUCCESS);
}

TEST(Context, TransparencyLayerWithShadowShadowsTheWhole) {
  ImageContext ic({64, 64}, 1);
  Context& c = ic.context();
  c.setFillColor(kWhite);
  c.fillRect(Rect(0, 0, 64, 64));
  // No blur and an offset of (6, 6). With alpha 0.8 the shadow is black at 0.4, giving 0.6 grey on
  // white. The square's shadow covers 14..44, so (42, 20) gets shadow only.
  c.setShadow({6, 6}, 0, Color::black(0.5));
  c.setAlpha(0.8);
  c.beginTransparencyLayer(Rect(0, 0, 64, 64));
  c.setFillColor(kRed);
  c.fillRect(Rect(8, 8, 30, 30));
  c.setFillColor(kBlue);
  Path disc;
  disc.addEllipseInRect(Rect(24, 24, 30, 30));
  c.fillPath(disc);
  c.endTransparencyLayer();
  auto image = ic.makeImage();
  // At (40, 40) the disc covers the square. 0.8 blue over 0.6 grey gives red and green 0.2 × 0.6 =
  // 0.12 and blue 0.8 + 0.12 = 0.92.
  EXPECT_TRUE(matchesFixture(image, "layer_shadow"));
  // The layer's shadow (black at 0.5 * 0.8) falls beside the square onto the white...
  EXPECT_TRUE(pixelIs(image, 42, 20, {0.6, 0.6, 0.6, 1}));
  // ...and under the layer, which is pure blue where the disc covers the square: inside the layer
  // the square cast no shadow onto the disc. 0.8 blue over that grey:
  EXPECT_TRUE(pixelIs(image, 40, 40, {0.12, 0.12, 0.92, 1}));
  // Where the layer has nothing and its shadow does not reach, the white stays.
  EXPECT_TRUE(pixelIs(image, 60, 4, kWhite));
}

TEST(Context, SaveAndRestoreCoverTheContextsOwnState) {
  ImageContext ic({10, 10}, 1);
  Context& c = ic.context();
  c.setFillColor(kRed);
  c.setAlpha(1);
  c.save();
  c.setFillColor(kBlue);
  c.setAlpha(0.5);
  c.setBlendMode(BlendMode::Copy);
  // Every change here follows the save, so the single restore must undo all of them.
  c.setShadow({2, 2}, 0, Color::black());
  c.translate(5, 0);
  c.restore();
  c.restore();  // unbalanced: ignored
  c.fillRect(Rect(0, 0, 4, 4));
  auto image = ic.makeImage();
  EXPECT_TRUE(pixelIs(image, 1, 1, kRed, 0));    // colour, alpha, blend and CTM restored
  EXPECT_TRUE(pixelIs(image, 5, 5, kClear, 0));  // no shadow
  // At scale 1, a restored transform reads back as identity.
  EXPECT_EQ(c.ctm(), AffineTransform::identity());
  EXPECT_EQ(cairo_status(c.cairo()), CAIRO_STATUS_SUCCESS);
}

TEST(Context, TransformsReadBackIncludingTheContextScale) {
  ImageContext ic({10, 10}, 2);
  Context& c = ic.context();
  // The context's scale of 2 is already part of the CTM.
  EXPECT_EQ(c.ctm(), AffineTransform::scaling(2, 2));
  c.translate(3, 4);
  // The translation is applied in user space, so its offsets are scaled by 2 into 6 and 8.
  EXPECT_EQ(c.ctm(), (AffineTransform{2, 0, 0, 2, 6, 8}));
  c.scale(1, -1);
  EXPECT_EQ(c.ctm(), (AffineTransform{2, 0, 0, -2, 6, 8}));
  c.concat(AffineTransform::translation(1, 1));
  // (1, 1) in the flipped space moves x by 2 to 8 and y by −2 to 6.
  EXPECT_EQ(c.ctm(), (AffineTransform{2, 0, 0, -2, 8, 6}));
  c.rotate(kPi / 2);
  const AffineTransform t = c.ctm();
  // cos(π/2) is not exactly zero in doubles, hence the near checks.
  EXPECT_NEAR(t.a, 0, 1e-12);
  EXPECT_NEAR(t.b, -2, 1e-12);
  EXPECT_NEAR(t.c, -2, 1e-12);
  EXPECT_NEAR(t.d, 0, 1e-12);
}

TEST(Context, SingularTransformsDrawNothingUntilRestored) {
  ImageContext ic({10, 10}, 1);
  Context& c = ic.context();
  c.setFillColor(kRed);
  c.save();
  c.scale(0, 1);
  // A zero x-scale makes the CTM singular. Fills and clips under it affect nothing, and the clip
  // box comes back null.
  EXPECT_EQ(c.ctm().a, 0);
  c.translate(1, 1);
  c.fillRect(Rect(0, 0, 10, 10));
  c.clipToRect(Rect(0, 0, 1, 1));
  EXPECT_TRUE(c.clipBoundingBox().isNull());
  c.restore();
  EXPECT_TRUE(pixelIs(ic.makeImage(), 5, 5, kClear, 0));
  c.save();
  // A NaN rotation is also singular, and this fill also draws nothing.
  c.rotate(NAN);
  c.fillRect(Rect(0, 0, 10, 10));
  c.restore();
  EXPECT_TRUE(pixelIs(ic.makeImage(), 5, 5, kClear, 0));
  // After restore the transform is usable again and the fill lands.
  c.fillRect(Rect(0, 0, 10, 10));
  EXPECT_TRUE(pixelIs(ic.makeImage(), 5, 5, kRed, 0));
  EXPECT_EQ(cairo_status(c.cairo()), CAIRO_STATUS_SUCCESS);
}

TEST(Context, ShapeCallsLeaveTheCurrentPathAlone) {
  ImageContext ic({20, 10}, 1);
  Context& c = ic.context();
  Path left;
  left.addRect(Rect(0, 0, 5, 10));
  c.addPath(left);
  c.setFillColor(kBlue);
  // fillRect, strokeRect, clearRect and drawImage each draw their own shape without touching the
  // left rect already added as the current path.
  c.fillRect(Rect(10, 0, 5, 5));
  c.strokeRect(Rect(10, 0, 5, 5));
  c.clearRect(Rect(18, 0, 2, 2));
  c.drawImage(imageFromPixels(1, 1, std::vector<uint32_t>{0xFF00FF00}.data()), Rect(16, 8, 2, 2));
  c.setFillColor(kRed);
  c.fillPath();  // the rect added first
  auto image = ic.makeImage();
  EXPECT_TRUE(pixelIs(image, 2, 5, kRed, 0));
  EXPECT_TRUE(pixelIs(image, 12, 2, kBlue, 0));
  EXPECT_TRUE(pixelIs(image, 16, 8, kGreen, 0));
}

TEST(Context, AntialiasingCanBeTurnedOff) {
  for (bool antialias : {true, false}) {
    ImageContext ic({32, 32}, 1);
    Context& c = ic.context();
    c.setShouldAntialias(antialias);
    Path disc;
    // The fractional origin puts edges partway through pixels, so antialiasing must leave partly
    // covered pixels.
    disc.addEllipseInRect(Rect(3.3, 3.3, 25, 25));
    c.fillPath(disc);
    auto image = ic.makeImage();
    // Counts pixels whose alpha is neither 0 nor 255.
    int partial = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) partial += alphaAt(image, x, y) != 0 && alphaAt(image, x, y) != 255;
    if (antialias)
      EXPECT_GT(partial, 40);
    else
      EXPECT_EQ(partial, 0);
  }
}

TEST(Context, InterpolationQualityChoosesTheFilter) {
  const uint32_t two[] = {0xFFFF0000, 0xFF0000FF};
  auto image = imageFromPixels(2, 1, two);
  for (auto quality : {gfx::InterpolationQuality::None, gfx::InterpolationQuality::High}) {
    ImageContext ic({20, 10}, 1);
    ic.context().setInterpolationQuality(quality);
    // Each source pixel stretches to 10 pixels wide. Nearest sampling splits them at column 10;
    // smooth filtering blends them near the middle.
    ic.context().drawImage(image, Rect(0, 0, 20, 10));
    auto out = ic.makeImage();
    if (quality == gfx::InterpolationQuality::None) {
      EXPECT_TRUE(pixelIs(out, 9, 5, kRed, 0));
      EXPECT_TRUE(pixelIs(out, 10, 5, kBlue, 0));
    } else {
      EXPECT_TRUE(pixelIs(out, 0, 5, kRed, 0));  // edges stay solid: no fading into transparency
      EXPECT_TRUE(pixelIs(out, 19, 5, kBlue, 0));
      const auto mid = drawing_test::pixelAt(*out, 9, 5);
      EXPECT_GT(mid.b, 20);
      EXPECT_GT(mid.r, 20);
    }
  }
}

TEST(Context, DrawWithEffectsAppliesAlphaBlendAndClip) {
  // Raw cairo drawing in the context's user space, outside the context's own fill calls.
  auto custom = [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_rectangle(cr, 0, 0, 10, 10);
    cairo_fill(cr);
  };
  ImageContext ic({20, 10}, 1);
  Context& c = ic.context();
  c.setFillColor(kRed);
  c.fillRect(Rect(0, 0, 20, 10));
  c.save();
  c.setAlpha(0.5);
  c.translate(10, 0);
  c.clipToRect(Rect(0, 0, 5, 10));
  // Under the translation, the green rect lands on pixels 10..20 but is clipped to 10..15 and
  // drawn at half alpha.
  c.drawWithEffects(custom);
  c.restore();
  c.setBlendMode(BlendMode::Copy);
  c.setAlpha(0.5);
  // With Copy and alpha 0.5, the rect replaces red with half-alpha blue only within its 4×4 shape.
  // Pixel (6, 6) stays red.
  c.drawWithEffects([](cairo_t* cr) {
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 0, 0, 4, 4);
    cairo_fill(cr);
  });
  auto image = ic.makeImage();
  EXPECT_TRUE(pixelIs(image, 12, 5, {0.5, 0.5, 0, 1}));  // half green over red, in user space moved by 10
  EXPECT_TRUE(pixelIs(image, 17, 5, kRed));              // clipped away
  EXPECT_TRUE(pixelIs(image, 1, 1, kBlue.withAlpha(0.5)));
  EXPECT_TRUE(pixelIs(image, 6, 6, kRed));
}

}  // namespace
