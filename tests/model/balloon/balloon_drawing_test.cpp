// Item drawing, compared with stored captures and checked by measuring what was painted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../../graphics/pixel_compare.h"
#include "drawing_test_support.h"
#include "foundation/enum_names.h"
#include "model/balloon/balloon.h"
#include "model/balloon/item_types.h"
#include "platform/graphics/context.h"
#include "tests/foundation/enum_test_support.h"

namespace quilt {
namespace {

const char* const kLatin = "Hello there, friend!";
const char* const kJapanese = "こんにちは、元気ですか？";

std::shared_ptr<Balloon> makeItem(BalloonBodyType type, const gfx::Rect& body, const char* text = nullptr,
                                  bool outlined = false) {
  auto item = makeStyledItem(type, body, outlined);
  if (text) item->setText(std::string(text));
  item->updateText();
  return item;
}

// A sheet of cells, one item per cell, on a mid-grey ground so that shadows and white show.
class Sheet {
 public:
  Sheet(int columns, int rows, gfx::Size cell)
      : columns_(columns), cell_(cell), image_({columns * cell.width, rows * cell.height}, 1) {
    image_.context().setFillColor(gfx::Color{0.55, 0.6, 0.65, 1});
    image_.context().fillRect({0, 0, columns * cell.width, rows * cell.height});
  }
  // The body rect of cell `index`, inset so tails and shadows stay inside the cell.
  gfx::Rect bodyIn(int index, double inset = 25) const {
    const double x = (index % columns_) * cell_.width, y = (index / columns_) * cell_.height;
    const double width = cell_.width - 2 * inset;
    return {x + inset, y + inset, width, cell_.height - 2 * inset - 30};
  }
  void draw(const Balloon& item, bool withRotate = true, bool forExport = true) {
    item.drawInRectContextWithRotateForExport(item.bodyRect(), image_.context(), withRotate, forExport);
  }
  gfx::ImagePtr image() { return image_.makeImage(); }

