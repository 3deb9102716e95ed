// Text layout of items: the text area, the font size search, vertical centring and rescaling; and the
// palette icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "../../graphics/pixel_compare.h"
#include "drawing_test_support.h"
#include "foundation/enum_names.h"
#include "model/balloon/balloon.h"
#include "model/balloon/item_types.h"
#include "tests/foundation/enum_test_support.h"
#include "tests/graphics/ink_bands.h"

namespace quilt {
namespace {

// Height bound passed to text measuring. It is large enough that only the width limits the layout,
// so the measured height is the full wrapped height.
constexpr double kLimit = 99999;

// Height of the text wrapped at word boundaries to the given width at the given size. The tests
// compare it with a rect's height to decide whether a size fits.
double heightAt(const std::string& text, const std::string& font, double size, double width) {
  return gfx::textSize(text, *gfx::Font::named(font, size), {width, kLimit}, gfx::LineBreakMode::WordWrap)
      .height;
}

TEST(BalloonTextLayout, FontSearchFindsTheLargestSizeThatFits) {
  struct Case {
    const char* text;
    gfx::Rect rect;
    double start;
  };
  // The same "Hi" rect is searched from 12 and from 90, so the search must both grow and shrink
  // toward one answer. The last case starts far below the size that fills 1000 x 400.
  const Case cases[] = {
      {"Hi", {0, 0, 400, 40}, 12},                        // one line, grows from below
      {"Hi", {0, 0, 400, 40}, 90},                        // one line, shrinks from above
      {"A few words that wrap", {0, 0, 120, 90}, 12},     // several lines
      {"こんにちは、元気ですか？", {0, 0, 100, 60}, 30},  // Japanese breaks between characters
      {"x", {0, 0, 1000, 400}, 12},                       // a long way up
  };
  for (const Case& c : cases) {
    const double size =
        Balloon::fitFontSizeToRect(c.text, c.rect, "Helvetica", c.start, gfx::LineBreakMode::WordWrap);
    // The result must fit, and 0.3 points more must not, so the search has to give the largest
    // fitting size rather than just any size that fits.
    EXPECT_LE(heightAt(c.text, "Helvetica", size, c.rect.width()), c.rect.height())
        << c.text << " " << c.start;
    // Within the search's 0.1-point precision of a size that no longer fits.
    EXPECT_GT(heightAt(c.text, "Helvetica", size + 0.3, c.rect.width()), c.rect.height())
        << c.text << " " << c.start << " gave " << size;
  }
}

TEST(BalloonTextLayout, FontSearchEndsWhenNothingFits) {
  struct Case {
    std::string text;
    gfx::Rect rect;
  };
  // Each rect leaves no size that fits: zero height, a 3000-character word in a 20 x 3 box, and an
  // empty rect.
  const Case cases[] = {
      {"Hello", {0, 0, 100, 0}},                       // no height at all
      {std::string(3000, 'w') + " w", {0, 0, 20, 3}},  // far too long for any size
      {"Hello", {0, 0, 0, 0}},
  };
  // Checked with EXPECT_EQ, not a tolerance: when nothing fits, the search returns the minimum
  // constant itself rather than a value near it.
  for (const Case& c : cases)
    EXPECT_EQ(Balloon::fitFontSizeToRect(c.text, c.rect, "Helvetica", 12, gfx::LineBreakMode::WordWrap),
              Balloon::kMinimumFontSize)
        << c.text.size();
}

TEST(BalloonTextLayout, FontSearchStaysWithinItsBounds) {
  struct Case {
    const char* name;
    gfx::Rect rect;
    double start;
    double expected;
  };
  // Starts of 12 and 1e30 in a huge rect both stop at the maximum. A NaN or negative start with
  // zero height ends at the minimum, so bad starts are clamped and never returned.
  const Case cases[] = {
      {"taller and wider than any text", {0, 0, 1e4, 1e6}, 12, Balloon::kMaximumFontSize},
      {"start far too large", {0, 0, 1e4, 1e6}, 1e30, Balloon::kMaximumFontSize},
      {"start not a number", {0, 0, 100, 0}, std::nan(""), Balloon::kMinimumFontSize},
      {"negative start", {0, 0, 100, 0}, -50, Balloon::kMinimumFontSize},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Balloon::fitFontSizeToRect("Hello", c.rect, "Helvetica", c.start, gfx::LineBreakMode::WordWrap),
              c.expected)
        << c.name;
  // A huge start size still finds the ordinary answer.
  const gfx::Rect rect(0, 0, 200, 40);
  // Allows the same 0.3 slack as the largest-size check, since the two searches approach from
  // opposite sides.
  EXPECT_NEAR(Balloon::fitFontSizeToRect("Hello", rect, "Helvetica", 1e30, gfx::LineBreakMode::WordWrap),
              Balloon::fitFontSizeToRect("Hello", rect, "Helvetica", 12, gfx::LineBreakMode::WordWrap), 0.3);
}

TEST(BalloonTextLayout, FontSearchKeepsAStartSizeThatFillsTheRectExactly) {
  // The rect is made exactly as tall as the text at 20 points. A fit at equal height counts as
  // fitting, so the start size comes back unchanged.
  const double height = heightAt("Exactly", "Helvetica", 20, 300);
  EXPECT_EQ(Balloon::fitFontSizeToRect("Exactly", {0, 0, 300, height}, "Helvetica", 20,
                                       gfx::LineBreakMode::WordWrap),
            20);
}

// Builds an item with font, body and text set but not laid out; tests call updateText themselves
// where they need the fitted size and font. The false argument is the outlined flag, as in
// makeStyledItem.
std::shared_ptr<Balloon> textItem(BalloonBodyType type, const gfx::Rect& body, const std::string& text) {
  auto item = Balloon::create(type, false);
  item->setFontName("Helvetica");
  item->setBodyRect(body);
  item->setText(text);
  return item;
}

TEST(BalloonTextLayout, TextAreaFollowsTheBodyAndTheRatio) {
  auto item = textItem(BalloonBodyType::Speech, {10, 20, 314, 234}, "x");  // twice the view box of 157 x 117
  // With the body at (10, 20), the unscaled text area is 26 in from the left and top and 242 x
  // 142, which is 13 and 121 x 71 view-box units doubled.
  EXPECT_EQ(item->calcRectForTextWithScale(false), gfx::Rect(36, 46, 242, 142));
  item->setTextSizeRatio(0.5);
  // A ratio of 0.5 halves the area to 121 x 71 and centres it: x moves in by (242 - 121) / 2 =
  // 60.5 and y by (142 - 71) / 2 = 35.5.
  EXPECT_EQ(item->calcRectForTextWithScale(true), gfx::Rect(36 + 60.5, 46 + 35.5, 121, 71));
  // Without scaling the ratio is ignored, so setting it leaves the full area unchanged.
  EXPECT_EQ(item->calcRectForTextWithScale(false), gfx::Rect(36, 46, 242, 142));
}

TEST(BalloonTextLayout, HalfRatioFitsHalfTheAreaAndCentresInTheWholeOne) {
  auto item = textItem(BalloonBodyType::Speech, {0, 0, 314, 234}, "Half the room");
  item->setTextSizeRatio(0.5);
  item->updateText();
  const gfx::Rect half = item->calcRectForTextWithScale(true);
  // Compared with a search started at 12, so this holds only if updateText's own search lands on
  // the same size in the halved rect.
  EXPECT_DOUBLE_EQ(item->fontSize(), Balloon::fitFontSizeToRect("Half the room", half, "Helvetica", 12,
                                                                gfx::LineBreakMode::WordWrap));
  ASSERT_TRUE(item->font());
  // The font object is rebuilt at the fitted size rather than left at an earlier one.
  EXPECT_EQ(item->font()->size(), item->fontSize());
  const gfx::Rect whole = item->calcRectForTextWithScale(false);
  const double height = heightAt("Half the room", "Helvetica", item->fontSize(), whole.width());
  // Horizontally the text rect takes the whole area. Vertically its top is set so that the
  // laid-out height is centred on the whole area's middle.
  EXPECT_DOUBLE_EQ(item->textRect().origin.x, whole.origin.x);
  EXPECT_DOUBLE_EQ(item->textRect().size.width, whole.size.width);
  EXPECT_NEAR(item->textRect().origin.y + height / 2, whole.midY(), 1e-9);
}

TEST(BalloonTextLayout, NoTextOrNoBodyClearsTextAndFont) {
  auto empty = textItem(BalloonBodyType::Speech, {0, 0, 150, 110}, "");
  empty->setFont(gfx::Font::named("Helvetica", 12));
  empty->updateText();
  // A font set beforehand is dropped too when the text is empty.
  EXPECT_FALSE(empty->text());
  EXPECT_FALSE(empty->font());

  // A zero body clears text and font even though the text is not empty.
  auto bodiless = textItem(BalloonBodyType::Speech, {0, 0, 0, 0}, "words");
  bodiless->updateText();
  EXPECT_FALSE(bodiless->text());
  EXPECT_FALSE(bodiless->font());
}

TEST(BalloonTextLayout, ChangingTypeLaysTheTextOutAgain) {
  auto item = textItem(BalloonBodyType::Speech, {0, 0, 157, 117}, "Type change");
  item->updateText();
  const double before = item->fontSize();
  ASSERT_TRUE(item->changeTypeOutlined(BalloonBodyType::Upset, false));  // the smaller text area of "Upset"
  // The type change runs the layout again without a separate updateText call, and the font object
  // follows the new size.
  EXPECT_LT(item->fontSize(), before);
  EXPECT_EQ(item->font()->size(), item->fontSize());
}

TEST(BalloonTextLayout, RescalingMovesTailTextAndFontWithTheBody) {
  auto item = textItem(BalloonBodyType::Speech, {100, 200, 157, 117}, "Scaled");
  item->setTailOffset({-40, 60});
  item->updateText();
  const gfx::Rect text = item->textRect();
  const double font = item->fontSize();
  const gfx::Path oldTail = item->tailRef();
  // Scales by 2 across and by 1.5 down.
  item->rescaleBy(2, 1.5);
  // Each coordinate is scaled by its own axis: 100 * 2 = 200, 200 * 1.5 = 300, 157 * 2 = 314, 117
  // * 1.5 = 175.5. The tail offset (-40, 60) likewise becomes (-80, 90).
  EXPECT_EQ(item->bodyRect(), gfx::Rect(200, 300, 314, 175.5));
  EXPECT_EQ(item->tailOffset(), (gfx::Point{-80, 90}));
  EXPECT_EQ(item->textRect(),
            gfx::Rect(text.origin.x * 2, text.origin.y * 1.5, text.size.width * 2, text.size.height * 1.5));
  // The font follows only the vertical factor 1.5, not the horizontal 2.
  EXPECT_DOUBLE_EQ(item->fontSize(), font * 1.5);
  EXPECT_DOUBLE_EQ(item->font()->size(), font * 1.5);
  EXPECT_FALSE(item->tailRef().boundingBox() == oldTail.boundingBox())
      << "the tail is rebuilt to the new end";
}

TEST(BalloonTextLayout, FittedTextIsDrawnWholeInsideItsRectAtEveryScale) {
  struct Case {
    BalloonBodyType type;
    gfx::Size body;
    const char* text;
  };
  const Case cases[] = {
      {BalloonBodyType::Speech, {90, 70}, "Summer at the lake!"},  // lost its last line in exports
      {BalloonBodyType::Speech, {90, 70}, "Ideas"},                // was split "Idea-" in exports
      {BalloonBodyType::Shout, {50, 150}, "Ideas"},  // narrow and tall: larger sizes would split the word
      {BalloonBodyType::Text, {200, 40}, "Hello there, friend!"},
      {BalloonBodyType::Thought, {120, 90}, "Thoughts wander far away"},
      {BalloonBodyType::Speech,
       {150, 110},
       "\u3053\u3093\u306b\u3061\u306f\u3001\u5143\u6c17\u3067\u3059\u304b\uff1f"},
      // Too long for the width even at the smallest size, so it must be split.
      {BalloonBodyType::Text,
       {20, 120},
       "AbracadabraAbracadabraAbracadabraAbracadabraAbracadabraAbracadabra"},
  };
  // Exports scale the page by slightly different factors across and down.
  const gfx::Size scales[] = {{1, 1}, {1, 1.0033}, {2.04, 2.04}, {3.4133, 3.4247}, {6.8, 6.8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + enumName(c.type));
    // The body is placed at (10, 10), which is why the drawn area below is offset by 10.
    auto item = makeStyledItem(c.type, {10, 10, c.body.width, c.body.height});
    item->setText(std::string(c.text));
    item->updateText();
    ASSERT_TRUE(item->font());
    const gfx::Font& font = *item->font();

    // At the chosen size the text, measured as it is drawn, lies inside the rect it was fitted to and
    // keeps its words whole unless even the smallest size splits one.
    const gfx::Rect fitRect = item->calcRectForTextWithScale(true);
    // Rewraps the text as drawing would, at the rect the size was fitted to. The 1e-9 allows for
    // rounding in the measured size.
    const gfx::WrappedText fitted =
        gfx::wrapText(c.text, font, fitRect.width(), gfx::LineBreakMode::WordWrap);
    EXPECT_LE(fitted.size.width, fitRect.width() + 1e-9);
    EXPECT_LE(fitted.size.height, fitRect.height() + 1e-9);
    // A split word is accepted only when the smallest size splits it too, as with the long
    // unbroken word in a 20-wide box.
    if (fitted.breaksWords) {
      EXPECT_TRUE(gfx::wrapText(c.text, *gfx::Font::named(item->fontName(), Balloon::kMinimumFontSize),
                                fitRect.width(), gfx::LineBreakMode::WordWrap)
                      .breaksWords)
          << "split words at " << font.size() << " points although a smaller size keeps them whole";
    }

    // Drawn into the whole text area at any scale: every laid-out line shows, as wide as measured, and
    // all of the ink lies inside the text area.
    const gfx::Rect textRect = item->textRect();
    // Drawing wraps at the text rect's width rather than the fit width, so the layout is measured
    // again at that width.
    const gfx::WrappedText drawn =
        gfx::wrapText(c.text, font, textRect.width(), gfx::LineBreakMode::WordWrap);
    std::string joined;
    for (const std::string& line : drawn.lines) joined += line;
    // Joining the lines gives back the exact text only if wrapping neither drops nor adds
    // characters, such as an inserted hyphen.
    EXPECT_EQ(joined, c.text);
    // The box the ink must stay inside: the text rect's width and the measured height of the drawn
    // lines, offset by the body's 10.
    const gfx::Rect area(10 + textRect.minX(), 10 + textRect.minY(), textRect.width(), drawn.size.height);
    // The drawn lines must not run below the bottom of the whole text area.
    EXPECT_LE(area.maxY(), 10 + item->calcRectForTextWithScale(false).maxY() + 1e-9);
    for (gfx::Size scale : scales) {
      SCOPED_TRACE("scale " + std::to_string(scale.width) + " x " + std::to_string(scale.height));
      // The canvas holds the body plus 10 on each side, scaled and rounded up to whole pixels. The
      // context is then scaled so the item draws in its own coordinates.
      gfx::ImageContext canvas(
          {std::ceil((c.body.width + 20) * scale.width), std::ceil((c.body.height + 20) * scale.height)}, 1);
      canvas.context().scale(scale.width, scale.height);
      item->drawTextInRectContextWithRotateForExport(item->bodyRect(), canvas.context(), true, true);
      const gfx::ImagePtr image = canvas.makeImage();
      ink_bands::expectLinesDrawnAsWrapped(*image, drawn, font, scale);
      const std::vector<ink_bands::InkBand> bands = ink_bands::inkBands(*image);
      ASSERT_FALSE(bands.empty());
      // The area's pixel bounds are rounded outward, with one more pixel of slack. For example,
      // minY 20.3 at scale 2.04 gives 41.41, floored to 41, so the top band may start at row 40.
      EXPECT_GE(bands.front().top, std::floor(area.minY() * scale.height) - 1);
      EXPECT_LE(bands.back().bottom, std::ceil(area.maxY() * scale.height) + 1);
      // Every band, not only the first or last, must stay within the area's scaled left and right
      // edges.
      for (const ink_bands::InkBand& band : bands) {
        EXPECT_GE(band.left, std::floor(area.minX() * scale.width) - 1);
        EXPECT_LE(band.right, std::ceil(area.maxX() * scale.width) + 1);
      }
    }
  }
}

// Each icon is built once on a separate thread and once on the calling thread. The join comes
// first, so the two builds never overlap: the test checks building off the main thread, not
// concurrent use.
TEST(BalloonIcons, IconsMadeOnAWorkerEqualThoseMadeOnTheMainThread) {
  struct Case {
    BalloonBodyType type;
    bool retina, outlined;
  };
  const Case cases[] = {{BalloonBodyType::Speech, false, false},
                        {BalloonBodyType{43}, true, false},
                        {BalloonBodyType{45}, true, true},
                        {BalloonBodyType{68}, false, true},
                        {BalloonBodyType::Text, false, false}};
  for (const Case& c : cases) {
    gfx::ImagePtr fromWorker;
    std::thread worker([&] {
      fromWorker = Balloon::imageOfTypeSizeRetinaOutlined(c.type, {60, 60}, c.retina, c.outlined);
    });
    worker.join();
    const gfx::ImagePtr fromMain =
        Balloon::imageOfTypeSizeRetinaOutlined(c.type, {60, 60}, c.retina, c.outlined);
    ASSERT_TRUE(fromWorker && fromMain) << c.type;
    // The main-thread icon must match the stored fixture named by type index and flags, and the
    // worker's icon must match it pixel for pixel.
    EXPECT_TRUE(matchesFixture(fromMain, "model/balloon/icon_" + std::to_string(enumIndex(c.type)) +
                                             (c.retina ? "_retina" : "") + (c.outlined ? "_outlined" : "")))
        << c.type;
    EXPECT_TRUE(samePixels(*fromWorker, *fromMain)) << "worker and main thread differ for type " << c.type;
  }
}

// The retina flag doubles the pixel size, from 50 x 40 to 100 x 80. Type values of -1 and 106 give
// a null image.
TEST(BalloonIcons, SizeDoublesForRetinaAndOutOfRangeTypesGiveNothing) {
  EXPECT_EQ(Balloon::imageOfTypeSizeRetinaOutlined(BalloonBodyType{20}, {50, 40}, false, false)->size(),
            (gfx::Size{50, 40}));
  EXPECT_EQ(Balloon::imageOfTypeSizeRetinaOutlined(BalloonBodyType{20}, {50, 40}, true, false)->size(),
            (gfx::Size{100, 80}));
  EXPECT_FALSE(
      Balloon::imageOfTypeSizeRetinaOutlined(static_cast<BalloonBodyType>(-1), {50, 50}, false, false));
  EXPECT_FALSE(
      Balloon::imageOfTypeSizeRetinaOutlined(static_cast<BalloonBodyType>(106), {50, 50}, false, false));
}

}  // namespace
}  // namespace quilt
