// Renders a contact sheet of every item outline (balloons, the text box and stickers), each drawn filled
// and outlined with its number and name, through the same path reader and drawing layer the application
// uses. Usage: item_sheet OUTPUT.png [scale]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/enum_names.h"
#include "foundation/svg_path.h"
#include "model/balloon/item_types.h"
#include "platform/core/files.h"
#include "platform/graphics/context.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image_codecs.h"
#include "platform/graphics/text.h"

namespace {

constexpr int kColumns = 10;
constexpr double kCell = 96;   // points per drawing
constexpr double kLabel = 16;  // points under each pair for the name
constexpr double kMargin = 8;

const gfx::Color kPaper = gfx::Color::fromRGB255(0xFA, 0xF7, 0xF0);
const gfx::Color kInk = gfx::Color::fromRGB255(0x2B, 0x2B, 0x2B);
const gfx::Color kCoral = gfx::Color::fromRGB255(0xF2, 0x66, 0x5A);

// The largest rect of the view box's shape that fits in the cell, centred.
gfx::Rect fitted(gfx::Size box, const gfx::Rect& cell) {
  const double k = std::min(cell.width() / box.width, cell.height() / box.height);
  const gfx::Size size{box.width * k, box.height * k};
  return {cell.midX() - size.width / 2, cell.midY() - size.height / 2, size.width, size.height};
}

void drawItem(gfx::Context& ctx, quilt::BalloonBodyType type, const gfx::Rect& cell, bool outlined) {
  ctx.save();
  ctx.setStrokeColor(kInk.withAlpha(0.15));
  ctx.setLineWidth(0.5);
  ctx.strokeRect(cell);
  const gfx::Rect rect = fitted(quilt::itemViewBox(type), cell.insetBy(4, 4));
  ctx.beginPath();
  quilt::drawSvgPathInContext(ctx, rect, quilt::itemOutline(type), quilt::itemViewBox(type));
  if (outlined) {
    ctx.setStrokeColor(kInk);
    ctx.setLineWidth(1.5);
    ctx.drawPath(gfx::DrawMode::Stroke);
  } else {
    ctx.setFillColor(kCoral);
    ctx.drawPath(gfx::DrawMode::Fill);
  }
  ctx.restore();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png [scale]\n", argv[0]);
    return 2;
  }
  const double scale = argc > 2 ? std::atof(argv[2]) : 1.0;
  const int count = quilt::enumCount<quilt::BalloonBodyType>();
  const int rows = (count + kColumns - 1) / kColumns;
  const double pairWidth = kCell * 2 + kMargin;
  const gfx::Size page{kMargin + kColumns * (pairWidth + kMargin),
                       kMargin + rows * (kCell + kLabel + kMargin)};

  gfx::ImageContext image(page, scale > 0 ? scale : 1.0, true);
  gfx::Context& ctx = image.context();
  ctx.setFillColor(kPaper);
  ctx.fillRect({0, 0, page.width, page.height});
  const gfx::FontPtr font = gfx::Font::named("Helvetica", 9);
  gfx::TextPaint paint;
  paint.fill = kInk;

  for (quilt::BalloonBodyType type : quilt::allEnumValues<quilt::BalloonBodyType>()) {
    const int number = quilt::enumIndex(type);
    const double x = kMargin + (number % kColumns) * (pairWidth + kMargin);
    const double y = kMargin + (number / kColumns) * (kCell + kLabel + kMargin);
    drawItem(ctx, type, {x, y, kCell, kCell}, false);
    drawItem(ctx, type, {x + kCell + kMargin, y, kCell, kCell}, true);
    const std::string label = std::to_string(number) + " " + quilt::enumName(type);
    gfx::drawText(ctx, label, gfx::Rect(x, y + kCell + 2, pairWidth, kLabel), *font,
                  gfx::LineBreakMode::TailTruncation, gfx::TextAlignment::Center, paint);
  }

  const gfx::ImagePtr sheet = image.makeImage();
  if (!sheet) {
    std::fprintf(stderr, "item_sheet: could not make the sheet image\n");
    return 1;
  }
  auto png = gfx::encodePNG(*sheet);
  if (!png) {
    std::fprintf(stderr, "item_sheet: %s\n", png.error().c_str());
    return 1;
  }
  if (!core::writeFileAtomically(argv[1], std::span<const uint8_t>(png->data(), png->size()))) {
    std::fprintf(stderr, "item_sheet: could not write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
