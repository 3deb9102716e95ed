// Asking the user something with the platform's alert: one, two or three buttons whose titles default
// to the localized "OK", "NO" and "YES". The delegate tells alerts apart by their tag; the cancel button
// is index 0 and the others follow from 1. The alert lives while it shows (or waits for the one before it
// to go). Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/alert_view.h"

namespace quilt {

using AlertDelegatePtr = std::shared_ptr<ui::AlertViewDelegate>;

// One button: cancelTitle, or "OK".
void showAlert(int tag, const std::string& title, const std::string& message,
               const AlertDelegatePtr& delegate, const std::optional<std::string>& cancelTitle);
// "NO" (index 0) and "YES" (index 1) unless titles are given.
void showConfirmAlert(int tag, const std::string& title, const std::string& message,
                      const AlertDelegatePtr& delegate, const std::optional<std::string>& yesTitle,
                      const std::optional<std::string>& noTitle);
// The cancel button ("NO"), the first ("YES") and, when given, the second.
void showChoiceAlert(int tag, const std::string& title, const std::string& message,
                     const AlertDelegatePtr& delegate, const std::optional<std::string>& firstTitle,
                     const std::optional<std::string>& secondTitle,
                     const std::optional<std::string>& cancelTitle);

}  // namespace quilt
