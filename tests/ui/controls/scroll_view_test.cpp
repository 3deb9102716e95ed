// Scroll views driven by synthetic fingers: taps reaching buttons inside, drags and flicks, paging,
// rubber-banding, zooming and the delegate's reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/scroll_view.h"
#include "platform/ui/controls/segmented_control.h"
#include "platform/ui/controls/slider.h"
#include "tests/ui/ui_test_support.h"

namespace {

using ui_test::Log;

class RecordingScrollDelegate : public ui::ScrollViewDelegate {
 public:
  explicit RecordingScrollDelegate(std::shared_ptr<Log> log) : log_(std::move(log)) {}
  void scrollViewDidScroll(ui::ScrollView&) override { ++scrolls; }
  void scrollViewWillBeginDragging(ui::ScrollView&) override { log_->push_back("willBeginDragging"); }
  void scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) override {
    log_->push_back(decelerate ? "didEndDragging decelerate" : "didEndDragging");
  }
  void scrollViewDidEndDecelerating(ui::ScrollView& s) override {
    log_->push_back("didEndDecelerating " + ui_test::pointText(s.contentOffset()));
  }
  void scrollViewDidEndScrollingAnimation(ui::ScrollView& s) override {
    log_->push_back("didEndScrollingAnimation " + ui_test::pointText(s.contentOffset()));
  }
  std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView&) override { return zoomView; }
  void scrollViewDidZoom(ui::ScrollView&) override { ++zooms; }
  void scrollViewDidEndZooming(ui::ScrollView&, ui::View* view, double scale) override {
    char text[64];
    std::snprintf(text, sizeof text, "didEndZooming %.2f %s", scale,
                  view == zoomView.get() ? "zoomView" : "other");
    log_->push_back(text);
  }
  int scrolls = 0, zooms = 0;
  std::shared_ptr<ui::View> zoomView;

 private:
  std::shared_ptr<Log> log_;
};

class PagingScrollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = ui_test::makeKeyWindow();
    scroll = std::make_shared<ui::ScrollView>(gfx::Rect(0, 0, 320, 480));
    scroll->setContentSize({320 * 3, 480});
    scroll->setPagingEnabled(true);
    delegate = std::make_shared<RecordingScrollDelegate>(log);
    scroll->setDelegate(delegate);
    window->addSubview(scroll);
    button = ui::Button::create(ui::ButtonType::RoundedRect, gfx::Rect(100, 200, 120, 44));
    button->setTitle("Tap");
    button->addAction(ui::ControlEventTouchUpInside, [this](ui::Control&, const ui::Event*) { ++taps; });
    button->addAction(ui::ControlEventTouchCancel, [this](ui::Control&, const ui::Event*) { ++cancels; });
    scroll->addSubview(button);
    host.runPending();
  }

  host::HeadlessHost host;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::ScrollView> scroll;
  std::shared_ptr<Log> log = std::make_shared<Log>();
  std::shared_ptr<RecordingScrollDelegate> delegate;
  std::shared_ptr<ui::Button> button;
  int taps = 0, cancels = 0;
};

TEST_F(PagingScrollTest, QuickTapOnButtonFiresAndDoesNotScroll) {
  host.tap({160, 220});
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(scroll->contentOffset(), (gfx::Point{0, 0}));
  EXPECT_TRUE(log->empty());
}

TEST_F(PagingScrollTest, HeldTapHighlightsAfterTheDelayThenFires) {
  host.touchDown({160, 220});
  EXPECT_FALSE(button->isHighlighted());  // held back while it may still become a drag
  host.advance(ui::ScrollView::kTouchDelay + 0.02);
  EXPECT_TRUE(button->isHighlighted());
  host.touchUp({160, 220});
  EXPECT_EQ(taps, 1);
}

TEST_F(PagingScrollTest, SwipeStartingOnButtonScrollsToNextPageWithoutFiring) {
  host.drag({250, 220}, {90, 220}, 8, 0.12);
  host.advance(1.0);
  EXPECT_EQ(taps, 0);
  EXPECT_EQ(scroll->contentOffset(), (gfx::Point{320, 0}));
  EXPECT_EQ(*log, (Log{"willBeginDragging", "didEndDragging decelerate", "didEndDecelerating 320.0,0.0"}));
  EXPECT_GT(delegate->scrolls, 2);
}

