// Delivering touches, motions and text: the view a touch began on, locations, tap counts, several
// fingers, cancellation, ignored interaction, the responder chain and the first responder.
#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "tests/ui/ui_test_support.h"

namespace {

using gfx::Point;
using gfx::Rect;
using ui_test::Log;
using ui_test::RecordingView;

// Each test gets a fresh headless host at scale 1, one shared log and a key window. Two recording
// views split the top 320x200 points: left covers x 0..160 and right covers x 160..320. Both write
// to the same log, so the expected lists also check the order across views.
struct TouchFixture : ::testing::Test {
  host::HeadlessHost host{1};
  std::shared_ptr<Log> log = std::make_shared<Log>();
  std::shared_ptr<ui::Window> window = ui_test::makeKeyWindow();
  std::shared_ptr<RecordingView> left = std::make_shared<RecordingView>(Rect(0, 0, 160, 200), "left", log);
  std::shared_ptr<RecordingView> right =
      std::make_shared<RecordingView>(Rect(160, 0, 160, 200), "right", log);

  // The views are added here, after the members above have been built, so that touches can
  // hit-test into them.
  void SetUp() override {
    window->addSubview(left);
    window->addSubview(right);
  }
};

// The touch moves to (200,30), which is inside right's frame, yet all three phases are logged by
// left. Left's origin is (0,0), so its locations equal the window points.
TEST_F(TouchFixture, ATouchStaysWithTheViewItBeganOn) {
  host.touchDown({10, 20});
  host.touchMove({200, 30});  // over the right view now, still the left one's touch
  host.touchUp({210, 40});
  EXPECT_EQ(*log,
            (Log{"left began 0@10.0,20.0 x1", "left moved 0@200.0,30.0 x1", "left ended 0@210.0,40.0 x1"}));
}

TEST_F(TouchFixture, LocationsAndPreviousLocationsAreInAnyView) {
  ui::TouchPtr seen;
  // Grab is a local view that stores the first touch of each move into the pointer set from
  // outside. That pointer must be set before any touch reaches it.
  struct Grab : ui::View {
    using View::View;
    ui::TouchPtr* out = nullptr;
    void touchesMoved(const ui::TouchSet& t, const ui::Event&) override { *out = t.front(); }
  };
  auto grab = std::make_shared<Grab>(Rect(0, 300, 100, 100));
  grab->out = &seen;
  // The 100x100 bounds are doubled about the frame's centre (50,350).
  grab->setTransform(gfx::AffineTransform::scaling(2, 2));  // covers -50..150 x 250..450
  window->addSubview(grab);
  // (50,350) is below left and right, which end at y 200, so this touch begins on grab, at its
  // centre.
  host.touchDown({50, 350});
  host.touchMove({60, 360});
  ASSERT_TRUE(seen);
  // nullptr gives window points, which here are the points the host was given.
  EXPECT_EQ(seen->locationInView(nullptr), (Point{60, 360}));
  EXPECT_EQ(seen->previousLocationInView(nullptr), (Point{50, 350}));
  // (60,360) is (10,10) from the centre (50,350), half that in the view's own space: (55,55).
  EXPECT_EQ(seen->locationInView(grab), (Point{55, 55}));
  // The previous location is the frame's centre, so it maps to the bounds centre (50,50).
  EXPECT_EQ(seen->previousLocationInView(grab), (Point{50, 50}));
  // Right has its origin at (160,0) and no transform, so x becomes 60 - 160 = -100 and y stays
  // 360. A location outside the view's bounds is still reported.
  EXPECT_EQ(seen->locationInView(right), (Point{-100, 360}));
  host.touchUp({60, 360});
}

// Every second tap in the table lands inside left, so each case logs began and ended for two taps.
// The quick-and-near offset of (2,1) still counts as the same spot, and 30 points away does not. A
// gap of 0.3 s still counts, and 0.5 s does not.
TEST_F(TouchFixture, TapCountsGrowOnlyForQuickNearbyTaps) {
  struct Case {
    const char* name;
    double gap;    // seconds between the first lift and the second touch
    Point second;  // where the second tap lands (the first is at (50, 50))
    int expected;  // tap count of the second tap
  } cases[] = {
      {"quick and near", 0.1, {52, 51}, 2},
      {"at the interval", 0.3, {50, 50}, 2},
      {"too slow", 0.5, {50, 50}, 1},
      {"too far", 0.1, {80, 50}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this second of quiet, the first tap of a case could be counted together with the
    // taps of the case before.
    host.advance(1);  // forget earlier taps
    log->clear();
    host.tap({50, 50}, 0.05);
    host.advance(c.gap);
    host.tap(c.second, 0.05);
    // The entries are: 0 is the first tap's began, 1 its ended, 2 the second tap's began, and 3
    // its ended. So at(2) shows the tap count that the second touch was given as it began.
    ASSERT_EQ(log->size(), 4u);
    // Appended, not "x" + std::string: GCC 12 at -O3 warns wrongly (-Wrestrict) about that.
    std::string tapCount = "x";
    tapCount += std::to_string(c.expected);
    EXPECT_EQ(log->at(2).substr(log->at(2).size() - 2), tapCount);
  }
  host.advance(1);
  log->clear();
  // The double tap and one more quick tap at the same spot make the third tap's ended entry report
  // x3.
  host.doubleTap({20, 20});
  host.advance(0.1);
  host.tap({20, 20});
  EXPECT_EQ(log->back(), "left ended 0@20.0,20.0 x3");
}

TEST_F(TouchFixture, ADragIsNotATapForTheNextTouch) {
  host.drag({50, 50}, {100, 50}, 2, 0.1);
  host.advance(0.05);
  // This tap lands where the drag ended, 0.05 s later, yet it counts as x1, so the end of a drag
  // is not taken as an earlier tap.
  host.tap({100, 50});
  EXPECT_EQ(log->back(), "left ended 0@100.0,50.0 x1");
}

TEST_F(TouchFixture, SeveralFingersGoToTheirOwnViewsInOneEvent) {
  // Only left accepts several fingers. The two fingers in the first event land on different views.
  left->setMultipleTouchEnabled(true);
  size_t allTouches = 0;
  host.touches({{0, {10, 10}, ui::TouchPhase::Began}, {1, {200, 10}, ui::TouchPhase::Began}});
  // Only finger 1 moves, so left logs no moved entry. Right reports x = 210 - 160 = 50.
  host.touches({{1, {210, 10}, ui::TouchPhase::Moved}});
  // This is read while both fingers are down: the application tracks both at once, even though
  // they are on different views.
  allTouches = ui::Application::shared()->activeTouches().size();
  host.touches({{0, {10, 10}, ui::TouchPhase::Ended}, {1, {210, 10}, ui::TouchPhase::Ended}});
  EXPECT_EQ(allTouches, 2u);
  // Within each shared event, left's entry comes before right's.
  EXPECT_EQ(*log,
            (Log{"left began 0@10.0,10.0 x1", "right began 1@40.0,10.0 x1", "right moved 1@50.0,10.0 x1",
                 "left ended 0@10.0,10.0 x1", "right ended 1@50.0,10.0 x1"}));
}

// Left accepts one touch only. Finger 1 begins inside left while finger 0 is down, and nothing is
// logged for it: not its begin, its move or its lift.
TEST_F(TouchFixture, ASecondFingerOnASingleTouchViewIsDropped) {
  host.touchDown({10, 10}, 0);
  host.touchDown({20, 20}, 1);
  host.touchMove({25, 25}, 1);
  host.touchUp({25, 25}, 1);
  host.touchUp({10, 10}, 0);
  EXPECT_EQ(*log, (Log{"left began 0@10.0,10.0 x1", "left ended 0@10.0,10.0 x1"}));
  log->clear();
  left->setMultipleTouchEnabled(true);
  // Once several touches are enabled, two fingers beginning together on left give two began
  // entries.
  host.touches({{0, {10, 10}, ui::TouchPhase::Began}, {1, {20, 20}, ui::TouchPhase::Began}});
  EXPECT_EQ(log->size(), 2u);
}

TEST_F(TouchFixture, RemovingAViewCancelsItsTouchesAndLaterMovesAreDropped) {
  auto inner = std::make_shared<RecordingView>(Rect(10, 10, 50, 50), "inner", log);
  left->addSubview(inner);
  // (20,20) in the window is inside inner, at inner's (10,10).
  host.touchDown({20, 20});
  left->removeFromSuperview();  // the touch's view goes with its superview
  host.touchMove({30, 30});
  host.touchUp({30, 30});
  // The cancelled entry reports the last location the touch had in inner. The move and lift that
  // came after the removal log nothing.
  EXPECT_EQ(*log, (Log{"inner began 0@10.0,10.0 x1", "inner cancelled 0@10.0,10.0 x1"}));
  // Lifting the dropped finger still clears it from the active touches.
  EXPECT_TRUE(ui::Application::shared()->activeTouches().empty());
  // The finger is free again after its lift.
  host.touchDown({200, 20});
  // Finger 0 is reused for a new touch that begins on right, at (40,20) in right's space.
  EXPECT_EQ(log->back(), "right began 0@40.0,20.0 x1");
}

TEST_F(TouchFixture, AGestureCanTakeATouchOver) {
  host.touchDown({20, 20});
  // This takes a copy of the active touches while the one finger is down, so front() below still
  // refers to that touch.
  auto touches = ui::Application::shared()->activeTouches();
  ASSERT_EQ(touches.size(), 1u);
  // The cancel is sent straight to the application. It marks the phase and sends touchesCancelled
  // to left, and the lift that follows logs nothing.
  ui::Application::shared()->cancelTouch(touches.front());
  EXPECT_EQ(touches.front()->phase(), ui::TouchPhase::Cancelled);
  host.touchUp({20, 20});
  EXPECT_EQ(*log, (Log{"left began 0@20.0,20.0 x1", "left cancelled 0@20.0,20.0 x1"}));
}

TEST_F(TouchFixture, IgnoringInteractionDropsTouchesThatBeginMeanwhile) {
  auto app = ui::Application::shared();
  // Ignoring is counted: two begins need two ends. Both taps below, made at counts 2 and 1, are
  // dropped.
  app->beginIgnoringInteractionEvents();
  app->beginIgnoringInteractionEvents();
  host.tap({10, 10});
  app->endIgnoringInteractionEvents();
  host.tap({10, 10});
  EXPECT_TRUE(log->empty());
  EXPECT_TRUE(app->isIgnoringInteractionEvents());
  app->endIgnoringInteractionEvents();
  app->endIgnoringInteractionEvents();  // one too many: logged and ignored
  // The extra end leaves the count at zero, not below it, so one further end is not needed to
  // resume.
  EXPECT_FALSE(app->isIgnoringInteractionEvents());
  // A touch that began before the switch goes on to its end.
  host.touchDown({10, 10});
  app->beginIgnoringInteractionEvents();
  host.touchUp({10, 10});
  app->endIgnoringInteractionEvents();
  // The touch began while events were accepted, so its ended entry still arrives even though
  // ignoring was switched on in between.
  EXPECT_EQ(*log, (Log{"left began 0@10.0,10.0 x1", "left ended 0@10.0,10.0 x1"}));
}

// Touches that a view does not handle travel up to its controller, then the superview.
TEST(ResponderChain, UnhandledTouchesReachTheControllerThenTheSuperview) {
  host::HeadlessHost host(1);
  auto log = std::make_shared<Log>();
  // Handler overrides only touchesBegan. Any other phase sent to the controller goes on to the
  // next responder.
  struct Handler : ui::ViewController {
    std::shared_ptr<Log> log;
    void touchesBegan(const ui::TouchSet&, const ui::Event&) override { log->push_back("controller began"); }
  };
  auto window = ui_test::makeKeyWindow();
  auto container = std::make_shared<RecordingView>(Rect(0, 0, 320, 480), "container", log);
  window->addSubview(container);
  auto controller = std::make_shared<Handler>();
  controller->log = log;
  auto plain = std::make_shared<ui::View>(Rect(0, 0, 100, 100));
  // Plain becomes the controller's view and is then placed inside container.
  controller->setView(plain);
  container->addSubview(plain);
  auto inner = std::make_shared<ui::View>(Rect(0, 0, 10, 10));
  plain->addSubview(inner);

  // enclosingViewController walks up from inner to plain's controller. viewController() answers
  // only for the view that is itself a controller's view, so inner gets nullptr.
  EXPECT_EQ(inner->enclosingViewController(), controller);
  EXPECT_EQ(plain->viewController(), controller);
  EXPECT_EQ(inner->viewController(), nullptr);
  // The controller's next responder is the superview of its view.
  EXPECT_EQ(controller->nextResponder(), container);
  EXPECT_EQ(window->nextResponder(), ui::Application::shared());

  host.touchDown({5, 5});  // inner -> plain -> controller
  host.touchMove({6, 6});  // the controller does not handle moves -> container
  // Inner and plain are plain views. The begin stops at the controller, so container logs no
  // began. The move passes through to container, whose origin is (0,0), so it reports (6,6).
  EXPECT_EQ(*log, (Log{"controller began", "container moved 0@6.0,6.0 x1"}));
  host.touchUp({6, 6});
}

// The system's window looks at every event on its way and hears the shake.
TEST(Motion, ShakeGoesThroughSendEventToTheWindowUnlessAResponderTakesIt) {
  host::HeadlessHost host(1);
  auto log = std::make_shared<Log>();
  // ShakeWindow logs each event as it passes through sendEvent and then hands the event to the
  // base class, so delivery goes on.
  struct ShakeWindow : ui::Window {
    using Window::Window;
    std::shared_ptr<Log> log;
    void sendEvent(const ui::Event& event) override {
      log->push_back(event.type() == ui::EventType::Touches
                         ? "event touches " + std::to_string(event.allTouches().size())
                         : "event motion");
      Window::sendEvent(event);
    }
    void motionEnded(ui::MotionType motion, const ui::Event&) override {
      if (motion == ui::MotionType::Shake) log->push_back("window shake");
    }
  };
  auto window = std::make_shared<ShakeWindow>(ui::Screen::main().bounds());
  window->log = log;
  window->makeKeyAndVisible();
  // The shake sends two motion events through sendEvent. The window's motionEnded logs the shake
  // after the second, because sendEvent logs before forwarding.
  host.shake();
  // No view other than the window lies under (10,10). The tap sends two touch events with one
  // touch each.
  host.tap({10, 10});
  EXPECT_EQ(*log,
            (Log{"event motion", "event motion", "window shake", "event touches 1", "event touches 1"}));
}

TEST(TextInput, TypedTextAndKeysGoToTheFirstResponder) {
  host::HeadlessHost host(1);
  // Field can become first responder and records what it is sent: inserted text, marked text and a
  // count of backward deletes.
  struct Field : ui::View {
    using View::View;
    std::string text, marked;
    int deletes = 0;
    bool canBecomeFirstResponder() const override { return true; }
    void insertText(const std::string& t) override { text += t; }
    void setMarkedText(const std::string& t, int) override { marked = t; }
    void deleteBackward() override { ++deletes; }
  };
  auto window = ui_test::makeKeyWindow();
  auto field = std::make_shared<Field>(Rect(0, 0, 100, 30));
  auto other = std::make_shared<Field>(Rect(0, 40, 100, 30));
  window->addSubview(field);
  window->addSubview(other);
  // The text typed here is not kept anywhere: field's text below holds only what was typed after
  // it became first responder.
  host.typeText("lost");  // no first responder yet
  EXPECT_TRUE(field->becomeFirstResponder());
  EXPECT_TRUE(field->isFirstResponder());
  host.typeText("h\xC3\xA9");
  host.setMarkedText("\xE3\x81\x8B", 1);
  host.pressKey(ui::Key::Backspace);
  // The typed bytes reach insertText unchanged.
  EXPECT_EQ(field->text, "h\xC3\xA9");
  EXPECT_EQ(field->marked, "\xE3\x81\x8B");
  EXPECT_EQ(field->deletes, 1);
  // A second view becoming first responder makes the first one resign.
  EXPECT_TRUE(other->becomeFirstResponder());
  EXPECT_FALSE(field->isFirstResponder());
  other->removeFromSuperview();  // leaving the window resigns
  // After the resignation no other view takes over: the first responder is empty.
  EXPECT_EQ(ui::Application::shared()->firstResponder(), nullptr);
  // The window is a plain ui::Window, so it cannot become first responder.
  EXPECT_FALSE(window->becomeFirstResponder());  // a plain view cannot
}

}  // namespace

namespace {

TEST(ApplicationLife, DelegateHearsLaunchTerminationOnceAndMemoryWarnings) {
  host::HeadlessHost host(1);
  struct Delegate : ui::ApplicationDelegate {
    ui_test::Log log;
    void applicationDidFinishLaunching(ui::Application&) override { log.push_back("launched"); }
    void applicationWillTerminate(ui::Application&) override { log.push_back("terminating"); }
    void applicationDidReceiveMemoryWarning(ui::Application&) override { log.push_back("memory"); }
  };
  auto delegate = std::make_shared<Delegate>();
  auto app = ui::Application::shared();
  app->setDelegate(delegate);
  // The delegate is set before finishLaunching, so it hears the launch.
  app->finishLaunching();
  app->receiveMemoryWarning();
  app->terminate();
  app->terminate();  // a window close and a signal can both ask
  // Both terminate calls happened, but "terminating" appears once.
  EXPECT_EQ(delegate->log, (ui_test::Log{"launched", "memory", "terminating"}));
}

}  // namespace
