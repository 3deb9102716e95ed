// Every strings key the application asks for has an English text, so no key ever shows as itself.
//
// The keys are gathered from the sources of every library and from the program's own key tables:
// - every string literal in the arguments of a localizedText(...) call (a key written where it is used);
// - every literal of the form WORD_WORD (capitals, digits, an underscore) anywhere in the code: the keys
//   kept in tables and variables; names of environment variables are the only such literals that are
//   not keys and are left out by their prefixes;
// - literals the code passes on as keys under other names (the share views' failure labels and missing
//   field messages, the form's and the picker's keys, the overlay's labels): add a pattern to kKeyCarriers
//   when code hands keys on in a new way;
// - the tables the program looks keys up in: the language names and the editor's guide texts by tool tag.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/app_values.h"
#include "foundation/enum_names.h"
#include "platform/core/strings_table.h"

namespace {

namespace fs = std::filesystem;

const char* const kSourceFolders[] = {"platform", "foundation", "model", "tray",
                                      "editor",   "share",      "wifi",  "shell"};
// Capitalised names with an underscore that are not strings keys: environment variables and the X11
// property the pasteboard reads a selection into.
const char* const kNotKeyPrefixes[] = {"XDG_",   "QUILT_", "SDL_",       "ASAN_",      "LSAN_",
                                       "UBSAN_", "TSAN_",  "G_MESSAGES", "QUILTORAMA_"};

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A C++ source cut into what matters here: its string literals (escapes undone), each with whether it
// lies in the argument list of a localizedText call, and its code with comments, literals and
// characters blanked out.
struct ScannedSource {
  struct Literal {
    std::string text;
    bool inLocalizedText;
  };
  std::vector<Literal> literals;
};

ScannedSource scan(const std::string& source) {
  ScannedSource scanned;
  std::string code;  // the code so far with literals blanked, to find "localizedText(" before a literal
  std::vector<int> callDepths;  // parenthesis depths at which a localizedText call's arguments end
  int depth = 0;
  for (size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
      i = source.find('\n', i);
      if (i == std::string::npos) break;
      continue;
    }
    if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
      i = source.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
      continue;
    }
    if (c == '\'') {  // a character literal (or a digit separator, which skips nothing that matters)
      size_t j = i + 1;
      while (j < source.size() && source[j] != '\'' && source[j] != '\n') j += source[j] == '\\' ? 2 : 1;
      if (j < source.size() && source[j] == '\'') i = j;
      continue;
    }
    if (c == '"') {
      std::string text;
      size_t j = i + 1;
      for (; j < source.size() && source[j] != '"'; ++j) {
        if (source[j] == '\\' && j + 1 < source.size()) {
          const char e = source[++j];
          text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        } else {
          text += source[j];
        }
      }
      scanned.literals.push_back({text, !callDepths.empty()});
      i = j;
      code += "\"\"";
      continue;
    }
    if (c == '(') {
      ++depth;
      static const std::string kCall = "localizedText";
      size_t end = code.find_last_not_of(" \t\n");
      if (end != std::string::npos && end + 1 >= kCall.size() &&
          code.compare(end + 1 - kCall.size(), kCall.size(), kCall) == 0)
        callDepths.push_back(depth);
    } else if (c == ')') {
      if (!callDepths.empty() && callDepths.back() == depth) callDepths.pop_back();
      --depth;
    }
    code += c;
  }
  return scanned;
}

// Capitals and digits in words joined by underscores: WORD_WORD.
bool looksLikeTableKey(const std::string& text) {
  if (text.empty() || text.front() < 'A' || text.front() > 'Z' || text.back() == '_') return false;
  bool underscore = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '_') {
      if (text[i - 1] == '_') return false;
      underscore = true;
    } else if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
      return false;
    }
  }
  if (!underscore) return false;
  for (const char* prefix : kNotKeyPrefixes)
    if (text.rfind(prefix, 0) == 0) return false;
  return true;
}

// Code that hands a key on under another name: the literal right after one of these is a key.
const char* const kKeyCarriers[] = {
    "warnMissingField(", " label = ",   "failureLabel = ", "labelKey = ", "LabelKey = ",
    "placeholderKey = ", "alertKey = ", "titleKey = ",     "leftKey = "};

// The literals that follow a carrier in the source.
std::vector<std::string> carriedKeys(const std::string& source) {
  std::vector<std::string> keys;
  for (const char* carrier : kKeyCarriers) {
    for (size_t at = source.find(carrier); at != std::string::npos; at = source.find(carrier, at + 1)) {
      size_t quote = source.find_first_not_of(" \t\n", at + std::string(carrier).size());
      if (quote == std::string::npos || source[quote] != '"') continue;
      const size_t end = source.find('"', quote + 1);
      if (end != std::string::npos) keys.push_back(source.substr(quote + 1, end - quote - 1));
    }
  }
  return keys;
}

struct KeyUse {
  std::string key;
  std::string file;
};

