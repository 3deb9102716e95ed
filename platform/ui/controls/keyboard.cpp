#include "platform/ui/controls/keyboard.h"

#include <algorithm>
#include <memory>

#include "platform/core/bundle.h"
#include "platform/core/notification_center.h"
#include "platform/core/run_loop.h"
#include "platform/ui/animations.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/keyboard_view.h"
#include "platform/ui/controls/modal_panel.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace ui {

namespace {

core::Value rectValue(const gfx::Rect& r) {
  return core::Array{core::Value(r.minX()), core::Value(r.minY()), core::Value(r.width()),
                     core::Value(r.height())};
}

std::weak_ptr<KeyboardView>& panelSlot() {
  static std::weak_ptr<KeyboardView> panel;
  return panel;
}

}  // namespace

std::optional<gfx::Rect> keyboardFrame(const core::Dictionary& userInfo, const std::string& key) {
  auto it = userInfo.find(key);
  if (it == userInfo.end()) return std::nullopt;
  const core::Array* a = it->second.asArray();
  if (!a || a->size() != 4) return std::nullopt;
  double v[4];
  for (int i = 0; i < 4; ++i) {
    auto d = (*a)[i].asReal();
    if (!d) return std::nullopt;
    v[i] = *d;
  }
  return gfx::Rect(v[0], v[1], v[2], v[3]);
}

std::shared_ptr<KeyboardView> Keyboard::view() const {
  return visible_ ? panelSlot().lock() : nullptr;
}

Keyboard& Keyboard::shared() {
  static Keyboard keyboard;
  return keyboard;
}

gfx::Rect Keyboard::frame() const {
  const gfx::Rect screen = Screen::main().bounds();
  return gfx::Rect(0, screen.height() - kHeight, screen.width(), kHeight);
}

void Keyboard::inputBegan() {
  pendingHide_ = 0;
  // A panel whose window went away (the application was reset) no longer shows anything.
  if (visible_) {
    auto panel = panelSlot().lock();
    if (!panel || !panel->window()) visible_ = false;
  }
  if (!visible_) show();
}

void Keyboard::inputEnded() {
  if (!visible_) return;
  const unsigned ticket = ++generation_;
  pendingHide_ = ticket;
  core::RunLoop::main().post([ticket] {
    Keyboard& k = Keyboard::shared();
    if (k.pendingHide_ == ticket) k.hide();
  });
}

void Keyboard::reset() {
  visible_ = false;
  pendingHide_ = 0;
  if (auto panel = panelSlot().lock()) panel->removeFromSuperview();
  panelSlot().reset();
}

void Keyboard::show() {
  visible_ = true;
  const gfx::Rect end = frame();
  const gfx::Rect begin = end.offsetBy(0, kHeight);
  core::Dictionary info{{kKeyboardFrameBeginKey, rectValue(begin)},
                        {kKeyboardFrameEndKey, rectValue(end)},
                        {kKeyboardAnimationDurationKey, core::Value(kSlideDuration)}};
  core::NotificationCenter::defaultCenter().post(kKeyboardWillShowNotification, info);
  if (auto window = Application::shared()->keyWindow()) {
    auto panel = panelSlot().lock();
    if (!panel) {
      panel = std::make_shared<KeyboardView>(begin);
      panelSlot() = panel;
    }
    // Each time it comes up it starts on the first page of the language the texts are in.
    panel->resetForLanguage(core::Bundle::main().textLanguage());
    // Under the alerts and action sheets showing: they stand above the keyboard, which would otherwise
    // cover their buttons.
    const auto& layers = window->subviews();
    const auto panelLayer = std::find_if(
        layers.begin(), layers.end(), [](const auto& layer) { return modal_panel::isDimmingView(*layer); });
    if (panelLayer == layers.end()) {
      window->addSubview(panel);
    } else {
      const std::shared_ptr<View> lowestPanel = *panelLayer;
      window->insertSubviewBelow(panel, lowestPanel);
    }
    performWithoutAnimation([&] { panel->setFrame(begin); });
    animate(kSlideDuration, 0, AnimationOptionCurveEaseOut, [panel, end] { panel->setFrame(end); });
  }
  const unsigned ticket = ++generation_;
  core::RunLoop::main().performAfterDelay(kSlideDuration, [ticket, info] {
    if (Keyboard::shared().generation_ != ticket || !Keyboard::shared().visible_) return;
    core::NotificationCenter::defaultCenter().post(kKeyboardDidShowNotification, info);
  });
}

void Keyboard::hide() {
  visible_ = false;
  pendingHide_ = 0;
  const gfx::Rect begin = frame();
  const gfx::Rect end = begin.offsetBy(0, kHeight);
  core::Dictionary info{{kKeyboardFrameBeginKey, rectValue(begin)},
                        {kKeyboardFrameEndKey, rectValue(end)},
                        {kKeyboardAnimationDurationKey, core::Value(kSlideDuration)}};
  core::NotificationCenter::defaultCenter().post(kKeyboardWillHideNotification, info);
  if (auto panel = panelSlot().lock()) {
    animate(
        kSlideDuration, 0, AnimationOptionCurveEaseIn, [panel, end] { panel->setFrame(end); },
        [panel](bool) {
          if (!Keyboard::shared().visible_) panel->removeFromSuperview();
        });
  }
  const unsigned ticket = ++generation_;
  core::RunLoop::main().performAfterDelay(kSlideDuration, [ticket, info] {
    if (Keyboard::shared().generation_ != ticket || Keyboard::shared().visible_) return;
    core::NotificationCenter::defaultCenter().post(kKeyboardDidHideNotification, info);
  });
}

}  // namespace ui