 private:
  int columns_;
  gfx::Size cell_;
  gfx::ImageContext image_;
};

// Bounds of the pixels whose alpha is above zero.
struct PaintedBounds {
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};
PaintedBounds paintedBounds(const gfx::Image& image) {
  cairo_surface_t* s = pixel_compare_detail::argbCopy(image.surface());
  PaintedBounds b;
  for (int y = 0; y < cairo_image_surface_get_height(s); ++y)
    for (int x = 0; x < cairo_image_surface_get_width(s); ++x)
      if ((pixel_compare_detail::pixelAt(s, x, y) >> 24) != 0) {
        b.minX = std::min(b.minX, x);
        b.maxX = std::max(b.maxX, x);
        b.minY = std::min(b.minY, y);
        b.maxY = std::max(b.maxY, y);
      }
  cairo_surface_destroy(s);
  return b;
}

// One item alone on a transparent canvas.
gfx::ImagePtr drawAlone(const Balloon& item, gfx::Size canvas, double contextScale, bool forExport) {
  gfx::ImageContext image({canvas.width * contextScale, canvas.height * contextScale}, 1);
  image.context().scale(contextScale, contextScale);
  item.drawInRectContextWithRotateForExport(item.bodyRect(), image.context(), true, forExport);
  return image.makeImage();
}

TEST(BalloonDrawing, EveryBalloonTypeWithTextInTwoScripts) {
  struct Case {
    const char* fixture;
    const char* text;
  };
  for (const Case& c :
       {Case{"model/balloon/balloons_latin", kLatin}, Case{"model/balloon/balloons_japanese", kJapanese}}) {
    Sheet sheet(5, 3, {180, 170});
    for (BalloonBodyType type : allEnumValues<BalloonBodyType>()) {
      if (type > BalloonBodyType::Notice) break;
      const int index = enumIndex(type);
      auto item = makeItem(type, sheet.bodyIn(index), c.text);
      item->setEdgeVisible(index % 2 == 0);
      if (type == BalloonBodyType::Text) item->setShadowType(ShadowType::None);
      sheet.draw(*item);
    }
    EXPECT_TRUE(matchesFixture(sheet.image(), c.fixture, 8, 0.01)) << c.fixture;
  }
}

TEST(BalloonDrawing, EveryTextShadowInTwoScripts) {
  Sheet sheet(5, 2, {180, 170});
  const char* texts[] = {kLatin, kJapanese};
  for (int row = 0; row < 2; ++row)
    for (TextShadowType style : allEnumValues<TextShadowType>()) {
      const int index = row * 5 + enumIndex(style);
      auto item = makeItem(BalloonBodyType::Speech, sheet.bodyIn(index), texts[row]);
      item->setShadowType(ShadowType::None);
      item->setTextShadowType(style);
      item->setTextColor(gfx::Color::fromRGB255(255, 200, 0));
      sheet.draw(*item);
    }
  EXPECT_TRUE(matchesFixture(sheet.image(), "model/balloon/text_shadows", 8, 0.01));
}

TEST(BalloonDrawing, EveryBodyShadowAndAnOutlinedSticker) {
  // Top row: the seven body shadows on a balloon with its edge shown; bottom row: the same on a filled
  // heart sticker, the last cells an outlined sticker with a Grow and a Side shadow in its edge colour.
  Sheet sheet(7, 2, {160, 160});
  for (ShadowType shadow : allEnumValues<ShadowType>()) {
    const int index = enumIndex(shadow);
    auto balloon = makeItem(BalloonBodyType::Speech, sheet.bodyIn(index), nullptr);
    balloon->setEdgeVisible(true);
    balloon->setShadowType(shadow);
    balloon->setTailType(BalloonTailType::None);
    balloon->updateTail();
    sheet.draw(*balloon, true, true);
    const bool outlinedCell = shadow >= ShadowType::InnerSide;
    auto sticker = makeItem(BalloonBodyType{43}, sheet.bodyIn(7 + index), nullptr, outlinedCell);
    sticker->setBodyColor(gfx::Color::fromRGB255(230, 60, 90));
    sticker->setEdgeColor(gfx::Color::fromRGB255(255, 240, 0));
    sticker->setShadowType(
        outlinedCell ? (shadow == ShadowType::InnerSide ? ShadowType::Grow : ShadowType::Side) : shadow);
    sheet.draw(*sticker, true, true);
  }
  EXPECT_TRUE(matchesFixture(sheet.image(), "model/balloon/body_shadows", 8, 0.01));
}

TEST(BalloonDrawing, TailsOfEveryTypeWithLineAndDashEdges) {
  Sheet sheet(5, 2, {180, 200});
  for (int row = 0; row < 2; ++row)
    for (BalloonTailType tail : allEnumValues<BalloonTailType>()) {
      const int index = row * 5 + enumIndex(tail);
      gfx::Rect body = sheet.bodyIn(index, 30);
      body.size.height = 80;
      auto item = makeItem(BalloonBodyType::Speech, body, nullptr);
      item->setTailType(tail);
      item->setEdgeType(row == 0 ? BalloonEdgeType::Line : BalloonEdgeType::Dash);
      item->setEdgeVisible(true);
      item->setShadowType(ShadowType::None);
      item->setTailOffset({-30, 75});
      sheet.draw(*item, true, true);
    }
  EXPECT_TRUE(matchesFixture(sheet.image(), "model/balloon/tails", 8, 0.01));
}

TEST(BalloonDrawing, OutlinedStickerLineWidthFollowsItsArea) {
  struct Case {
    double side, width;
  };
  auto sticker = Balloon::create(BalloonBodyType{45}, true);
  for (const Case& c : {Case{150, 4}, Case{75, 1}, Case{300, 6}, Case{30, 1}})
    EXPECT_DOUBLE_EQ(sticker->outlineLineWidthForRect({0, 0, c.side, c.side}), c.width) << c.side;
  EXPECT_DOUBLE_EQ(Balloon::create(BalloonBodyType{45}, false)->outlineLineWidthForRect({0, 0, 300, 300}), 2);
  EXPECT_DOUBLE_EQ(Balloon::create(BalloonBodyType::Speech, true)->outlineLineWidthForRect({0, 0, 300, 300}),
                   2);
}

TEST(BalloonDrawing, TheTextBoxDrawsNoInnerShadow) {
  auto plain = makeItem(BalloonBodyType::Text, {20, 20, 120, 90}, kLatin);
  auto inner = makeItem(BalloonBodyType::Text, {20, 20, 120, 90}, kLatin);
  plain->setShadowType(ShadowType::None);
  inner->setShadowType(ShadowType::InnerGrow);
  EXPECT_TRUE(samePixels(*drawAlone(*plain, {160, 130}, 1, true), *drawAlone(*inner, {160, 130}, 1, true)));
  // The same shadow on a balloon does show.
  auto balloon = makeItem(BalloonBodyType::Speech, {20, 20, 120, 90});
  auto shaded = makeItem(BalloonBodyType::Speech, {20, 20, 120, 90});
  balloon->setShadowType(ShadowType::None);
  shaded->setShadowType(ShadowType::InnerGrow);
  EXPECT_FALSE(
      samePixels(*drawAlone(*balloon, {160, 130}, 1, true), *drawAlone(*shaded, {160, 130}, 1, true)));
}

TEST(BalloonDrawing, ExportScalesShadowsWithTheContextAndTheScreenDoesNot) {
  // A Copy shadow (offset 3, no blur) on a tail-less sticker, drawn into a context scaled by 2: on screen
  // the shadow reaches 3 pixels past the body, in an export 6.
  auto item = makeItem(BalloonBodyType{45}, {10, 10, 60, 60});
  item->setShadowType(ShadowType::Copy);
  auto bare = makeItem(BalloonBodyType{45}, {10, 10, 60, 60});
  bare->setShadowType(ShadowType::None);
  const PaintedBounds body = paintedBounds(*drawAlone(*bare, {100, 100}, 2, true));
  const PaintedBounds screen = paintedBounds(*drawAlone(*item, {100, 100}, 2, false));
  const PaintedBounds exported = paintedBounds(*drawAlone(*item, {100, 100}, 2, true));
  EXPECT_NEAR(screen.maxX - body.maxX, 3, 1);
  EXPECT_NEAR(screen.maxY - body.maxY, 3, 1);
  EXPECT_NEAR(exported.maxX - body.maxX, 6, 1);
  EXPECT_NEAR(exported.maxY - body.maxY, 6, 1);
}

// Relative luminance of a straight (not premultiplied) ARGB pixel, as contrast ratios are reckoned.
double luminance(uint32_t argb) {
  auto linear = [](uint32_t v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear((argb >> 16) & 0xFF) + 0.7152 * linear((argb >> 8) & 0xFF) +
         0.0722 * linear(argb & 0xFF);
}

double contrast(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST(BalloonDrawing, TheEmptyTextHintStaysInTheTextAreaAndReadsOnTheBody) {
  const struct {
    gfx::Color body;
    gfx::Rect rect;
  } cases[] = {{gfx::Color::white(), {130, 30, 100, 80}},
               {gfx::Color::white(), {40, 20, 260, 150}},
               {gfx::Color::black(), {130, 30, 100, 80}},
               {gfx::Color{0.1, 0.15, 0.4, 1}, {130, 30, 120, 90}},
               {gfx::Color{1, 0.95, 0.6, 1}, {130, 30, 120, 90}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.body.r) + "," + std::to_string(c.body.g) + "," + std::to_string(c.body.b) +
                 " in " + std::to_string(c.rect.width()));
    auto balloon = makeItem(BalloonBodyType::Speech, c.rect);
    balloon->setShadowType(ShadowType::None);
    balloon->setBodyColor(c.body);
    // The hint is what the canvas shows and the export does not.
    cairo_surface_t* canvas =
        pixel_compare_detail::argbCopy(drawAlone(*balloon, {360, 200}, 1, false)->surface());
    cairo_surface_t* exported =
        pixel_compare_detail::argbCopy(drawAlone(*balloon, {360, 200}, 1, true)->surface());
    gfx::Rect area = balloon->calcRectForTextWithScale(true);
    area = area.offsetBy(c.rect.minX(), c.rect.minY()).insetBy(-1, -1);  // antialiasing's fringe
    const double body = luminance(pixel_compare_detail::pixelAt(exported, static_cast<int>(area.midX()),
                                                                static_cast<int>(area.midY())));
    int hintPixels = 0, outside = 0;
    double best = 1;
    for (int y = 0; y < cairo_image_surface_get_height(canvas); ++y)
      for (int x = 0; x < cairo_image_surface_get_width(canvas); ++x) {
        const uint32_t p = pixel_compare_detail::pixelAt(canvas, x, y);
        if (p == pixel_compare_detail::pixelAt(exported, x, y)) continue;
        ++hintPixels;
        if (!area.contains({x + 0.5, y + 0.5})) ++outside;
        best = std::max(best, contrast(luminance(p), body));
      }
    cairo_surface_destroy(canvas);
    cairo_surface_destroy(exported);
    EXPECT_GT(hintPixels, 30) << "the hint is drawn";
    EXPECT_EQ(outside, 0) << "the hint keeps inside the text area";
    EXPECT_GE(best, 4.5) << "its letters stand out from the body";
  }

  auto sticker = makeItem(BalloonBodyType{45}, {130, 30, 80, 80});
  sticker->setShadowType(ShadowType::None);
  EXPECT_TRUE(
      samePixels(*drawAlone(*sticker, {360, 140}, 1, false), *drawAlone(*sticker, {360, 140}, 1, true)));
}

TEST(BalloonDrawing, MissingColoursDrawNothingForTheirPart) {
  auto item = makeItem(BalloonBodyType::Speech, {20, 20, 100, 80});
  item->setShadowType(ShadowType::None);
  item->setBodyColor(std::nullopt);
  item->setEdgeColor(std::nullopt);
  item->setTailType(BalloonTailType::None);
  item->updateTail();
  item->setText(std::string("x"));
  item->setTextColor(std::nullopt);
  item->updateText();
  EXPECT_EQ(paintedBounds(*drawAlone(*item, {140, 120}, 1, true)).maxX, -1);
}

TEST(BalloonDrawing, RotationTurnsStickersOnlyWhenAsked) {
  auto sticker = makeItem(BalloonBodyType{43}, {40, 40, 80, 80});
  sticker->setShadowType(ShadowType::None);
  sticker->rotate(M_PI / 2);
  gfx::ImageContext turned({160, 160}, 1), upright({160, 160}, 1);
  sticker->drawInRectContextWithRotateForExport(sticker->bodyRect(), turned.context(), true, true);
  sticker->drawInRectContextWithRotateForExport(sticker->bodyRect(), upright.context(), false, true);
  EXPECT_FALSE(samePixels(*turned.makeImage(), *upright.makeImage()));
  // A balloon cannot turn: its angle is ignored.
  auto balloon = makeItem(BalloonBodyType::Speech, {40, 40, 80, 60});
  balloon->setShadowType(ShadowType::None);
  auto straight = drawAlone(*balloon, {160, 160}, 1, true);
  balloon->rotate(M_PI / 2);
  EXPECT_TRUE(samePixels(*straight, *drawAlone(*balloon, {160, 160}, 1, true)));
}

}  // namespace
}  // namespace quilt
