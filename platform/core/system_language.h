// The languages the desktop asks for, read from its locale variables.
#pragma once

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Reads one environment variable; null when it is unset.
using EnvironmentReader = std::function<const char*(const char*)>;

// The language code of one locale name: "ko_KR.UTF-8" -> "ko", "zh_TW" and "zh_HK" -> "zh-Hant", "zh_CN",
// "zh_SG" and plain "zh" -> "zh-Hans", "pt_BR" -> "pt"; "C", "POSIX" and anything that is not a locale name
// give nothing.
std::optional<std::string> languageCodeOfLocale(std::string_view locale);

// The desktop's preferred languages, most wanted first, in the order the C library's message lookup reads
// them: LANGUAGE (a colon-separated list), else the first non-empty of LC_ALL, LC_MESSAGES and LANG.
std::vector<std::string> preferredLanguageCodes(const EnvironmentReader& read = std::getenv);

// The locale the C library's messages follow: the first non-empty of LC_ALL, LC_MESSAGES and LANG ("" when
// none is set).
std::string messagesLocale(const EnvironmentReader& read = std::getenv);

}  // namespace core
