// make_paper_styles: draws the paper-style icons of the Shake stage's paper button and writes each as
// <name>.png and <name>@2x.png into a bundle folder.
//   make_paper_styles <bundle folder>
//
// Every icon is the same rounded paper card at the proportions of the paper it stands for, fitted into a
// 40 x 30 point box so it sits in the 43-point tab bar with room to spare; what is drawn on the card
// tells the photo types apart: a few cells for Multi, one picture for Single, an instant print with a
// small inset picture for Instant and PIP, a grid of cells for Grid, a strip of cells for Wide. The
// wallpaper sizes show the device instead of a card.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics/context.h"
#include "platform/graphics/image_codecs.h"

namespace {

enum class Look { Multi, Single, Instant, Grid, Wide, Tablet, Phone, OldPhone };

struct Icon {
  const char* name;
  Look look;
  double ratio;  // height / width of the paper
};

constexpr double kPortrait = 4.0 / 3, kLandscape = 3.0 / 4, kTall = 3.0 / 2, kLow = 2.0 / 3;

constexpr Icon kIcons[] = {
    {"format_ms", Look::Multi, 1},
    {"format_mp34", Look::Multi, kPortrait},
    {"format_ml43", Look::Multi, kLandscape},
    {"format_mp", Look::Multi, kTall},
    {"format_ml", Look::Multi, kLow},
    {"format_ss", Look::Single, 1},
    {"format_sp34", Look::Single, kPortrait},
    {"format_sl43", Look::Single, kLandscape},
    {"format_sp", Look::Single, kTall},
    {"format_sl", Look::Single, kLow},
    {"format_is", Look::Instant, 1},
    {"format_ip34", Look::Instant, kPortrait},
    {"format_il43", Look::Instant, kLandscape},
    {"format_ip", Look::Instant, kTall},
    {"format_il", Look::Instant, kLow},
    {"format_gs", Look::Grid, 1},
    {"format_gp", Look::Grid, kPortrait},
    {"format_gl", Look::Grid, kLandscape},
    {"format_whl", Look::Wide, 0.4},
    {"format_wvl", Look::Wide, 2.5},
    {"format_wh", Look::Wide, 0.5},
    {"format_wv", Look::Wide, 2.0},
    {"format_ipad", Look::Tablet, kPortrait},
    {"format_4g", Look::Phone, kTall},
    {"format_3g", Look::OldPhone, kTall},
};

constexpr double kBoxWidth = 40, kBoxHeight = 30;
constexpr double kMargin = 2, kShadowRoom = 3;  // around the card; the shadow falls downwards

gfx::Color hex(uint32_t rgb, double alpha = 1) {
  return gfx::Color::fromRGB255((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, alpha);
}
const gfx::Color kPaper = hex(0xFAF7F0), kInk = hex(0x2B2B2B), kCoral = hex(0xF2665A), kTeal = hex(0x2FA7A0),
                 kSun = hex(0xF6C445), kSky = hex(0x6FB7E9), kWood = hex(0xB88A5A);
const gfx::Color kCellColors[] = {kCoral, kTeal, kSky, kSun, kWood};

// The colour a little towards ink, for the lower end of a gradient.
gfx::Color deeper(gfx::Color color, double amount = 0.15) {
  return {color.r + (kInk.r - color.r) * amount, color.g + (kInk.g - color.g) * amount,
          color.b + (kInk.b - color.b) * amount, color.a};
}

// The card's size: the paper's proportions at the largest whole-point size inside the box.
gfx::Size cardSize(double ratio) {
  const double width = std::min(kBoxWidth, kBoxHeight / ratio);
  return {std::round(width), std::max(1.0, std::round(width * ratio))};
}

gfx::Path rounded(const gfx::Rect& rect, double radius) {
  gfx::Path path;
  path.addRoundedRect(rect, radius, radius);
  return path;
}

void fillGradient(gfx::Context& context, const gfx::Path& shape, gfx::Color top, gfx::Color bottom) {
  const gfx::Rect box = shape.boundingBox();
  context.save();
  context.addPath(shape);
  context.clip();
  context.drawLinearGradient({{{0, top}, {1, bottom}}}, {box.minX(), box.minY()}, {box.minX(), box.maxY()},
                             true, true);
  context.restore();
}

// A tiny photo: sky, sun and two hills, as on the placeholder art.
void drawPicture(gfx::Context& context, const gfx::Rect& rect) {
  const gfx::Path frame = rounded(rect, std::min(1.5, rect.width() / 6));
  context.save();
  context.addPath(frame);
  context.clip();
  fillGradient(context, frame, hex(0x9CCFF2), kSky);
  const double unit = std::min(rect.width(), rect.height());
  context.setFillColor(kSun);
  gfx::Path sun;
  sun.addEllipseInRect(
      gfx::Rect(rect.maxX() - unit * 0.45, rect.minY() + unit * 0.12, unit * 0.3, unit * 0.3));
  context.fillPath(sun);
  gfx::Path hill;
  hill.moveTo({rect.minX() - unit * 0.1, rect.maxY()});
  hill.lineTo({rect.minX() + rect.width() * 0.35, rect.maxY() - rect.height() * 0.5});
  hill.lineTo({rect.minX() + rect.width() * 0.7, rect.maxY()});
  hill.close();
  context.setFillColor(kTeal);
  context.fillPath(hill);
  gfx::Path far;
  far.moveTo({rect.minX() + rect.width() * 0.4, rect.maxY()});
  far.lineTo({rect.minX() + rect.width() * 0.72, rect.maxY() - rect.height() * 0.38});
  far.lineTo({rect.maxX() + unit * 0.1, rect.maxY()});
  far.close();
  context.setFillColor(kCoral);
  context.fillPath(far);
  context.restore();
}

void drawCells(gfx::Context& context, const std::vector<gfx::Rect>& cells) {
  for (size_t i = 0; i < cells.size(); ++i) {
    const gfx::Color color = kCellColors[i % std::size(kCellColors)];
    fillGradient(context, rounded(cells[i], 1), color, deeper(color));
  }
}

// Splits rect into `columns` x `rows` cells with `gap` between them.
std::vector<gfx::Rect> grid(const gfx::Rect& rect, int columns, int rows, double gap) {
  std::vector<gfx::Rect> cells;
  const double w = (rect.width() - gap * (columns - 1)) / columns,
               h = (rect.height() - gap * (rows - 1)) / rows;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      cells.push_back(gfx::Rect(rect.minX() + c * (w + gap), rect.minY() + r * (h + gap), w, h));
  return cells;
}

// Multi: one large cell and two small ones beside it (below it on tall paper).
std::vector<gfx::Rect> multiCells(const gfx::Rect& r, double gap) {
  if (r.height() > r.width() * 1.1) {
    const double top = (r.height() - gap) * 0.58;
    auto bottom =
        grid(gfx::Rect(r.minX(), r.minY() + top + gap, r.width(), r.height() - top - gap), 2, 1, gap);
    return {gfx::Rect(r.minX(), r.minY(), r.width(), top), bottom[0], bottom[1]};
  }
  const double left = (r.width() - gap) * 0.58;
  auto right =
      grid(gfx::Rect(r.minX() + left + gap, r.minY(), r.width() - left - gap, r.height()), 1, 2, gap);
  return {gfx::Rect(r.minX(), r.minY(), left, r.height()), right[0], right[1]};
}

void drawCard(gfx::Context& context, const gfx::Rect& card, double radius, gfx::Color top,
              gfx::Color bottom) {
  const gfx::Path shape = rounded(card, radius);
  context.save();
  context.setShadow({0, 1}, 1.5, kInk.withAlpha(0.35));
  context.setFillColor(bottom);
  context.fillPath(shape);
  context.restore();
  fillGradient(context, shape, top, bottom);
  // A light inner highlight along the top edge and a one-point outline.
  context.setStrokeColor(gfx::Color::white(0.6));
  context.setLineWidth(0.5);
  gfx::Path highlight;
  highlight.moveTo({card.minX() + radius, card.minY() + 1.25});
  highlight.lineTo({card.maxX() - radius, card.minY() + 1.25});
  context.strokePath(highlight);
  context.setStrokeColor(kInk.withAlpha(0.3));
  context.setLineWidth(1);
  context.strokePath(
      rounded(gfx::Rect(card.minX() + 0.5, card.minY() + 0.5, card.width() - 1, card.height() - 1),
              std::max(0.0, radius - 0.5)));
}

void drawDevice(gfx::Context& context, const gfx::Rect& body, Look look) {
  const double radius = look == Look::OldPhone ? body.width() * 0.3 : look == Look::Phone ? 2.5 : 3;
  drawCard(context, body, radius, hex(0x4A4A4A), kInk);
  if (look == Look::OldPhone) {  // the older phone's light rim
    context.setStrokeColor(hex(0xD8D4CC));
    context.setLineWidth(0.8);
    context.strokePath(
        rounded(gfx::Rect(body.minX() + 0.9, body.minY() + 0.9, body.width() - 1.8, body.height() - 1.8),
                radius - 0.9));
  }
  const double side = look == Look::Tablet ? 2.5 : 1.5;
  const double end = look == Look::Tablet ? 3.5 : body.height() * 0.15;
  const gfx::Rect screen(body.minX() + side, body.minY() + end, body.width() - 2 * side,
                         body.height() - 2 * end);
  drawPicture(context, screen);
  const double button = std::min(2.2, end * 0.6);
  context.setStrokeColor(gfx::Color::white(0.55));
  context.setLineWidth(0.5);
  gfx::Path home;
  home.addEllipseInRect(
      gfx::Rect(body.midX() - button / 2, screen.maxY() + (end - button) / 2, button, button));
  context.strokePath(home);
}

gfx::ImagePtr drawIcon(const Icon& icon, double scale) {
  const gfx::Size card = cardSize(icon.ratio);
  gfx::ImageContext canvas({card.width + 2 * kMargin, card.height + kMargin + kShadowRoom}, scale);
  gfx::Context& context = canvas.context();
  const gfx::Rect body(kMargin, kMargin, card.width, card.height);
  if (icon.look == Look::Tablet || icon.look == Look::Phone || icon.look == Look::OldPhone) {
    drawDevice(context, body, icon.look);
    return canvas.makeImage();
  }
  drawCard(context, body, 2.5, gfx::Color::white(), kPaper);
  const double inset = std::clamp(std::min(card.width, card.height) * 0.12, 2.0, 3.5);
  gfx::Rect inner(body.minX() + inset, body.minY() + inset, body.width() - 2 * inset,
                  body.height() - 2 * inset);
  const double gap = 1.2;
  switch (icon.look) {
    case Look::Multi:
      drawCells(context, multiCells(inner, gap));
      break;
    case Look::Single:
      drawPicture(context, inner);
      break;
    case Look::Instant: {
      // An instant print: a deeper margin below the picture, and a small picture set into its corner.
      inner.size.height -= std::min(inner.height() * 0.18, 4.0);
      drawPicture(context, inner);
      const double side = std::min(inner.width(), inner.height()) * 0.38;
      const gfx::Rect inset(inner.maxX() - side - 1.2, inner.minY() + 1.2, side, side);
      context.setFillColor(gfx::Color::white());
      context.fillPath(rounded(gfx::Rect(inset.minX() - 0.8, inset.minY() - 0.8, side + 1.6, side + 1.6), 1));
      fillGradient(context, rounded(inset, 0.8), kCoral, deeper(kCoral));
      break;
    }
    case Look::Grid: {
      const int columns = icon.ratio > 1.1 ? 3 : icon.ratio < 0.9 ? 4 : 3;
      const int rows = icon.ratio > 1.1 ? 4 : 3;
      drawCells(context, grid(inner, columns, rows, 1));
      break;
    }
    case Look::Wide:
      drawCells(context, icon.ratio < 1 ? grid(inner, 3, 1, gap) : grid(inner, 1, 3, gap));
      break;
    default:
      break;
  }
  return canvas.makeImage();
}

bool writePng(const gfx::ImagePtr& image, const std::filesystem::path& path) {
  if (!image) return false;
  auto png = gfx::encodePNG(*image);
  if (!png) {
    std::fprintf(stderr, "make_paper_styles: %s: %s\n", path.c_str(), png.error().c_str());
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  if (!out) std::fprintf(stderr, "make_paper_styles: %s cannot be written\n", path.c_str());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_paper_styles <bundle folder>\n");
    return 2;
  }
  const std::filesystem::path bundle = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(bundle, ec);
  bool ok = true;
  for (const Icon& icon : kIcons) {
    ok = writePng(drawIcon(icon, 1), bundle / (std::string(icon.name) + ".png")) && ok;
    ok = writePng(drawIcon(icon, 2), bundle / (std::string(icon.name) + "@2x.png")) && ok;
  }
  return ok ? 0 : 1;
}
