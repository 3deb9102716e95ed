/*
 * Tests the strings-table parser and Bundle lookup. parseStringsTable takes raw bytes, built here
 * with bytesOf or utf16, and returns either a key-to-value table or an error text that names the
 * line. The tests cover escapes, comments, duplicate keys, four encodings, each error message, and
 * truncated or damaged input that must not crash the parser. BundleTest builds a throwaway bundle
 * folder holding English, fr and a malformed de table, images with and without @2x variants, and
 * plain files. With it they check language fallback, resource paths kept inside the folder, image
 * scale choice and lookups from several threads.
 */
#include "platform/core/strings_table.h"
#include "platform/core/bundle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Copies the characters of s as bytes with no terminator, so the parser sees exactly the text.
std::vector<uint8_t> bytesOf(std::string_view s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

// Puts the byte-order mark first, then each UTF-16 code unit as two bytes, low byte first for
// little endian and high byte first otherwise.
std::vector<uint8_t> utf16(std::u16string_view text, bool littleEndian) {
  std::vector<uint8_t> out =
      littleEndian ? std::vector<uint8_t>{0xFF, 0xFE} : std::vector<uint8_t>{0xFE, 0xFF};
  for (char16_t c : text) {
    const uint8_t lo = static_cast<uint8_t>(c & 0xFF), hi = static_cast<uint8_t>(c >> 8);
    out.push_back(littleEndian ? lo : hi);
    out.push_back(littleEndian ? hi : lo);
  }
  return out;
}

TEST(StringsTable, ParsesEntriesCommentsAndEscapes) {
  const char* text = R"(/* Start screen */
"NO_PHOTO" = "No photo yet.";   // trailing comment
"Rendering..." = "Rendering...";
"QUOTE" = "She said \"hi\" \\ bye";
"LINES"="one\ntwo\tthree\rfour";
/* a comment
   over lines with "quotes" = "x"; */
"UNICODE" = "caf\U00e9 \U4E2D\U6587 \UD83D\UDE00";
"MULTI" = "first
second";
"EMPTY" = "";
"NO_PHOTO" = "Replaced";
)";
  // NO_PHOTO appears twice and the later value wins, so eight entries give seven keys. Block
  // comments, even one holding quotes and '=', and // comments add nothing. A raw newline inside
  // quotes is kept, so MULTI reads first\nsecond. \U escapes, including a surrogate pair, come
  // back as UTF-8.
  auto table = core::parseStringsTable(bytesOf(text));
  ASSERT_TRUE(table.has_value()) << table.error();
  const std::pair<const char*, const char*> expected[] = {
      {"NO_PHOTO", "Replaced"},
      {"Rendering...", "Rendering..."},
      {"QUOTE", "She said \"hi\" \\ bye"},
      {"LINES", "one\ntwo\tthree\rfour"},
      {"UNICODE", "caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80"},
      {"MULTI", "first\nsecond"},
      {"EMPTY", ""},
  };
  EXPECT_EQ(table->size(), std::size(expected));
  for (const auto& [key, value] : expected) EXPECT_EQ(table->at(key), value) << key;
}

TEST(StringsTable, ReadsEveryEncoding) {
  const std::u16string text = u"\"K\" = \"\u00e9\U0001F600\";\n";
  const std::vector<uint8_t> inputs[] = {
      bytesOf("\"K\" = \"\xC3\xA9\xF0\x9F\x98\x80\";"),
      bytesOf("\xEF\xBB\xBF\"K\" = \"\xC3\xA9\xF0\x9F\x98\x80\";"),
      utf16(text, true),
      utf16(text, false),
  };
  // Plain UTF-8, UTF-8 with a byte-order mark, and UTF-16 in both byte orders must all yield the
  // same UTF-8 value; the character outside 16 bits exercises surrogate pairs in UTF-16.
  for (const auto& input : inputs) {
    auto table = core::parseStringsTable(input);
    ASSERT_TRUE(table.has_value()) << table.error();
    EXPECT_EQ(table->at("K"), "\xC3\xA9\xF0\x9F\x98\x80");
  }
  // Empty input is a valid, empty table rather than an error.
  auto empty = core::parseStringsTable({});
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
}