std::vector<KeyUse> keysInSources() {
  std::vector<KeyUse> uses;
  for (const char* folder : kSourceFolders) {
    const fs::path root = fs::path(QUILT_SOURCE_DIR) / folder;
    if (!fs::exists(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
      const std::string source = readFile(entry.path());
      const std::string file = fs::relative(entry.path(), QUILT_SOURCE_DIR).string();
      for (const auto& literal : scan(source).literals)
        if ((literal.inLocalizedText && !literal.text.empty()) || looksLikeTableKey(literal.text))
          uses.push_back({literal.text, file});
      for (const std::string& key : carriedKeys(source)) uses.push_back({key, file});
    }
  }
  return uses;
}

std::vector<KeyUse> keysInTables() {
  std::vector<KeyUse> uses;
  for (const char* name : quilt::kLanguageSettingNames) uses.push_back({name, "the language names"});
  // The guide texts by editor tool tag: level byte 1, 2 or 4; any stage byte; the tab byte 0 or one tab
  // bit; the tool byte 0 or one tool bit.
  for (uint32_t level : {1u, 2u, 4u})
    for (uint32_t stage = 0; stage < 256; ++stage)
      for (uint32_t tab : {0u, 1u, 2u, 4u, 8u})
        for (uint32_t tool : {0u, 1u, 2u, 4u, 8u, 16u, 32u, 64u, 128u})
          if (const char* key = quilt::guideMessageKeyForId(level << 24 | stage << 16 | tab << 8 | tool))
            uses.push_back({key, "the guide texts"});
  return uses;
}

std::map<std::string, std::vector<std::string>> englishFragments() {
  std::map<std::string, std::vector<std::string>> fragmentsOfKey;
  const fs::path folder = fs::path(QUILT_SOURCE_DIR) / "resources/strings/English.lproj";
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".strings") continue;
    const std::string text = readFile(entry.path());
    const auto table =
        core::parseStringsTable(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    EXPECT_TRUE(table) << entry.path().filename() << ": " << (table ? "" : table.error());
    if (!table) continue;
    for (const auto& [key, value] : *table) fragmentsOfKey[key].push_back(entry.path().filename().string());
  }
  return fragmentsOfKey;
}

TEST(EnglishStrings, EveryKeyTheApplicationAsksForHasAText) {
  const auto fragments = englishFragments();
  ASSERT_FALSE(fragments.empty());
  std::vector<KeyUse> uses = keysInSources();
  const std::vector<KeyUse> tables = keysInTables();
  uses.insert(uses.end(), tables.begin(), tables.end());

  // The scan itself works: keys written in every way above are found.
  const auto found = [&](const std::string& key) {
    return std::any_of(uses.begin(), uses.end(), [&](const KeyUse& use) { return use.key == key; });
  };
  for (const char* known :
       {"OK", "PREFERENCES", "SETTING_IMAGE", "Duplicated", "Korean", "Shake or Click Edit.",
        "GUDIE_FRAME_BORDER", "MANY_PHOTO_EXTREAM", "CATEGORY", "CANCEL_LOGIN", "Loading..."})
    EXPECT_TRUE(found(known)) << known << " was not found in the sources";

  std::map<std::string, std::string> missing;  // key -> where it is asked for first
  for (const KeyUse& use : uses)
    if (!fragments.count(use.key)) missing.emplace(use.key, use.file);
  std::string list;
  for (const auto& [key, file] : missing) list += "\n  \"" + key + "\" (" + file + ")";
  EXPECT_TRUE(missing.empty()) << missing.size() << " keys have no English text in "
                               << "resources/strings/English.lproj:" << list;
}

// The fragments are joined into one table, where a later entry would silently replace an earlier one.
TEST(EnglishStrings, NoKeyHasTextsInTwoFragments) {
  for (const auto& [key, files] : englishFragments()) {
    EXPECT_EQ(files.size(), 1u) << "\"" << key << "\" is in " << files.front() << " and " << files.back();
  }
}

TEST(EnglishStrings, TheBundlesTableIsTheJoinedFragments) {
  const std::string joined = readFile(fs::path(QUILT_BUNDLE_DIR) / "English.lproj/Localizable.strings");
  const auto table =
      core::parseStringsTable(std::span(reinterpret_cast<const uint8_t*>(joined.data()), joined.size()));
  ASSERT_TRUE(table) << table.error();
  EXPECT_EQ(table->size(), englishFragments().size());
}

// The scanner finds literals in calls, however they are written, and nothing in comments.
TEST(EnglishStrings, TheScannerReadsCallsAndSkipsComments) {
  const ScannedSource scanned = scan(
      "// localizedText(\"IN_A_COMMENT\")\n"
      "auto a = localizedText ( flag ? \"FIRST\" : \"Second one\" );\n"
      "/* \"ALSO_COMMENT\" */ auto b = other(\"not a key\", localizedText(\"INNER\"), \"AFTER\");\n"
      "char q = '\"'; auto c = \"esc\\\"aped\";\n");
  std::vector<std::pair<std::string, bool>> literals;
  for (const auto& literal : scanned.literals) literals.push_back({literal.text, literal.inLocalizedText});
  const std::vector<std::pair<std::string, bool>> expected = {{"FIRST", true},      {"Second one", true},
                                                              {"not a key", false}, {"INNER", true},
                                                              {"AFTER", false},     {"esc\"aped", false}};
  EXPECT_EQ(literals, expected);
}

}  // namespace
