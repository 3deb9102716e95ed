// The desktop's languages from its locale variables, and the strings folder they select.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/system_language.h"

namespace {

TEST(SystemLanguage, ALocaleNameGivesItsLanguageCode) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"ja_JP.UTF-8", "ja"},
      {"ko_KR.eucKR", "ko"},
      {"de_AT.UTF-8@euro", "de"},
      {"fr", "fr"},
      {"es_MX", "es"},
      {"th_TH.TIS-620", "th"},
      {"EN_us", "en"},
      {"pt_BR.UTF-8", "pt"},
      {"zh_CN.UTF-8", "zh-Hans"},
      {"zh_SG", "zh-Hans"},
      {"zh", "zh-Hans"},
      {"zh-Hans", "zh-Hans"},
      {"zh_TW.Big5", "zh-Hant"},
      {"zh_HK.UTF-8", "zh-Hant"},
      {"zh_MO", "zh-Hant"},
      {"zh-Hant", "zh-Hant"},
      {"zh_Hant_TW", "zh-Hant"},
      {"zh-hant-hk", "zh-Hant"},
      // Not a language: nothing.
      {"C", std::nullopt},
      {"C.UTF-8", std::nullopt},
      {"POSIX", std::nullopt},
      {"", std::nullopt},
      {".UTF-8", std::nullopt},
      {"_JP", std::nullopt},
      {"../ko", std::nullopt},
      {"k/o", std::nullopt},
      {"j\xC3\xA4_JP", std::nullopt},
      {"english_US", std::nullopt},
  };
  for (const auto& [locale, code] : cases) EXPECT_EQ(core::languageCodeOfLocale(locale), code) << locale;
}

TEST(SystemLanguage, TheVariablesAreReadInTheMessageLookupsOrder) {
  using Environment = std::map<std::string, std::string>;
  struct Case {
    Environment environment;
    std::vector<std::string> codes;
  };
  const std::vector<Case> cases = {
      {{}, {}},
      {{{"LANG", "ja_JP.UTF-8"}}, {"ja"}},
      {{{"LANG", "C.UTF-8"}}, {}},
      {{{"LANG", "POSIX"}}, {}},
      {{{"LC_MESSAGES", "ko_KR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, {"ko"}},
      {{{"LC_ALL", "th_TH.UTF-8"}, {"LC_MESSAGES", "ko_KR.UTF-8"}, {"LANG", "de_DE"}}, {"th"}},
      // An empty variable does not count; a set one that names no language stops the search.
      {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "fr_FR.UTF-8"}}, {"fr"}},
      {{{"LC_ALL", "C"}, {"LANG", "fr_FR.UTF-8"}}, {}},
      // LANGUAGE comes first, as a list; doubles are dropped.
      {{{"LANGUAGE", "zh_TW:zh_CN:en"}, {"LANG", "ja_JP.UTF-8"}}, {"zh-Hant", "zh-Hans", "en"}},
      {{{"LANGUAGE", "pt_BR:ja:pt"}, {"LC_ALL", "de_DE"}}, {"pt", "ja"}},
      {{{"LANGUAGE", ":::es::"}}, {"es"}},
      {{{"LANGUAGE", ""}, {"LANG", "es_ES.UTF-8"}}, {"es"}},
      // A LANGUAGE list that names no language leaves the other variables.
      {{{"LANGUAGE", "C:POSIX:"}, {"LANG", "ko_KR.UTF-8"}}, {"ko"}},
  };
  for (const Case& c : cases) {
    const auto read = [&](const char* name) -> const char* {
      auto it = c.environment.find(name);
      return it == c.environment.end() ? nullptr : it->second.c_str();
    };
    std::string described;
    for (const auto& [name, value] : c.environment) described += name + "=" + value + " ";
    EXPECT_EQ(core::preferredLanguageCodes(read), c.codes) << described;
  }
}

}  // namespace
