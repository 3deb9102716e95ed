// Entrance and exit animations: start states, end states, durations and the order completions arrive in.
#include "foundation/ui/view_animations.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/ui/rect_arithmetic.h"
#include "tests/foundation/ui/ui_kit_test_support.h"

namespace {

using gfx::AffineTransform;
using gfx::Rect;
using quilt_test::expectTransformNear;

struct ViewAnimations : quilt_test::HeadlessScreen {
  std::shared_ptr<ui::View> view = std::make_shared<ui::View>(Rect(20, 40, 100, 50));
  std::vector<std::string> log;
  double start = 0;
  void SetUp() override {
    window->addSubview(view);
    start = now();
  }
  ui::AnimationCompletion record(const std::string& name) {
    return [this, name](bool finished) {
      char at[32];
      std::snprintf(at, sizeof at, " %.2f", now() - start);
      log.push_back(name + (finished ? " finished" : " stopped") + at);
    };
  }
};

TEST_F(ViewAnimations, PopInRunsThreeStagesAndCompletesOnceAfterTheLast) {
  view->setAlpha(0.5);
  quilt::animatePopIn(view, 10, 20, true, 0.3, record("pop"));
  // The start state is set before anything moves; the model jumps to the first stage's target.
  expectTransformNear(view->presentationTransform(), quilt::scaleAboutPoint(0.01, 0.01, 10, 20));
  EXPECT_EQ(view->presentationAlpha(), 0);
  expectTransformNear(view->transform(), quilt::scaleAboutPoint(1.1, 1.1, 10, 20));
  host.advance(0.2);
  expectTransformNear(view->transform(), quilt::scaleAboutPoint(0.9, 0.9, 10, 20));
  EXPECT_EQ(view->alpha(), 1);
  host.advance(0.15);
  expectTransformNear(view->transform(), AffineTransform::identity());
  EXPECT_TRUE(log.empty());
  host.advance(0.149);
  EXPECT_TRUE(log.empty());
  host.advance(0.002);
  EXPECT_EQ(log, std::vector<std::string>{"pop finished 0.50"});
  host.advance(1);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(ViewAnimations, EveryFunctionAcceptsANullCompletionAndEndsWhereItShould) {
  struct Case {
    const char* name;
    std::function<void(const std::shared_ptr<ui::View>&)> run;
    AffineTransform endTransform;
    double endAlpha;
  };
  const Case cases[] = {
      {"pop in", [](auto& v) { quilt::animatePopIn(v, 0, 0, true, 0.3, nullptr); }, {}, 1},
      {"zoom in", [](auto& v) { quilt::animateZoomIn(v, 5, 5, true, 0.3, nullptr); }, {}, 1},
      {"zoom out", [](auto& v) { quilt::animateZoomOut(v, 5, 5, true, 0.3, nullptr); },
       quilt::scaleAboutPoint(0.1, 0.1, 5, 5), 0},
      {"fade in", [](auto& v) { quilt::animateFadeIn(v, 0.3, nullptr); }, {}, 1},
      {"fade out", [](auto& v) { quilt::animateFadeOut(v, 0.3, nullptr); }, {}, 0},
      {"slide in right", [](auto& v) { quilt::animateSlideInFromRight(v, 0.3, nullptr); }, {}, 1},
      {"slide out right", [](auto& v) { quilt::animateSlideOutToRight(v, 0.3, nullptr); },
       AffineTransform::translation(100, 0), 1},
      {"slide in left", [](auto& v) { quilt::animateSlideInFromLeft(v, 0.3, nullptr); }, {}, 1},
      {"slide out left", [](auto& v) { quilt::animateSlideOutToLeft(v, 0.3, nullptr); },
       AffineTransform::translation(-120, 0), 1},
      {"slide in bottom", [](auto& v) { quilt::animateSlideInFromBottom(v, 0.3, nullptr); }, {}, 1},
      {"slide out bottom", [](auto& v) { quilt::animateSlideOutToBottom(v, 0.3, nullptr); },
       AffineTransform::translation(0, 90), 1},
      {"slide in offset", [](auto& v) { quilt::animateSlideInFromOffset(v, 0.3, -30, nullptr); }, {}, 1},
      {"slide out offset", [](auto& v) { quilt::animateSlideOutByOffset(v, 0.3, -30, nullptr); },
       AffineTransform::translation(0, -30), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->setTransform(AffineTransform::identity());
    view->setAlpha(1);
    c.run(view);
    host.advance(0.6);
    EXPECT_FALSE(view->hasAnimations());
    expectTransformNear(view->presentationTransform(), c.endTransform);
    EXPECT_NEAR(view->presentationAlpha(), c.endAlpha, 1e-9);
  }
}

TEST_F(ViewAnimations, SlideInsStartOffScreenByTheFrameTheViewHadWhenCalled) {
  struct Case {
    const char* name;
    std::function<void()> run;
    AffineTransform start;
  };
  const Case cases[] = {
      {"left", [&] { quilt::animateSlideInFromLeft(view, 0.3, nullptr); },
       AffineTransform::translation(-120, 0)},
      {"right", [&] { quilt::animateSlideInFromRight(view, 0.3, nullptr); },
       AffineTransform::translation(100, 0)},
      {"bottom", [&] { quilt::animateSlideInFromBottom(view, 0.3, nullptr); },
       AffineTransform::translation(0, 90)},
      {"offset", [&] { quilt::animateSlideInFromOffset(view, 0.3, 25, nullptr); },
       AffineTransform::translation(0, 25)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->setTransform(AffineTransform::identity());
    c.run();
    expectTransformNear(view->presentationTransform(), c.start);
    host.advance(0.15);
    // Eased out: more than half of the way after half of the time.
    EXPECT_LT(std::hypot(view->presentationTransform().tx, view->presentationTransform().ty),
              0.5 * std::hypot(c.start.tx, c.start.ty));
    host.advance(0.2);
    expectTransformNear(view->presentationTransform(), AffineTransform::identity());
  }
}

TEST_F(ViewAnimations, ZoomInFadesOnlyWhenAsked) {
  view->setAlpha(0.7);
  quilt::animateZoomIn(view, 50, 25, false, 0.4, nullptr);
  EXPECT_EQ(view->presentationAlpha(), 0.7);
  expectTransformNear(view->presentationTransform(), quilt::scaleAboutPoint(0.1, 0.1, 50, 25));
  host.advance(0.5);
  EXPECT_EQ(view->alpha(), 0.7);

  quilt::animateZoomIn(view, 50, 25, true, 0.4, nullptr);
  EXPECT_EQ(view->presentationAlpha(), 0);
  host.advance(0.2);
  const double halfway = view->presentationAlpha();
  EXPECT_GT(halfway, 0.5);
  EXPECT_LT(halfway, 1);
  host.advance(0.21);
  EXPECT_EQ(view->presentationAlpha(), 1);
}

TEST_F(ViewAnimations, CompletionsArriveInTheOrderTheAnimationsEnd) {
  auto other = std::make_shared<ui::View>(Rect(0, 0, 10, 10));
  window->addSubview(other);
  quilt::animateFadeOut(view, 0.4, record("fade out"));
  quilt::animateSlideInFromRight(other, 0.1, record("slide in"));
  auto third = std::make_shared<ui::View>(Rect(0, 0, 5, 5));
  window->addSubview(third);
  quilt::animatePopIn(third, 0, 0, false, 0.15, record("pop in"));
  host.advance(1);
  EXPECT_EQ(log, (std::vector<std::string>{"slide in finished 0.10", "pop in finished 0.25",
                                           "fade out finished 0.40"}));
}

TEST_F(ViewAnimations, AnExitInterruptedByAnEntranceReportsNotFinished) {
  quilt::animateSlideOutToBottom(view, 0.3, record("out"));
  host.advance(0.1);
  quilt::animateSlideInFromBottom(view, 0.3, record("in"));
  host.advance(0.5);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "out stopped 0.10");
  EXPECT_EQ(log[1], "in finished 0.40");
}

}  // namespace