TEST_F(PagingScrollTest, SlowDragPastHalfSettlesOnTheNearerPage) {
  // A slow drag leftwards from x 300 to endX, held still before lifting so that it is no flick.
  auto slowDragTo = [&](int endX) {
    host.touchDown({300, 100});
    for (int x = 290; x >= endX; x -= 10) {
      host.advance(0.05);
      host.touchMove({double(x), 100});
    }
    host.advance(0.3);
    host.touchUp({double(endX), 100});
    host.advance(1.0);
  };
  // Less than half a page: back to the first page.
  slowDragTo(180);
  EXPECT_EQ(scroll->contentOffset(), (gfx::Point{0, 0}));
  // More than half a page: on to the second.
  slowDragTo(100);
  EXPECT_EQ(scroll->contentOffset(), (gfx::Point{320, 0}));
}

TEST_F(PagingScrollTest, FlickMovesOnlyOnePageAndStopsAtTheLast) {
  for (int i = 0; i < 4; ++i) {
    host.drag({300, 100}, {20, 100}, 4, 0.05);
    host.advance(1.0);
    EXPECT_EQ(scroll->contentOffset(), (gfx::Point{std::min(i + 1, 2) * 320.0, 0})) << "flick " << i;
  }
}

TEST_F(PagingScrollTest, AFingerThatRestedOnTheButtonThenFlicksPagesAndCancelsTheButton) {
  // The finger rests past the delay (the button has the touch and lights up), then flicks.
  host.touchDown({160, 220});
  host.advance(0.3);
  ASSERT_TRUE(button->isHighlighted());
  host.advance(0.02);
  host.touchMove({155, 220});  // within the drag threshold: still the button's
  EXPECT_TRUE(button->isHighlighted());
  EXPECT_TRUE(log->empty());
  for (double x : {120.0, 80.0, 40.0}) {
    host.advance(0.02);
    host.touchMove({x, 220});
  }
  host.touchUp({40, 220});
  host.advance(1.0);
  EXPECT_EQ(taps, 0);
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_EQ(scroll->contentOffset(), (gfx::Point{320, 0}));
}

// A full-screen scroll view; show() gives it its content size and puts it in a key window.
class ScrollViewTest : public ::testing::Test {
 protected:
  void show(gfx::Size contentSize) {
    scroll->setContentSize(contentSize);
    window->addSubview(scroll);
  }
  host::HeadlessHost host;
  std::shared_ptr<ui::Window> window = ui_test::makeKeyWindow();
  std::shared_ptr<ui::ScrollView> scroll = std::make_shared<ui::ScrollView>(gfx::Rect(0, 0, 320, 480));
  std::shared_ptr<Log> log = std::make_shared<Log>();
};

TEST_F(ScrollViewTest, NonControlContentIsCancelledWhenTheDragBegins) {
  show({320, 1000});
  scroll->addSubview(std::make_shared<ui_test::RecordingView>(gfx::Rect(0, 0, 320, 1000), "content", log));
  host.touchDown({100, 300});
  host.advance(0.3);
  host.touchMove({100, 250});
  host.touchMove({100, 200});
  host.touchUp({100, 200});
  ASSERT_EQ(log->size(), 2u);
  EXPECT_EQ((*log)[0].substr(0, 13), "content began");
  EXPECT_EQ((*log)[1].substr(0, 17), "content cancelled");
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 50);  // from where the drag took over
}

