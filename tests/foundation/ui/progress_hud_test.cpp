// The progress overlay: indicator modes, panel layout, show and hide timings on the virtual clock, tasks
// on worker threads handing over to the main thread, and how each mode looks.
#include "foundation/ui/progress_hud.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "platform/core/condition_lock.h"
#include "platform/core/thread.h"
#include "platform/ui/animations.h"
#include "tests/foundation/ui/ui_kit_test_support.h"
#include "tests/graphics/drawing_test_support.h"
#include "tests/graphics/pixel_compare.h"

namespace {

using gfx::Rect;
using quilt::MBProgressHUD;

class HiddenCounter : public quilt::MBProgressHUDDelegate {
 public:
  void hudWasHidden() override { times.push_back(core::RunLoop::main().now()); }
  std::vector<double> times;
};

// A white check mark on a clear square, as a result view.
class CheckMark : public ui::View {
 public:
  CheckMark() : ui::View(Rect(0, 0, 37, 37)) {}
  void draw(gfx::Context& context, const Rect&) override {
    gfx::Path mark;
    mark.moveTo({6, 19});
    mark.lineTo({15, 28});
    mark.lineTo({31, 9});
    context.setStrokeColor(gfx::Color::white());
    context.setLineWidth(5);
    context.setLineCap(gfx::LineCap::Round);
    context.setLineJoin(gfx::LineJoin::Round);
    context.strokePath(mark);
  }
};

struct ProgressOverlay : quilt_test::HeadlessScreen {
  std::shared_ptr<ui::View> screen = std::make_shared<ui::View>(Rect(0, 0, 320, 480));
  std::shared_ptr<MBProgressHUD> hud;
  std::shared_ptr<HiddenCounter> listener = std::make_shared<HiddenCounter>();

  void SetUp() override {
    screen->setBackgroundColor(gfx::Color::fromRGB255(250, 247, 240));
    window->addSubview(screen);
    hud = MBProgressHUD::createWithView(screen);
    hud->setDelegate(listener);
    screen->addSubview(hud);
  }
  // Waits (in real time) for a worker's task to end and its clean-up to run on the main thread.
  void waitForTask(const std::shared_ptr<MBProgressHUD>& running) {
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !running->taskInProgress(); }, 10));
  }
  void waitForTask() { waitForTask(hud); }
  void layOut() {
    host.runPending();
    hud->layoutIfNeeded();
  }
};

TEST_F(ProgressOverlay, ANullViewIsAProgrammingError) {
  try {
    MBProgressHUD::createWithView(nullptr);
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("MBProgressHUDViewIsNillException"), std::string::npos);
  }
}

TEST_F(ProgressOverlay, StartsHiddenWithTheSpinnerAndDefaults) {
  EXPECT_EQ(hud->frame(), screen->bounds());
  EXPECT_EQ(hud->alpha(), 0);
  EXPECT_EQ(hud->mode(), MBProgressHUD::Indeterminate);
  EXPECT_EQ(hud->opacity(), 0.9);
  EXPECT_EQ(hud->labelFont()->size(), 22);
  EXPECT_EQ(hud->detailsLabelFont()->size(), 16);
  EXPECT_EQ(hud->autoresizingMask(), 45u);
  ASSERT_TRUE(hud->indicator());
  EXPECT_EQ(hud->indicator()->superview(), hud);
  // Without a message the panel is the indicator with the margins: 37 + 40 each way.
  layOut();
  EXPECT_EQ(hud->width(), 77);
  EXPECT_EQ(hud->height(), 77);
  EXPECT_EQ(hud->indicator()->frame(), Rect(141, 221, 37, 37));
}

TEST_F(ProgressOverlay, ModesBuildTheirIndicator) {
  auto first = std::make_shared<CheckMark>();
  hud->setCustomView(first);
  hud->setMode(MBProgressHUD::CustomView);
  host.runPending();
  EXPECT_EQ(hud->indicator(), first);

  // The same non-zero mode again does nothing, so a new custom view needs a mode change first.
  auto second = std::make_shared<CheckMark>();
  hud->setCustomView(second);
  hud->setMode(MBProgressHUD::CustomView);
  host.runPending();
  EXPECT_EQ(hud->indicator(), first);

  hud->setProgress(0.5);
  hud->setMode(MBProgressHUD::Determinate);
  host.runPending();
  auto round = std::dynamic_pointer_cast<quilt::MBRoundProgressView>(hud->indicator());
  ASSERT_TRUE(round);
  EXPECT_EQ(first->superview(), nullptr);  // the old indicator left the overlay
  hud->setProgress(0.75);
  host.runPending();
  EXPECT_EQ(round->progress(), 0.75);

  // Mode 0 always builds a new spinner.
  hud->setMode(MBProgressHUD::Indeterminate);
  host.runPending();
  auto spinner = hud->indicator();
  hud->setMode(MBProgressHUD::Indeterminate);
  host.runPending();
  EXPECT_NE(hud->indicator(), spinner);
  EXPECT_EQ(spinner->superview(), nullptr);
  EXPECT_EQ(hud->subviews().size(), 1u);

  // Mode 2 without a custom view shows the spinner.
  hud->setCustomView(nullptr);
  hud->setMode(MBProgressHUD::CustomView);
  host.runPending();
  EXPECT_FALSE(std::dynamic_pointer_cast<quilt::MBRoundProgressView>(hud->indicator()));
  EXPECT_NE(hud->indicator(), first);
}

