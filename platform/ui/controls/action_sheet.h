// A column of choices that slides up from the bottom over the dimmed screen. Button indices: the
// destructive button first, then the others in the order added, the cancel button last.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/modal_panel.h"

namespace ui {

class ActionSheet;

// Every method is optional.
class ActionSheetDelegate {
 public:
  virtual ~ActionSheetDelegate();
  virtual void clickedButtonAtIndex(ActionSheet& sheet, int buttonIndex);
  virtual void willPresentActionSheet(ActionSheet& sheet);
  virtual void didPresentActionSheet(ActionSheet& sheet);
  virtual void willDismissWithButtonIndex(ActionSheet& sheet, int buttonIndex);
  virtual void didDismissWithButtonIndex(ActionSheet& sheet, int buttonIndex);
};

enum class ActionSheetStyle { Automatic, Default, BlackTranslucent, BlackOpaque };

class ActionSheet : public ModalPanel {
 public:
  static constexpr double kSlideDuration = 0.3;

  ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
              std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
              std::vector<std::string> otherButtonTitles);
  ~ActionSheet() override;

  void setDelegate(std::weak_ptr<ActionSheetDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<ActionSheetDelegate> delegate() const { return delegate_.lock(); }
  const std::string& title() const { return title_; }
  ActionSheetStyle actionSheetStyle() const { return style_; }
  void setActionSheetStyle(ActionSheetStyle style) { style_ = style; }

  // Added before the cancel button; returns the new button's index.
  int addButtonWithTitle(const std::string& title);
  int numberOfButtons() const { return static_cast<int>(titles_.size()); }
  std::string buttonTitleAtIndex(int index) const;
  int cancelButtonIndex() const { return cancelIndex_; }
  int destructiveButtonIndex() const { return destructiveIndex_; }
  int firstOtherButtonIndex() const;

  // Slides up over the window that holds the view.
  void showInView(const std::shared_ptr<View>& view);
  void dismissWithClickedButtonIndex(int buttonIndex, bool animated);

  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 protected:
  void arrangeOver(const gfx::Rect& area) override;
  void entranceEndLook() override;
  void exitEndLook() override;
  void panelWillPresent() override;
  void panelDidPresent() override;
  void panelClicked(int buttonIndex) override;
  void panelWillDismiss(int buttonIndex) override;
  void panelDidDismiss(int buttonIndex) override;

 private:
  std::string title_;
  std::weak_ptr<ActionSheetDelegate> delegate_;
  std::vector<std::string> titles_;
  int cancelIndex_ = -1, destructiveIndex_ = -1;
  ActionSheetStyle style_ = ActionSheetStyle::Automatic;
};

}  // namespace ui
