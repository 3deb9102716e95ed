// Localized texts, with the in-app language choice that overrides the system language.
#pragma once

#include <optional>
#include <string>

namespace quilt {

// The text for the key in the chosen language's strings table, else English, else the key itself. The
// comment is for translators only.
std::string localizedText(const std::string& key, const std::string& comment = "");

// Chooses the language of every later text ("ko", "zh-Hans", "English" ...); nothing goes back to the
// system language. A code without a strings folder stays chosen, and texts then come from English.
// Set at start-up before worker threads exist.
void setLanguageOverride(const std::optional<std::string>& code);
std::optional<std::string> currentLanguageOverride();

// The strings folder texts come from: the chosen language's, else that of the desktop's language
// ("ko", "zh-Hant", "English" ...).
std::string textLanguage();

// The first language the user's system prefers, as a language code ("en", "ko", "zh-Hans", "zh-Hant",
// "fr" ...), from the locale variables of the environment; "en" when they name none.
std::string systemPreferredLanguage();

}  // namespace quilt
