// Where text lands on the screen: labels' lines are marked where they show in a captured frame, moved
// with their views, cut where a superview clips them or their further lines are left out, gone under an
// opaque view and still there under a translucent one.
#include <gtest/gtest.h>

#include "platform/graphics/context.h"
#include "platform/graphics/text.h"
#include "platform/graphics/text_marks.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/controls/label.h"
#include "tests/ui/ui_test_support.h"

namespace {

using gfx::Rect;

std::shared_ptr<ui::Label> label(const Rect& frame, const std::string& text) {
  auto l = std::make_shared<ui::Label>(frame);
  l->setText(text);
  l->setFont(gfx::Font::systemFont(14));
  l->setTextColor(gfx::Color::black());
  return l;
}

const gfx::TextMark* find(const gfx::TextMarksPtr& marks, const std::string& text) {
  if (!marks) return nullptr;
  for (const auto& m : *marks)
    if (m.text == text) return &m;
  return nullptr;
}

TEST(TextMarks, FollowLabelsOntoTheScreen) {
  host::HeadlessHost host(2);
  auto window = ui_test::makeKeyWindow();
  auto whole = label(Rect(20, 30, 200, 20), "Whole");
  auto clipper = std::make_shared<ui::View>(Rect(20, 100, 200, 8));  // shows the top of its label only
  clipper->setClipsToBounds(true);
  clipper->addSubview(label(Rect(0, 0, 200, 20), "Halved"));
  auto covered = label(Rect(20, 160, 200, 20), "Covered");
  auto dimmed = label(Rect(20, 220, 200, 20), "Dimmed");
  window->addSubview(whole);
  window->addSubview(clipper);
  window->addSubview(covered);
  window->addSubview(dimmed);
  auto cover = std::make_shared<ui::View>(Rect(0, 150, 320, 40));
  cover->setBackgroundColor(gfx::Color::white());
  window->addSubview(cover);
  auto dimming = std::make_shared<ui::View>(Rect(0, 210, 320, 40));
  dimming->setBackgroundColor(gfx::Color::black(0.6));
  window->addSubview(dimming);

  gfx::TextMarksPtr marks = gfx::textMarksOf(*host.captureScreen());
  const gfx::TextMark* w = find(marks, "Whole");
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->cut);
  EXPECT_EQ(w->size, 14);
  // Ink in screen pixels at 2x: inside the label's frame, starting near its left edge.
  EXPECT_GE(w->ink.minX(), 40);
  EXPECT_LE(w->ink.minX(), 46);
  EXPECT_GE(w->ink.minY(), 60);
  EXPECT_LE(w->ink.maxY(), 100);
  const gfx::TextMark* h = find(marks, "Halved");
  ASSERT_TRUE(h);
  EXPECT_TRUE(h->cut);
  EXPECT_LE(h->ink.maxY(), 216);
  EXPECT_FALSE(find(marks, "Covered"));
  EXPECT_TRUE(find(marks, "Dimmed"));

  // Moved from its cached backing image, the label's mark moves with it.
  const double before = w->ink.minY();
  whole->setCenter({whole->center().x, whole->center().y + 10});
  marks = gfx::textMarksOf(*host.captureScreen());
  w = find(marks, "Whole");
  ASSERT_TRUE(w);
  EXPECT_NEAR(w->ink.minY(), before + 20, 0.5);
}

// A wrapped label too short for its lines draws those that fit: the last of them is cut, as the words
// after it are lost; a label tall enough for all its lines cuts none.
TEST(TextMarks, ALabelTooShortForItsLinesIsCut) {
  host::HeadlessHost host(2);
  auto window = ui_test::makeKeyWindow();
  const std::string text = "First words here and then more words after them";
  for (const double height : {20.0, 60.0}) {
    SCOPED_TRACE(height);
    auto wrapped = label(Rect(20, 30, 150, height), text);
    wrapped->setNumberOfLines(0);
    wrapped->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    window->addSubview(wrapped);
    const gfx::TextMarksPtr marks = gfx::textMarksOf(*host.captureScreen());
    ASSERT_TRUE(marks);
    ASSERT_FALSE(marks->empty());
    std::string drawn;
    for (const gfx::TextMark& mark : *marks) drawn += mark.text;
    EXPECT_EQ(drawn == text, height > 20);
    EXPECT_EQ(marks->back().cut, height == 20);
    wrapped->removeFromSuperview();
  }
}

TEST(TextMarks, OnlyWhileAHostLives) {
  {
    host::HeadlessHost host(2);
    EXPECT_TRUE(gfx::textMarking());
  }
  EXPECT_FALSE(gfx::textMarking());
  gfx::ImageContext image({50, 20}, 1);
  gfx::TextPaint paint;
  gfx::drawText(image.context(), "Unmarked", {0, 0}, *gfx::Font::systemFont(12), paint);
  EXPECT_FALSE(gfx::textMarksOf(*image.takeImage()));
}

}  // namespace
