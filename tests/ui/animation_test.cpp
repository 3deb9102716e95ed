// Property animations on the virtual clock: model and presentation values, curves, chains, interruption,
// block-style options, repeating rotations and transitions' completions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>

#include "platform/core/run_loop.h"
#include "platform/ui/animation_math.h"
#include "platform/ui/animations.h"
#include "tests/ui/ui_test_support.h"

namespace {

using gfx::Point;
using gfx::Rect;

double now() {
  return core::RunLoop::main().now();
}

struct AnimationFixture : ::testing::Test {
  host::HeadlessHost host{1};
  std::shared_ptr<ui::Window> window = ui_test::makeKeyWindow();
  std::shared_ptr<ui::View> view = std::make_shared<ui::View>(Rect(0, 0, 100, 100));
  void SetUp() override { window->addSubview(view); }
};

struct Stop {
  std::string name;
  bool finished;
  int context;
  double time;
  friend bool operator==(const Stop&, const Stop&) = default;
};
std::ostream& operator<<(std::ostream& out, const Stop& s) {
  return out << s.name << (s.finished ? " finished " : " stopped ") << s.context << " at " << s.time;
}

TEST_F(AnimationFixture, ModelChangesAtOnceWhileThePresentationMoves) {
  ui::beginAnimations("slide");
  ui::setAnimationDuration(1);
  ui::setAnimationCurve(ui::AnimationCurve::Linear);
  view->setCenter({150, 50});
  view->setAlpha(0);
  view->setTransform(gfx::AffineTransform::rotation(M_PI / 2));
  ui::commitAnimations();
  EXPECT_EQ(view->center(), (Point{150, 50}));
  EXPECT_EQ(view->alpha(), 0);
  EXPECT_EQ(view->presentationCenter(), (Point{50, 50}));
  host.advance(0.25);
  EXPECT_NEAR(view->presentationCenter().x, 75, 1e-9);
  EXPECT_NEAR(view->presentationAlpha(), 0.75, 1e-9);
  // The transform turns (a quarter of a right angle now) instead of shrinking through the middle.
  const gfx::AffineTransform t = view->presentationTransform();
  EXPECT_NEAR(std::atan2(t.b, t.a), M_PI / 8, 1e-9);
  EXPECT_NEAR(std::hypot(t.a, t.b), 1, 1e-9);
  host.advance(1);
  EXPECT_FALSE(view->hasAnimations());
  EXPECT_EQ(view->presentationCenter(), (Point{150, 50}));
}

TEST(AnimationCurves, EaseAndLinearShapes) {
  struct Case {
    ui::AnimationCurve curve;
    double atQuarter;  // eased progress at a quarter of the time
  } cases[] = {
      {ui::AnimationCurve::Linear, 0.25},
      {ui::AnimationCurve::EaseIn, 0.0935},
      {ui::AnimationCurve::EaseOut, 0.3781},
      {ui::AnimationCurve::EaseInOut, 0.1291},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.curve));
    EXPECT_NEAR(ui::applyCurve(c.curve, 0.25), c.atQuarter, 2e-3);
    EXPECT_EQ(ui::applyCurve(c.curve, 0), 0);
    EXPECT_EQ(ui::applyCurve(c.curve, 1), 1);
    EXPECT_EQ(ui::applyCurve(c.curve, 1.5), 1);
  }
  EXPECT_NEAR(ui::applyCurve(ui::AnimationCurve::EaseInOut, 0.5), 0.5, 1e-6);
}

// Each step starts the next from its did-stop callback, as the shake screen does.
TEST_F(AnimationFixture, ChainedStepsStopInOrderWithTheirNamesAndContexts) {
  std::vector<Stop> stops;
  std::function<void(int)> step = [&](int i) {
    ui::beginAnimations("step" + std::to_string(i), ui::AnimationContext(i * 10));
    ui::setAnimationDuration(0.1 * i);
    ui::setAnimationDelay(i == 2 ? 0.05 : 0);
    ui::setAnimationDidStop(
        [&, i](const std::string& name, bool finished, const ui::AnimationContext& context) {
          stops.push_back({name, finished, std::any_cast<int>(context), now()});
          if (i < 3) step(i + 1);
        });
    view->setCenter({50.0 + 10 * i, 50});
    ui::commitAnimations();
  };
  const double start = now();
  step(1);
  host.advance(0.05);
  EXPECT_TRUE(stops.empty());
  host.advance(2);
  ASSERT_EQ(stops.size(), 3u);
  const Stop expected[] = {
      {"step1", true, 10, start + 0.1}, {"step2", true, 20, start + 0.35}, {"step3", true, 30, start + 0.65}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(stops[i].name, expected[i].name);
    EXPECT_EQ(stops[i].finished, expected[i].finished);
    EXPECT_EQ(stops[i].context, expected[i].context);
    EXPECT_NEAR(stops[i].time, expected[i].time, 1e-9) << stops[i];
  }
  EXPECT_EQ(view->presentationCenter(), (Point{80, 50}));
}