TEST_F(ProgressOverlay, LinesGrowThePanelAndLiftTheIndicator) {
  hud->setLabelText("Rendering...");
  hud->setDetailsLabelText("page 2");
  // Label changes arrive through the main loop, even when sent on it.
  EXPECT_FALSE(hud->labelText());
  layOut();
  ASSERT_EQ(hud->labelText(), std::optional<std::string>("Rendering..."));
  const gfx::Size l = gfx::textSize("Rendering...", *hud->labelFont());
  const gfx::Size d = gfx::textSize("page 2", *hud->detailsLabelFont());
  EXPECT_EQ(hud->width(), std::max(77.0, l.width + 40));
  EXPECT_EQ(hud->height(), 77 + l.height + 4 + d.height + 4);
  const double indicatorY =
      std::floor((480 - 37) / 2.0) - std::floor(l.height / 2 + 2) - std::floor(d.height / 2 + 2);
  EXPECT_EQ(hud->indicator()->frame().origin.y, indicatorY);
  EXPECT_EQ(hud->label()->frame().origin.y, std::floor(indicatorY + 37 + 4));
  EXPECT_EQ(hud->label()->superview(), hud);
  EXPECT_EQ(hud->detailsLabel()->frame().origin.y, hud->label()->frame().maxY() + 4);
  EXPECT_EQ(hud->label()->textColor(), gfx::Color::white());

  // Without a first line the second one does not show either.
  hud->setLabelText(std::nullopt);
  layOut();
  EXPECT_EQ(hud->label()->superview(), nullptr);
  EXPECT_EQ(hud->detailsLabel()->superview(), nullptr);
  EXPECT_EQ(hud->height(), 77);
}

TEST_F(ProgressOverlay, AMessageWiderThanTheBoundsIsLaidOutEightyPointsNarrower) {
  auto narrow = MBProgressHUD::createWithFrame(Rect(0, 0, 200, 200));
  window->addSubview(narrow);
  narrow->setLabelText("A message far too long to fit on one line of this overlay");
  host.runPending();
  narrow->layoutIfNeeded();
  EXPECT_EQ(narrow->label()->frame().size.width, 120);
  EXPECT_EQ(narrow->label()->frame().origin.x, 40);
  EXPECT_EQ(narrow->width(), 160);
}

TEST_F(ProgressOverlay, AnimatedShowFadesInAndHideLingersThenFades) {
  const double start = now();
  hud->show(true);
  host.advance(0.2);
  EXPECT_NEAR(hud->presentationAlpha(), 0.5, 0.2);
  host.advance(0.2);
  EXPECT_EQ(hud->presentationAlpha(), 1);

  hud->hide(true);
  const double hideStart = now();
  host.advance(1.99);
  EXPECT_EQ(hud->presentationAlpha(), 1);
  EXPECT_TRUE(listener->times.empty());
  host.advance(0.2);
  EXPECT_LT(hud->presentationAlpha(), 1);
  EXPECT_GT(hud->presentationAlpha(), 0.02);
  host.advance(0.3);
  ASSERT_EQ(listener->times.size(), 1u);
  EXPECT_NEAR(listener->times[0] - hideStart, 2.4, 1e-9);
  EXPECT_EQ(hud->alpha(), 0);
  EXPECT_EQ(hud->superview(), screen);  // stays, to be shown again
  EXPECT_GT(hideStart, start);
}

TEST_F(ProgressOverlay, UnanimatedHideIsAtOnceAndCanRemoveTheOverlay) {
  hud->show(false);
  EXPECT_EQ(hud->alpha(), 1);
  hud->setRemoveFromSuperViewOnHide(true);
  hud->hide(false);
  EXPECT_EQ(hud->alpha(), 0);
  EXPECT_EQ(listener->times.size(), 1u);
  EXPECT_EQ(hud->superview(), nullptr);
}