TEST(StringsTable, MalformedTextFailsWithTheLineNumber) {
  struct Case {
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {bytesOf("\"A\" = \"a\";\n\"B\" \"b\";"), "line 2: expected '=' after the key, found '\"'"},
      {bytesOf("\"A\" = \"a\"\n\"B\" = \"b\";"), "line 2: expected ';' after the value, found '\"'"},
      {bytesOf("\"A\" = \"a\""), "line 1: expected ';' after the value, found the end of the file"},
      {bytesOf("\n\nA = \"a\";"), "line 3: expected a quoted key, found 'A'"},
      {bytesOf("\"A\" = a;"), "line 1: expected a quoted value after '=', found 'a'"},
      {bytesOf("\"A\" = \"a\";\n\"B\" = \"never closed;\n\n"), "line 2: string is not closed"},
      {bytesOf("\n/* never closed"), "line 2: comment is not closed"},
      {bytesOf("\"A\" = \"\\q\";"), "line 1: unknown escape \\q"},
      {bytesOf("\"A\" = \"\\U12G4\";"), "line 1: \\U needs four hex digits"},
      {bytesOf("\"A\" = \"\\UD83D\";"), "line 1: \\U surrogate without its pair"},
      {bytesOf("\"A\" = \"\\UDE00\";"), "line 1: \\U surrogate without its pair"},
      {bytesOf("\"A\" = \"\\U0000\";"), "line 1: \\U0000 is not allowed"},
      {bytesOf("\"A\" = \"\\"), "line 1: string is not closed"},
      {bytesOf("\"A\" = \"ok\";\n\"B\" = \"\xC3\x28\";"), "line 2: text is not valid UTF-8"},
      {utf16(u"\"A\" = \"a\";\n\"B\" = \"\xD83D\";", true), "line 2: broken UTF-16 surrogate pair"},
      {std::vector<uint8_t>{0xFF, 0xFE, 0x22}, "UTF-16 text with an odd number of bytes"},
  };
  for (const auto& c : cases) {
    auto table = core::parseStringsTable(c.bytes);
    ASSERT_FALSE(table.has_value()) << c.message;
    EXPECT_EQ(table.error(), c.message);
  }
}

TEST(StringsTable, DamagedTablesNeverCrashTheParser) {
  const std::string good = "/* c */ \"KEY\" = \"v\\U00e9\\n\";\n// x\n\"K2\" = \"w\";";
  // Every prefix of a valid table, from empty to whole, is parsed; the result is ignored because
  // only returning without a crash is checked.
  for (size_t n = 0; n <= good.size(); ++n) (void)core::parseStringsTable(bytesOf(good.substr(0, n)));
  // Then each position in turn is overwritten by each of nine characters that open or close
  // syntax, one of them a byte that is not valid UTF-8.
  for (size_t i = 0; i < good.size(); ++i) {
    for (char x : {'"', '\\', '/', '*', ';', '=', '\n', '\xFF', 'U'}) {
      std::string damaged = good;
      damaged[i] = x;
      (void)core::parseStringsTable(bytesOf(damaged));
    }
  }
}

class BundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces XXXXXX in place, giving each test its own folder, which TearDown removes
    // with everything in it.
    char pattern[] = "/tmp/bundle_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    put("English.lproj/Localizable.strings",
        "\"OK\" = \"OK\";\n\"NO_PHOTO\" = \"No photo\";\n\"ONLY_EN\" = \"English only\";");
    put("fr.lproj/Localizable.strings", "\"OK\" = \"D'accord\";\n\"NO_PHOTO\" = \"Pas de photo\";");
    // The second de entry lacks '=', so the whole de table fails to parse.
    put("de.lproj/Localizable.strings", "\"OK\" = \"Gut\";\n\"BROKEN\" \"no equals\";");
    put("English.lproj/Other.strings", "\"OK\" = \"Other OK\";");
    put("closeHandler.png", "1x");
    put("closeHandler@2x.png", "2x");
    put("rotateHandler.png", "1x only");
    put("PATT/flower.png", "pattern");
    put("noext", "plain");
    put("noext@2x", "plain 2x");
    // An empty folder, which pathForResource must still find by name.
    fs::create_directories(dir_ + "/WebResource");
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Creates any missing parent folders, then writes text unchanged in binary mode.
  void put(const std::string& rel, const std::string& text) {
    fs::create_directories(fs::path(dir_ + "/" + rel).parent_path());
    std::ofstream(dir_ + "/" + rel, std::ios::binary) << text;
  }
  std::string dir_;
};

TEST_F(BundleTest, OverrideThenEnglishThenTheKey) {
  core::Bundle bundle(dir_);
  EXPECT_FALSE(bundle.languageOverride().has_value());
  EXPECT_EQ(bundle.localizedString("NO_PHOTO"), "No photo");
  EXPECT_EQ(bundle.localizedString("MISSING_KEY"), "MISSING_KEY");

  bundle.setLanguageOverride("fr");
  EXPECT_EQ(bundle.languageOverride(), "fr");
  EXPECT_EQ(bundle.localizedString("NO_PHOTO"), "Pas de photo");
  EXPECT_EQ(bundle.localizedString("ONLY_EN"), "English only");
  EXPECT_EQ(bundle.localizedString("MISSING_KEY"), "MISSING_KEY");

  bundle.setLanguageOverride("ko");  // no ko.lproj: English applies
  EXPECT_EQ(bundle.localizedString("OK"), "OK");

  bundle.setLanguageOverride("de");  // a table that does not parse counts as empty
  EXPECT_EQ(bundle.localizedString("OK"), "OK");

  // A language name that climbs out of its lproj folder does not reach fr's table; English applies
  // instead.
  bundle.setLanguageOverride("../fr.lproj/..");
  EXPECT_EQ(bundle.localizedString("NO_PHOTO"), "No photo");

  bundle.setLanguageOverride(std::nullopt);
  // A second argument picks the table file: Other.strings has OK, while a table that does not
  // exist returns the key itself.
  EXPECT_EQ(bundle.localizedString("OK", "Other"), "Other OK");
  EXPECT_EQ(bundle.localizedString("NO_PHOTO", "Missing"), "NO_PHOTO");
}

