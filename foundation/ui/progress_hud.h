// The progress overlay: a translucent dark rounded panel centred in the overlay's frame, showing a
// spinning activity indicator (mode 0), a round progress view (mode 1) or any view the caller gives
// (mode 2, such as a check mark), above an optional message line and an optional second line.
//
// It can run a task on a new thread while shown and hides itself when the task has ended: at once when
// hidePrompt is set, else after the result has stayed 2 seconds. It tells its delegate hudWasHidden
// once it has faded out.
//
// Threads: the label texts, the mode and the progress may be set from any thread; the view work they
// cause runs later on the main thread, in the order sent, without blocking the sender. show, hide and
// hideWithNoDelay may also be sent from a worker (the editor shows the overlay from one while it
// renders): they then take effect on the main thread. Everything else belongs to the main thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/run_loop.h"
#include "platform/graphics/font.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace quilt {

class MBProgressHUDDelegate {
 public:
  virtual ~MBProgressHUDDelegate() = default;
  // The overlay has faded out (main thread).
  virtual void hudWasHidden() = 0;
};

// A 37 x 37 pie that fills clockwise from twelve o'clock as progress goes from 0 to 1.
class MBRoundProgressView : public ui::View {
 public:
  static constexpr double kDefaultSize = 37;
  explicit MBRoundProgressView(const gfx::Rect& frame) : ui::View(frame) {}
  static std::shared_ptr<MBRoundProgressView> createWithDefaultSize();

  double progress() const { return progress_; }
  void setProgress(double progress);  // brought into 0..1
  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  double progress_ = 0;
};

class MBProgressHUD : public ui::View {
 public:
  enum Mode { Indeterminate = 0, Determinate = 1, CustomView = 2 };

  static constexpr double kMargin = 20;
  static constexpr double kPadding = 4;
  static constexpr double kCornerRadius = 10;
  static constexpr double kFadeDuration = 0.4;
  static constexpr double kLinger = 2.0;

  // Over the view's bounds. A null view is a programming error (std::invalid_argument named
  // "MBProgressHUDViewIsNillException").
  static std::shared_ptr<MBProgressHUD> createWithView(const std::shared_ptr<ui::View>& view);
  static std::shared_ptr<MBProgressHUD> createWithWindow(const std::shared_ptr<ui::Window>& window);
  static std::shared_ptr<MBProgressHUD> createWithFrame(const gfx::Rect& frame);
  explicit MBProgressHUD(const gfx::Rect& frame);  // use the create functions
  ~MBProgressHUD() override;

  // --- content (any thread) ---
  int mode() const { return mode_; }
  void setMode(int mode);
  double progress() const { return progress_; }
  void setProgress(double progress);
  void setLabelText(std::optional<std::string> text);
  void setDetailsLabelText(std::optional<std::string> text);
  // The texts shown (main thread; a change sent from elsewhere shows once the main thread has run it).
  const std::optional<std::string>& labelText() const { return labelText_; }
  const std::optional<std::string>& detailsLabelText() const { return detailsLabelText_; }

  // Stored only; a new custom view is shown by a following setMode(CustomView).
  std::shared_ptr<ui::View> customView() const;
  void setCustomView(std::shared_ptr<ui::View> view);
  double opacity() const { return opacity_; }
  void setOpacity(double opacity) { opacity_ = opacity; }
  gfx::FontPtr labelFont() const;
  void setLabelFont(gfx::FontPtr font);
  gfx::FontPtr detailsLabelFont() const;
  void setDetailsLabelFont(gfx::FontPtr font);
  double xOffset() const { return xOffset_; }
  void setXOffset(double offset) { xOffset_ = offset; }
  double yOffset() const { return yOffset_; }
  void setYOffset(double offset) { yOffset_ = offset; }
  double graceTime() const { return graceTime_; }
  void setGraceTime(double seconds) { graceTime_ = seconds; }
  double minShowTime() const { return minShowTime_; }
  void setMinShowTime(double seconds) { minShowTime_ = seconds; }
  bool hidePrompt() const { return hidePrompt_; }
  void setHidePrompt(bool prompt) { hidePrompt_ = prompt; }
  bool removeFromSuperViewOnHide() const { return removeFromSuperViewOnHide_; }
  void setRemoveFromSuperViewOnHide(bool remove) { removeFromSuperViewOnHide_ = remove; }
  std::shared_ptr<MBProgressHUDDelegate> delegate() const;
  void setDelegate(const std::shared_ptr<MBProgressHUDDelegate>& delegate);

