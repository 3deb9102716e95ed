#include "platform/graphics/text.h"

#include <gtest/gtest.h>

#include <pango/pangocairo.h>

#include <cmath>
#include <cstring>
#include <latch>
#include <string>
#include <thread>

#include "platform/graphics/font_table.h"
#include "tests/graphics/codec_test_support.h"
#include "tests/graphics/ink_bands.h"
#include "tests/graphics/pixel_compare.h"

namespace {

using codec_test::pixelAt;
using gfx::Font;
using gfx::LineBreakMode;
using gfx::Size;

// Restores the process-wide text language after each test.
class TextTest : public testing::Test {
 protected:
  void TearDown() override { gfx::setTextLanguage(""); }
};

// The family, weight and slant pango actually picks for a font.
struct Resolved {
  std::string family;
  PangoWeight weight;
  PangoStyle style;
};
Resolved resolve(const Font& font) {
  PangoFontMap* map = pango_cairo_font_map_get_default();
  PangoContext* context = pango_font_map_create_context(map);
  PangoFont* loaded = pango_font_map_load_font(map, context, font.description());
  PangoFontDescription* described = pango_font_describe(loaded);
  Resolved r{pango_font_description_get_family(described), pango_font_description_get_weight(described),
             pango_font_description_get_style(described)};
  pango_font_description_free(described);
  g_object_unref(loaded);
  g_object_unref(context);
  return r;
}

TEST_F(TextTest, EveryFontNameResolvesToItsInstalledFamily) {
  const std::vector<std::string> names = gfx::allFontNames();
  // The names the system's screens use are all there.
  for (const char* used : {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "HelveticaNeue-Bold",
                           "MarkerFelt-Thin", "TrebuchetMS-Bold", "TrebuchetMS-Italic", "Verdana", "ArialMT",
                           "Arial-BoldMT", "Arial-ItalicMT", "Georgia", "Georgia-Italic"})
    EXPECT_NE(std::find(names.begin(), names.end(), used), names.end()) << used;
  for (const gfx::FontFace& face : gfx::fontFaces()) {
    SCOPED_TRACE(face.name);
    const gfx::FontPtr font = Font::named(face.name, 20);
    EXPECT_EQ(font->name(), face.name);
    const Resolved r = resolve(*font);
    EXPECT_EQ(r.family, face.installed);
    EXPECT_EQ(r.weight >= PANGO_WEIGHT_BOLD, face.weight >= PANGO_WEIGHT_BOLD);
    EXPECT_EQ(r.style != PANGO_STYLE_NORMAL, face.style != PANGO_STYLE_NORMAL);
  }
  // Families are listed once each, in the order of the names.
  const std::vector<std::string> families = gfx::allFontFamilyNames();
  EXPECT_EQ(families.front(), "Arial");
  EXPECT_EQ(std::set<std::string>(families.begin(), families.end()).size(), families.size());
}

TEST_F(TextTest, UnknownNamesFallBackToTheSystemFontAndAreReported) {
  testing::internal::CaptureStderr();
  const gfx::FontPtr font = Font::named("Zapfino-Unheard", 15);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(Font::isKnownName("Zapfino-Unheard"));
  EXPECT_EQ(font->name(), Font::systemFont(15)->name());
  EXPECT_EQ(font->size(), 15);
  EXPECT_EQ(resolve(*font).family, "Liberation Sans");
  EXPECT_NE(log.find("Zapfino-Unheard"), std::string::npos) << log;
  EXPECT_EQ(resolve(*Font::boldSystemFont(12)).weight, PANGO_WEIGHT_BOLD);
}

TEST_F(TextTest, MetricsGrowWithTheSize) {
  const gfx::FontPtr small = Font::systemFont(10), large = small->withSize(30);
  EXPECT_NEAR(large->lineHeight(), 3 * small->lineHeight(), 0.05);
  EXPECT_GT(small->ascender(), small->descender());
  EXPECT_NEAR(small->ascender() + small->descender(), small->lineHeight(), 1e-9);
}

TEST_F(TextTest, WiderTextMeasuresWider) {
  const gfx::FontPtr font = Font::named("Helvetica", 17);
  const Size iii = gfx::textSize("iii", *font), www = gfx::textSize("WWW", *font);
  EXPECT_GT(www.width, 2 * iii.width);
  EXPECT_DOUBLE_EQ(iii.height, font->lineHeight());
  EXPECT_GT(gfx::textSize("Hello world", *font).width, gfx::textSize("Hello", *font).width);
  EXPECT_GT(gfx::textSize("Hello", *Font::named("Helvetica-Bold", 17)).width,
            gfx::textSize("Hello", *font).width);
  EXPECT_EQ(gfx::textSize("", *font), (Size{0, 0}));
  // A line break starts a second line even when measuring single lines.
  EXPECT_DOUBLE_EQ(gfx::textSize("a\nb", *font).height, 2 * font->lineHeight());
}

TEST_F(TextTest, WrappedHeightGrowsInStepsOfTheLineHeight) {
  const gfx::FontPtr font = Font::named("Verdana", 14);
  const std::string text = "The quick brown fox jumps over the lazy dog and keeps running around the field";
  const double line = font->lineHeight();
  const double oneLine = gfx::textSize(text, *font).width;
  int previousLines = 0;
  for (double width : {oneLine + 1, 400.0, 250.0, 160.0, 90.0}) {
    SCOPED_TRACE(width);
    const Size size = gfx::textSize(text, *font, {width, 99999}, LineBreakMode::WordWrap);
    const double lines = size.height / line;
    EXPECT_NEAR(lines, std::round(lines), 1e-6);
    EXPECT_GE(std::lround(lines), previousLines);
    EXPECT_LE(size.width, width);
    previousLines = static_cast<int>(std::lround(lines));
  }
  EXPECT_EQ(gfx::textSize(text, *font, {oneLine + 1, 99999}, LineBreakMode::WordWrap).height, line);
  EXPECT_GE(previousLines, 5);
  // Only the lines that fit the height count, but always at least one.
  EXPECT_DOUBLE_EQ(gfx::textSize(text, *font, {90, 2.5 * line}, LineBreakMode::WordWrap).height, 2 * line);
  EXPECT_DOUBLE_EQ(gfx::textSize(text, *font, {90, 1}, LineBreakMode::WordWrap).height, line);
  // A word longer than the width is broken inside when wrapping by words.
  EXPECT_LE(gfx::textSize("Supercalifragilistic", *font, {40, 99999}, LineBreakMode::WordWrap).width, 40);
}

TEST_F(TextTest, WrappingTellsItsLinesAndWhetherAWordWasSplit) {
  const gfx::FontPtr font = Font::named("Helvetica", 14);
  struct Case {
    const char* text;
    double width;
    LineBreakMode mode;
    size_t lines;
    bool splits;
  };
  const Case cases[] = {
      {"Hello there, friend", 1000, LineBreakMode::WordWrap, 1, false},
      {"Hello there, friend", 60, LineBreakMode::WordWrap, 3, false},
      {"Supercalifragilistic", 40, LineBreakMode::WordWrap, 3, true},  // too long for the width
      {"Hello there", 30, LineBreakMode::CharacterWrap, 3, true},
      {"Hello there", 50, LineBreakMode::TailTruncation, 2, false},  // no line limit: nothing shortened
      {"\u3053\u3093\u306b\u3061\u306f\u5143\u6c17", 30, LineBreakMode::WordWrap, 4, false},
      {"a\nb", 1000, LineBreakMode::WordWrap, 2, false},
      {"", 100, LineBreakMode::WordWrap, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
    const gfx::WrappedText wrapped = gfx::wrapText(c.text, *font, c.width, c.mode);
    EXPECT_EQ(wrapped.lines.size(), c.lines);
    EXPECT_EQ(wrapped.breaksWords, c.splits);
    // The lines hold the whole text as it stands: no hyphen is added where a word is split.
    std::string joined;
    for (const std::string& line : wrapped.lines) joined += line;
    std::string text = c.text;
    std::erase(text, '\n');
    EXPECT_EQ(joined, text);
    EXPECT_EQ(wrapped.size, gfx::textSize(c.text, *font, {c.width, 99999}, c.mode));
  }
  EXPECT_EQ(gfx::wrapText("Hello there, friend", *font, 60, LineBreakMode::WordWrap).lines,
            (std::vector<std::string>{"Hello ", "there, ", "friend"}));
}

TEST_F(TextTest, KoreanWrapsBetweenWordsNotSyllables) {
  // Korean is written with spaces between words and a line breaks only there, though the line-breaking
  // rules would allow a break between any two syllables; a word wider than the line is still split.
  const gfx::FontPtr font = Font::named("Helvetica", 14);
  struct Case {
    const char* text;
    double width;
    std::vector<std::string> lines;
    bool splits;
  };
  const Case cases[] = {
      {"사진을 골라 주세요", 80, {"사진을 골라 ", "주세요"}, false},
      {"콜라주를 만들어 보세요", 75, {"콜라주를 ", "만들어 ", "보세요"}, false},
      // Mixed with Latin words, each kind keeps its words whole.
      {"Wi-Fi 내보내기를 켭니다", 90, {"Wi-Fi ", "내보내기를 ", "켭니다"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
    const gfx::WrappedText wrapped = gfx::wrapText(c.text, *font, c.width, LineBreakMode::WordWrap);
    EXPECT_EQ(wrapped.lines, c.lines);
    EXPECT_EQ(wrapped.breaksWords, c.splits);
  }
  // One word wider than the line is split between syllables rather than drawn past the edge.
  const std::string longWord = "대한민국의사진작가들의콜라주";
  const gfx::WrappedText split = gfx::wrapText(longWord, *font, 60, LineBreakMode::WordWrap);
  EXPECT_TRUE(split.breaksWords);
  EXPECT_GT(split.lines.size(), 1u);
  EXPECT_LE(split.size.width, 60);
}

TEST_F(TextTest, TextIsDrawnAsMeasuredUnderAnyScale) {
  // Exports draw into contexts scaled by slightly different factors across and down; the text must
  // break into the measured lines there too, with its glyphs where they were measured.
  const gfx::FontPtr font = Font::named("Helvetica", 13.78);
  const std::string text = "Summer at the lake!";
  const gfx::Rect rect(4, 4, 69.36, 99999);
  const gfx::WrappedText wrapped = gfx::wrapText(text, *font, rect.width(), LineBreakMode::WordWrap);
  ASSERT_EQ(wrapped.lines.size(), 2u);
  for (Size scale : {Size{1, 1}, Size{1, 1.0033}, Size{2, 2}, Size{3.4133, 3.4247}, Size{7.1, 6.9}}) {
    SCOPED_TRACE(std::to_string(scale.width) + " x " + std::to_string(scale.height));
    gfx::ImageContext canvas({std::ceil(80 * scale.width), std::ceil(50 * scale.height)}, 1);
    canvas.context().scale(scale.width, scale.height);
    const Size drawn = gfx::drawText(canvas.context(), text, rect, *font, LineBreakMode::WordWrap,
                                     gfx::TextAlignment::Center, {});
    EXPECT_EQ(drawn, wrapped.size);
    ink_bands::expectLinesDrawnAsWrapped(*canvas.makeImage(), wrapped, *font, scale);
  }
}

TEST_F(TextTest, SizesOutOfRangeAreHeldToTheFontRange) {
  // Pango reports what it cannot lay out through the GLib log; any such report fails the test.
  static int reports = 0;
  reports = 0;
  const guint handler = g_log_set_handler(
      "Pango", static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
      [](const gchar*, GLogLevelFlags, const gchar* message, gpointer) {
        ++reports;
        ADD_FAILURE() << message;
      },
      nullptr);
  struct Case {
    double size, held;
  };
  const Case cases[] = {{1e300, Font::kMaximumFontSize},     {HUGE_VAL, Font::kMaximumFontSize},
                        {1e4, Font::kMaximumFontSize},       {std::nan(""), Font::kMinimumFontSize},
                        {-12, Font::kMinimumFontSize},       {0, Font::kMinimumFontSize},
                        {-HUGE_VAL, Font::kMinimumFontSize}, {17, 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const gfx::FontPtr font = Font::named("Helvetica", c.size);
    EXPECT_EQ(font->size(), c.held);
    EXPECT_GT(font->lineHeight(), 0);
    EXPECT_TRUE(std::isfinite(font->lineHeight()));
    const Size measured = gfx::textSize("Hello", *font, {100, 99999}, LineBreakMode::WordWrap);
    EXPECT_GT(measured.height, 0);
    // Drawn several times: a font that failed to load would be created, and lost, on every draw.
    gfx::ImageContext canvas({40, 40}, 2);
    for (int i = 0; i < 3; ++i)
      gfx::drawText(canvas.context(), "Hello", gfx::Rect(0, 0, 100, 99999), *font, LineBreakMode::WordWrap,
                    gfx::TextAlignment::Left, {});
  }
  g_log_remove_handler("Pango", handler);
  EXPECT_EQ(reports, 0);
}

// Fonts made, text wrapped and drawn as an export does, different work for each seed.
gfx::ImagePtr drawTextWork(int seed) {
  static const char* const kNames[] = {"Helvetica", "Georgia-Bold", "MarkerFelt-Wide", "Courier", "Verdana"};
  static const char* const kTexts[] = {"Summer at the lake!", "Ideas", "\u3053\u3093\u306b\u3061\u306f",
                                       "Hello there, friend"};
  gfx::ImageContext canvas({200, 150}, 2.5);
  for (int i = 0; i < 24; ++i) {
    const gfx::FontPtr font = Font::named(kNames[(seed + i) % 5], 9 + (seed * 7 + i) % 17);
    const std::string text = kTexts[(seed + 3 * i) % 4];
    const gfx::WrappedText wrapped = gfx::wrapText(text, *font, 60 + i, LineBreakMode::WordWrap);
    const gfx::Rect rect(i * 6 % 140, i * 5 % 100, 60 + i, wrapped.size.height);
    gfx::drawText(canvas.context(), text, rect, *font, LineBreakMode::WordWrap, gfx::TextAlignment::Center,
                  {});
  }
  return canvas.makeImage();
}

bool sameBytes(const gfx::Image& a, const gfx::Image& b) {
  cairo_surface_t *sa = a.surface(), *sb = b.surface();
  const int height = cairo_image_surface_get_height(sa), stride = cairo_image_surface_get_stride(sa);
  return height == cairo_image_surface_get_height(sb) && stride == cairo_image_surface_get_stride(sb) &&
         std::memcmp(cairo_image_surface_get_data(sa), cairo_image_surface_get_data(sb),
                     static_cast<size_t>(height) * static_cast<size_t>(stride)) == 0;
}

TEST_F(TextTest, TwoThreadsMakeFontsAndDrawTextAtOnce) {
  // Each thread lays text out with its own font map and layouts; two exports' text made at the same time
  // comes out exactly as when made one after the other.
  const gfx::ImagePtr alone[2] = {drawTextWork(0), drawTextWork(1)};
  gfx::ImagePtr together[2];
  std::latch start(2);
  std::thread first([&] {
    start.arrive_and_wait();
    together[0] = drawTextWork(0);
  });
  std::thread second([&] {
    start.arrive_and_wait();
    together[1] = drawTextWork(1);
  });
  first.join();
  second.join();
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(alone[i] && together[i]);
    EXPECT_TRUE(sameBytes(*alone[i], *together[i])) << "work " << i;
  }
  EXPECT_FALSE(sameBytes(*alone[0], *alone[1]));
}

TEST_F(TextTest, TruncationShortensTheLastLineThatFits) {
  const gfx::FontPtr font = Font::systemFont(14);
  const std::string text = "A long line of text that will never fit in this narrow box at all";
  for (LineBreakMode mode :
       {LineBreakMode::TailTruncation, LineBreakMode::HeadTruncation, LineBreakMode::MiddleTruncation}) {
    const Size size = gfx::textSize(text, *font, {120, font->lineHeight()}, mode);
    EXPECT_LE(size.width, 120);
    EXPECT_DOUBLE_EQ(size.height, font->lineHeight());
  }
  // Two lines of room: two lines, the second truncated.
  EXPECT_DOUBLE_EQ(
      gfx::textSize(text, *font, {120, 2 * font->lineHeight()}, LineBreakMode::TailTruncation).height,
      2 * font->lineHeight());
}

TEST_F(TextTest, LanguageSettingsMapToTags) {
  EXPECT_EQ(gfx::textLanguageTag("ja"), "ja");
  EXPECT_EQ(gfx::textLanguageTag("ko"), "ko");
  EXPECT_EQ(gfx::textLanguageTag("zh-Hans"), "zh-cn");
  EXPECT_EQ(gfx::textLanguageTag("zh-Hant"), "zh-tw");
  EXPECT_EQ(gfx::textLanguageTag("English"), "");
  EXPECT_EQ(gfx::textLanguageTag("fr"), "");
}

// The horizontal extent of the drawn (non-transparent) pixels in an image, in pixels.
std::pair<int, int> inkColumns(const gfx::Image& image) {
  int first = image.pixelWidth(), last = -1;
  for (int y = 0; y < image.pixelHeight(); ++y)
    for (int x = 0; x < image.pixelWidth(); ++x)
      if (pixelAt(image, x, y) >> 24) first = std::min(first, x), last = std::max(last, x);
  return {first, last};
}

TEST_F(TextTest, AlignmentPlacesLinesInTheRect) {
  const gfx::FontPtr font = Font::systemFont(20);
  const double half = gfx::textSize("HHH", *font).width / 2;
  struct Case {
    gfx::TextAlignment alignment;
    double expectedMid;
  } const cases[] = {{gfx::TextAlignment::Left, 10 + half},
                     {gfx::TextAlignment::Center, 100},
                     {gfx::TextAlignment::Right, 190 - half}};
  for (const Case& c : cases) {
    gfx::ImageContext canvas({200, 40}, 1);
    const Size drawn = gfx::drawText(canvas.context(), "HHH", gfx::Rect(10, 5, 180, 30), *font,
                                     LineBreakMode::WordWrap, c.alignment, {});
    const auto [first, last] = inkColumns(*canvas.makeImage());
    ASSERT_LT(first, last);
    EXPECT_NEAR((first + last + 1) / 2.0, c.expectedMid, 2.5) << static_cast<int>(c.alignment);
    EXPECT_NEAR(drawn.width, last - first + 1, 4);
  }
}

TEST_F(TextTest, LinesBeyondTheRectAreNotDrawn) {
  const gfx::FontPtr font = Font::systemFont(20);
  gfx::ImageContext canvas({100, 100}, 1);
  const Size drawn = gfx::drawText(canvas.context(), "one two three four five six", gfx::Rect(0, 0, 60, 50),
                                   *font, LineBreakMode::Clip, gfx::TextAlignment::Left, {});
  EXPECT_DOUBLE_EQ(drawn.height, 2 * font->lineHeight());
  const gfx::ImagePtr image = canvas.makeImage();
  for (int y = 50; y < 100; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(pixelAt(*image, x, y), 0u) << x << "," << y;
}

TEST_F(TextTest, FillStrokeAndEffects) {
  const gfx::FontPtr font = Font::named("Helvetica-Bold", 60);
  auto draw = [&](gfx::TextDrawingMode mode, double alpha) {
    gfx::ImageContext canvas({60, 80}, 1);
    canvas.context().setAlpha(alpha);
    gfx::TextPaint paint{gfx::Color{0, 0, 1, 1}, gfx::Color{1, 0, 0, 1}, mode, 4};
    gfx::drawText(canvas.context(), "I", gfx::Point{10, 5}, *font, paint);
    return canvas.makeImage();
  };
  auto count = [](const gfx::Image& image, auto test) {
    int n = 0;
    for (int y = 0; y < image.pixelHeight(); ++y)
      for (int x = 0; x < image.pixelWidth(); ++x) n += test(pixelAt(image, x, y));
    return n;
  };
  auto blue = [](uint32_t p) { return p == 0xFF0000FFu; };
  auto red = [](uint32_t p) { return p == 0xFFFF0000u; };
  const gfx::ImagePtr fill = draw(gfx::TextDrawingMode::Fill, 1),
                      stroke = draw(gfx::TextDrawingMode::Stroke, 1),
                      both = draw(gfx::TextDrawingMode::FillStroke, 1);
  EXPECT_GT(count(*fill, blue), 100);
  EXPECT_EQ(count(*fill, red), 0);
  EXPECT_EQ(count(*stroke, blue), 0);
  EXPECT_GT(count(*stroke, red), 50);
  EXPECT_GT(count(*both, blue), 20);
  EXPECT_GT(count(*both, red), 50);
  // Stroked text stands where filled text does: its outline hugs the filled letter's first column.
  auto leftmost = [](const gfx::Image& image, auto test) {
    int first = image.pixelWidth();
    for (int y = 0; y < image.pixelHeight(); ++y)
      for (int x = 0; x < first; ++x)
        if (test(pixelAt(image, x, y))) first = x;
    return first;
  };
  const int letter = leftmost(*fill, blue);
  EXPECT_NEAR(leftmost(*stroke, red), letter - 2, 2);
  EXPECT_NEAR(leftmost(*both, red), letter - 2, 2);
  // The context's alpha applies to text.
  const gfx::ImagePtr faint = draw(gfx::TextDrawingMode::Fill, 0.5);
  EXPECT_GT(count(*faint, [](uint32_t p) { return (p >> 24) >= 126 && (p >> 24) <= 129; }), 100);
  EXPECT_EQ(count(*faint, [](uint32_t p) { return (p >> 24) > 129; }), 0);
}

gfx::ImagePtr drawLatinAndJapanese(const std::string& language) {
  gfx::setTextLanguage(language);
  gfx::ImageContext canvas({200, 90}, 2, true);
  canvas.context().setFillColor(gfx::Color::white());
  canvas.context().fillRect(gfx::Rect(0, 0, 200, 90));
  const gfx::FontPtr font = Font::named("MarkerFelt-Thin", 18);
  gfx::drawText(canvas.context(), "Quilt 直角の写真", gfx::Rect(8, 6, 184, 80), *font,
                LineBreakMode::WordWrap, gfx::TextAlignment::Center, {gfx::Color{0.17, 0.17, 0.17, 1}});
  gfx::drawText(canvas.context(), "骨 今 海", gfx::Rect(8, 50, 184, 40), *font, LineBreakMode::WordWrap,
                gfx::TextAlignment::Left, {gfx::Color{0.95, 0.4, 0.35, 1}});
  return canvas.makeImage();
}

TEST_F(TextTest, LatinAndJapaneseDrawAsStored) {
  EXPECT_TRUE(matchesFixture(drawLatinAndJapanese("ja"), "text_latin_japanese", 8, 0.01));
}

TEST_F(TextTest, TheLanguageChoosesTheGlyphFormsOfCjkText) {
  // The same characters take different forms in Japanese and Simplified Chinese.
  const gfx::ImagePtr japanese = drawLatinAndJapanese("ja"), chinese = drawLatinAndJapanese("zh-Hans");
  int different = 0;
  for (int y = 0; y < japanese->pixelHeight(); ++y)
    for (int x = 0; x < japanese->pixelWidth(); ++x)
      different += codec_test::pixelDistance(pixelAt(*japanese, x, y), pixelAt(*chinese, x, y)) > 64;
  EXPECT_GT(different, 50);
}

// Every script the application's texts are written in has real glyphs under the interface's fonts; a
// character no font has is counted, as it would be drawn as a box.
TEST_F(TextTest, EveryLanguagesScriptHasGlyphs) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"Gallery", 0},
      {"Einstellungen · Réglages · Añadir", 0},
      {"설정 · 갤러리", 0},
      {"設定 · ギャラリー", 0},
      {"设置 · 作品集", 0},
      {"設定 · 作品集", 0},
      {"การตั้งค่า · แกลเลอรี", 0},
      {"\xF3\xB0\x80\x80", 1},  // U+F0000, a private use character no font has
      {"ok \xF3\xB0\x80\x80\xF3\xB0\x80\x81", 2},
  };
  for (const char* name : {"Helvetica", "Helvetica-Bold", "MarkerFelt-Thin"}) {
    const gfx::FontPtr font = Font::named(name, 15);
    for (const auto& [text, unknown] : cases)
      EXPECT_EQ(gfx::unknownGlyphCount(text, *font), unknown) << name << ": " << text;
  }
}

}  // namespace
