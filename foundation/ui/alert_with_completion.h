// An alert that calls a function with the clicked button's index instead of telling a delegate.
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/controls/alert_view.h"

namespace quilt {

class UTAlertView : public ui::AlertView, public ui::AlertViewDelegate {
 public:
  using ui::AlertView::AlertView;
  // Keeps the function, becomes its own delegate and shows.
  void showWithCompletion(std::function<void(int buttonIndex)> completion);
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

 private:
  std::function<void(int)> completionBlock_;
};

}  // namespace quilt
