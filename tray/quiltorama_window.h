// The application's window. A shake of the device (Ctrl+S or F5 in the desktop window) becomes the
// notification "shake"; every event that carries touches the notification "guide", which closes an open
// first-use guide.
#pragma once

#include "platform/ui/window.h"

namespace quilt {

inline constexpr const char* kShakeNotification = "shake";
inline constexpr const char* kGuideNotification = "guide";

class QuiltoramaWindow : public ui::Window {
 public:
  using ui::Window::Window;
  static std::shared_ptr<QuiltoramaWindow> initWithFrame(const gfx::Rect& frame);

  // A shake posts "shake"; other motions do nothing. Motions do not go further.
  void motionEnded(ui::MotionType motion, const ui::Event& event) override;
  // Posts "guide" for an event with touches, then delivers the event.
  void sendEvent(const ui::Event& event) override;
};

}  // namespace quilt
