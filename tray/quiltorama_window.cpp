#include "tray/quiltorama_window.h"

#include "platform/core/notification_center.h"

namespace quilt {

std::shared_ptr<QuiltoramaWindow> QuiltoramaWindow::initWithFrame(const gfx::Rect& frame) {
  return std::make_shared<QuiltoramaWindow>(frame);
}

void QuiltoramaWindow::motionEnded(ui::MotionType motion, const ui::Event&) {
  if (motion == ui::MotionType::Shake) core::NotificationCenter::defaultCenter().post(kShakeNotification);
}

void QuiltoramaWindow::sendEvent(const ui::Event& event) {
  if (event.type() == ui::EventType::Touches && !event.allTouches().empty())
    core::NotificationCenter::defaultCenter().post(kGuideNotification);
  ui::Window::sendEvent(event);
}

}  // namespace quilt
