/*
 * Maps locale names from the environment to language codes. languageCodeOfLocale() reduces one
 * name to a lowercase two- or three-letter code and splits Chinese by script.
 * preferredLanguageCodes() applies it to each LANGUAGE entry, or else to the locale
 * messagesLocale() picks, and keeps each code only once.
 */
#include "platform/core/system_language.h"

#include <algorithm>
#include <cctype>

namespace core {

namespace {

std::string lowercase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

bool isLetters(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
}

// The parts after the language of "zh_Hant_TW" or "zh-TW", lowercased: {"hant", "tw"}.
std::vector<std::string> subtags(std::string_view rest) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Empty pieces are skipped: in "-TW" the first piece runs from 0 to 0 and is dropped, then "tw"
  // is kept.
  while (start < rest.size()) {
    const size_t end = std::min(rest.find_first_of("_-", start), rest.size());
    if (end > start) parts.push_back(lowercase(rest.substr(start, end - start)));
    start = end + 1;
  }
  return parts;
}

}  // namespace

std::optional<std::string> languageCodeOfLocale(std::string_view locale) {
  // "ja_JP.UTF-8@variant": the codeset and the modifier say nothing about the language.
  const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
  // With no separator the whole name is the language.
  const size_t split = std::min(name.find_first_of("_-"), name.size());
  const std::string_view language = name.substr(0, split);
  // The two-to-three-letter rule is what rejects "C" and "POSIX".
  if (language.size() < 2 || language.size() > 3 || !isLetters(language)) return std::nullopt;
  const std::string code = lowercase(language);
  if (code != "zh") return code;
  // Any of these subtags, in any position, chooses the traditional script; every other zh,
  // including one with no subtag, gives the simplified one.
  for (const std::string& part : subtags(name.substr(split)))
    if (part == "hant" || part == "tw" || part == "hk" || part == "mo") return "zh-Hant";
  return "zh-Hans";
}

std::vector<std::string> preferredLanguageCodes(const EnvironmentReader& read) {
  std::vector<std::string> codes;
  const auto add = [&codes](std::string_view locale) {
    if (auto code = languageCodeOfLocale(locale))
      if (std::find(codes.begin(), codes.end(), *code) == codes.end()) codes.push_back(*code);
  };
  // An unset or empty LANGUAGE falls through. "fr_CA:fr::en" gives {"fr", "en"}, because duplicate
  // and empty entries add nothing.
  if (const char* list = read("LANGUAGE"); list && *list) {
    std::string_view rest(list);
    while (!rest.empty()) {
      const size_t colon = std::min(rest.find(':'), rest.size());
      add(rest.substr(0, colon));
      rest.remove_prefix(std::min(colon + 1, rest.size()));
    }
    // When no entry of LANGUAGE yields a code, the locale variables are read instead.
    if (!codes.empty()) return codes;
  }
  if (const std::string locale = messagesLocale(read); !locale.empty()) add(locale);
  return codes;
}

std::string messagesLocale(const EnvironmentReader& read) {
  // An empty variable is passed over as if it were unset.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = read(variable); value && *value) return value;
  return {};
}

}  // namespace core
