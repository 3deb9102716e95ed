/*
 * Keeps the selection state of a group of buttons and reacts to their touch-downs. listen gives
 * each button one touch-down action that calls buttonDown. buttonDown updates the selection
 * according to the toggle and tab-as-button modes and then calls the click action. selectByIndex
 * changes the same state from code without calling that action.
 */
#include "foundation/ui/tab_array.h"

#include <algorithm>

namespace quilt {

std::shared_ptr<UTTabArray> UTTabArray::createWithArray(std::vector<ButtonPtr> buttons) {
  // Null entries are dropped, so indices count only real buttons.
  std::erase(buttons, nullptr);
  std::shared_ptr<UTTabArray> group(new UTTabArray(std::move(buttons)));
  // Runs after the shared_ptr exists, because weak_from_this is empty until then.
  group->listen();
  return group;
}

std::shared_ptr<UTTabArray> UTTabArray::createWithButtons(std::initializer_list<ButtonPtr> buttons) {
  return createWithArray(std::vector<ButtonPtr>(buttons));
}

void UTTabArray::listen() {
  std::weak_ptr<UTTabArray> weak = weak_from_this();
  for (const ButtonPtr& button : buttons_) {
    std::weak_ptr<ui::Button> weakButton = button;
    button->addAction(ui::ControlEventTouchDown, [weak, weakButton](ui::Control&, const ui::Event*) {
      auto group = weak.lock();
      auto pressed = weakButton.lock();
      if (group && pressed) group->buttonDown(pressed);
    });
  }
}

int UTTabArray::indexOf(const ui::Button* button) const {
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i].get() == button) return static_cast<int>(i);
  return -1;
}

ButtonPtr UTTabArray::buttonAt(int index) const {
  if (index < 0 || index >= static_cast<int>(buttons_.size())) return nullptr;
  return buttons_[index];
}

Tool UTTabArray::toolOfButton(const ui::Button* button) const {
  const int i = indexOf(button);
  if (i < 0 || i >= static_cast<int>(tools_.size())) return nullptr;
  return tools_[i];
}

void UTTabArray::innerButtonAtIndexSelect(ui::Button& button, int, bool select) {
  button.setSelected(select);
  const unsigned borrowed = select ? ui::ControlStateNormal : ui::ControlStateSelected;
  button.setImage(button.imageForState(borrowed), ui::ControlStateHighlighted);
  button.setBackgroundImage(button.backgroundImageForState(borrowed), ui::ControlStateHighlighted);
}

void UTTabArray::buttonDown(const ButtonPtr& button) {
  const int i = indexOf(button.get());
  if (i < 0) return;
  if (toggle_) {
    for (const ButtonPtr& other : buttons_)
      if (other != button) other->setSelected(false);
    innerButtonAtIndexSelect(*button, i, !button->isSelected());
    // A press that unselects the button leaves no current button.
    if (!button->isSelected()) currentButtonIndex_ = -1;
  } else if (i == currentButtonIndex_) {
    lastButtonIndex_ = i;
    return;
  } else if (!tabAsButton_) {
    currentButtonIndex_ = i;
    for (size_t j = 0; j < buttons_.size(); ++j) innerButtonAtIndexSelect(*buttons_[j], j, j == size_t(i));
  }
  // Keeps the group and the receiver alive should the press drop them.
  auto keep = shared_from_this();
  if (auto action = clickAction_) action(button);
  // Set after the action, so during the action lastButtonIndex still names the button pressed
  // before.
  lastButtonIndex_ = i;
}

void UTTabArray::selectByIndex(int index) {
  if (!tabAsButton_) {
    // Stored without a range check; buttonAt turns an index out of range into null.
    currentButtonIndex_ = index;
    for (size_t j = 0; j < buttons_.size(); ++j)
      innerButtonAtIndexSelect(*buttons_[j], static_cast<int>(j), static_cast<int>(j) == index);
  }
  lastButtonIndex_ = index;
}

}  // namespace quilt
