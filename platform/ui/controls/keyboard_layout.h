// Where the on-screen keyboard's keys stand and what each one does, for each page and language: the
// letters (QWERTY, AZERTY for French, QWERTZ for German, with ñ for Spanish; accented letters are held
// behind their base letter), the digits and the symbols.
// The languages written through an input method (Chinese, Japanese, Korean, Thai) open on a page that
// says so: their text is composed by the desktop's input method from the physical keyboard, which a
// row of Latin keys cannot stand in for; a key there leads to the Latin letters and back. Geometry only,
// no drawing.
#pragma once

#include <string>
#include <vector>

#include "platform/graphics/geometry.h"

namespace ui {

enum class KeyboardPage { Letters, Digits, Symbols, InputMethod };

enum class KeyAction {
  Character,  // types its text
  Shift,      // capitals for the next letter; a double tap holds them
  Backspace,  // deletes the character before the caret, repeating while held
  Space,
  Return,
  Page,  // shows another page
};

struct KeySpec {
  KeyAction action = KeyAction::Character;
  std::string label;                            // what the key shows (the character for a character key)
  gfx::Rect frame;                              // in the keyboard's bounds
  KeyboardPage target = KeyboardPage::Letters;  // for Page keys
};

struct KeyboardLayout {
  std::vector<KeySpec> keys;
  std::string note;  // the input-method page's words (empty on the other pages)
  gfx::Rect noteFrame;
};

// The layout of a page for a strings-folder language ("English", "fr", "ja" ...; an unknown one gets the
// English layout) in a keyboard of `width` points (the keyboard is Keyboard::kHeight tall). With
// `shifted` the letters are capitals.
KeyboardLayout keyboardLayout(const std::string& language, KeyboardPage page, bool shifted, double width);

// The page the keyboard opens on for the language: the input-method page for the languages written
// through one, else the letters.
KeyboardPage firstKeyboardPage(const std::string& language);

// What holding a character key offers besides the character itself, for the accented letters of the
// Latin languages and a few marks ("e" -> "é", "è", "ê", "ë" ...; capitals for a capital); empty for the
// rest.
std::vector<std::string> keyAlternates(const std::string& character);

// The key a touch at `point` means: the key under it, else the nearest one (the gaps between keys and the
// margins belong to their nearest key, as a finger is wider than a gap). -1 for a layout without keys.
int keyIndexAt(const KeyboardLayout& layout, gfx::Point point);

}  // namespace ui
