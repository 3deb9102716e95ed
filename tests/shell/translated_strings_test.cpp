// Every language's strings tables against the English ones: the same tables, each with every English key and
// no other, and every text keeping the English text's format placeholders (in order and kind) and its line
// breaks. A fault is reported by language, table and key, so that a table a translator left behind reads as
// a list of what to add.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/strings_table.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

tl::expected<core::StringsTable, std::string> parse(const std::string& text) {
  return core::parseStringsTable(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// The printf conversions of a text, as written ("%d", "%1$@", "%%" ...), in order.
std::vector<std::string> placeholders(const std::string& text) {
  static const std::regex conversion(
      R"(%(\d+\$)?[-+ #0]*\d*(\.\d+)?(hh|h|ll|l|q|z|t|j|L)?[@dDiuUxXoOfFeEgGcCsSpaA%])");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion); it != std::sregex_iterator();
       ++it)
    found.push_back(it->str());
  return found;
}

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const auto& part : parts) text += (text.empty() ? "" : " ") + part;
  return text.empty() ? "none" : text;
}

// The key of the entry a table that does not parse breaks at: the first entry after the longest run of
// whole lines that parses.
std::string brokenEntryKey(const std::string& text) {
  static const std::regex entryStart(R"(^\s*\"((?:[^\"\\]|\\.)*)\")");
  std::vector<size_t> lineStarts = {0};
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') lineStarts.push_back(i + 1);
  size_t good = 0;  // lines [0, good) parse
  for (size_t lines = 1; lines <= lineStarts.size(); ++lines) {
    const size_t end = lines < lineStarts.size() ? lineStarts[lines] : text.size();
    if (parse(text.substr(0, end))) good = lines;
  }
  for (size_t line = good; line < lineStarts.size(); ++line) {
    const size_t end = line + 1 < lineStarts.size() ? lineStarts[line + 1] : text.size();
    std::smatch match;
    const std::string content = text.substr(lineStarts[line], end - lineStarts[line]);
    if (std::regex_search(content, match, entryStart)) return match[1];
  }
  return "?";
}

// What is wrong with one language's folder, measured against the English folder beside it; one line per
// fault: "<language> / <table> / "<key>": <what>".
std::vector<std::string> faultsAgainstEnglish(const fs::path& strings, const std::string& language) {
  std::vector<std::string> faults;
  const fs::path english = strings / "English.lproj";
  const fs::path translated = strings / (language + ".lproj");
  std::set<std::string> tables;
  for (const auto& entry : fs::directory_iterator(english))
    if (entry.path().extension() == ".strings") tables.insert(entry.path().filename().string());
  for (const auto& entry : fs::directory_iterator(translated))
    if (entry.path().extension() == ".strings" && !tables.count(entry.path().filename().string()))
      faults.push_back(language + " / " + entry.path().filename().string() +
                       ": no English table of that name");

  for (const std::string& table : tables) {
    const std::string where = language + " / " + table;
    const auto source = parse(readFile(english / table));
    if (!source) {
      faults.push_back("English / " + table + ": " + source.error());
      continue;
    }
    if (!fs::exists(translated / table)) {
      faults.push_back(where + ": the table is missing (" + std::to_string(source->size()) + " keys)");
      continue;
    }
    const std::string text = readFile(translated / table);
    const auto target = parse(text);
    if (!target) {
      faults.push_back(where + " / \"" + brokenEntryKey(text) + "\": the table does not parse (" +
                       target.error() + ")");
      continue;
    }
    std::set<std::string> keys;
    for (const auto& [key, value] : *source) keys.insert(key);
    for (const auto& [key, value] : *target) keys.insert(key);
    for (const std::string& key : keys) {
      const std::string at = where + " / \"" + key + "\": ";
      const auto original = source->find(key);
      const auto translation = target->find(key);
      if (translation == target->end()) {
        faults.push_back(at + "missing (English: \"" + original->second + "\")");
        continue;
      }
      if (original == source->end()) {
        faults.push_back(at + "not in the English table");
        continue;
      }
      const auto expected = placeholders(original->second), actual = placeholders(translation->second);
      if (expected != actual)
        faults.push_back(at + "placeholders " + joined(actual) + ", English has " + joined(expected));
      const auto breaks = [](const std::string& s) { return std::count(s.begin(), s.end(), '\n'); };
      if (breaks(original->second) != breaks(translation->second))
        faults.push_back(at + std::to_string(breaks(translation->second)) + " line breaks, English has " +
                         std::to_string(breaks(original->second)));
    }
  }
  return faults;
}

