// The words the art tools letter into pictures (the information pages and the promotion banner, one set per
// language): each line is written with the place the art gives it (data-box="x y width height"), and as the
// rasteriser draws it, its ink lies inside that place and every character has a real glyph. A translation
// that is longer than the English, or a script the fonts cannot draw, fails here rather than on a screen.
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string unescapeXml(std::string text) {
  const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
  for (const auto& [entity, character] : entities)
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
      text.replace(at, std::string(entity).size(), character);
  return text;
}

std::string attribute(const std::string& attributes, const std::string& name) {
  const std::regex pattern("(^|\\s)" + name + "=\"([^\"]*)\"");
  std::smatch match;
  return std::regex_search(attributes, match, pattern) ? match[2].str() : std::string();
}

// A line of lettered text as the art wrote it.
struct Lettered {
  std::string id, text, family;
  double size = 0;
  bool bold = false;
  double x = 0, y = 0, width = 0, height = 0;  // its place
};

std::vector<Lettered> letteredLines(const std::string& svg) {
  static const std::regex element("<text ([^>]*)>([^<]*)</text>");
  std::vector<Lettered> lines;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it) {
    const std::string attributes = (*it)[1];
    const std::string box = attribute(attributes, "data-box");
    if (box.empty()) continue;
    Lettered line;
    line.id = attribute(attributes, "id");
    line.text = unescapeXml((*it)[2]);
    line.family = attribute(attributes, "font-family");
    line.size = std::stod(attribute(attributes, "font-size"));
    line.bold = attribute(attributes, "font-weight") == "bold";
    std::istringstream(box) >> line.x >> line.y >> line.width >> line.height;
    lines.push_back(line);
  }
  return lines;
}

// The ink of the element with the id, in the art's points.
std::optional<RsvgRectangle> inkOf(RsvgHandle* handle, const std::string& id) {
  gdouble width = 0, height = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) return std::nullopt;
  const RsvgRectangle viewport{0, 0, width, height};
  RsvgRectangle ink, logical;
  GError* error = nullptr;
  const std::string selector = "#" + id;
  if (!rsvg_handle_get_geometry_for_layer(handle, selector.c_str(), &viewport, &ink, &logical, &error)) {
    if (error) g_error_free(error);
    return std::nullopt;
  }
  return ink;
}

// How many characters of the line no installed font can draw in the line's typefaces.
int unknownGlyphs(const Lettered& line) {
  PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* font = pango_font_description_from_string(line.family.c_str());
  pango_font_description_set_absolute_size(font, line.size * PANGO_SCALE);
  if (line.bold) pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, line.text.c_str(), -1);
  const int unknown = pango_layout_get_unknown_glyphs_count(layout);
  pango_font_description_free(font);
  g_object_unref(layout);
  g_object_unref(context);
  return unknown;
}

const fs::path kShellArt = fs::path(QUILT_SOURCE_DIR) / "resources/art/shell";

TEST(ArtWords, EveryLineLiesInItsPlaceAndHasRealGlyphs) {
  constexpr double kTolerance = 0.25;  // points: antialiasing at the ink's edges
  int pictures = 0, lines = 0;
  for (const auto& entry : fs::directory_iterator(kShellArt)) {
    if (entry.path().extension() != ".svg") continue;
    const std::string svg = readFile(entry.path());
    const std::vector<Lettered> lettered = letteredLines(svg);
    if (lettered.empty()) continue;
    ++pictures;
    const std::string name = entry.path().filename().string();
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    ASSERT_TRUE(handle) << name << ": " << (error ? error->message : "");
    for (const Lettered& line : lettered) {
      ++lines;
      SCOPED_TRACE(name + " \"" + line.text + "\"");
      const auto ink = inkOf(handle, line.id);
      ASSERT_TRUE(ink) << "no element " << line.id;
      EXPECT_GE(ink->x, line.x - kTolerance);
      EXPECT_LE(ink->x + ink->width, line.x + line.width + kTolerance);
      EXPECT_GE(ink->y, line.y - kTolerance);
      EXPECT_LE(ink->y + ink->height, line.y + line.height + kTolerance);
      EXPECT_EQ(unknownGlyphs(line), 0);
    }
    g_object_unref(handle);
  }
  // Five help pages, six banner pages and two store buttons in each of nine languages.
  EXPECT_EQ(pictures, 13 * 9);
  EXPECT_GT(lines, pictures * 2);
}

// The checks above find words that leave their place: a line made too wide for its place, drawn by the
// rasteriser, is found; the same line in a place wide enough is not.
TEST(ArtWords, AWordOutsideItsPlaceIsFound) {
  const auto svgWithPlace = [](double placeWidth) {
    std::ostringstream svg;
    svg << R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="40" viewBox="0 0 200 40">)"
        << R"(<text x="10" y="25" font-family="DejaVu Sans" font-size="14" font-weight="bold" )"
        << R"(id="text1" data-box="10 5 )" << placeWidth << R"( 28">Einstellungen</text></svg>)";
    return svg.str();
  };
  for (const auto& [placeWidth, fits] : std::vector<std::pair<double, bool>>{{60, false}, {150, true}}) {
    const std::string svg = svgWithPlace(placeWidth);
    const auto lettered = letteredLines(svg);
    ASSERT_EQ(lettered.size(), 1u);
    EXPECT_EQ(lettered[0].text, "Einstellungen");
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), nullptr);
    ASSERT_TRUE(handle);
    const auto ink = inkOf(handle, lettered[0].id);
    g_object_unref(handle);
    ASSERT_TRUE(ink);
    EXPECT_EQ(ink->x + ink->width <= lettered[0].x + lettered[0].width, fits) << placeWidth;
  }
  // Thai draws (from its own face); a code point no font has does not.
  Lettered thai;
  thai.text = "\xe0\xb8\xaa\xe0\xb8\xa7\xe0\xb8\xb1\xe0\xb8\xaa\xe0\xb8\x94\xe0\xb8\xb5";
  thai.family = "DejaVu Sans, Loma";
  thai.size = 12;
  EXPECT_EQ(unknownGlyphs(thai), 0);
  thai.text += "\xcd\xb8";  // U+0378, unassigned
  EXPECT_EQ(unknownGlyphs(thai), 1);
}

}  // namespace
