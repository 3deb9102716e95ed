#include "foundation/localized_text.h"

#include <glib.h>

#include "platform/core/bundle.h"

namespace quilt {

std::string localizedText(const std::string& key, const std::string& /*comment*/) {
  return core::Bundle::main().localizedString(key);
}

void setLanguageOverride(const std::optional<std::string>& code) {
  core::Bundle::main().setLanguageOverride(code);
}

std::optional<std::string> currentLanguageOverride() {
  return core::Bundle::main().languageOverride();
}

namespace {

// "zh_TW.UTF-8@latin" -> language "zh", territory "TW".
void splitLocale(const std::string& locale, std::string& language, std::string& territory) {
  std::string base = locale.substr(0, locale.find_first_of(".@"));
  const size_t underscore = base.find('_');
  language = base.substr(0, underscore);
  territory = underscore == std::string::npos ? "" : base.substr(underscore + 1);
}

}  // namespace

std::string systemPreferredLanguage() {
  const char* const* names = g_get_language_names();
  const std::string first = (names && names[0]) ? names[0] : "C";
  std::string language, territory;
  splitLocale(first, language, territory);
  if (language.empty() || language == "C" || language == "POSIX") return "en";
  if (language == "zh") {
    if (territory == "TW" || territory == "HK" || territory == "MO" || territory == "Hant") return "zh-Hant";
    return "zh-Hans";
  }
  return language;
}

}  // namespace quilt
