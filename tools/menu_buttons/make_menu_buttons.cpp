// make_menu_buttons: writes the list buttons of the source and paper menus as SVG and rasterises each into
// <name>.png and <name>@2x.png in a bundle folder.
//   make_menu_buttons <bundle folder> <folder for the SVG sources>
//
// Every button is the same 187 x 52 point shape: a rounded bar (teal for the photo sources, wood for the
// papers) with a paper plate at its left end holding a pictogram, and room on the right for the title the
// menu draws over it. The menus stretch them from a left cap of 100 points, so the plate never stretches.
// The source buttons differ only in their pictogram, the paper buttons in the card they show: the paper's
// proportions, with what the photo type puts on it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/svg2png/svg_raster.h"

namespace {

constexpr const char* kCoral = "#F2665A";
constexpr const char* kTeal = "#2FA7A0";
constexpr const char* kSun = "#F6C445";
constexpr const char* kSky = "#6FB7E9";
constexpr const char* kWood = "#B88A5A";

struct BodyColors {
  const char* top;
  const char* bottom;
};
// Deep enough that the white titles the menus write on them read at 4.5:1.
constexpr BodyColors kSourceBody{"#248780", "#135D59"};
constexpr BodyColors kPaperBody{"#9C7145", "#74502C"};

// The pattern (printf style, numbers as %g) filled in with the numbers.
template <typename... Numbers>
std::string format(const std::string& pattern, Numbers... numbers) {
  char text[512];
  std::snprintf(text, sizeof text, pattern.c_str(), static_cast<double>(numbers)...);
  return text;
}

// The button around a pictogram drawn in the plate's own 56 x 40 box.
std::string buttonSvg(const BodyColors& body, const std::string& pictogram) {
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"187\" height=\"52\" viewBox=\"0 0 187 52\">\n"
      "  <defs><linearGradient id=\"body\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
      "<stop offset=\"0\" stop-color=\"" +
      std::string(body.top) + "\"/><stop offset=\"1\" stop-color=\"" + body.bottom +
      "\"/></linearGradient></defs>\n"
      "  <rect x=\"1\" y=\"4.5\" width=\"185\" height=\"46\" rx=\"12\" fill=\"#2B2B2B\" opacity=\"0.25\"/>\n"
      "  <rect x=\"1\" y=\"1.5\" width=\"185\" height=\"46\" rx=\"12\" fill=\"url(#body)\"/>\n"
      "  <rect x=\"5\" y=\"3.5\" width=\"177\" height=\"15\" rx=\"7.5\" fill=\"#FFFFFF\" opacity=\"0.18\"/>\n"
      "  <rect x=\"6.5\" y=\"5\" width=\"57\" height=\"39\" rx=\"8\" fill=\"#FAF7F0\"/>\n"
      "  <rect x=\"6.5\" y=\"5\" width=\"57\" height=\"39\" rx=\"8\" fill=\"none\" stroke=\"#2B2B2B\" "
      "stroke-opacity=\"0.2\"/>\n"
      "  <g transform=\"translate(7,5)\">\n" +
      pictogram +
      "  </g>\n"
      "  <rect x=\"1.5\" y=\"2\" width=\"184\" height=\"45\" rx=\"11.5\" fill=\"none\" stroke=\"#2B2B2B\" "
      "stroke-opacity=\"0.3\"/>\n"
      "</svg>\n";
  return svg;
}

// ---- The photo sources' pictograms (56 x 40 box) ----

std::string camera() {
  return std::string(
             "    <rect x=\"13\" y=\"10.5\" width=\"30\" height=\"21\" rx=\"4\" fill=\"#2B2B2B\"/>\n"
             "    <rect x=\"17\" y=\"7.5\" width=\"9\" height=\"5\" rx=\"1.5\" fill=\"#2B2B2B\"/>\n"
             "    <circle cx=\"29\" cy=\"21\" r=\"7.5\" fill=\"#FAF7F0\"/>\n"
             "    <circle cx=\"29\" cy=\"21\" r=\"5.5\" fill=\"") +
         kSky +
         "\"/>\n"
         "    <circle cx=\"27\" cy=\"19\" r=\"1.6\" fill=\"#FFFFFF\"/>\n"
         "    <circle cx=\"39\" cy=\"14\" r=\"1.5\" fill=\"" +
         kSun + "\"/>\n";
}

// A small photo: sky, sun and a hill in a white border.
std::string photo(double x, double y, double w, double h, double angle = 0) {
  std::string g = format("    <g transform=\"rotate(%g %g %g)\">\n", angle, x + w / 2, y + h / 2);
  g += format(
      "      <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"#FFFFFF\" stroke=\"#2B2B2B\" "
      "stroke-opacity=\"0.35\"/>\n",
      x, y, w, h);
  g += format(
      "      <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"" + std::string(kSky) + "\"/>\n",
      x + 2, y + 2, w - 4, h - 4);
  g += format("      <circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"" + std::string(kSun) + "\"/>\n",
              x + w * 0.7, y + h * 0.32, std::max(1.2, h * 0.1));
  g += format("      <path d=\"M%g %g L%g %g L%g %g Z\" fill=\"" + std::string(kTeal) + "\"/>\n", x + 2,
              y + h - 2, x + w * 0.4, y + h * 0.45, x + w * 0.75, y + h - 2);
  g += "    </g>\n";
  return g;
}

std::string album() {
  return photo(14, 8, 24, 19, -10) + photo(19, 13, 24, 19, 6);
}

std::string paste() {
  return std::string("    <rect x=\"15\" y=\"6.5\" width=\"26\" height=\"31\" rx=\"3\" fill=\"") + kWood +
         "\"/>\n"
         "    <rect x=\"22\" y=\"3.5\" width=\"12\" height=\"6\" rx=\"2\" fill=\"#2B2B2B\"/>\n" +
         photo(18.5, 12.5, 19, 16);
}

std::string wifi() {
  return std::string("    <g fill=\"none\" stroke=\"") + kTeal +
         "\" stroke-width=\"3.5\" stroke-linecap=\"round\">\n"
         "      <path d=\"M13 17 Q28 4 43 17\"/>\n"
         "      <path d=\"M18 22.5 Q28 14 38 22.5\"/>\n"
         "      <path d=\"M23 28 Q28 24 33 28\"/>\n"
         "    </g>\n"
         "    <circle cx=\"28\" cy=\"33\" r=\"2.8\" fill=\"" +
         kCoral + "\"/>\n";
}

std::string multiShot() {
  std::string g;
  const char* colors[] = {kSun, kCoral, kSky};
  for (int i = 0; i < 3; ++i) {
    g += format("    <rect x=\"%g\" y=\"%g\" width=\"22\" height=\"17\" rx=\"1.5\" fill=\"", 12 + 6 * i,
                8 + 5 * i) +
         colors[i] + "\" stroke=\"#FFFFFF\" stroke-width=\"1.5\"/>\n";
  }
  g += "    <circle cx=\"35\" cy=\"26.5\" r=\"3.5\" fill=\"#FFFFFF\" opacity=\"0.8\"/>\n";
  return g;
}

std::string map() {
  return std::string(
             "    <path d=\"M10 10 L20 7 L32 10 L44 7 L44 32 L32 35 L20 32 L10 35 Z\" fill=\"#DDEFD0\" "
             "stroke=\"#2B2B2B\" stroke-opacity=\"0.35\" stroke-linejoin=\"round\"/>\n"
             "    <path d=\"M20 7 L20 32 M32 10 L32 35\" stroke=\"#2B2B2B\" stroke-opacity=\"0.25\"/>\n"
             "    <path d=\"M12 27 Q22 20 30 24 T43 17\" fill=\"none\" stroke=\"") +
         kSky +
         "\" stroke-width=\"2.5\"/>\n"
         "    <path d=\"M27 25 C21 18 22 9 27 9 C32 9 33 18 27 25 Z\" fill=\"" +
         kCoral +
         "\" stroke=\"#FFFFFF\"/>\n"
         "    <circle cx=\"27\" cy=\"14.5\" r=\"2.2\" fill=\"#FFFFFF\"/>\n";
}

std::string searchOnline() {
  return photo(10, 7, 26, 21) +
         "    <circle cx=\"36\" cy=\"24\" r=\"7\" fill=\"#FFFFFF\" fill-opacity=\"0.6\" "
         "stroke=\"#2B2B2B\" stroke-width=\"3\"/>\n"
         "    <path d=\"M41 29 L46 34\" stroke=\"#2B2B2B\" stroke-width=\"4\" "
         "stroke-linecap=\"round\"/>\n";
}

std::string webAlbums() {
  return std::string(
             "    <path d=\"M15 31 C8 31 8 22 15 21 C15 13 25 11 29 16 C32 11 42 12 41 20 C48 20 49 31 41 "
             "31 Z\" fill=\"") +
         kSky + "\" stroke=\"#2B2B2B\" stroke-opacity=\"0.3\"/>\n" + photo(21, 17, 16, 13, -6);
}

// ---- The papers' cards ----

enum class Look { Multi, Single, Instant, PIP, Grid, Wide, Tablet, Phone, OldPhone };

// A card of the paper's proportions (height / width) fitted into the plate, and what lies on it.
std::string card(Look look, double ratio) {
  constexpr double boxWidth = 44, boxHeight = 30, centerX = 28, centerY = 20;
  const double w = std::round(std::min(boxWidth, boxHeight / ratio));
  const double h = std::max(4.0, std::round(w * ratio));
  const double x = centerX - w / 2, y = centerY - h / 2;
  std::string g;
  auto rect = [&](double rx, double ry, double rw, double rh, const char* fill) {
    g += format("    <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"", rx, ry, rw, rh) + fill +
         "\"/>\n";
  };
  if (look == Look::Tablet || look == Look::Phone || look == Look::OldPhone) {
    const double bezel = look == Look::Tablet ? 3 : look == Look::Phone ? 2.5 : 3.5;
    const double chin = look == Look::Tablet ? 0 : look == Look::Phone ? 3 : 4;
    g += format("    <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"3\" fill=\"#2B2B2B\"/>\n", x, y,
                w, h);
    rect(x + bezel, y + bezel + chin, w - 2 * bezel, h - 2 * bezel - 2 * chin, kSky);
    g += format("    <path d=\"M%g %g L%g %g L%g %g Z\" fill=\"" + std::string(kTeal) + "\"/>\n", x + bezel,
                y + h - bezel - chin, x + w / 2, y + h * 0.55, x + w - bezel, y + h - bezel - chin);
    if (chin > 0)
      g += format("    <circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"#FAF7F0\" opacity=\"0.7\"/>\n", x + w / 2,
                  y + h - chin / 2 - bezel / 2, chin / 2.5);
    return g;
  }
  g += format("    <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"#2B2B2B\" opacity=\"0.25\"/>\n",
              x + 1, y + 1.5, w, h);
  g += format("    <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"#FFFFFF\"/>\n", x, y, w, h);
  const double m = 1.5;  // the frame around the cells
  const double ix = x + m, iy = y + m, iw = w - 2 * m, ih = h - 2 * m;
  switch (look) {
    case Look::Multi: {
      // A tall cell beside two stacked ones (on their side for a low card).
      if (iw >= ih) {
        const double left = std::round(iw * 0.55);
        rect(ix, iy, left - 1, ih, kCoral);
        rect(ix + left, iy, iw - left, ih / 2 - 0.5, kSun);
        rect(ix + left, iy + ih / 2 + 0.5, iw - left, ih / 2 - 0.5, kSky);
      } else {
        const double top = std::round(ih * 0.55);
        rect(ix, iy, iw, top - 1, kCoral);
        rect(ix, iy + top, iw / 2 - 0.5, ih - top, kSun);
        rect(ix + iw / 2 + 0.5, iy + top, iw / 2 - 0.5, ih - top, kSky);
      }
      break;
    }
    case Look::Single:
      rect(ix, iy, iw, ih, kSky);
      g += format("    <path d=\"M%g %g L%g %g L%g %g Z\" fill=\"" + std::string(kTeal) + "\"/>\n", ix,
                  iy + ih, ix + iw * 0.45, iy + ih * 0.4, ix + iw * 0.9, iy + ih);
      g += format("    <circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"" + std::string(kSun) + "\"/>\n",
                  ix + iw * 0.75, iy + ih * 0.3, std::min(iw, ih) * 0.12);
      break;
    case Look::Instant: {
      // The print's wide lower margin, below a picture.
      const double bottom = std::max(3.0, std::round(h * 0.22));
      rect(x + 2, y + 2, w - 4, h - 2 - bottom, kSky);
      g += format("    <path d=\"M%g %g L%g %g L%g %g Z\" fill=\"" + std::string(kCoral) + "\"/>\n", x + 2,
                  y + h - bottom, x + w * 0.45, y + h * 0.35, x + w - 2, y + h - bottom);
      break;
    }
    case Look::PIP:
      rect(ix, iy, iw, ih, kSky);
      g += format("    <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"" + std::string(kCoral) +
                      "\" stroke=\"#FFFFFF\" stroke-width=\"1.5\"/>\n",
                  ix + iw * 0.55, iy + ih * 0.5, iw * 0.32, ih * 0.35);
      break;
    case Look::Grid: {
      const char* colors[] = {kCoral, kSun, kSky, kTeal, kWood};
      const int rows = 3, columns = 3;
      const double cw = (iw - (columns - 1)) / columns, ch = (ih - (rows - 1)) / rows;
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
          rect(ix + c * (cw + 1), iy + r * (ch + 1), cw, ch, colors[(r * 2 + c) % 5]);
      break;
    }
    case Look::Wide: {
      const char* colors[] = {kCoral, kSun, kSky};
      const bool across = iw >= ih;
      const double step = ((across ? iw : ih) - 2) / 3;
      for (int i = 0; i < 3; ++i) {
        if (across)
          rect(ix + i * (step + 1), iy, step, ih, colors[i]);
        else
          rect(ix, iy + i * (step + 1), iw, step, colors[i]);
      }
      break;
    }
    default:
      break;
  }
  g += format(
      "    <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"none\" stroke=\"#2B2B2B\" "
      "stroke-opacity=\"0.35\"/>\n",
      x + 0.5, y + 0.5, w - 1, h - 1);
  return g;
}

struct Button {
  std::string name;
  BodyColors body;
  std::string pictogram;
};

std::vector<Button> allButtons() {
  std::vector<Button> buttons = {
      {"importCamera", kSourceBody, camera()},       {"importAlbum", kSourceBody, album()},
      {"importPaste", kSourceBody, paste()},         {"importWiFi", kSourceBody, wifi()},
      {"importMultiShot", kSourceBody, multiShot()}, {"importMap", kSourceBody, map()},
      {"importFlickr", kSourceBody, searchOnline()}, {"importPicasa", kSourceBody, webAlbums()},
  };
  constexpr double square = 1, portrait = 4.0 / 3, landscape = 3.0 / 4, tall = 3.0 / 2, low = 2.0 / 3;
  struct Family {
    const char* prefix;
    Look look;
  };
  for (const Family& family : {Family{"styleMulti", Look::Multi}, Family{"styleSingle", Look::Single},
                               Family{"stylePIP", Look::PIP}}) {
    const std::string p = family.prefix;
    buttons.push_back({p + "Square", kPaperBody, card(family.look, square)});
    buttons.push_back({p + "Portrait34", kPaperBody, card(family.look, portrait)});
    buttons.push_back({p + "Landscape43", kPaperBody, card(family.look, landscape)});
    buttons.push_back({p + "Portrait", kPaperBody, card(family.look, tall)});
    buttons.push_back({p + "Landscape", kPaperBody, card(family.look, low)});
  }
  for (const Family& family : {Family{"styleGrid", Look::Grid}, Family{"styleInstant", Look::Instant}}) {
    const std::string p = family.prefix;
    buttons.push_back({p + "Square", kPaperBody, card(family.look, square)});
    buttons.push_back({p + "Portrait", kPaperBody, card(family.look, portrait)});
    buttons.push_back({p + "Landscape", kPaperBody, card(family.look, landscape)});
  }
  buttons.push_back({"styleWideHorizontalL", kPaperBody, card(Look::Wide, 0.4)});
  buttons.push_back({"styleWideVerticalL", kPaperBody, card(Look::Wide, 2.5)});
  buttons.push_back({"styleWideHorizontal", kPaperBody, card(Look::Wide, 0.5)});
  buttons.push_back({"styleWideVertical", kPaperBody, card(Look::Wide, 2.0)});
  buttons.push_back({"styleiPad", kPaperBody, card(Look::Tablet, portrait)});
  buttons.push_back({"styleiPhone4G", kPaperBody, card(Look::Phone, tall)});
  buttons.push_back({"styleiPhone3G", kPaperBody, card(Look::OldPhone, tall)});
  return buttons;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_menu_buttons <bundle folder> <folder for the SVG sources>\n");
    return 2;
  }
  const std::filesystem::path bundle = argv[1], sources = argv[2];
  std::error_code ec;
  std::filesystem::create_directories(sources, ec);
  if (ec) {
    std::fprintf(stderr, "make_menu_buttons: %s: %s\n", sources.c_str(), ec.message().c_str());
    return 1;
  }
  for (const Button& button : allButtons()) {
    const std::filesystem::path svgPath = sources / (button.name + ".svg");
    {
      std::ofstream out(svgPath, std::ios::binary | std::ios::trunc);
      out << buttonSvg(button.body, button.pictogram);
      if (!out) {
        std::fprintf(stderr, "make_menu_buttons: %s: cannot be written\n", svgPath.c_str());
        return 1;
      }
    }
    auto written = art::writeBundlePngs(svgPath.string(), bundle.string());
    if (!written) {
      std::fprintf(stderr, "make_menu_buttons: %s\n", written.error().c_str());
      return 1;
    }
  }
  return 0;
}
