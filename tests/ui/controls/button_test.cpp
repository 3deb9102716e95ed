// Buttons and the control base: events while a finger presses, the tracking slop, state looks and
// removable actions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/graphics/context.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "tests/ui/ui_test_support.h"

namespace {

using ui_test::Log;

// Makes a one-colour image of an exact size at scale 1. Image placement can then be checked in
// whole points, and images compared by pointer.
gfx::ImagePtr solidImage(gfx::Size size, gfx::Color colour) {
  gfx::ImageContext ctx(size, 1);
  ctx.context().setFillColor(colour);
  ctx.context().fillRect(gfx::Rect({0, 0}, size));
  return ctx.makeImage();
}

// Places a 100 x 40 button at (100, 100), so it spans x 100..200 and y 100..140. Each of the seven
// control events gets a handler that logs its short name, so tests compare whole event sequences.
class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = ui_test::makeKeyWindow();
    button = ui::Button::create(ui::ButtonType::Custom, gfx::Rect(100, 100, 100, 40));
    window->addSubview(button);
    const std::pair<unsigned, const char*> names[] = {
        {ui::ControlEventTouchDown, "down"},         {ui::ControlEventTouchDownRepeat, "repeat"},
        {ui::ControlEventTouchDragEnter, "enter"},   {ui::ControlEventTouchDragExit, "exit"},
        {ui::ControlEventTouchUpInside, "upInside"}, {ui::ControlEventTouchUpOutside, "upOutside"},
        {ui::ControlEventTouchCancel, "cancel"}};
    for (auto [event, name] : names) {
      std::string n = name;
      button->addAction(event, [this, n](ui::Control&, const ui::Event*) { log->push_back(n); });
    }
  }
  host::HeadlessHost host;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::Button> button;
  std::shared_ptr<Log> log = std::make_shared<Log>();
};

TEST_F(ButtonTest, PressAndReleaseInsideHighlightsThenFires) {
  // (150, 120) is the button's centre.
  host.touchDown({150, 120});
  EXPECT_TRUE(button->isHighlighted());
  // Only the highlighted flag is set while pressed, so the state equals ControlStateHighlighted
  // exactly.
  EXPECT_EQ(button->state(), ui::ControlStateHighlighted);
  host.touchUp({150, 120});
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_EQ(*log, (Log{"down", "upInside"}));
}

TEST_F(ButtonTest, TrackingSlopExtendsSeventyPointsBeyondTheBounds) {
  struct Case {
    gfx::Point lift;
    const char* expected;
  } cases[] = {
      {{150 + 50 + 69, 120}, "upInside"},   // right edge at 200: 69 beyond
      {{150 + 50 + 71, 120}, "upOutside"},  // 71 beyond
      {{150, 100 - 69}, "upInside"},
      {{150, 140 + 71}, "upOutside"},
  };
  // Each case presses at the centre, then moves and lifts at the case's point. The log is cleared
  // first, and only the last entry, the release event, is checked. The y cases are 69 above the
  // top at 31 and 71 below the bottom at 211.
  for (const auto& c : cases) {
    log->clear();
    host.touchDown({150, 120});
    host.touchMove(c.lift);
    host.touchUp(c.lift);
    EXPECT_EQ(log->back(), c.expected) << c.lift.x << "," << c.lift.y;
  }
}

TEST_F(ButtonTest, LeavingAndReenteringReportsExitAndEnter) {
  host.touchDown({150, 120});
  // y = 300 is 160 below the bottom edge, well past the 70-point slop, so exit is sent and the
  // highlight goes off. Back at y = 130 the finger is inside again and enter is sent.
  host.touchMove({150, 300});
  EXPECT_FALSE(button->isHighlighted());
  host.touchMove({150, 130});
  EXPECT_TRUE(button->isHighlighted());
  // A cancelled touch sends only cancel, with no up event, and clears the highlight.
  host.touchCancel({150, 130});
  EXPECT_EQ(*log, (Log{"down", "exit", "enter", "cancel"}));
  EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ButtonTest, DoubleTapSendsRepeatAndDisabledButtonsSendNothing) {
  host.doubleTap({150, 120});
  // On the second press of a double tap, down is followed by repeat before upInside.
  EXPECT_EQ(*log, (Log{"down", "upInside", "down", "repeat", "upInside"}));
  log->clear();
  // A disabled button runs none of its actions, and its state is exactly ControlStateDisabled.
  button->setEnabled(false);
  host.tap({150, 120});
  EXPECT_TRUE(log->empty());
  EXPECT_EQ(button->state(), ui::ControlStateDisabled);
  // The touches go on to the view holding the button.
  auto seen = std::make_shared<Log>();
  // The holder covers the whole window, and the button is moved into it. A tap on the disabled
  // button lands in the holder, which logs two entries; the first begins with the 12 characters
  // "holder began".
  auto holder = std::make_shared<ui_test::RecordingView>(gfx::Rect(0, 0, 320, 480), "holder", seen);
  window->addSubview(holder);
  holder->addSubview(button);
  host.tap({150, 120});
  ASSERT_EQ(seen->size(), 2u);
  EXPECT_EQ((*seen)[0].substr(0, 12), "holder began");
}

