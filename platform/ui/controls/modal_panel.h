// What the alert and the action sheet share: the dimmed layer over the key window that holds them and
// swallows touches meant for what lies under it, their buttons' look, and the life of a panel on it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls/button.h"

namespace ui {

namespace modal_panel {

// A view over the whole key window dimming it; null when there is no key window.
std::shared_ptr<View> addDimmingView(double alpha);
// Whether the view is a panel's dimming layer. Panels stand above the keyboard, as on the phone: a keyboard
// that comes up while one shows goes under it.
bool isDimmingView(const View& view);

enum class ButtonRole { Normal, Cancel, Destructive, Emphasised };
std::shared_ptr<Button> makeButton(const std::string& title, ButtonRole role);

}  // namespace modal_panel

// A panel shown over the dimmed screen: its buttons, its entrance on a dimming layer of its own, a press
// that dismisses it with the button's index, and its exit. What it tells its delegate comes through the
// hooks, in this order: panelWillPresent, panelDidPresent (only when the entrance ends with the panel
// still up), panelClicked (for a press), panelWillDismiss, panelDidDismiss.
class ModalPanel : public View {
 public:
  bool isVisible() const { return visible_; }
  // The on-screen button of an index, once shown (for tests and accessibility).
  std::shared_ptr<Button> buttonAtIndex(int index) const;

 protected:
  // The dimming layer's alpha, and how long the entrance and the exit take.
  ModalPanel(double dimmingAlpha, double animationDuration);

  // Makes one button per title in index order, in place of those before; pressing one dismisses the panel
  // with its index.
  void makeButtons(const std::vector<std::string>& titles,
                   const std::function<modal_panel::ButtonRole(int index)>& role);
  const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }

  // Puts the panel on a new dimming layer over the key window and animates it in; false when there is no
  // key window. Does nothing while the panel is up.
  bool presentPanel();
  // Takes the panel away with the button index, without calling panelClicked. Does nothing unless the
  // panel is up and not already leaving.
  void dismissPanel(int buttonIndex, bool animated);
  // True while the panel's dimming layer is in a window.
  bool isOnScreen() const;
  // Parts the panel from a dimming layer that went off screen with its window, telling no one.
  void abandonPanel();

  // Builds the panel and places it over `area`, the dimming layer's bounds, where its entrance starts.
  virtual void arrangeOver(const gfx::Rect& area) = 0;
  // The panel's look at the start of its entrance (set at once) and at its end (animated), and at the end
  // of its exit (animated). The dimming layer fades in and out meanwhile.
  virtual void entranceStartLook() {}
  virtual void entranceEndLook() {}
  virtual void exitEndLook() {}

  virtual void panelWillPresent() {}
  virtual void panelDidPresent() {}
  virtual void panelClicked(int /*buttonIndex*/) {}
  virtual void panelWillDismiss(int /*buttonIndex*/) {}
  virtual void panelDidDismiss(int /*buttonIndex*/) {}

 private:
  void buttonPressed(int index);

  double dimmingAlpha_, animationDuration_;
  std::vector<std::shared_ptr<Button>> buttons_;
  std::shared_ptr<View> dimming_;
  bool visible_ = false, dismissing_ = false;
};

}  // namespace ui