TEST_F(ScrollViewTest, ADragFromAFingerRestingOnAControlScrollsUnlessTheControlIsASlider) {
  show({320, 1000});
  auto button = ui::Button::create(ui::ButtonType::RoundedRect, gfx::Rect(20, 100, 200, 44));
  auto segments = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"One", "Two"},
                                                         gfx::Rect(20, 200, 200, 30));
  segments->setSelectedSegmentIndex(0);
  auto slider = std::make_shared<ui::Slider>(gfx::Rect(20, 300, 200, ui::Slider::kHeight));
  slider->setValue(0.5);  // the thumb in the middle, under the finger
  struct Case {
    const char* what;
    std::shared_ptr<ui::Control> control;
    gfx::Point start;
    bool scrolls;
  };
  const Case cases[] = {{"button", button, {120, 122}, true},
                        {"segmented control", segments, {70, 215}, true},
                        {"slider", slider, {120, 311}, false}};
  for (const Case& c : cases) {
    scroll->addSubview(c.control);
    int downs = 0, taps = 0, cancels = 0, changes = 0;
    c.control->addAction(ui::ControlEventTouchUpInside, [&](ui::Control&, const ui::Event*) { ++taps; });
    c.control->addAction(ui::ControlEventTouchCancel, [&](ui::Control&, const ui::Event*) { ++cancels; });
    c.control->addAction(ui::ControlEventValueChanged, [&](ui::Control&, const ui::Event*) { ++changes; });
    scroll->setContentOffset({0, 0});
    // Rests past the delay (the control has the touch), then moves slowly upwards and rests again before
    // lifting.
    c.control->addAction(ui::ControlEventTouchDown, [&](ui::Control&, const ui::Event*) { ++downs; });
    host.drag(c.start, c.start + gfx::Point{0, -60}, 10, 0.5, 0.3, 0.3);
    host.advance(1.0);
    EXPECT_EQ(downs, 1) << c.what << ": the control had the touch";
    if (c.scrolls) {
      // From where the drag took over: the second move, 12 points up.
      EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 48) << c.what;
      EXPECT_EQ(cancels, 1) << c.what;
      EXPECT_EQ(taps, 0) << c.what;
      EXPECT_EQ(changes, 0) << c.what << ": the value stays";
    } else {
      EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0) << c.what;
      EXPECT_EQ(cancels, 0) << c.what;
    }
    EXPECT_FALSE(c.control->isTracking()) << c.what;
  }
}

TEST_F(ScrollViewTest, PullPastTheEdgeRubberBandsAndSettlesBack) {
  show({320, 1000});
  auto delegate = std::make_shared<RecordingScrollDelegate>(log);
  scroll->setDelegate(delegate);
  host.touchDown({100, 100});
  for (int y = 110; y <= 300; y += 10) {
    host.advance(0.05);
    host.touchMove({100, double(y)});
  }
  // The finger moved 190 points after the drag took over; the content follows at half speed past the top.
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y, -95);
  host.advance(0.2);
  host.touchUp({100, 300});
  host.advance(1.0);
  EXPECT_EQ(scroll->contentOffset(), (gfx::Point{0, 0}));
  EXPECT_EQ(log->back(), "didEndDecelerating 0.0,0.0");
  // Without bouncing the content stops at the edge.
  scroll->setBounces(false);
  host.drag({100, 100}, {100, 300});
  host.advance(1.0);
  EXPECT_EQ(scroll->contentOffset(), (gfx::Point{0, 0}));
}

TEST_F(ScrollViewTest, FlickCoastsAndSlowsToAStopWithinTheContent) {
  show({320, 5000});
  host.drag({100, 400}, {100, 300}, 5, 0.1);
  const double released = scroll->contentOffset().y;
  EXPECT_TRUE(scroll->isDecelerating());
  host.advance(0.2);
  const double early = scroll->contentOffset().y;
  host.advance(5);
  EXPECT_FALSE(scroll->isDecelerating());
  EXPECT_GT(early, released);
  EXPECT_GT(scroll->contentOffset().y, early);
  EXPECT_LE(scroll->contentOffset().y, 5000 - 480);
  // A fast flick towards the end stops exactly at the end.
  for (int i = 0; i < 6; ++i) host.drag({100, 450}, {100, 50}, 4, 0.05);
  host.advance(10);
  EXPECT_EQ(scroll->contentOffset().y, 5000 - 480);
}