TEST_F(AnimationFixture, DuringItsDelayAnAnimationShowsTheOldValue) {
  ui::animate(0.2, 0.3, ui::AnimationOptionCurveLinear, [&] { view->setAlpha(0); });
  host.advance(0.2);
  EXPECT_EQ(view->presentationAlpha(), 1);
  host.advance(0.2);
  EXPECT_NEAR(view->presentationAlpha(), 0.5, 1e-9);
}

// Two ways an animation is cut short; both report not finished and the next one runs to its end.
TEST_F(AnimationFixture, AnInterruptedAnimationReportsNotFinished) {
  struct Case {
    const char* name;
    bool byRemoval;
  } cases[] = {{"a new animation of the same property", false}, {"the view leaving the window", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->addSubview(view);
    std::vector<Stop> stops;
    auto record = [&](const std::string& name, bool finished, const ui::AnimationContext&) {
      stops.push_back({name, finished, 0, now()});
    };
    const double start = now();
    ui::beginAnimations("first");
    ui::setAnimationDuration(1);
    ui::setAnimationDidStop(record);
    view->setAlpha(0.2);
    ui::commitAnimations();
    host.advance(0.5);
    if (c.byRemoval) {
      view->removeFromSuperview();
    } else {
      ui::beginAnimations("second");
      ui::setAnimationDuration(1);
      ui::setAnimationDidStop(record);
      view->setAlpha(1);
      ui::commitAnimations();
    }
    host.advance(3);
    ASSERT_GE(stops.size(), 1u);
    EXPECT_EQ(stops[0], (Stop{"first", false, 0, start + 0.5}));
    if (!c.byRemoval) {
      ASSERT_EQ(stops.size(), 2u);
      EXPECT_EQ(stops[1], (Stop{"second", true, 0, start + 1.5}));
    }
  }
}

TEST_F(AnimationFixture, AGroupWithAnInterruptedMemberEndsOnTimeAsNotFinished) {
  bool finished = true;
  double ended = -1;
  const double start = now();
  ui::animate(
      1,
      [&] {
        view->setAlpha(0);
        view->setCenter({0, 0});
      },
      [&](bool f) {
        finished = f;
        ended = now();
      });
  host.advance(0.2);
  ui::animate(0.1, [&] { view->setAlpha(1); });
  host.advance(2);
  EXPECT_FALSE(finished);
  EXPECT_NEAR(ended, start + 1, 1e-9);
}

TEST_F(AnimationFixture, BeginningFromTheCurrentStateContinuesFromTheScreen) {
  for (bool fromCurrent : {false, true}) {
    SCOPED_TRACE(fromCurrent);
    ui::performWithoutAnimation([&] { view->setCenter({0, 0}); });
    ui::animate(1, 0, ui::AnimationOptionCurveLinear, [&] { view->setCenter({100, 0}); });
    host.advance(0.5);
    ui::animate(1, 0,
                ui::AnimationOptionCurveLinear |
                    (fromCurrent ? ui::AnimationOptionBeginFromCurrentState : ui::AnimationOptionNone),
                [&] {
                  view->setCenter({200, 0});
                });
    // From the screen (50) or from the old target (100).
    EXPECT_NEAR(view->presentationCenter().x, fromCurrent ? 50 : 100, 1e-9);
    host.advance(2);
  }
}

TEST_F(AnimationFixture, ViewsMadeInsideAnAnimationTakeTheirFirstValuesAtOnce) {
  struct Faded : ui::View {
    explicit Faded(const Rect& frame) : View(frame) { setAlpha(0.5); }
  };
  std::shared_ptr<Faded> made;
  ui::animate(1, [&] {
    made = std::make_shared<Faded>(Rect(0, 0, 10, 10));
    window->addSubview(made);
  });
  EXPECT_FALSE(made->hasAnimations());
  EXPECT_EQ(made->presentationAlpha(), 0.5);
}

TEST_F(AnimationFixture, AGroupThatChangesNothingEndsOnTheNextTurn) {
  int calls = 0;
  bool finished = false;
  ui::animate(
      5, [] {},
      [&](bool f) {
        ++calls;
        finished = f;
      });
  EXPECT_EQ(calls, 0);
  host.runPending();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(finished);
}

TEST_F(AnimationFixture, BlockAnimationsKeepMovingViewsUntouchableUnlessAllowed) {
  ui::animate(1, [&] { view->setCenter({60, 60}); });
  EXPECT_EQ(window->hitTest({60, 60}, nullptr), window);
  host.advance(1.1);
  EXPECT_EQ(window->hitTest({60, 60}, nullptr), view);
  ui::animate(1, 0, ui::AnimationOptionAllowUserInteraction, [&] { view->setCenter({70, 70}); });
  EXPECT_EQ(window->hitTest({70, 70}, nullptr), view);
}

TEST_F(AnimationFixture, ARepeatingRotationTurnsUntilRemoved) {
  std::vector<bool> completions;
  ui::RotationAnimation spin;
  spin.fromAngle = 0;
  spin.toAngle = 2 * M_PI;
  spin.duration = 1;
  view->addRotationAnimation("spin", spin, [&](bool f) { completions.push_back(f); });
  host.advance(2.25);
  const gfx::AffineTransform t = view->presentationTransform();
  EXPECT_NEAR(std::atan2(t.b, t.a), M_PI / 2, 1e-9);
  EXPECT_EQ(view->transform(), gfx::AffineTransform());  // the model does not turn
  EXPECT_TRUE(view->hasAnimation("spin"));
  view->removeAnimation("spin");
  EXPECT_FALSE(view->hasAnimation("spin"));
  EXPECT_EQ(view->presentationTransform(), gfx::AffineTransform());
  EXPECT_EQ(completions, std::vector<bool>{false});
  // A finite one ends by itself, finished.
  spin.repeatCount = 2;
  view->addRotationAnimation("twice", spin, [&](bool f) { completions.push_back(f); });
  host.advance(2.5);
  EXPECT_FALSE(view->hasAnimation("twice"));
  EXPECT_EQ(completions, (std::vector<bool>{false, true}));
}

TEST_F(AnimationFixture, TransitionsTakeTheirDurationAndReportCompletion) {
  const ui::TransitionKind kinds[] = {ui::TransitionKind::Fade,         ui::TransitionKind::Push,
                                      ui::TransitionKind::Cover,        ui::TransitionKind::Uncover,
                                      ui::TransitionKind::FlipFromLeft, ui::TransitionKind::FlipFromRight,
                                      ui::TransitionKind::CurlUp,       ui::TransitionKind::CurlDown};
  for (auto kind : kinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    std::vector<std::pair<bool, double>> done;
    const double start = now();
    ui::transitionWithView(
        view, {kind, ui::Edge::Bottom, 0.5, ui::AnimationCurve::EaseInOut},
        [&] { view->setBackgroundColor(gfx::Color::black()); },
        [&](bool f) {
          done.push_back({f, now()});
        });
    host.advance(0.25);
    EXPECT_TRUE(view->isInTransition());
    host.captureScreen();  // draws a frame in the middle of it
    host.advance(0.5);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(done[0].first);
    EXPECT_NEAR(done[0].second, start + 0.5, 1e-9);
    EXPECT_FALSE(view->isInTransition());
  }
  // A transition replaced by another reports not finished.
  std::vector<bool> done;
  view->addTransition({ui::TransitionKind::Fade, ui::Edge::Left, 1, ui::AnimationCurve::Linear},
                      [&](bool f) { done.push_back(f); });
  view->addTransition({ui::TransitionKind::Fade, ui::Edge::Left, 1, ui::AnimationCurve::Linear},
                      [&](bool f) { done.push_back(f); });
  host.advance(1.5);
  EXPECT_EQ(done, (std::vector<bool>{false, true}));
}

TEST_F(AnimationFixture, ABeginCommitTransitionEndsWithItsGroup) {
  std::vector<Stop> stops;
  auto panel = std::make_shared<ui::View>(Rect(0, 0, 50, 50));
  const double start = now();
  ui::beginAnimations("flip", ui::AnimationContext(7));
  ui::setAnimationDuration(0.3);
  ui::setAnimationTransition(ui::TransitionKind::FlipFromLeft, view);
  ui::setAnimationDidStop([&](const std::string& name, bool finished, const ui::AnimationContext& context) {
    stops.push_back({name, finished, std::any_cast<int>(context), now()});
  });
  view->addSubview(panel);
  ui::commitAnimations();
  host.advance(0.2);
  EXPECT_TRUE(view->isInTransition());
  host.advance(0.2);
  EXPECT_FALSE(view->isInTransition());
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0], (Stop{"flip", true, 7, start + 0.3}));
}

