// contact_sheet: a grid PNG of every image in a folder, each fitted into a cell over a checkerboard (so
// transparency shows) with its file name below, for looking over a family of art at a glance.
//   contact_sheet <folder> <sheet.png> [columns]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics/context.h"
#include "platform/graphics/image_codecs.h"
#include "platform/graphics/text.h"

namespace {

constexpr double kCell = 100, kLabel = 16, kGap = 8;

bool isImageFile(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

void drawCheckerboard(gfx::Context& context, const gfx::Rect& rect) {
  context.setFillColor(gfx::Color::white());
  context.fillRect(rect);
  context.setFillColor(gfx::Color::fromRGB255(220, 220, 220));
  constexpr double square = 8;
  for (double y = 0; y < rect.height(); y += square)
    for (double x = std::fmod(y / square, 2) * square; x < rect.width(); x += 2 * square)
      context.fillRect(gfx::Rect(rect.minX() + x, rect.minY() + y, std::min(square, rect.width() - x),
                                 std::min(square, rect.height() - y)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: contact_sheet <folder> <sheet.png> [columns]\n");
    return 2;
  }
  const int columns = argc == 4 ? std::clamp(std::atoi(argv[3]), 1, 64) : 6;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1], ec))
    if (entry.is_regular_file() && isImageFile(entry.path())) files.push_back(entry.path());
  if (ec) {
    std::fprintf(stderr, "contact_sheet: %s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  if (files.empty()) {
    std::fprintf(stderr, "contact_sheet: no PNG or JPEG files in %s\n", argv[1]);
    return 1;
  }
  std::sort(files.begin(), files.end());

  const int rows = static_cast<int>((files.size() + columns - 1) / columns);
  const gfx::Size sheet{kGap + columns * (kCell + kGap), kGap + rows * (kCell + kLabel + kGap)};
  gfx::ImageContext canvas(sheet, 2, true);
  gfx::Context& context = canvas.context();
  context.setFillColor(gfx::Color::fromRGB255(0x2B, 0x2B, 0x2B));
  context.fillRect(gfx::Rect({0, 0}, sheet));
  const gfx::FontPtr font = gfx::Font::named("Helvetica", 10);
  for (size_t i = 0; i < files.size(); ++i) {
    const double x = kGap + (i % columns) * (kCell + kGap),
                 y = kGap + (i / columns) * (kCell + kLabel + kGap);
    const gfx::Rect cell(x, y, kCell, kCell);
    drawCheckerboard(context, cell);
    auto image = gfx::loadImageFile(files[i].string(), 2 * static_cast<int>(kCell));
    if (image) {
      // Shown at its own size in points when it fits, else fitted into the cell.
      const gfx::Size size = (*image)->size();
      const double fit = std::min({1.0, kCell / size.width, kCell / size.height});
      const gfx::Size shown{size.width * fit, size.height * fit};
      context.drawImage(*image, gfx::Rect(cell.midX() - shown.width / 2, cell.midY() - shown.height / 2,
                                          shown.width, shown.height));
    } else {
      std::fprintf(stderr, "contact_sheet: %s\n", image.error().c_str());
    }
    gfx::drawText(context, files[i].filename().string(), gfx::Rect(x, y + kCell + 2, kCell, kLabel - 2),
                  *font, gfx::LineBreakMode::MiddleTruncation, gfx::TextAlignment::Center,
                  {image ? gfx::Color::white() : gfx::Color::fromRGB255(0xF2, 0x66, 0x5A)});
  }
  auto png = gfx::encodePNG(*canvas.makeImage());
  if (!png) {
    std::fprintf(stderr, "contact_sheet: %s\n", png.error().c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  if (!out) {
    std::fprintf(stderr, "contact_sheet: %s cannot be written\n", argv[2]);
    return 1;
  }
  return 0;
}