std::string listed(const std::vector<std::string>& faults) {
  std::string text;
  for (const auto& fault : faults) text += "\n  " + fault;
  return text;
}

const fs::path kStrings = fs::path(QUILT_SOURCE_DIR) / "resources/strings";

// The languages the settings offer, by their strings folders.
const char* const kLanguages[] = {"zh-Hans", "zh-Hant", "fr", "de", "ja", "ko", "es", "th"};

TEST(TranslatedStrings, EveryLanguageHasEveryEnglishTextAndNoOther) {
  for (const char* language : kLanguages) {
    ASSERT_TRUE(fs::is_directory(kStrings / (std::string(language) + ".lproj"))) << language;
    const auto faults = faultsAgainstEnglish(kStrings, language);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults in the " << language
                                << " strings tables:" << listed(faults);
  }
}

// The folders beside English are exactly the languages the settings offer.
TEST(TranslatedStrings, TheFoldersAreTheOfferedLanguages) {
  std::set<std::string> folders;
  for (const auto& entry : fs::directory_iterator(kStrings))
    if (entry.is_directory()) folders.insert(entry.path().filename().string());
  std::set<std::string> expected = {"English.lproj"};
  for (const char* language : kLanguages) expected.insert(std::string(language) + ".lproj");
  EXPECT_EQ(folders, expected);
}

// The checker itself, on a small broken table: each kind of fault is found and named.
TEST(TranslatedStrings, TheCheckerNamesLanguageTableAndKey) {
  const auto faults =
      faultsAgainstEnglish(fs::path(QUILT_SOURCE_DIR) / "tests/fixtures/shell/strings_languages", "xx");
  const std::vector<std::string> expected = {
      "xx / gallery.strings: the table is missing (1 keys)",
      "xx / home.strings / \"COUNT\": placeholders %@ %d, English has %d %@",
      "xx / home.strings / \"EXTRA\": not in the English table",
      "xx / home.strings / \"ONLY_ENGLISH\": missing (English: \"Here\")",
      "xx / home.strings / \"ORDERED\": placeholders %1$@ %2$@, English has %1$@ %2$d",
      "xx / home.strings / \"TWO_LINES\": 0 line breaks, English has 1",
  };
  ASSERT_EQ(faults.size(), expected.size() + 1) << listed(faults);
  for (const auto& fault : expected)
    EXPECT_NE(std::find(faults.begin(), faults.end(), fault), faults.end()) << fault << listed(faults);
  // The table that does not parse names the entry it breaks at, and the parser's line.
  const auto broken = std::find_if(faults.begin(), faults.end(), [](const std::string& f) {
    return f.find("share.strings") != std::string::npos;
  });
  ASSERT_NE(broken, faults.end()) << listed(faults);
  EXPECT_THAT(*broken, HasSubstr("xx / share.strings / \"SENT\": the table does not parse (line 3"));
}

TEST(TranslatedStrings, PlaceholdersAreReadInOrderAndKind) {
  EXPECT_EQ(placeholders("%@ . %@ . %d images"), (std::vector<std::string>{"%@", "%@", "%d"}));
  EXPECT_EQ(placeholders("%1$@ %2$ld %.2f 100%% %-5s"),
            (std::vector<std::string>{"%1$@", "%2$ld", "%.2f", "%%", "%-5s"}));
  EXPECT_TRUE(placeholders("no conversions, 50 %").empty());
}

}  // namespace
