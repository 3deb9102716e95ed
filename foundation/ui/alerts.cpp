#include "foundation/ui/alerts.h"

#include "foundation/localized_text.h"

namespace quilt {

namespace {

void present(int tag, const std::string& title, const std::string& message, const AlertDelegatePtr& delegate,
             std::string cancelTitle, std::vector<std::string> otherTitles) {
  auto alert = std::make_shared<ui::AlertView>(title, message, delegate, std::move(cancelTitle),
                                               std::move(otherTitles));
  alert->setTag(tag);
  alert->show();
}

}  // namespace

void showAlert(int tag, const std::string& title, const std::string& message,
               const AlertDelegatePtr& delegate, const std::optional<std::string>& cancelTitle) {
  present(tag, title, message, delegate, cancelTitle.value_or(localizedText("OK")), {});
}

void showConfirmAlert(int tag, const std::string& title, const std::string& message,
                      const AlertDelegatePtr& delegate, const std::optional<std::string>& yesTitle,
                      const std::optional<std::string>& noTitle) {
  present(tag, title, message, delegate, noTitle.value_or(localizedText("NO")),
          {yesTitle.value_or(localizedText("YES"))});
}

void showChoiceAlert(int tag, const std::string& title, const std::string& message,
                     const AlertDelegatePtr& delegate, const std::optional<std::string>& firstTitle,
                     const std::optional<std::string>& secondTitle,
                     const std::optional<std::string>& cancelTitle) {
  std::vector<std::string> others{firstTitle.value_or(localizedText("YES"))};
  if (secondTitle) others.push_back(*secondTitle);
  present(tag, title, message, delegate, cancelTitle.value_or(localizedText("NO")), std::move(others));
}

}  // namespace quilt
