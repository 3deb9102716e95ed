// The multi-shot camera's own bar: a self-timer button and label, the shutter, a counter of the pictures
// taken (which also clears them) and done. With a timer set, the shutter starts a run of five pictures, one
// at every firing of the timer, shown by a countdown dial above the bar. The timer runs on the main run
// loop's clock. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/core/run_loop.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/view.h"
#include "tray/camera/timer_counter_view.h"

namespace quilt {

class MultiShotControlViewDelegate {
 public:
  virtual ~MultiShotControlViewDelegate() = default;
  virtual bool multiShotControlAskTakePossible() = 0;
  virtual void multiShotControlViewTakeClicked() = 0;
  virtual void multiShotControlViewDoneClicked() = 0;
  virtual void multiShotControlViewTotalClicked() = 0;
};

// One row of the self-timer's table.
struct TimerSetting {
  const char* backgroundImage;
  const char* buttonTitle;
  const char* labelKey;
  double interval;  // seconds; 0 = manual
};
extern const std::array<TimerSetting, 6> kTimerSettings;

class MultiShotControlView : public ui::View {
 public:
  static constexpr int kTakeButtonTag = 1;
  static constexpr int kDoneButtonTag = 2;
  static constexpr int kTotalButtonTag = 3;
  static constexpr int kTimerButtonTag = 4;
  static constexpr int kTimerLabelTag = 5;
  static constexpr int kPicturesPerRun = 5;

  static std::shared_ptr<MultiShotControlView> initWithFrame(const gfx::Rect& frame);
  explicit MultiShotControlView(const gfx::Rect& frame);
  ~MultiShotControlView() override;

  std::shared_ptr<MultiShotControlViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<MultiShotControlViewDelegate> delegate) { delegate_ = std::move(delegate); }

  void timerClicked();
  void takeClicked();
  void timerExpired();
  // A picture of a timed run arrived: whether the run goes on.
  bool proceed();
  // Ends a timed run (if any) and makes the bar idle.
  void stopTimer();
  void updateCount(int count);
  void showCounter(bool show);
  void doneClicked();
  void totalClicked();

  int timerType() const { return timerType_; }
  void setTimerType(int type);
  double timerInterval() const { return timerInterval_; }
  int takeRemaining() const { return takeRemaining_; }
  bool isTaking() const { return taking_; }
  bool timerScheduled() const { return timer_ != 0; }

  const std::shared_ptr<TimerCounterView>& counterView() const { return counterView_; }
  const std::shared_ptr<ui::Button>& timerButton() const { return timerButton_; }
  const std::shared_ptr<ui::Button>& takeButton() const { return takeButton_; }
  const std::shared_ptr<ui::Button>& totalButton() const { return totalButton_; }
  const std::shared_ptr<ui::Button>& doneButton() const { return doneButton_; }
  const std::shared_ptr<ui::Label>& timerLabel() const { return timerLabel_; }

 private:
  void build();
  void setRunButtonsEnabled(bool enabled);

  std::weak_ptr<MultiShotControlViewDelegate> delegate_;
  std::shared_ptr<TimerCounterView> counterView_;
  std::shared_ptr<ui::Button> timerButton_, takeButton_, totalButton_, doneButton_;
  std::shared_ptr<ui::Label> timerLabel_;
  core::TaskId timer_ = 0;
  double timerInterval_ = 0;
  int timerType_ = 0;
  int takeRemaining_ = kPicturesPerRun;
  bool taking_ = false;
};

}  // namespace quilt
