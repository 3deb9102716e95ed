#include "platform/ui/controls/keyboard.h"

#include <memory>

#include "platform/core/notification_center.h"
#include "platform/core/run_loop.h"
#include "platform/ui/animations.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/control_art.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace ui {

namespace {

core::Value rectValue(const gfx::Rect& r) {
  return core::Array{core::Value(r.minX()), core::Value(r.minY()), core::Value(r.width()),
                     core::Value(r.height())};
}

// The panel that stands where the phone's keyboard would be: rows of blank keys on a dark bar.
class KeyboardPanel : public View {
 public:
  explicit KeyboardPanel(const gfx::Rect& frame) : View(frame) { setContentMode(ContentMode::Redraw); }
  void draw(gfx::Context& context, const gfx::Rect&) override {
    const gfx::Rect b = bounds();
    art::drawBarBackground(context, b, art::kBarBlack.withAlpha(1), false);
    const int rows[] = {10, 9, 7, 5};
    const double keyHeight = 42, gap = 12;
    for (int row = 0; row < 4; ++row) {
      const int keys = rows[row];
      const double width = row == 3 ? 56 : 26;
      const double spacing = row == 3 ? 6 : 6;
      double total = keys * width + (keys - 1) * spacing;
      if (row == 3) total = b.width() - 8;
      double x = (b.width() - total) / 2;
      const double y = 10 + row * (keyHeight + gap) * 0.93;
      if (row == 3) {
        // The space bar row: one wide key between two small ones.
        art::drawGlossyRoundedRect(context, gfx::Rect(4, y, 72, keyHeight), 5, art::shade(art::kInk, 0.3));
        art::drawGlossyRoundedRect(context, gfx::Rect(82, y, 156, keyHeight), 5, art::kPaper);
        art::drawGlossyRoundedRect(context, gfx::Rect(244, y, 72, keyHeight), 5, art::kTeal);
        continue;
      }
      for (int k = 0; k < keys; ++k, x += width + spacing)
        art::drawGlossyRoundedRect(context, gfx::Rect(x, y, width, keyHeight), 5, art::kPaper);
    }
  }
};

std::weak_ptr<View>& panelSlot() {
  static std::weak_ptr<View> panel;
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
      panel = std::make_shared<KeyboardPanel>(begin);
      panelSlot() = panel;
    }
    window->addSubview(panel);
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