TEST_F(ButtonTest, RemovedActionsStopAndHandlersMayRemoveThemselves) {
  int count = 0;
  ui::ActionId id = 0;
  // id is captured by reference, so the handler reads it when called, after addAction has returned
  // and stored the real id. The first tap removes the action, and the second finds it gone.
  id = button->addAction(ui::ControlEventTouchUpInside, [&](ui::Control& c, const ui::Event*) {
    ++count;
    c.removeAction(id);
  });
  host.tap({150, 120});
  host.tap({150, 120});
  EXPECT_EQ(count, 1);
  // Removes every upInside action, the fixture's logger included, and leaves TouchDown's single
  // action in place.
  button->removeActionsForEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(button->actionCount(ui::ControlEventTouchUpInside), 0u);
  EXPECT_EQ(button->actionCount(ui::ControlEventTouchDown), 1u);
}

TEST_F(ButtonTest, AHandlerMayTakeTheButtonOutOfTheWindow) {
  // The handler takes the button out of its superview during the tap itself.
  button->addAction(ui::ControlEventTouchUpInside,
                    [](ui::Control& c, const ui::Event*) { c.removeFromSuperview(); });
  std::weak_ptr<ui::Button> weak = button;
  // With the fixture's pointer dropped, the window is the only owner, so removing the button
  // leaves nothing holding it once the tap is done.
  button.reset();
  host.tap({150, 120});
  EXPECT_TRUE(weak.expired());
}

TEST(ButtonLooksTest, StateLooksFallBackToNormal) {
  host::HeadlessHost host;
  auto button = ui::Button::create(ui::ButtonType::Custom, gfx::Rect(0, 0, 100, 40));
  button->setTitle("Save");
  // setTitle without a state sets the normal title. A state with no title of its own falls back to
  // it: disabled reads "Save", and selected reads "Save" too.
  button->setTitle("Saving", ui::ControlStateHighlighted);
  button->setTitleColor(gfx::Color::black(), ui::ControlStateNormal);
  // The two images differ in colour and size, so each lookup can be told apart by pointer.
  auto red = solidImage({10, 10}, {1, 0, 0, 1});
  auto blue = solidImage({20, 10}, {0, 0, 1, 1});
  button->setImage(red);
  button->setImage(blue, ui::ControlStateSelected);
  EXPECT_EQ(button->titleForState(ui::ControlStateDisabled), "Save");
  EXPECT_EQ(button->titleForState(ui::ControlStateHighlighted), "Saving");
  EXPECT_EQ(button->titleColorForState(ui::ControlStateSelected), gfx::Color::black());
  // With no entry for selected plus highlighted, the selected image is returned, not the normal
  // one.
  EXPECT_EQ(button->imageForState(ui::ControlStateSelected | ui::ControlStateHighlighted), blue);
  EXPECT_EQ(button->currentImage(), red);
  button->setSelected(true);
  // The current image follows the state: red while normal, blue once selected.
  EXPECT_EQ(button->currentImage(), blue);
  EXPECT_EQ(button->currentTitle(), "Save");
}

TEST(ButtonLooksTest, ContentIsPlacedByAlignmentAndInsets) {
  host::HeadlessHost host;
  auto button = ui::Button::create(ui::ButtonType::Custom, gfx::Rect(0, 0, 100, 40));
  button->setImage(solidImage({20, 20}, {1, 0, 0, 1}));
  // A 20 x 20 image centred in 100 x 40 lands at (40, 10).
  EXPECT_EQ(button->imageRect(), gfx::Rect(40, 10, 20, 20));
  button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
  button->setContentEdgeInsets({0, 5, 0, 0});
  // Content left inset 5 plus image left inset 3 puts the image at x = 8. A top inset of 2 moves
  // the centred image from y = 10 to 11.
  button->setImageEdgeInsets({2, 3, 0, 0});
  // Left-aligned: by the left inset; centred vertically: by half the top inset.
  EXPECT_EQ(button->imageRect(), gfx::Rect(8, 11, 20, 20));
  button->setTitle("Hi");
  // The image's own left inset of 3 is left out: 5 content inset + 20 image width = 25.
  EXPECT_EQ(button->titleRect().minX(), 5 + 20);  // after the image, which moved alone
  button->setContentVerticalAlignment(ui::ContentVerticalAlignment::Bottom);
  EXPECT_EQ(button->imageRect().maxY(), 40);  // the bottom inset is 0
  // This replaces the earlier image insets. A bottom inset of 6 lifts the bottom-aligned image to
  // 40 - 6 = 34.
  button->setImageEdgeInsets({0, 0, 6, 0});
  EXPECT_EQ(button->imageRect().maxY(), 34);
  // A centred title with a top inset past the button's height lands below it, by half the inset.
  auto tall = ui::Button::create(ui::ButtonType::Custom, gfx::Rect(0, 0, 69, 68));
  tall->setTitle("Edit");
  const double centred = tall->titleRect().midY();
  tall->setTitleEdgeInsets({68, 0, 0, 0});
  EXPECT_DOUBLE_EQ(tall->titleRect().midY() - centred, 34);
}

