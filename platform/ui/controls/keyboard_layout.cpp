#include "platform/ui/controls/keyboard_layout.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "platform/ui/controls/language_table.h"

namespace ui {

namespace {

// The system's words on the keyboard, by strings-folder language. `note` and `script` are set for the
// languages written through an input method: the page's words and the key that leads back to it.
struct KeyWords {
  std::string_view language;
  const char* space;
  const char* returnKey;
  const char* note;
  const char* script;
};

constexpr std::array<KeyWords, 9> kWords = {{
    {"English", "space", "return", nullptr, nullptr},
    {"fr", "espace", "retour", nullptr, nullptr},
    {"de", "Leerzeichen", "Eingabe", nullptr, nullptr},
    {"es", "espacio", "intro", nullptr, nullptr},
    {"ja", "空白", "改行", "日本語は、パソコンのキーボードからインプットメソッドで入力してください。",
     "日本語"},
    {"ko", "스페이스", "줄바꿈", "한국어는 컴퓨터 키보드에서 입력기로 입력하세요.", "한국어"},
    {"zh-Hans", "空格", "换行", "中文请使用电脑键盘和输入法输入。", "中文"},
    {"zh-Hant", "空格", "換行", "中文請使用電腦鍵盤和輸入法輸入。", "中文"},
    {"th", "เว้นวรรค", "ป้อน", "ภาษาไทยพิมพ์ด้วยแป้นพิมพ์ของคอมพิวเตอร์และวิธีป้อนข้อมูลของระบบ", "ไทย"},
}};

const KeyWords& wordsFor(const std::string& language) {
  return entryForLanguage(kWords, language);
}

// The letter rows of each Latin layout, one string of characters per row.
struct LetterRows {
  std::string_view language;
  std::array<std::vector<std::string>, 3> rows;
};

const std::vector<LetterRows>& letterLayouts() {
  static const std::vector<LetterRows> layouts = {
      {"English",
       {{{"q", "w", "e", "r", "t", "y", "u", "i", "o", "p"},
         {"a", "s", "d", "f", "g", "h", "j", "k", "l"},
         {"z", "x", "c", "v", "b", "n", "m"}}}},
      {"fr",
       {{{"a", "z", "e", "r", "t", "y", "u", "i", "o", "p"},
         {"q", "s", "d", "f", "g", "h", "j", "k", "l", "m"},
         {"w", "x", "c", "v", "b", "n", "'"}}}},
      {"de",
       {{{"q", "w", "e", "r", "t", "z", "u", "i", "o", "p"},
         {"a", "s", "d", "f", "g", "h", "j", "k", "l"},
         {"y", "x", "c", "v", "b", "n", "m"}}}},
      {"es",
       {{{"q", "w", "e", "r", "t", "y", "u", "i", "o", "p"},
         {"a", "s", "d", "f", "g", "h", "j", "k", "l", "ñ"},
         {"z", "x", "c", "v", "b", "n", "m"}}}},
  };
  return layouts;
}

const LetterRows& lettersFor(const std::string& language) {
  return entryForLanguage(letterLayouts(), language);
}

const std::array<std::vector<std::string>, 3> kDigitRows = {{
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"},
    {"-", "/", ":", ";", "(", ")", "€", "&", "@", "\""},
    {".", ",", "?", "!", "'"},
}};

const std::array<std::vector<std::string>, 3> kSymbolRows = {{
    {"[", "]", "{", "}", "#", "%", "^", "*", "+", "="},
    {"_", "\\", "|", "~", "<", ">", "$", "£", "¥", "•"},
    {".", ",", "?", "!", "'"},
}};

// Rows of 42-point keys, 10 points apart, from 8 points below the top.
constexpr double kKeyHeight = 42;
constexpr double kRowStep = 52;
constexpr double kTop = 8;
constexpr double kMargin = 3;
constexpr double kGap = 6;
constexpr double kWideKey = 42;    // shift, backspace and the page keys of the third row
constexpr double kBottomKey = 76;  // the page and return keys of the bottom row

double rowY(int row) {
  return kTop + row * kRowStep;
}

std::string upper(const std::string& letter) {
  gchar* up = g_utf8_strup(letter.c_str(), static_cast<gssize>(letter.size()));
  std::string result(up);
  g_free(up);
  return result;
}

// A row of character keys centred between `left` and `right`, as wide as the ten-key row's keys allow
// (or `keyWidth` when given).
void addCharacterRow(KeyboardLayout& layout, const std::vector<std::string>& keys, int row, double left,
                     double right, bool shifted, double keyWidth) {
  const double n = static_cast<double>(keys.size());
  const double width = std::min(keyWidth, (right - left - (n - 1) * kGap) / n);
  double x = std::round((left + right - (n * width + (n - 1) * kGap)) / 2);
  for (const std::string& key : keys) {
    layout.keys.push_back(
        {KeyAction::Character, shifted ? upper(key) : key, {x, rowY(row), width, kKeyHeight}});
    x += width + kGap;
  }
}

}  // namespace

KeyboardPage firstKeyboardPage(const std::string& language) {
  return wordsFor(language).note ? KeyboardPage::InputMethod : KeyboardPage::Letters;
}

KeyboardLayout keyboardLayout(const std::string& language, KeyboardPage page, bool shifted, double width) {
  const KeyWords& words = wordsFor(language);
  const bool inputMethod = words.note != nullptr;
  if (page == KeyboardPage::InputMethod && !inputMethod) page = KeyboardPage::Letters;
  KeyboardLayout layout;
  // The ten-key rows set the width of a character key.
  const double keyWidth = std::floor((width - 2 * kMargin - 9 * kGap) / 10);
  const double right = width - kMargin;

  if (page == KeyboardPage::InputMethod) {
    layout.note = words.note;
    layout.noteFrame = {kMargin + 12, rowY(0), width - 2 * kMargin - 24, rowY(2) - kGap - rowY(0)};
  } else {
    const auto& rows = page == KeyboardPage::Letters  ? lettersFor(language).rows
                       : page == KeyboardPage::Digits ? kDigitRows
                                                      : kSymbolRows;
    const bool capitals = shifted && page == KeyboardPage::Letters;
    addCharacterRow(layout, rows[0], 0, kMargin, right, capitals, keyWidth);
    addCharacterRow(layout, rows[1], 1, kMargin, right, capitals, keyWidth);
    // The third row: shift (or the other symbols page) on the left, backspace on the right.
    const double y = rowY(2);
    if (page == KeyboardPage::Letters)
      layout.keys.push_back({KeyAction::Shift, "", {kMargin, y, kWideKey, kKeyHeight}});
    else
      layout.keys.push_back({KeyAction::Page,
                             page == KeyboardPage::Digits ? "#+=" : "123",
                             {kMargin, y, kWideKey, kKeyHeight},
                             page == KeyboardPage::Digits ? KeyboardPage::Symbols : KeyboardPage::Digits});
    const double inner = kWideKey + kGap;
    const bool fewKeys = page != KeyboardPage::Letters;  // the punctuation keys stand wider
    addCharacterRow(layout, rows[2], 2, kMargin + inner, right - inner, capitals,
                    fewKeys ? std::numeric_limits<double>::max() : keyWidth);
  }
  // Every page can delete, the input method's too.
  layout.keys.push_back({KeyAction::Backspace, "", {right - kWideKey, rowY(2), kWideKey, kKeyHeight}});

  // The bottom row: the page key, the key back to the input method's page, space and return.
  const double y = rowY(3);
  double x = kMargin;
  const bool onLetters = page == KeyboardPage::Letters || page == KeyboardPage::InputMethod;
  layout.keys.push_back({KeyAction::Page,
                         onLetters ? "123" : "ABC",
                         {x, y, kBottomKey, kKeyHeight},
                         onLetters ? KeyboardPage::Digits : KeyboardPage::Letters});
  x += kBottomKey + kGap;
  if (inputMethod) {
    const bool onNote = page == KeyboardPage::InputMethod;
    layout.keys.push_back({KeyAction::Page,
                           onNote ? "ABC" : words.script,
                           {x, y, 58, kKeyHeight},
                           onNote ? KeyboardPage::Letters : KeyboardPage::InputMethod});
    x += 58 + kGap;
  }
  const double returnX = right - kBottomKey;
  layout.keys.push_back({KeyAction::Space, words.space, {x, y, returnX - kGap - x, kKeyHeight}});
  layout.keys.push_back({KeyAction::Return, words.returnKey, {returnX, y, kBottomKey, kKeyHeight}});
  return layout;
}

std::vector<std::string> keyAlternates(const std::string& character) {
  static const std::vector<std::pair<std::string, std::vector<std::string>>> kAlternates = {
      {"a", {"à", "á", "â", "ä", "æ", "ã", "å"}},
      {"c", {"ç"}},
      {"e", {"é", "è", "ê", "ë"}},
      {"i", {"î", "ï", "í", "ì"}},
      {"n", {"ñ"}},
      {"o", {"ô", "ö", "ó", "ò", "œ", "õ", "ø"}},
      {"s", {"ß"}},
      {"u", {"ù", "û", "ü", "ú"}},
      {"y", {"ÿ"}},
      {"?", {"¿"}},
      {"!", {"¡"}},
      {"'", {"’", "‘"}},
      {"\"", {"«", "»", "„", "“", "”"}},
      {"-", {"–", "—"}},
  };
  for (const auto& [base, alternates] : kAlternates) {
    if (base == character) return alternates;
    // A capital offers the capitals of its letter's accents (ß has none and is left out).
    if (upper(base) == character && base != character) {
      std::vector<std::string> capitals;
      for (const std::string& letter : alternates)
        if (const std::string capital = upper(letter); g_utf8_strlen(capital.c_str(), -1) == 1)
          capitals.push_back(capital);
      return capitals;
    }
  }
  return {};
}

int keyIndexAt(const KeyboardLayout& layout, gfx::Point point) {
  int best = -1;
  double bestDistance = std::numeric_limits<double>::max();
  for (size_t i = 0; i < layout.keys.size(); ++i) {
    const gfx::Rect& f = layout.keys[i].frame;
    const double dx = std::max({f.minX() - point.x, 0.0, point.x - f.maxX()});
    const double dy = std::max({f.minY() - point.y, 0.0, point.y - f.maxY()});
    const double distance = dx * dx + dy * dy;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace ui
