// Sliders, switches, segmented controls, page controls, activity indicators and progress views driven
// by synthetic fingers.
#include <gtest/gtest.h>

#include "platform/ui/controls/activity_indicator_view.h"
#include "platform/ui/controls/page_control.h"
#include "platform/ui/controls/progress_view.h"
#include "platform/ui/controls/segmented_control.h"
#include "platform/ui/controls/slider.h"
#include "platform/ui/controls/switch_control.h"
#include "tests/ui/ui_test_support.h"

namespace {

// Each test gets a headless host and a key window from SetUp. add() puts a control in that window
// and counts its value-changed reports in changes. Members are built in declaration order, so host
// exists before SetUp makes the window.
class ValueControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { window = ui_test::makeKeyWindow(); }
  template <typename T>
  std::shared_ptr<T> add(std::shared_ptr<T> control) {
    window->addSubview(control);
    // The lambda captures this, so the count lands in the fixture's changes for as long as the
    // control lives in the test.
    control->addAction(ui::ControlEventValueChanged, [this](ui::Control&, const ui::Event*) { ++changes; });
    return control;
  }
  host::HeadlessHost host;
  std::shared_ptr<ui::Window> window;
  int changes = 0;
};

TEST_F(ValueControlsTest, SliderFollowsTheThumbWithinItsRange) {
  auto slider = add(std::make_shared<ui::Slider>(gfx::Rect(10, 100, 223, 23)));
  slider->setMinimumValue(10);
  slider->setMaximumValue(20);
  slider->setValue(15);
  const gfx::Rect thumb = slider->thumbRect();
  // A 223-point slider with 200 points of travel leaves a 23-point thumb. Value 15 is midway
  // through 10..20.
  EXPECT_DOUBLE_EQ(thumb.minX(), 100);  // half of the 200 points the thumb travels
  // Grab the thumb off-centre and drag: the grab point stays under the finger.
  host.touchDown({10 + 105, 111});
  // The touch at x 105 grabs the thumb 5 points in. Moving 40 points is 40/200 of the 10-wide
  // range, so 15 + 2 = 17.
  host.touchMove({10 + 145, 111});
  EXPECT_DOUBLE_EQ(slider->value(), 17);
  EXPECT_EQ(changes, 1);
  // Far past the end, the value clamps to the maximum of 20. Lifting at the same point adds no
  // report.
  host.touchMove({10 + 400, 111});
  host.touchUp({10 + 400, 111});
  EXPECT_DOUBLE_EQ(slider->value(), 20);
  EXPECT_EQ(changes, 2);
  // Touches away from the thumb do nothing; a non-continuous slider reports once at the end.
  host.tap({10 + 20, 111});
  EXPECT_DOUBLE_EQ(slider->value(), 20);
  slider->setContinuous(false);
  changes = 0;
  // The drag grabs the thumb at x 210, 10 points into its 200..223 span, and moves it 100 points
  // left: 100/200 of the range takes 20 down to 15.
  host.drag({10 + 210, 111}, {10 + 110, 111});
  EXPECT_NEAR(slider->value(), 15, 0.01);
  EXPECT_EQ(changes, 1);
  // setValue clamps above the maximum just as dragging does.
  slider->setValue(99);
  EXPECT_DOUBLE_EQ(slider->value(), 20);
}

TEST_F(ValueControlsTest, SwitchFlipsOnTapAndSettlesOnTheNearerSideAfterADrag) {
  auto sw = add(std::make_shared<ui::Switch>(gfx::Rect(100, 100, 10, 10)));
  // The switch keeps its own fixed size, not the 10 x 10 it was given.
  EXPECT_EQ(sw->bounds().size, (gfx::Size{ui::Switch::kWidth, ui::Switch::kHeight}));
  host.tap({140, 113});
  EXPECT_TRUE(sw->isOn());
  // Waiting 0.3 s lets the knob finish moving; its position runs from 0 (off) to 1 (on).
  host.advance(0.3);
  EXPECT_DOUBLE_EQ(sw->knobPosition(), 1);
  EXPECT_EQ(changes, 1);
  // A short drag to the left that stays past the middle: still on, no change reported.
  host.drag({150, 113}, {135, 113});
  host.advance(0.3);
  EXPECT_TRUE(sw->isOn());
  EXPECT_EQ(changes, 1);
  // A 50-point drag to the left, against 15 points above, turns the switch off.
  host.drag({150, 113}, {100, 113});
  host.advance(0.3);
  EXPECT_FALSE(sw->isOn());
  EXPECT_DOUBLE_EQ(sw->knobPosition(), 0);
  EXPECT_EQ(changes, 2);
  sw->setOn(true);
  EXPECT_EQ(changes, 2);  // setting by code reports nothing
}