TEST_F(AnimationFixture, FramesAreDrawnWhileSomethingMovesAndNotAfter) {
  host.captureScreen();
  const int before = host.framesDrawn();
  host.advance(1);
  EXPECT_EQ(host.framesDrawn(), before);  // nothing changed, nothing drawn
  ui::animate(0.5, [&] { view->setCenter({200, 200}); });
  host.advance(1);
  const int during = host.framesDrawn() - before;
  EXPECT_GE(during, 25);  // about 60 a second while it moves
  EXPECT_LE(during, 35);
  host.advance(1);
  EXPECT_EQ(host.framesDrawn() - before, during);
  EXPECT_FALSE(ui::anyAnimationRunning());
}

// A spinner in a panel that is not shown draws no frames, whichever way the panel is not shown; shown
// again it stands where the clock has turned it, and a panel fading out leaves nothing of it behind.
TEST_F(AnimationFixture, ASpinnerNothingShowsDrawsNoFrames) {
  view->setFrame(Rect(0, 0, 200, 200));
  auto spinner = std::make_shared<ui::View>(Rect(80, 80, 40, 40));
  spinner->setBackgroundColor(gfx::Color{1, 0, 0, 1});
  view->addSubview(spinner);
  ui::RotationAnimation spin;
  spin.toAngle = 2 * M_PI;
  spin.duration = 1;
  const double start = now();
  spinner->addRotationAnimation("spin", spin);
  const uint32_t red = 0xffff0000, black = 0xff000000;
  // Right of the square's edge (x 120), inside its corner once it has turned by more than 37 degrees (a
  // frame is up to a sixtieth of a second, 6 degrees, older than the clock).
  const Point corner{124, 100}, middle{100, 100};

  struct Way {
    const char* name;
    std::function<void(bool)> hide;
  };
  const Way ways[] = {
      {"panel hidden", [&](bool on) { view->setHidden(on); }},
      {"panel at alpha 0", [&](bool on) { view->setAlpha(on ? 0 : 1); }},
      {"spinner hidden", [&](bool on) { spinner->setHidden(on); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    way.hide(true);
    EXPECT_EQ(ui_test::pixel(host.captureScreen(), middle), black);
    const int before = host.framesDrawn();
    host.advance(1);
    EXPECT_EQ(host.framesDrawn(), before) << "no frame for what nobody sees";
    EXPECT_TRUE(spinner->hasAnimation("spin"));

    way.hide(false);
    // On to an eighth of a turn: the corner sticks out.
    host.advance(1.125 - std::fmod(now() - start, 1.0));
    EXPECT_GE(host.framesDrawn() - before, 5) << "frames again once shown";
    const gfx::ImagePtr shown = host.captureScreen();
    EXPECT_EQ(ui_test::pixel(shown, middle), red);
    EXPECT_EQ(ui_test::pixel(shown, corner), red);
  }

  ui::animate(0.5, [&] { view->setAlpha(0); });
  host.advance(0.6);
  EXPECT_EQ(ui_test::pixel(host.captureScreen(), middle), black) << "nothing left of the faded spinner";
  const int faded = host.framesDrawn();
  host.advance(1);
  EXPECT_EQ(host.framesDrawn(), faded);
}

}  // namespace
