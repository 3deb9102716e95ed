#include "editor/overlay_work.h"

#include "foundation/ui/progress_hud.h"
#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/core/thread.h"

namespace quilt {

namespace {

bool jobRunning = false;  // main thread

}  // namespace

bool runShowingOverlay(const std::shared_ptr<MBProgressHUD>& overlay, const std::function<void()>& work) {
  auto& loop = core::RunLoop::main();
  if (jobRunning) {
    core::log("A long job was asked for while another one runs: refused");
    return false;
  }
  jobRunning = true;
  std::shared_ptr<ui::View> screen = overlay ? overlay->superview() : nullptr;
  const bool touchable = screen && screen->isUserInteractionEnabled();
  if (screen) screen->setUserInteractionEnabled(false);
  if (overlay) overlay->show(true);

  // The worker says it is done through the loop, so the wait below wakes up for it.
  bool done = false;
  core::Thread worker("long job", [&] {
    work();
    loop.post([&done] { done = true; });
  });
  while (!done) loop.runUntil([&done] { return done; }, 60);
  worker.join();

  if (overlay) overlay->hideWithNoDelay(true);
  if (screen && touchable) screen->setUserInteractionEnabled(true);
  jobRunning = false;
  return true;
}

}  // namespace quilt
