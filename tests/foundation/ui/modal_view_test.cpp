// The modal panel: entrance and exit styles, touches off while it moves, appearance calls, the overlay
// view lifted in and put back; the alert with a completion.
#include "foundation/ui/modal_view.h"

#include <gtest/gtest.h>

#include "foundation/ui/alert_with_completion.h"
#include "foundation/ui/rect_arithmetic.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/view_controller.h"
#include "tests/foundation/ui/ui_kit_test_support.h"

namespace {

using gfx::AffineTransform;
using gfx::Rect;
using quilt::UTModalView;
using quilt_test::expectTransformNear;

// Records each appearance callback by name, in the order the panel makes them, so a test can
// compare the whole sequence at once.
class AppearanceLog : public quilt::UTModalViewDelegate {
 public:
  void modalViewWillAppear(UTModalView&) override { steps.push_back("willAppear"); }
  void modalViewDidAppear(UTModalView&) override { steps.push_back("didAppear"); }
  void modalViewWillDisappear(UTModalView&) override { steps.push_back("willDisappear"); }
  void modalViewDidDisappear(UTModalView&) override { steps.push_back("didDisappear"); }
  std::vector<std::string> steps;
};

// Each test starts with a root view controller installed on the headless window; show() puts a
// panel in that controller's view unless the panel is told to attach to the window.
struct ModalViews : quilt_test::HeadlessScreen {
  std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
  std::shared_ptr<AppearanceLog> log = std::make_shared<AppearanceLog>();
  void SetUp() override { window->setRootViewController(root); }
};

TEST_F(ModalViews, EachStyleEntersAndLeavesWithItsMirror) {
  using Type = UTModalView::AppearType;
  // enterStart is the presentation transform right after show(), exitEnd the model transform once
  // dismiss() has set its end state, and exitAlpha the alpha it leaves with: 0 for the scaling and
  // fading styles, 1 for the slides.
  struct Case {
    Type type;
    AffineTransform enterStart, exitEnd;
    double exitAlpha;
  };
  // A 320 x 200 panel at y 280 (max y 480) with its spring centre at (160, 100) and a 44-point bar.
  const Case cases[] = {
      {Type::SlideFromBottom, AffineTransform::translation(0, 480), AffineTransform::translation(0, 480), 1},
      {Type::SlideFromRight, AffineTransform::translation(320, 0), AffineTransform::translation(320, 0), 1},
      {Type::SlideFromLeft, AffineTransform::translation(-320, 0), AffineTransform::translation(-320, 0), 1},
      {Type::PopIn, quilt::scaleAboutPoint(0.01, 0.01, 160, 100), quilt::scaleAboutPoint(0.1, 0.1, 160, 100),
       0},
      {Type::Zoom, quilt::scaleAboutPoint(0.1, 0.1, 160, 100), quilt::scaleAboutPoint(0.1, 0.1, 160, 100), 0},
      {Type::Fade, AffineTransform::identity(), AffineTransform::identity(), 0},
      {Type::SlideByBarHeight, AffineTransform::translation(0, 44), AffineTransform::translation(0, 44), 1},
      {static_cast<Type>(9), AffineTransform::translation(0, 480), AffineTransform::translation(0, 480),
       1},  // unknown: bottom
  };
  // For SlideFromBottom the panel's max y is 280 + 200 = 480, so it starts and ends moved down by
  // 480; the sideways slides use the width 320 and SlideByBarHeight the bar height 44. PopIn
  // enters from a 0.01 scale but leaves at 0.1, and the unknown value 9 behaves as
  // SlideFromBottom.
  for (const Case& c : cases) {
    // The type as an integer names the failing style in the output.
    SCOPED_TRACE(static_cast<int>(c.type));
    auto panel = std::make_shared<UTModalView>(Rect(0, 280, 320, 200));
    panel->setAppearType(c.type);
    panel->setSpringCenter({160, 100});
    panel->setBarHeight(44);
    panel->setUnderColor(gfx::Color::black(0.5));
    panel->show();
    ASSERT_EQ(panel->superview(), root->view());
    expectTransformNear(panel->presentationTransform(), c.enterStart);
    // The dimming under view goes into the same superview with the panel's own frame.
    EXPECT_EQ(panel->underView()->superview(), root->view());
    EXPECT_EQ(panel->underView()->frame(), Rect(0, 280, 320, 200));
    // 0.6 s is past the entrance, so the presentation values have settled on the identity and full
    // alpha.
    host.advance(0.6);
    expectTransformNear(panel->presentationTransform(), AffineTransform::identity());
    EXPECT_EQ(panel->presentationAlpha(), 1);
    EXPECT_EQ(panel->underView()->presentationAlpha(), 1);

    panel->dismiss();
    // The exit takes about 0.3 s: at 0.29 s the model values already hold the end state while the
    // panel is still attached, and 0.02 s later both views are gone.
    host.advance(0.29);
    expectTransformNear(panel->transform(), c.exitEnd);
    EXPECT_NEAR(panel->alpha(), c.exitAlpha, 1e-9);
    // Kept in a local so the under view can still be checked once the panel has left.
    auto under = panel->underView();
    host.advance(0.02);
    EXPECT_EQ(panel->superview(), nullptr);
    EXPECT_EQ(under->superview(), nullptr);
  }
}

// The button lies above the panel, which starts at y 380, so a tap at (50, 50) that does not
// arrive shows that touches are off while the panel moves.
TEST_F(ModalViews, TouchesAreOffWhileItMovesAndAppearanceIsTold) {
  auto button = ui::Button::create(ui::ButtonType::Custom, Rect(0, 0, 100, 100));
  int taps = 0;
  button->addAction(ui::ControlEventTouchUpInside, [&](ui::Control&, const ui::Event*) { ++taps; });
  root->view()->addSubview(button);

  auto panel = std::make_shared<UTModalView>(Rect(0, 380, 320, 100));
  panel->setModalDelegate(log);
  // Attached to the window, the panel becomes a subview of the window itself rather than of the
  // root view.
  panel->setAttachToWindow(true);
  panel->show();
  EXPECT_EQ(panel->superview(), window);
  // willAppear comes from show() at once; didAppear only once the entrance ends.
  EXPECT_EQ(log->steps, std::vector<std::string>{"willAppear"});
  host.tap({50, 50}, 0.01);
  EXPECT_EQ(taps, 0);
  host.advance(0.31);
  EXPECT_EQ(log->steps, (std::vector<std::string>{"willAppear", "didAppear"}));
  EXPECT_TRUE(window->isUserInteractionEnabled());

  panel->dismiss();
  // Touches go off as soon as dismiss() is called, before any time passes.
  EXPECT_FALSE(window->isUserInteractionEnabled());
  host.tap({50, 50}, 0.01);
  EXPECT_EQ(taps, 0);
  host.advance(0.31);
  EXPECT_EQ(log->steps,
            (std::vector<std::string>{"willAppear", "didAppear", "willDisappear", "didDisappear"}));
  host.tap({50, 50});
  EXPECT_EQ(taps, 1);
}

// A panel made without a frame takes the key window's bounds, but showInView() resizes it and its
// under view to the container's bounds, and the under view ignores touches.
TEST_F(ModalViews, ShownInAViewTheDimmingLetsTouchesThrough) {
  auto container = std::make_shared<ui::View>(Rect(0, 100, 320, 300));
  window->addSubview(container);
  auto panel = std::make_shared<UTModalView>();
  EXPECT_EQ(panel->frame(), Rect(0, 0, 320, 480));  // the key window's bounds
  panel->showInView(container);
  EXPECT_EQ(panel->frame(), Rect(0, 0, 320, 300));
  EXPECT_FALSE(panel->underView()->isUserInteractionEnabled());
  EXPECT_EQ(panel->underView()->frame(), Rect(0, 0, 320, 300));
  host.advance(0.31);

  auto partial = std::make_shared<UTModalView>(Rect(20, 50, 100, 100));
  // Shown partially, the panel keeps its own frame and its under view covers only the panel's size
  // from the origin.
  partial->showInViewPartially(container);
  EXPECT_EQ(partial->frame(), Rect(20, 50, 100, 100));
  EXPECT_EQ(partial->underView()->frame(), Rect(0, 0, 100, 100));
}

// Index 2 of four subviews is used so the test can see the overlay return to the same middle
// place, not just to the end.
TEST_F(ModalViews, TheOverlayViewIsLiftedInAndPutBackAtItsIndex) {
  auto screen = root->view();
  for (int i = 0; i < 4; ++i) screen->addSubview(std::make_shared<ui::View>(Rect(0, 0, 10, 10)));
  auto overlay = screen->subviews()[2];
  auto panel = std::make_shared<UTModalView>(Rect(0, 0, 320, 480));
  panel->addSubview(std::make_shared<ui::View>(Rect(0, 0, 5, 5)));
  panel->setOverlayView(overlay);
  panel->show();
  EXPECT_EQ(overlay->superview(), screen);  // lifted only once the panel is up
  host.advance(0.31);
  EXPECT_EQ(overlay->superview(), panel);
  EXPECT_EQ(panel->subviews().front(), overlay);  // behind the panel's own views
  // dismiss() puts the overlay back at once, at its old index, and the exit animation leaves it
  // there.
  panel->dismiss();
  EXPECT_EQ(overlay->superview(), screen);
  EXPECT_EQ(screen->subviews()[2], overlay);
  host.advance(0.31);
  EXPECT_EQ(screen->subviews()[2], overlay);
}

// Dropping the only local reference checks that the alert stays alive while it shows; a pressed
// button's index reaches the completion, and once the alert has gone nothing holds it any more.
TEST_F(ModalViews, AlertWithCompletionCallsBackWithTheIndex) {
  std::vector<int> clicked;
  auto alert =
      std::make_shared<quilt::UTAlertView>("Title", "Message", std::weak_ptr<ui::AlertViewDelegate>(),
                                           std::string("Cancel"), std::vector<std::string>{"One", "Two"});
  alert->showWithCompletion([&](int index) { clicked.push_back(index); });
  std::weak_ptr<quilt::UTAlertView> weak = alert;
  alert.reset();  // the alert lives while it shows
  host.advance(0.3);
  ASSERT_FALSE(weak.expired());
  weak.lock()->buttonAtIndex(2)->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  host.advance(0.5);
  EXPECT_EQ(clicked, std::vector<int>{2});
  EXPECT_TRUE(weak.expired());
}

}  // namespace
