// The selection logic over a group of buttons: tabs (one selected at a time), plain buttons (selection
// never changes by a press) or toggles (each press flips the pressed button).
//
// Presses are taken at touch-down. The group listens to its buttons without owning them being kept
// alive by them: each button holds only a weak link back. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/controls/button.h"

namespace quilt {

using ButtonPtr = std::shared_ptr<ui::Button>;
// What a button of a group stands for (the editor gives its tool bars and palettes).
using Tool = std::shared_ptr<ui::View>;

class UTTabArray : public std::enable_shared_from_this<UTTabArray> {
 public:
  static std::shared_ptr<UTTabArray> createWithArray(std::vector<ButtonPtr> buttons);
  static std::shared_ptr<UTTabArray> createWithButtons(std::initializer_list<ButtonPtr> buttons);

  const std::vector<ButtonPtr>& buttons() const { return buttons_; }
  const std::vector<Tool>& tools() const { return tools_; }
  void setToolArray(std::vector<Tool> tools) { tools_ = std::move(tools); }
  // The tool of the button's position; null for a button outside the group or beyond the tools.
  Tool toolOfButton(const ui::Button* button) const;
  // Who is told of a press, with the pressed button (hold the receiver weakly in the function).
  void setClickTargetAction(std::function<void(const ButtonPtr&)> action) {
    clickAction_ = std::move(action);
  }

  bool tabAsButton() const { return tabAsButton_; }
  void setTabAsButton(bool on) { tabAsButton_ = on; }
  bool toggle() const { return toggle_; }
  void setToggle(bool on) { toggle_ = on; }
  int currentButtonIndex() const { return currentButtonIndex_; }
  int lastButtonIndex() const { return lastButtonIndex_; }
  // Null for a negative index (or one outside the group).
  ButtonPtr currentButton() const { return buttonAt(currentButtonIndex_); }
  ButtonPtr lastButton() const { return buttonAt(lastButtonIndex_); }

  // The touch-down handler of every button of the group.
  void buttonDown(const ButtonPtr& button);
  // Selects from code without telling the target; -1 clears every button.
  void selectByIndex(int index);
  void clearSelection() { selectByIndex(-1); }
  // The selected look: while a finger is on it a selected button shows its normal images and an
  // unselected one its selected images.
  static void innerButtonAtIndexSelect(ui::Button& button, int index, bool select);

 private:
  explicit UTTabArray(std::vector<ButtonPtr> buttons) : buttons_(std::move(buttons)) {}
  void listen();
  int indexOf(const ui::Button* button) const;
  ButtonPtr buttonAt(int index) const;

  std::vector<ButtonPtr> buttons_;
  std::vector<Tool> tools_;
  std::function<void(const ButtonPtr&)> clickAction_;
  bool tabAsButton_ = false;
  bool toggle_ = false;
  int currentButtonIndex_ = -1;
  int lastButtonIndex_ = 0;
};

}  // namespace quilt
