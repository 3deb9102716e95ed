// Renders contact sheets of the layout templates the catalogue offers: one PNG per paper type
// (paper_<type>.png, Multi photo type) and one for the VozoraRadad shapes on each of the three papers
// they are offered on (vozoraradad_<type>.png). Each layout is drawn on its page's proportions with
// coloured cells, outlined cells and the template number under it, one row per photo count.
// Usage: template_sheet OUTPUT_FOLDER [scale]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/enum_names.h"
#include "model/template/template_catalogue.h"
#include "platform/core/files.h"
#include "platform/graphics/context.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image_codecs.h"
#include "platform/graphics/path.h"
#include "platform/graphics/text.h"

namespace {

constexpr double kBox = 90;     // the largest side of a drawn page
constexpr double kLabel = 14;   // room under a page for its number
constexpr double kMargin = 10;  // between pages and round the sheet
constexpr double kRowLabel = 28;

const gfx::Color kPaper = gfx::Color::fromRGB255(0xFA, 0xF7, 0xF0);
const gfx::Color kInk = gfx::Color::fromRGB255(0x2B, 0x2B, 0x2B);

constexpr quilt::EnumArray<quilt::PaperType, float> kPaperRatios = {
    1.0f, 4.0f / 3.0f, 0.75f, 0.4f, 2.5f, 0.5f, 2.0f, 1.5f, 2.0f / 3.0f};

// The page rect of a layout inside its box, on the paper's proportions.
gfx::Rect pageRect(double x, double y, float ratio) {
  const double w = ratio >= 1 ? kBox / ratio : kBox, h = ratio >= 1 ? kBox : kBox * ratio;
  return {x + (kBox - w) / 2, y + (kBox - h) / 2, w, h};
}

void drawTemplate(gfx::Context& ctx, const quilt::QMTemplate& tmpl, const gfx::Rect& page) {
  ctx.setFillColor(gfx::Color::white());
  ctx.fillRect(page);
  ctx.setStrokeColor(kInk.withAlpha(0.3));
  ctx.setLineWidth(0.5);
  ctx.strokeRect(page);
  const int cells = static_cast<int>(tmpl.sections().size());
  for (int s = 0; s < cells; ++s) {
    std::vector<gfx::Point> points;
    tmpl.countAndPointsAtSection(points, s);
    gfx::Path path;
    for (size_t i = 0; i < points.size(); ++i) {
      const gfx::Point p{page.minX() + points[i].x * page.width(), page.minY() + points[i].y * page.height()};
      if (i == 0) {
        path.moveTo(p);
      } else {
        path.lineTo(p);
      }
    }
    path.close();
    ctx.setFillColor(gfx::Color::fromHSV(s * 47.0 + 10, 0.45, 0.95, 0.85));
    ctx.fillPath(path);
    ctx.setStrokeColor(kInk);
    ctx.setLineWidth(1);
    ctx.strokePath(path);
  }
}

struct Row {
  std::string title;
  std::vector<int> numbers;
  std::vector<std::shared_ptr<quilt::QMTemplate>> templates;
};

bool writeSheet(const std::filesystem::path& file, const std::vector<Row>& rows, float ratio) {
  size_t columns = 1;
  for (const Row& row : rows) columns = std::max(columns, row.templates.size());
  const gfx::Size size{kRowLabel + kMargin + columns * (kBox + kMargin),
                       kMargin + rows.size() * (kBox + kLabel + kMargin)};
  gfx::ImageContext image(size, 1.0, true);
  gfx::Context& ctx = image.context();
  ctx.setFillColor(kPaper);
  ctx.fillRect({0, 0, size.width, size.height});
  const gfx::FontPtr font = gfx::Font::named("Helvetica", 10);
  gfx::TextPaint paint;
  paint.fill = kInk;
  for (size_t r = 0; r < rows.size(); ++r) {
    const double y = kMargin + r * (kBox + kLabel + kMargin);
    gfx::drawText(ctx, rows[r].title, gfx::Rect(2, y + kBox / 2 - 7, kRowLabel, 14), *font,
                  gfx::LineBreakMode::TailTruncation, gfx::TextAlignment::Center, paint);
    for (size_t i = 0; i < rows[r].templates.size(); ++i) {
      const double x = kRowLabel + kMargin + i * (kBox + kMargin);
      drawTemplate(ctx, *rows[r].templates[i], pageRect(x, y, ratio));
      gfx::drawText(ctx, std::to_string(rows[r].numbers[i]), gfx::Rect(x, y + kBox + 1, kBox, kLabel), *font,
                    gfx::LineBreakMode::TailTruncation, gfx::TextAlignment::Center, paint);
    }
  }
  const gfx::ImagePtr sheet = image.makeImage();
  if (!sheet) return false;
  auto png = gfx::encodePNG(*sheet);
  return png && core::writeFileAtomically(file.string(), std::span<const uint8_t>(png->data(), png->size()));
}

// Every layout of the photo type on the paper, one row per photo count.
std::vector<Row> rowsFor(quilt::PhotoType photoType, quilt::PaperType paperType, int largestCount) {
  std::vector<Row> rows;
  for (int count = 1; count <= largestCount; ++count) {
    Row row;
    row.title = std::to_string(count);
    const int layouts = quilt::templateCountForPhotoType(photoType, paperType, count);
    for (int index = 0; index < layouts; ++index) {
      auto number = quilt::templateNumberForPhotoType(photoType, paperType, count, index);
      auto tmpl =
          quilt::makeTemplateForPhotoType(photoType, paperType, quilt::WallpaperSubType::IPad, count, index);
      if (!number || !tmpl) {
        std::fprintf(stderr, "template_sheet: no layout %d for %d photos on paper %s\n", index, count,
                     quilt::enumName(paperType));
        continue;
      }
      row.numbers.push_back(*number);
      row.templates.push_back(*tmpl);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "template_sheet: %s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  quilt::buildTemplateCatalogue();
  bool ok = true;
  using quilt::PaperType;
  using quilt::PhotoType;
  for (PaperType paper : quilt::allEnumValues<PaperType>()) {
    const bool wide = paper == PaperType::Horizontal || paper == PaperType::Vertical ||
                      paper == PaperType::HorizontalS || paper == PaperType::VerticalS;
    const auto rows = rowsFor(wide ? PhotoType::Wide : PhotoType::Multi, paper, wide ? 6 : 8);
    ok &= writeSheet(folder / ("paper_" + std::to_string(quilt::enumIndex(paper)) + ".png"), rows,
                     kPaperRatios[paper]);
  }
  for (PaperType paper : {PaperType::Square, PaperType::Portrait, PaperType::Landscape}) {
    ok &= writeSheet(folder / ("vozoraradad_" + std::to_string(quilt::enumIndex(paper)) + ".png"),
                     rowsFor(PhotoType::VozoraRadad, paper, 6), kPaperRatios[paper]);
  }
  quilt::releaseTemplateCatalogue();
  if (!ok) std::fprintf(stderr, "template_sheet: could not write every sheet into %s\n", argv[1]);
  return ok ? 0 : 1;
}