TEST_F(ProgressOverlay, HideWithNoDelayFadesAtOnce) {
  hud->show(false);
  hud->hideWithNoDelay(true);
  const double start = now();
  host.advance(0.2);
  EXPECT_LT(hud->presentationAlpha(), 1);
  host.advance(0.25);
  ASSERT_EQ(listener->times.size(), 1u);
  EXPECT_NEAR(listener->times[0] - start, 0.4, 1e-9);
}

TEST_F(ProgressOverlay, ShownAgainWhileFadingItStaysShown) {
  hud->show(false);
  hud->hideWithNoDelay(true);
  host.advance(0.1);
  hud->show(true);
  host.advance(1);
  EXPECT_TRUE(listener->times.empty());
  EXPECT_EQ(hud->presentationAlpha(), 1);
  hud->hideWithNoDelay(false);
  EXPECT_EQ(listener->times.size(), 1u);
}

TEST_F(ProgressOverlay, MinimumShowTimeHoldsTheOverlayThenLingers) {
  hud->setMinShowTime(1);
  hud->show(false);
  host.advance(0.25);
  hud->hideWithNoDelay(true);
  host.advance(0.7);
  EXPECT_EQ(hud->presentationAlpha(), 1);
  // The minimum ends at 1.0 s; the hide then lingers 2 s and fades for 0.4 s.
  const double shownAt = now() - 0.95;
  host.advance(3);
  ASSERT_EQ(listener->times.size(), 1u);
  EXPECT_NEAR(listener->times[0] - shownAt, 1 + 2 + 0.4, 1e-6);
}

TEST_F(ProgressOverlay, GraceTimeShowsOnlyWhileATaskRuns) {
  hud->setGraceTime(0.5);
  hud->show(false);
  host.advance(0.6);
  EXPECT_EQ(hud->alpha(), 0);  // no task running: the grace timer shows nothing

  core::ConditionLock gate(0);
  hud->showWhileExecuting(
      [&] {
        gate.lockWhenCondition(1);
        gate.unlock();
      },
      false);
  host.advance(0.4);
  EXPECT_EQ(hud->alpha(), 0);
  host.advance(0.2);
  EXPECT_EQ(hud->alpha(), 1);
  gate.lock();
  gate.unlockWithCondition(1);
  waitForTask();
}

TEST_F(ProgressOverlay, ATaskEndingLingersTwoSecondsUnlessPrompt) {
  for (bool prompt : {false, true}) {
    SCOPED_TRACE(prompt ? "prompt" : "lingering");
    listener->times.clear();
    hud->setHidePrompt(prompt);
    std::atomic<bool> ran{false};
    hud->showWhileExecuting([&] { ran = true; }, true);
    waitForTask();
    EXPECT_TRUE(ran);
    const double end = now();
    host.advance(0.3);
    if (prompt)
      EXPECT_LT(hud->presentationAlpha(), 0.5);
    else
      EXPECT_EQ(hud->presentationAlpha(), 1);
    host.advance(2.2);
    ASSERT_EQ(listener->times.size(), 1u);
    EXPECT_NEAR(listener->times[0] - end, prompt ? 0.4 : 2.4, 1e-9);
  }
}

// The target of a task method, holding what it was given until the overlay releases it.
struct Uploader {
  std::vector<std::string> log;
  void upload(std::shared_ptr<std::string> photo) { log.push_back("upload " + *photo); }
};

TEST_F(ProgressOverlay, TheTargetAndObjectAreHeldUntilTheTaskHasEnded) {
  auto uploader = std::make_shared<Uploader>();
  auto photo = std::make_shared<std::string>("collage.jpg");
  std::weak_ptr<std::string> weakPhoto = photo;
  hud->showWhileExecutingOnTargetWithObjectAnimated(&Uploader::upload, uploader, std::move(photo), false);
  EXPECT_TRUE(hud->taskInProgress());
  waitForTask();
  EXPECT_EQ(uploader->log, std::vector<std::string>{"upload collage.jpg"});
  EXPECT_TRUE(weakPhoto.expired());
  EXPECT_EQ(uploader.use_count(), 1);
}