TEST_F(ScrollViewTest, ScrollRectToVisibleAndAnimatedOffsetReport) {
  show({320, 2000});
  auto delegate = std::make_shared<RecordingScrollDelegate>(log);
  scroll->setDelegate(delegate);
  scroll->scrollRectToVisible(gfx::Rect(0, 900, 320, 100), false);
  EXPECT_EQ(scroll->contentOffset(), (gfx::Point{0, 520}));
  scroll->scrollRectToVisible(gfx::Rect(0, 600, 320, 10), false);  // already visible
  EXPECT_EQ(scroll->contentOffset(), (gfx::Point{0, 520}));
  scroll->scrollRectToVisible(gfx::Rect(0, 100, 320, 10), true);
  EXPECT_EQ(scroll->contentOffset(), (gfx::Point{0, 520}));  // moves over time
  host.advance(0.5);
  EXPECT_EQ(scroll->contentOffset(), (gfx::Point{0, 100}));
  EXPECT_EQ(*log, (Log{"didEndScrollingAnimation 0.0,100.0"}));
}

class ZoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = ui_test::makeKeyWindow();
    scroll = std::make_shared<ui::ScrollView>(gfx::Rect(0, 0, 320, 480));
    image = std::make_shared<ui::View>(gfx::Rect(0, 0, 320, 480));
    scroll->addSubview(image);
    scroll->setContentSize({320, 480});
    scroll->setMinimumZoomScale(1);
    scroll->setMaximumZoomScale(3);
    delegate = std::make_shared<RecordingScrollDelegate>(log);
    delegate->zoomView = image;
    scroll->setDelegate(delegate);
    window->addSubview(scroll);
  }
  host::HeadlessHost host;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::ScrollView> scroll;
  std::shared_ptr<ui::View> image;
  std::shared_ptr<Log> log = std::make_shared<Log>();
  std::shared_ptr<RecordingScrollDelegate> delegate;
};

TEST_F(ZoomTest, PinchScalesAboutTheFingersAndClampsToTheMaximum) {
  host.pinch({160, 240}, 100, 200);
  EXPECT_NEAR(scroll->zoomScale(), 2, 0.01);
  EXPECT_NEAR(scroll->contentSize().width, 640, 0.5);
  // The point under the fingers stays there: the middle of the image stays in the middle.
  EXPECT_NEAR(scroll->contentOffset().x, 160, 1);
  EXPECT_NEAR(scroll->contentOffset().y, 240, 1);
  EXPECT_EQ(log->back(), "didEndZooming 2.00 zoomView");
  EXPECT_GT(delegate->zooms, 0);
  // Far past the maximum: it stretches a little beyond while pinching, then settles on the maximum.
  host.pinch({160, 240}, 50, 300);
  host.advance(0.5);
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 3);
  EXPECT_EQ(log->back(), "didEndZooming 3.00 zoomView");
  EXPECT_NEAR(image->frame().width(), 960, 0.5);
  // And below the minimum.
  host.pinch({160, 240}, 300, 20);
  host.advance(0.5);
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1);
  EXPECT_EQ(scroll->contentOffset(), (gfx::Point{0, 0}));
}

TEST_F(ZoomTest, ZoomToRectAndSetZoomScaleClamp) {
  scroll->zoomToRect(gfx::Rect(0, 0, 160, 240), false);
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 2);
  EXPECT_EQ(scroll->contentOffset(), (gfx::Point{0, 0}));
  scroll->zoomToRect(gfx::Rect(300, 400, 10, 10), true);
  host.advance(0.5);
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 3);
  EXPECT_EQ(scroll->contentOffset(), (gfx::Point{960 - 320, 1440 - 480}));  // clamped at the far corner
  EXPECT_EQ(log->back(), "didEndZooming 3.00 zoomView");
  scroll->setZoomScale(0.2);
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1);
}

TEST_F(ZoomTest, WithoutAZoomingViewPinchingDoesNothing) {
  delegate->zoomView.reset();
  host.pinch({160, 240}, 100, 200);
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1);
  EXPECT_TRUE(log->empty() || log->back().find("Zooming") == std::string::npos);
}

// Counts the fingers of the events its moves arrive in.
class FingerCountingView : public ui::View {
 public:
  using View::View;
  void touchesBegan(const ui::TouchSet&, const ui::Event&) override { ++began; }
  void touchesMoved(const ui::TouchSet&, const ui::Event& event) override {
    mostFingers = std::max(mostFingers, event.allTouches().size());
  }
  void touchesCancelled(const ui::TouchSet&, const ui::Event&) override { ++cancelled; }
  int began = 0, cancelled = 0;
  size_t mostFingers = 0;
};

