// Buttons of the widget kit: UTButton repeats its tap action while held and carries an object for its
// owner; UTTaskButton carries three. Main thread only.
#pragma once

#include <any>
#include <atomic>
#include <memory>

#include "platform/core/run_loop.h"
#include "platform/ui/controls/button.h"

namespace quilt {

class UTButton : public ui::Button {
 public:
  static constexpr double kRepeatDelay = 0.5;     // held this long, the first repeat fires
  static constexpr double kRepeatInterval = 0.1;  // then one repeat per interval

  explicit UTButton(const gfx::Rect& frame = {}) : ui::Button(ui::ButtonType::Custom, frame) {}
  ~UTButton() override;

  // While held, the touch-up-inside actions fire after kRepeatDelay and then every kRepeatInterval.
  void enableRepeat(bool repeat);
  bool pressed() const { return pressed_; }
  void setPressed(bool pressed) { pressed_ = pressed; }
  const std::any& extra() const { return extra_; }
  void setExtra(std::any extra) { extra_ = std::move(extra); }

 private:
  void repeatReady();
  void repeating();
  void repeatCancel();

  bool internalTouchUpInside_ = false;
  bool repeat_ = false;
  bool listening_ = false;
  core::TaskId timer_ = 0;
  std::atomic<bool> pressed_{false};
  std::any extra_;
};

class UTTaskButton : public ui::Button {
 public:
  explicit UTTaskButton(const gfx::Rect& frame = {}) : ui::Button(ui::ButtonType::Custom, frame) {}
  const std::any& object() const { return object_; }
  void setObject(std::any object) { object_ = std::move(object); }
  const std::any& taskSource() const { return taskSource_; }
  void setTaskSource(std::any source) { taskSource_ = std::move(source); }
  const std::any& taskResult() const { return taskResult_; }
  void setTaskResult(std::any result) { taskResult_ = std::move(result); }

 private:
  std::any object_, taskSource_, taskResult_;
};

// A UTButton with frame and tag whose action repeats while held.
std::shared_ptr<UTButton> repeatButtonWithTagFrame(int tag, const gfx::Rect& frame);

}  // namespace quilt