TEST_F(ProgressOverlay, AWorkerMeetsTheOverlayOnAConditionLockAndSetsTheResult) {
  // As an upload does: a short thread puts the overlay on screen and signals condition 1; the worker
  // sends its request, waits for condition 1, then shows its result mark and message from the worker.
  auto view = std::make_shared<ui::View>(Rect(0, 0, 320, 480));
  window->addSubview(view);
  auto upload = MBProgressHUD::createWithView(view);
  upload->setDelegate(listener);
  auto mark = std::make_shared<CheckMark>();
  std::vector<std::string> order;  // main thread only

  upload->showWhileExecuting(
      [&, upload] {
        core::ConditionLock lock(0);
        core::Thread starter("start indicator", [&] {
          lock.lock();
          core::RunLoop::main().postAndWait([&] {
            view->addSubview(upload);
            order.push_back("added");
          });
          lock.unlockWithCondition(1);
        });
        // ... the request goes out here ...
        lock.lockWhenCondition(1);
        lock.unlock();
        upload->setCustomView(mark);
        upload->setMode(MBProgressHUD::CustomView);
        upload->setLabelText("UPLOAD_COMPLETE");
        core::RunLoop::main().post(
            [&] { order.push_back(upload->superview() ? "result set on screen" : "result set off screen"); });
      },
      true);
  waitForTask(upload);
  EXPECT_EQ(order, (std::vector<std::string>{"added", "result set on screen"}));
  EXPECT_EQ(upload->indicator(), mark);
  EXPECT_EQ(upload->labelText(), std::optional<std::string>("UPLOAD_COMPLETE"));
  const double end = now();
  host.advance(3);
  ASSERT_EQ(listener->times.size(), 1u);
  EXPECT_NEAR(listener->times[0] - end, 2.4, 1e-9);
}

TEST_F(ProgressOverlay, AWorkerShowsAndChangesTheOverlayThroughTheMainLoopInOrder) {
  // The editor shows the overlay from a worker while it renders; a service changes the message and the
  // mode from its upload thread. None of it touches the view off the main thread.
  std::vector<std::string> seen;  // main thread only
  core::Thread worker("renderer", [&] {
    hud->show(false);
    for (const char* text : {"one", "two", "three"}) {
      hud->setLabelText(std::string(text));
      core::RunLoop::main().post([&] { seen.push_back(hud->labelText().value_or("-")); });
    }
    hud->setMode(MBProgressHUD::Determinate);
    hud->setProgress(0.5);
  });
  worker.join();
  EXPECT_EQ(hud->alpha(), 0);  // nothing happened yet: it all waits for the main loop
  host.runPending();
  EXPECT_EQ(hud->alpha(), 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"one", "two", "three"}));
  auto round = std::dynamic_pointer_cast<quilt::MBRoundProgressView>(hud->indicator());
  ASSERT_TRUE(round);
  EXPECT_EQ(round->progress(), 0.5);

  core::Thread finisher("renderer", [&] { hud->hideWithNoDelay(false); });
  finisher.join();
  host.runPending();
  EXPECT_EQ(hud->alpha(), 0);
  EXPECT_EQ(listener->times.size(), 1u);
}

TEST(RoundProgressView, AQuarterFillsTwelveToThreeOClock) {
  auto round = quilt::MBRoundProgressView::createWithDefaultSize();
  EXPECT_EQ(round->frame(), Rect(0, 0, 37, 37));
  round->setProgress(0.25);
  gfx::ImageContext bitmap({37, 37}, 1);
  round->draw(bitmap.context(), round->bounds());
  const gfx::ImagePtr image = bitmap.makeImage();
  EXPECT_TRUE(drawing_test::pixelIs(image, 26, 10, gfx::Color::white()));        // upper right
  EXPECT_TRUE(drawing_test::pixelIs(image, 10, 10, gfx::Color::white(0.1), 3));  // upper left
  EXPECT_TRUE(drawing_test::pixelIs(image, 26, 26, gfx::Color::white(0.1), 3));  // lower right
  round->setProgress(7);
  EXPECT_EQ(round->progress(), 1);
}

struct OverlayLooks : ProgressOverlay {
  void SetUp() override {
    ProgressOverlay::SetUp();
    hud->setOpacity(0.4);
    hud->setFrame(Rect(60, 32, 200, 200));
    hud->setLabelText("Uploading");
  }
  testing::AssertionResult looksLike(const std::string& name) {
    hud->show(false);
    host.runPending();
    return matchesFixture(host.captureScreen(), "foundation/" + name, 24, 0.01);
  }
};

TEST_F(OverlayLooks, Spinner) {
  EXPECT_TRUE(looksLike("progress_hud_spinner"));
}

TEST_F(OverlayLooks, RoundProgress) {
  hud->setMode(MBProgressHUD::Determinate);
  hud->setProgress(0.25);
  hud->setDetailsLabelText("1 of 4");
  EXPECT_TRUE(looksLike("progress_hud_round"));
}

TEST_F(OverlayLooks, CustomView) {
  hud->setCustomView(std::make_shared<CheckMark>());
  hud->setMode(MBProgressHUD::CustomView);
  hud->setLabelText("Done");
  EXPECT_TRUE(looksLike("progress_hud_custom"));
}

TEST_F(OverlayLooks, ClearBackgroundDrawsNoPanel) {
  hud->setMode(MBProgressHUD::Determinate);
  hud->clearBackground();
  EXPECT_TRUE(looksLike("progress_hud_clear"));
}

}  // namespace
