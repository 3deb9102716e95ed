// A message in a box over the dimmed screen, with buttons; the delegate hears which one was pressed by
// its index (the cancel button first, then the others in the order added). Only one alert shows at a
// time: alerts shown meanwhile wait their turn and appear when the one before is dismissed. An alert
// stays alive while it shows or waits.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/modal_panel.h"

namespace ui {

class AlertView;

// Every method is optional.
class AlertViewDelegate {
 public:
  virtual ~AlertViewDelegate();
  virtual void clickedButtonAtIndex(AlertView& alert, int buttonIndex);
  virtual void willPresentAlertView(AlertView& alert);
  virtual void didPresentAlertView(AlertView& alert);
  virtual void willDismissWithButtonIndex(AlertView& alert, int buttonIndex);
  virtual void didDismissWithButtonIndex(AlertView& alert, int buttonIndex);
};

class AlertView : public ModalPanel {
 public:
  static constexpr double kWidth = 284;
  static constexpr double kAnimationDuration = 0.2;

  AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
            std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles);
  ~AlertView() override;

  void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
  const std::string& title() const { return title_; }
  void setTitle(const std::string& title);
  const std::string& message() const { return message_; }
  void setMessage(const std::string& message);

  // Returns the new button's index.
  int addButtonWithTitle(const std::string& title);
  int numberOfButtons() const { return static_cast<int>(buttonTitles_.size()); }
  std::string buttonTitleAtIndex(int index) const;
  int cancelButtonIndex() const { return cancelIndex_; }
  int firstOtherButtonIndex() const;

  // Shows the alert now, or after the alerts shown before it.
  void show();
  // Takes the alert away as if the button had been pressed, without telling clickedButtonAtIndex.
  void dismissWithClickedButtonIndex(int buttonIndex, bool animated);
  bool isWaiting() const;

  void layoutSubviews() override;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 protected:
  void arrangeOver(const gfx::Rect& area) override;
  void entranceStartLook() override;
  void entranceEndLook() override;
  void panelWillPresent() override;
  void panelDidPresent() override;
  void panelClicked(int buttonIndex) override;
  void panelWillDismiss(int buttonIndex) override;
  void panelDidDismiss(int buttonIndex) override;

 private:
  void present();
  void build();
  double textHeight() const;

  std::string title_, message_;
  std::weak_ptr<AlertViewDelegate> delegate_;
  std::vector<std::string> buttonTitles_;
  int cancelIndex_ = -1;
};

}  // namespace ui