  // The panel's size, as the last layout computed it.
  double width() const { return width_; }
  double height() const { return height_; }
  bool taskInProgress() const { return taskInProgress_; }
  std::shared_ptr<ui::View> indicator() const { return indicator_; }
  const std::shared_ptr<ui::Label>& label() const { return label_; }
  const std::shared_ptr<ui::Label>& detailsLabel() const { return detailsLabel_; }

  // --- showing and hiding ---
  void show(bool animated);
  // Hides after the result has stayed kLinger seconds (animated), or at once (not animated).
  void hide(bool animated);
  void hideWithNoDelay(bool animated);
  // Main thread: shows the overlay and runs the task on a new thread; the overlay hides when the task has
  // returned. What the task holds (its target and object) is released on the main thread after it ended.
  void showWhileExecuting(std::function<void()> task, bool animated);
  // The same for a method of a target with one object.
  template <typename Target, typename Object>
  void showWhileExecutingOnTargetWithObjectAnimated(void (Target::*method)(Object),
                                                    std::shared_ptr<Target> target, Object object,
                                                    bool animated) {
    showWhileExecuting(
        [method, target = std::move(target), object = std::move(object)] { ((*target).*method)(object); },
        animated);
  }
  // Stops drawing the panel.
  void clearBackground();

  void layoutSubviews() override;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  std::shared_ptr<MBProgressHUD> self() { return std::static_pointer_cast<MBProgressHUD>(sharedView()); }
  // Runs the member on the main thread later (from any thread), if the overlay still exists then.
  void postToMain(void (MBProgressHUD::*step)());
  void runOnMain(std::function<void(MBProgressHUD&)> step);
  void updateIndicators();
  void updateProgress();
  void showOnMain(bool animated);
  void hideOnMain(bool animated, double delay);
  void showUsingAnimation(bool animated);
  void hideUsingAnimation(bool animated, double delay);
  void animationFinished(unsigned showCount);
  void done();
  void handleGraceTimer();
  void handleMinShowTimer();
  void cleanUp(std::function<void()> finishedTask);

  std::atomic<int> mode_{Indeterminate};
  std::atomic<double> progress_{0};
  std::atomic<double> opacity_{0.9};
  std::atomic<double> xOffset_{0}, yOffset_{0};
  std::atomic<double> width_{0}, height_{0};
  std::atomic<double> graceTime_{0}, minShowTime_{0};
  std::atomic<bool> hidePrompt_{false};
  std::atomic<bool> removeFromSuperViewOnHide_{false};
  std::atomic<bool> useAnimation_{false};

  mutable std::mutex objectsMutex_;  // guards the object properties a worker may set
  std::shared_ptr<ui::View> customView_;
  gfx::FontPtr labelFont_, detailsLabelFont_;
  std::weak_ptr<MBProgressHUDDelegate> delegate_;

  // Main thread only.
  std::optional<std::string> labelText_, detailsLabelText_;
  std::shared_ptr<ui::View> indicator_;
  std::shared_ptr<ui::Label> label_, detailsLabel_;
  bool taskInProgress_ = false;
  bool useClearBackground_ = false;
  std::optional<double> showStarted_;
  core::TaskId graceTimer_ = 0, minShowTimer_ = 0;
  unsigned showCount_ = 0;  // shows so far; a hide that a later show overtook does not finish
};

}  // namespace quilt
