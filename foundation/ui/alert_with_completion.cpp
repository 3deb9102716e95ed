#include "foundation/ui/alert_with_completion.h"

namespace quilt {

void UTAlertView::showWithCompletion(std::function<void(int buttonIndex)> completion) {
  completionBlock_ = std::move(completion);
  setDelegate(std::static_pointer_cast<UTAlertView>(sharedView()));
  show();
}

void UTAlertView::clickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  if (auto block = completionBlock_) block(buttonIndex);
}

}  // namespace quilt