// Without a chosen language (or with one that has no folder) texts follow the desktop: its first language
// with a folder, English for "en" or for none.
TEST_F(BundleTest, WithoutAnOverrideTheDesktopsLanguageApplies) {
  struct Case {
    std::vector<std::string> system;
    std::optional<std::string> override;
    std::string folder, text;
  };
  // Each case lists desktop languages, a chosen language, and the expected folder and text. The
  // first desktop language with a folder wins (pt and ja have none); en maps to English; a chosen
  // language with a folder beats the desktop, while ko, lacking one, falls back to the desktop's
  // fr.
  const std::vector<Case> cases = {
      {{}, std::nullopt, "English", "No photo"},
      {{"fr"}, std::nullopt, "fr", "Pas de photo"},
      {{"pt", "fr"}, std::nullopt, "fr", "Pas de photo"},
      {{"en", "fr"}, std::nullopt, "English", "No photo"},
      {{"pt", "ja"}, std::nullopt, "English", "No photo"},
      {{"../fr.lproj/..", "fr.lproj"}, std::nullopt, "English", "No photo"},
      {{"fr"}, "English", "English", "No photo"},
      {{"fr"}, "ko", "fr", "Pas de photo"},  // no ko.lproj
      {{}, "fr", "fr", "Pas de photo"},
  };
  for (const Case& c : cases) {
    // A fresh Bundle per case, so no earlier case's languages carry over.
    core::Bundle bundle(dir_);
    bundle.setSystemLanguages(c.system);
    bundle.setLanguageOverride(c.override);
    const std::string described = ::testing::PrintToString(c.system) + " " + c.override.value_or("none");
    EXPECT_EQ(bundle.textLanguage(), c.folder) << described;
    EXPECT_EQ(bundle.localizedString("NO_PHOTO"), c.text) << described;
    // ONLY_EN exists only in English, so every case must fall back to it.
    EXPECT_EQ(bundle.localizedString("ONLY_EN"), "English only") << described;
  }
}

TEST_F(BundleTest, ResourcesAreFoundInsideTheBundleOnly) {
  core::Bundle bundle(dir_);
  EXPECT_EQ(bundle.pathForResource("closeHandler", "png"), dir_ + "/closeHandler.png");
  EXPECT_EQ(bundle.pathForResource("PATT/flower.png"), dir_ + "/PATT/flower.png");
  EXPECT_EQ(bundle.pathForResource("WebResource"), dir_ + "/WebResource");
  EXPECT_EQ(bundle.pathForResource("ko", "lproj"), std::nullopt);
  // Empty names, absolute paths and names that resolve outside the folder are refused, including
  // PATT/.., which resolves to the bundle folder itself.
  const char* refused[] = {"", "/etc/passwd", "../bundle_test", "PATT/../../x", "PATT/.."};
  for (const char* name : refused) EXPECT_EQ(bundle.pathForResource(name), std::nullopt) << name;
}

TEST_F(BundleTest, ImagesPreferTheDoubleScaleFileOnDoubleScaleScreens) {
  core::Bundle bundle(dir_);
  struct Case {
    const char* name;
    double screenScale;
    std::optional<std::string> file;
    double scale;
  } cases[] = {
      {"closeHandler.png", 2, "closeHandler@2x.png", 2},
      {"closeHandler.png", 1, "closeHandler.png", 1},
      {"rotateHandler.png", 2, "rotateHandler.png", 1},
      {"PATT/flower.png", 2, "PATT/flower.png", 1},
      {"noext", 2, "noext@2x", 2},
      {"missing.png", 2, std::nullopt, 0},
      {"../closeHandler.png", 2, std::nullopt, 0},
  };
  for (const auto& c : cases) {
    auto found = bundle.imageFile(c.name, c.screenScale);
    ASSERT_EQ(found.has_value(), c.file.has_value()) << c.name;
    if (found) {
      EXPECT_EQ(found->path, dir_ + "/" + *c.file) << c.name;
      EXPECT_EQ(found->scale, c.scale) << c.name;
    }
  }
}

TEST_F(BundleTest, TextsCanBeLookedUpFromManyThreads) {
  core::Bundle bundle(dir_);
  bundle.setLanguageOverride("fr");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&bundle] {
      // Four threads each look up the same key 100 times through one Bundle, and every lookup must
      // give the fr text.
      for (int i = 0; i < 100; ++i) EXPECT_EQ(bundle.localizedString("NO_PHOTO"), "Pas de photo");
    });
  for (auto& th : threads) th.join();
}

}  // namespace
