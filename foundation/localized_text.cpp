/*
 * Forwards texts and the language override to the main bundle, and reads the first
 * system-preferred language code.
 */
#include "foundation/localized_text.h"

#include "platform/core/bundle.h"
#include "platform/core/system_language.h"

namespace quilt {

std::string localizedText(const std::string& key, const std::string& /*comment*/) {
  // The comment argument plays no part at run time.
  return core::Bundle::main().localizedString(key);
}

void setLanguageOverride(const std::optional<std::string>& code) {
  core::Bundle::main().setLanguageOverride(code);
}

std::optional<std::string> currentLanguageOverride() {
  return core::Bundle::main().languageOverride();
}

std::string textLanguage() {
  return core::Bundle::main().textLanguage();
}

std::string systemPreferredLanguage() {
  const std::vector<std::string> codes = core::preferredLanguageCodes();
  // An empty preference list falls back to "en".
  return codes.empty() ? "en" : codes.front();
}

}  // namespace quilt