TEST_F(ValueControlsTest, SegmentedControlSelectsOnTouchAndMomentaryLetsGo) {
  auto seg = add(std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"A", "B", "C"},
                                                        gfx::Rect(10, 100, 300, 44)));
  // Segment 0 gets a fixed 150 points. The other two split the remaining 150, 75 each, so segment
  // 1 spans 150..225.
  seg->setWidth(150, 0);
  EXPECT_EQ(seg->rectForSegment(1), gfx::Rect(150, 0, 75, 44));
  host.touchDown({10 + 200, 120});
  EXPECT_EQ(seg->selectedSegmentIndex(), 1);  // at once, before the finger lifts
  host.touchUp({10 + 200, 120});
  host.tap({10 + 200, 120});  // the same segment again: no change
  EXPECT_EQ(changes, 1);
  seg->setEnabledForSegment(false, 2);
  // x 280 falls in segment 2 (225..300), which is disabled, so the selection stays on segment 1.
  host.tap({10 + 280, 120});
  EXPECT_EQ(seg->selectedSegmentIndex(), 1);
  seg->setMomentary(true);
  host.tap({10 + 20, 120});
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(seg->selectedSegmentIndex(), 0);
  // A momentary control drops its selection again after a short delay.
  host.advance(0.2);
  EXPECT_EQ(seg->selectedSegmentIndex(), ui::SegmentedControl::kNoSegment);
  seg->removeSegment(0);
  EXPECT_EQ(seg->numberOfSegments(), 2);
  EXPECT_EQ(seg->titleForSegment(0), "B");
}

TEST_F(ValueControlsTest, PageControlTurnsOnePagePerTapAndHidesForOnePage) {
  auto pages = add(std::make_shared<ui::PageControl>(gfx::Rect(0, 400, 320, 36)));
  pages->setNumberOfPages(5);
  pages->setCurrentPage(2);
  // A tap right of the centre turns one page forward; taps at x 10 turn one page back each.
  host.tap({300, 418});
  EXPECT_EQ(pages->currentPage(), 3);
  host.tap({10, 418});
  host.tap({10, 418});
  host.tap({10, 418});
  host.tap({10, 418});
  EXPECT_EQ(pages->currentPage(), 0);
  // The first tap gives one report, taking 2 to 3. Three more reach 0, for four in all.
  EXPECT_EQ(changes, 4);  // the last tap had nowhere to go
  pages->setHidesForSinglePage(true);
  EXPECT_FALSE(pages->isHidden());
  pages->setNumberOfPages(1);
  EXPECT_TRUE(pages->isHidden());
  // With a single page, any index clamps to 0.
  pages->setCurrentPage(7);
  EXPECT_EQ(pages->currentPage(), 0);
}

TEST_F(ValueControlsTest, ActivityIndicatorShowsOnlyWhileSpinning) {
  // Not a control, so it goes straight into the window with nothing counting its changes.
  auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
  window->addSubview(spinner);
  EXPECT_EQ(spinner->bounds().size, (gfx::Size{37, 37}));
  EXPECT_TRUE(spinner->isHidden());
  spinner->startAnimating();
  EXPECT_FALSE(spinner->isHidden());
  host.advance(0.25);
  // A quarter second into spinning, the drawn rotation has moved off identity.
  EXPECT_FALSE(spinner->presentationTransform().isIdentity());
  spinner->stopAnimating();
  EXPECT_TRUE(spinner->isHidden());
  EXPECT_FALSE(spinner->isAnimating());
  spinner->setHidesWhenStopped(false);
  EXPECT_FALSE(spinner->isHidden());
}

TEST_F(ValueControlsTest, ProgressIsClamped) {
  auto progress = std::make_shared<ui::ProgressView>();
  // Each case pairs an input with the progress expected back; NaN gives 0.
  const double cases[][2] = {{0.5, 0.5}, {-1, 0}, {3, 1}, {std::nan(""), 0}};
  for (const auto& c : cases) {
    progress->setProgress(c[0]);
    EXPECT_DOUBLE_EQ(progress->progress(), c[1]);
  }
}

}  // namespace
