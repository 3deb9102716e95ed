// How a service view comes to be (the factory's steps in order, the account store's path) and how one
// registry line makes it for the share screen; and work run off the main thread under the busy overlay:
// the main loop keeps turning through a slow call, and what the worker shows (labels, marks, alerts of
// any title) reaches the screen in the order it was sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "foundation/localized_text.h"
#include "platform/ui/controls/image_view.h"
#include "share/form/overlay_work.h"
#include "share/share_targets.h"
#include "tests/share/sample_service.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"
#include "tests/share/turns_while_waiting.h"

namespace {

using quilt::localizedText;

class LifecycleService : public quilt::ShareView {
 public:
  explicit LifecycleService(const gfx::Rect& frame) : ShareView(frame) {}
  std::vector<std::string> steps;

 protected:
  void initProperty() override { steps.push_back("initProperty " + databasePath()); }
  void createUI() override { steps.push_back("createUI"); }
  void getDatabase() override { steps.push_back("getDatabase"); }
};

struct ServiceLifecycle : share_test::HeadlessShareScreen {};

TEST_F(ServiceLifecycle, CreateRunsTheStepsInOrderWithTheStorePath) {
  const auto view =
      quilt::ShareView::create<LifecycleService>(gfx::Rect(0, 0, 320, 480), "/tmp/upload.sqlite");
  EXPECT_EQ(view->steps,
            (std::vector<std::string>{"initProperty /tmp/upload.sqlite", "createUI", "getDatabase"}));
  EXPECT_EQ(view->databasePath(), "/tmp/upload.sqlite");
  EXPECT_EQ(view->frame(), gfx::Rect(0, 0, 320, 480));
}

TEST_F(ServiceLifecycle, OneRegistryLineMakesTheService) {
  quilt::ShareServiceRegistry registry;
  registry.add<LifecycleService>(quilt::kShareWordpress);
  EXPECT_TRUE(registry.has(quilt::kShareWordpress));
  EXPECT_FALSE(registry.has(quilt::kShareTistory));
  const auto made = std::dynamic_pointer_cast<LifecycleService>(
      registry.make(quilt::kShareWordpress, gfx::Rect(0, 20, 320, 460), "/a/upload.sqlite"));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->steps,
            (std::vector<std::string>{"initProperty /a/upload.sqlite", "createUI", "getDatabase"}));
  EXPECT_EQ(made->frame(), gfx::Rect(0, 20, 320, 460));
  EXPECT_FALSE(registry.make(quilt::kShareTistory, gfx::Rect(0, 20, 320, 460), "/a/upload.sqlite"));
  registry.remove(quilt::kShareWordpress);
  EXPECT_FALSE(registry.has(quilt::kShareWordpress));
}

struct OverlayWork : share_test::HeadlessShareScreen {
  std::shared_ptr<share_test::SampleService> view;
  void SetUp() override {
    const std::string database = share_test::scratchRoot() + "/overlay.sqlite";
    std::filesystem::remove(database);
    view =
        share_test::SampleService::create(gfx::Rect(0, 0, 320, 480), database, "http://127.0.0.1:9/unused");
    window->addSubview(view);
    host.runPending();
  }
};

TEST_F(OverlayWork, ASlowCallLeavesTheMainLoopTurning) {
  // The work lasts until the main loop has turned ten times: run on the main thread, or waited for there,
  // it would see none of those turns and give up after half a minute.
  constexpr int kTurns = 10;
  std::atomic<int> turns{0};
  std::optional<int> result;
  bool resultOnMain = false;
  quilt::runUnderOverlay<int>(
      view, quilt::kLoadingLabelKey,
      [&turns] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (turns < kTurns && std::chrono::steady_clock::now() < giveUp)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return turns.load();
      },
      [&](int value) {
        result = value;
        resultOnMain = core::RunLoop::main().isMainThread();
      });
  const auto hud = view->progressHUD();
  ASSERT_TRUE(hud);
  host.runPending();
  EXPECT_EQ(hud->labelText(), localizedText("Loading..."));
  EXPECT_FALSE(view->sendButton()->isEnabled());

  ASSERT_TRUE(share_test::turnMainLoopUntil(
      host, [&] { return result.has_value(); }, [&] { ++turns; }));
  EXPECT_GE(*result, kTurns) << "the main loop turned while the work ran";
  EXPECT_TRUE(resultOnMain);
  EXPECT_EQ(hud->superview(), view);  // on screen before the work returned
  host.advance(quilt::MBProgressHUD::kFadeDuration + 0.1);
  EXPECT_FALSE(view->progressHUD());
  EXPECT_TRUE(view->sendButton()->isEnabled());
}

TEST_F(OverlayWork, WhatTheWorkerShowsComesInOrderAndTheWorkGoesOnAfterAMark) {
  std::optional<std::string> result;
  std::atomic<bool> firstAlertSeen{false};
  quilt::runUnderOverlay<std::string>(
      view, "UPLOAD_ING",
      [view = view, &firstAlertSeen] {
        view->progressHUD()->setLabelText("Adding to the set");
        view->postAlert("ERROR", "ERROR_UPLOAD_FAIL_MSG");
        while (!firstAlertSeen) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        view->selectIndicator(quilt::kUploadFailed);  // the mark holds the worker two seconds
        view->postAlert("WARNING", "a fault text from the server");
        return std::string("went on");
      },
      [&](std::string value) { result = std::move(value); });
  const auto hud = view->progressHUD();
  // Each alert comes after what was sent before it.
  ASSERT_TRUE(runBoth([&] { return share_test::findAlert(window) != nullptr; }));
  EXPECT_EQ(hud->labelText(), "Adding to the set");
  EXPECT_FALSE(std::dynamic_pointer_cast<ui::ImageView>(hud->indicator()));
  firstAlertSeen = true;
  EXPECT_EQ(dismissAlert(), localizedText("ERROR") + "|" + localizedText("ERROR_UPLOAD_FAIL_MSG"));
  ASSERT_TRUE(runBoth([&] { return share_test::findAlert(window) != nullptr; }));
  EXPECT_EQ(hud->labelText(), localizedText("FAILED"));
  EXPECT_TRUE(std::dynamic_pointer_cast<ui::ImageView>(hud->indicator()));
  EXPECT_EQ(dismissAlert(), localizedText("WARNING") + "|a fault text from the server");
  // After the mark the work went on to its end.
  ASSERT_TRUE(runBoth([&] { return result.has_value(); }));
  EXPECT_EQ(*result, "went on");
  host.advance(quilt::MBProgressHUD::kFadeDuration + 0.1);
  EXPECT_FALSE(view->progressHUD());
  EXPECT_TRUE(recorder->results.empty());
}

}  // namespace