TEST(LabelTest, ShrinksToFitDownToTheMinimumSize) {
  host::HeadlessHost host;
  // An 80-point-wide label, with text far wider than that at 20 points.
  auto label = std::make_shared<ui::Label>(gfx::Rect(0, 0, 80, 30));
  label->setText("A rather long line of text");
  label->setFont(gfx::Font::systemFont(20));
  EXPECT_DOUBLE_EQ(label->fittedFont()->size(), 20);  // shrinking is off
  label->setAdjustsFontSizeToFitWidth(true);
  // With a minimum of 6, the font shrinks below 20 until the text fits in 80 points.
  label->setMinimumFontSize(6);
  const double fitted = label->fittedFont()->size();
  EXPECT_LT(fitted, 20);
  EXPECT_LE(gfx::textSize(label->text(), *label->fittedFont()).width, 80);
  label->setMinimumFontSize(14);
  // A minimum of 14 stops the shrinking at 14, even though the test does not check that the text
  // fits at that size.
  EXPECT_DOUBLE_EQ(label->fittedFont()->size(), 14);
  label->setNumberOfLines(2);  // only single lines shrink
  EXPECT_DOUBLE_EQ(label->fittedFont()->size(), 20);
}

TEST(LabelTest, LinesLimitTheHeightAndTextIsCentredVertically) {
  host::HeadlessHost host;
  // 60 x 200 label: two lines take about two line heights, centred around y = 100.
  auto label = std::make_shared<ui::Label>(gfx::Rect(0, 0, 60, 200));
  label->setText("one two three four five six seven eight nine ten");
  label->setNumberOfLines(2);
  const double line = label->font()->lineHeight();
  const gfx::Rect two = label->textRect();
  EXPECT_NEAR(two.height(), 2 * line, 2);
  EXPECT_NEAR(two.midY(), 100, 1);
  // 0 lines means no limit, so the text wraps past three lines.
  label->setNumberOfLines(0);
  EXPECT_GT(label->textRect().height(), 3 * line);
  // A fresh label takes no touches and has a white background.
  EXPECT_FALSE(label->isUserInteractionEnabled());
  EXPECT_EQ(label->backgroundColor(), gfx::Color::white());
}

// A script the label's font lacks is drawn by another face with taller lines: every line the label may
// show still shows, and a third line is still left out.
TEST(LabelTest, LinesFromATallerFaceAllShow) {
  host::HeadlessHost host;
  // 180 x 300 label with a 40-point bold font, limited to two word-wrapped lines.
  auto label = std::make_shared<ui::Label>(gfx::Rect(0, 0, 180, 300));
  label->setFont(gfx::Font::named("Helvetica-Bold", 40));
  label->setNumberOfLines(2);
  label->setLineBreakMode(gfx::LineBreakMode::WordWrap);
  const std::string korean =
      "\xed\x84\xb0\xec\xb9\x98\xed\x95\x98\xec\x97\xac "
      "\xec\x8b\x9c\xec\x9e\x91";  // "Touch to start"
  // Runs once with the phrase and once with it doubled. The doubled text wraps past two lines, so
  // it checks that the limit still holds.
  for (const std::string& text : {korean, korean + " " + korean}) {
    label->setText(text);
    const gfx::WrappedText wrapped = gfx::wrapText(text, *label->font(), 180, gfx::LineBreakMode::WordWrap);
    // lines[1] is read below, so at least two lines must exist.
    ASSERT_GE(wrapped.lines.size(), 2u);
    const gfx::Size twoLines = gfx::textSize(wrapped.lines[0] + wrapped.lines[1], *label->font(), {180, 1e6},
                                             gfx::LineBreakMode::WordWrap);
    EXPECT_GT(twoLines.height, 2 * label->font()->lineHeight()) << "the face drawing Hangul has taller lines";
    // The label's text rect matches the two lines' measured height, rounded up, within 1 point.
    EXPECT_NEAR(label->textRect().height(), std::ceil(twoLines.height), 1)
        << wrapped.lines.size() << " lines";
  }
}

}  // namespace