// Content that holds the first finger and asked not to lose it gets the second finger's moves (a photo
// pinched inside a zoomable page); otherwise, or when the second finger comes before the content got
// the first, the scroll view zooms.
TEST_F(ZoomTest, ContentThatMayNotLoseItsTouchPinchesInsteadOfTheScrollView) {
  struct Case {
    bool contentMayLoseTouch;
    double holdBeforeSecondFinger;
    bool zooms;
  };
  for (const Case c : {Case{true, 0.3, true}, Case{false, 0.3, false}, Case{false, 0.05, true}}) {
    SCOPED_TRACE(testing::Message() << "may lose " << c.contentMayLoseTouch << ", hold "
                                    << c.holdBeforeSecondFinger);
    scroll->setZoomScale(1);
    auto content = std::make_shared<FingerCountingView>(image->bounds());
    image->addSubview(content);
    scroll->setCanCancelContentTouches(c.contentMayLoseTouch);
    host.touchDown({160, 240}, 0);
    host.advance(c.holdBeforeSecondFinger);
    host.touchDown({170, 240}, 1);
    for (double d = 20; d <= 100; d += 20) {
      host.touchMove({160 - d, 240}, 0);
      host.touchMove({170 + d, 240}, 1);
    }
    host.touchUp({60, 240}, 0);
    host.touchUp({270, 240}, 1);
    host.advance(0.5);
    if (c.zooms) {
      EXPECT_GT(scroll->zoomScale(), 1.5);
      EXPECT_EQ(content->began, content->cancelled);
    } else {
      EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1);
      EXPECT_EQ(content->began, 1);
      EXPECT_EQ(content->cancelled, 0);
      EXPECT_EQ(content->mostFingers, 2u);
    }
    content->removeFromSuperview();
  }
}

// Exposes which of its subviews are the scroll bars.
class IndicatorScrollView : public ui::ScrollView {
 public:
  using ScrollView::ScrollView;
  std::vector<std::shared_ptr<ui::View>> shownIndicators() const {
    std::vector<std::shared_ptr<ui::View>> shown;
    for (const auto& view : subviews())
      if (isIndicator(view.get()) && !view->isHidden() && view->alpha() > 0) shown.push_back(view);
    return shown;
  }
};

TEST(ScrollIndicators, ShowWhileMovingWhereTheVisiblePartLiesAndFadeAfterwards) {
  host::HeadlessHost host;
  auto window = ui_test::makeKeyWindow();
  auto scroll = std::make_shared<IndicatorScrollView>(gfx::Rect(0, 0, 320, 480));
  scroll->setContentSize({320, 960});
  window->addSubview(scroll);
  EXPECT_TRUE(scroll->shownIndicators().empty());

  host.touchDown({100, 400});
  host.touchMove({100, 350});  // the drag takes over here
  host.touchMove({100, 230});
  ASSERT_EQ(scroll->contentOffset().y, 120);
  // Only the vertical bar: the content is no wider than the view. Half the content is visible, so the bar
  // is half its track (the height less margins and its own width); a quarter of the way down the content,
  // it is a quarter of the way down the rest of its track.
  const auto shown = scroll->shownIndicators();
  ASSERT_EQ(shown.size(), 1u);
  const double track = 480 - 2 * 2 - 7;
  const gfx::Rect bar = shown[0]->frame();
  EXPECT_DOUBLE_EQ(bar.minX(), 320 - 7 - 2);
  EXPECT_DOUBLE_EQ(bar.width(), 7);
  EXPECT_DOUBLE_EQ(bar.height(), track / 2);
  EXPECT_DOUBLE_EQ(bar.minY(), 120 + 2 + 0.25 * (track - track / 2));

  host.advance(0.2);
  host.touchUp({100, 230});
  host.advance(0.1);
  EXPECT_EQ(scroll->shownIndicators().size(), 1u) << "still shown right after the finger lifts";
  host.advance(1);
  EXPECT_TRUE(scroll->shownIndicators().empty());
  scroll->flashScrollIndicators();
  EXPECT_EQ(scroll->shownIndicators().size(), 1u);
  host.advance(1);
  EXPECT_TRUE(scroll->shownIndicators().empty());
}

}  // namespace
