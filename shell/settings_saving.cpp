#include "shell/settings_saving.h"

#include "foundation/localized_text.h"
#include "foundation/ui/alerts.h"
#include "platform/core/log.h"
#include "platform/core/user_defaults.h"

namespace quilt {

namespace {

constexpr int kSaveFailedAlert = 4;

}  // namespace

bool saveSettings() {
  const auto saved = core::UserDefaults::standard().synchronize();
  if (saved) {
    core::log("Save Success");
    return true;
  }
  core::log("Save Failed: %s", saved.error().c_str());
  showAlert(kSaveFailedAlert, localizedText("SETTINGS_SAVE_FAILED_TITLE"),
            localizedText("SETTINGS_SAVE_FAILED"), nullptr, std::nullopt);
  return false;
}

}  // namespace quilt
