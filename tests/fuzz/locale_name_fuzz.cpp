// Fuzz target for the reading of the desktop's locale variables: any bytes in LANGUAGE, LC_ALL, LC_MESSAGES
// and LANG must give language codes that are plain names (two or three lowercase letters, or the two
// Chinese scripts), never a path, each once. The corpus in locale_name_corpus/ is replayed by ctest in
// every build.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/system_language.h"

namespace {

bool isPlainCode(const std::string& code) {
  if (code == "zh-Hans" || code == "zh-Hant") return true;
  return code.size() >= 2 && code.size() <= 3 &&
         std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input is split at NUL bytes into the four variables, in the order they are read.
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string values[4];
  size_t start = 0;
  for (std::string& value : values) {
    if (start > input.size()) break;
    const size_t end = std::min(input.find('\0', start), input.size());
    value = input.substr(start, end - start);
    start = end + 1;
  }
  const auto read = [&values](const char* name) -> const char* {
    const std::string variable(name);
    if (variable == "LANGUAGE") return values[0].c_str();
    if (variable == "LC_ALL") return values[1].c_str();
    if (variable == "LC_MESSAGES") return values[2].c_str();
    if (variable == "LANG") return values[3].c_str();
    return nullptr;
  };
  const auto codes = core::preferredLanguageCodes(read);
  for (size_t i = 0; i < codes.size(); ++i) {
    if (!isPlainCode(codes[i])) __builtin_trap();
    if (std::find(codes.begin() + static_cast<std::ptrdiff_t>(i) + 1, codes.end(), codes[i]) != codes.end())
      __builtin_trap();
  }
  if (auto code = core::languageCodeOfLocale(input); code && !isPlainCode(*code)) __builtin_trap();
  return 0;
}
