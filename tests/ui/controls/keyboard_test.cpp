// The on-screen keyboard: its layouts by language and page, and typing into a text view by tapping the
// keys where they are drawn: letters, shift and held capitals, the digit and symbol pages, space, return
// and backspace (held, it repeats), a finger sliding to another key, and the input-method page of the
// languages written through one.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "platform/core/bundle.h"
#include "platform/ui/controls/keyboard.h"
#include "platform/ui/controls/keyboard_view.h"
#include "platform/ui/controls/text_view.h"
#include "tests/ui/ui_test_support.h"

namespace {

using ui::KeyAction;
using ui::KeyboardPage;

std::string labelsOfRow(const ui::KeyboardLayout& layout, double y) {
  std::string labels;
  for (const auto& key : layout.keys)
    if (key.action == KeyAction::Character && key.frame.minY() <= y && y < key.frame.maxY())
      labels += key.label;
  return labels;
}

TEST(KeyboardLayoutTest, EachLatinLanguageHasItsLetterRows) {
  const struct {
    const char* language;
    const char* rows[3];
  } cases[] = {{"English", {"qwertyuiop", "asdfghjkl", "zxcvbnm"}},
               {"fr", {"azertyuiop", "qsdfghjklm", "wxcvbn'"}},
               {"de", {"qwertzuiop", "asdfghjkl", "yxcvbnm"}},
               {"es", {"qwertyuiop", "asdfghjklñ", "zxcvbnm"}},
               {"no such language", {"qwertyuiop", "asdfghjkl", "zxcvbnm"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    EXPECT_EQ(ui::firstKeyboardPage(c.language), KeyboardPage::Letters);
    const auto layout = ui::keyboardLayout(c.language, KeyboardPage::Letters, false, 320);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(labelsOfRow(layout, 30 + 52 * row), c.rows[row]) << row;
  }
  EXPECT_EQ(labelsOfRow(ui::keyboardLayout("es", KeyboardPage::Letters, true, 320), 82), "ASDFGHJKLÑ");
}

TEST(KeyboardLayoutTest, EveryPageFitsTheKeyboardWithoutOverlapsAndEachKeyOwnsItsMiddle) {
  for (const char* language : {"English", "fr", "de", "es", "ja", "ko", "zh-Hans", "zh-Hant", "th"}) {
    for (KeyboardPage page :
         {KeyboardPage::Letters, KeyboardPage::Digits, KeyboardPage::Symbols, KeyboardPage::InputMethod}) {
      SCOPED_TRACE(std::string(language) + " page " + std::to_string(static_cast<int>(page)));
      const auto layout = ui::keyboardLayout(language, page, false, 320);
      const gfx::Rect keyboard(0, 0, 320, ui::Keyboard::kHeight);
      std::set<KeyAction> actions;
      for (size_t i = 0; i < layout.keys.size(); ++i) {
        const auto& key = layout.keys[i];
        actions.insert(key.action);
        EXPECT_TRUE(keyboard.contains(key.frame)) << key.label;
        EXPECT_GE(key.frame.width(), 26) << key.label;
        EXPECT_EQ(ui::keyIndexAt(layout, key.frame.center()), static_cast<int>(i)) << key.label;
        for (size_t j = i + 1; j < layout.keys.size(); ++j)
          EXPECT_FALSE(key.frame.intersects(layout.keys[j].frame))
              << key.label << " / " << layout.keys[j].label;
      }
      for (KeyAction needed : {KeyAction::Backspace, KeyAction::Space, KeyAction::Return, KeyAction::Page})
        EXPECT_TRUE(actions.count(needed)) << static_cast<int>(needed);
    }
  }
  // A finger in a gap or the margin means the nearest key.
  const auto layout = ui::keyboardLayout("English", KeyboardPage::Letters, false, 320);
  EXPECT_EQ(layout.keys[static_cast<size_t>(ui::keyIndexAt(layout, {1, 29}))].label, "q");
  EXPECT_EQ(layout.keys[static_cast<size_t>(ui::keyIndexAt(layout, {318, 1}))].label, "p");
  EXPECT_EQ(ui::keyIndexAt(ui::KeyboardLayout{}, {10, 10}), -1);
}

TEST(KeyboardLayoutTest, InputMethodLanguagesOpenOnTheirNoteWithAWayToTheLatinLetters) {
  for (const char* language : {"ja", "ko", "zh-Hans", "zh-Hant", "th"}) {
    SCOPED_TRACE(language);
    ASSERT_EQ(ui::firstKeyboardPage(language), KeyboardPage::InputMethod);
    const auto note = ui::keyboardLayout(language, KeyboardPage::InputMethod, false, 320);
    EXPECT_FALSE(note.note.empty());
    EXPECT_EQ(labelsOfRow(note, 30), "") << "no letters on the note's page";
    bool toLetters = false;
    for (const auto& key : note.keys)
      toLetters |= key.action == KeyAction::Page && key.target == KeyboardPage::Letters;
    EXPECT_TRUE(toLetters);
    const auto letters = ui::keyboardLayout(language, KeyboardPage::Letters, false, 320);
    EXPECT_EQ(labelsOfRow(letters, 30), "qwertyuiop");
    bool toNote = false;
    for (const auto& key : letters.keys)
      toNote |= key.action == KeyAction::Page && key.target == KeyboardPage::InputMethod;
    EXPECT_TRUE(toNote);
  }
  EXPECT_TRUE(ui::keyboardLayout("English", KeyboardPage::InputMethod, false, 320).note.empty())
      << "a Latin language has no such page";
}

TEST(KeyboardLayoutTest, LettersOfferTheirAccentsAndCapitalsTheirCapitalAccents) {
  using Strings = std::vector<std::string>;
  EXPECT_EQ(ui::keyAlternates("e"), (Strings{"é", "è", "ê", "ë"}));
  EXPECT_EQ(ui::keyAlternates("E"), (Strings{"É", "È", "Ê", "Ë"}));
  EXPECT_EQ(ui::keyAlternates("c"), (Strings{"ç"}));
  EXPECT_EQ(ui::keyAlternates("s"), (Strings{"ß"}));
  EXPECT_EQ(ui::keyAlternates("S"), Strings{}) << "ß has no capital of one letter";
  EXPECT_EQ(ui::keyAlternates("?"), (Strings{"¿"}));
  for (const char* none : {"x", "X", "1", "", "ée"}) EXPECT_EQ(ui::keyAlternates(none), Strings{}) << none;
}

// A text view being edited in a key window, and fingers on the keyboard that came up for it.
class KeyboardTypingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window->addSubview(view);
    host.tap({100, 50});
    host.advance(0.5);  // the keyboard has slid up
    ASSERT_TRUE(view->isEditing());
    ASSERT_TRUE(keyboard());
  }
  void TearDown() override { core::Bundle::main().setLanguageOverride(std::nullopt); }

  std::shared_ptr<ui::KeyboardView> keyboard() { return ui::Keyboard::shared().view(); }
  // Where a key is on the screen: by its label, or by its action for the keys drawn as marks.
  gfx::Point keyPoint(const std::string& label, KeyAction action = KeyAction::Character) {
    for (const auto& key : keyboard()->layout().keys)
      if (key.action == action && (label.empty() || key.label == label))
        return keyboard()->convertPointToView(key.frame.center(), nullptr);
    ADD_FAILURE() << "no key " << label;
    return {};
  }
  void tapKey(const std::string& label, KeyAction action = KeyAction::Character) {
    host.tap(keyPoint(label, action));
    host.advance(0.4);  // more than a double tap's interval
  }

  host::HeadlessHost host;
  std::shared_ptr<ui::Window> window = ui_test::makeKeyWindow();
  std::shared_ptr<ui::TextView> view = std::make_shared<ui::TextView>(gfx::Rect(10, 10, 300, 100));
};

TEST_F(KeyboardTypingTest, TappedLettersSpaceAndBackspaceTypeAndDelete) {
  tapKey("", KeyAction::Shift);
  EXPECT_TRUE(keyboard()->isShifted());
  tapKey("H");
  EXPECT_FALSE(keyboard()->isShifted()) << "shift gives one capital";
  tapKey("i");
  tapKey("", KeyAction::Space);
  EXPECT_EQ(view->text(), "Hi ");
  tapKey("", KeyAction::Backspace);
  EXPECT_EQ(view->text(), "Hi");
  tapKey("", KeyAction::Return);
  EXPECT_EQ(view->text(), "Hi\n");
}

TEST_F(KeyboardTypingTest, ADoubleTapOnShiftHoldsCapitalsUntilItIsTappedAgain) {
  const gfx::Point shift = keyPoint("", KeyAction::Shift);
  host.doubleTap(shift);
  host.advance(0.4);
  EXPECT_TRUE(keyboard()->isCapsLocked());
  tapKey("O");
  tapKey("K");
  tapKey("", KeyAction::Shift);
  EXPECT_FALSE(keyboard()->isShifted());
  tapKey("a");
  EXPECT_EQ(view->text(), "OKa");
}

TEST_F(KeyboardTypingTest, ThePageKeysLeadToDigitsAndSymbolsAndSpaceLeadsBack) {
  tapKey("123", KeyAction::Page);
  EXPECT_EQ(keyboard()->page(), KeyboardPage::Digits);
  tapKey("4");
  tapKey("2");
  tapKey("#+=", KeyAction::Page);
  EXPECT_EQ(keyboard()->page(), KeyboardPage::Symbols);
  tapKey("%");
  tapKey("", KeyAction::Space);
  EXPECT_EQ(keyboard()->page(), KeyboardPage::Letters) << "a space ends the number";
  tapKey("123", KeyAction::Page);
  tapKey("ABC", KeyAction::Page);
  tapKey("x");
  EXPECT_EQ(view->text(), "42% x");
}

TEST_F(KeyboardTypingTest, TheKeyUnderTheLiftedFingerTypesAndAHeldBackspaceRepeats) {
  view->setText("abcdefghij");
  host.touchDown(keyPoint("q"));
  EXPECT_EQ(keyboard()->layout().keys[static_cast<size_t>(keyboard()->pressedKey())].label, "q");
  host.touchMove(keyPoint("w"));
  host.touchUp(keyPoint("w"));
  EXPECT_EQ(view->text(), "abcdefghijw");
  EXPECT_EQ(keyboard()->pressedKey(), -1);

  const gfx::Point backspace = keyPoint("", KeyAction::Backspace);
  host.touchDown(backspace);
  EXPECT_EQ(view->text(), "abcdefghij") << "backspace deletes when pressed";
  host.advance(ui::KeyboardView::kRepeatDelay + 2.5 * ui::KeyboardView::kRepeatInterval);
  EXPECT_EQ(view->text(), "abcdefg") << "and again while held";
  host.touchUp(backspace);
  host.advance(1);
  EXPECT_EQ(view->text(), "abcdefg") << "lifting stops it";

  host.touchDown(keyPoint("e"));
  host.touchMove(keyPoint("e") + gfx::Point{0, -200});  // off the keyboard: the nearest key still holds
  host.touchUp(keyPoint("e") + gfx::Point{0, -200});
  EXPECT_EQ(view->text(), "abcdefge");
}

TEST_F(KeyboardTypingTest, HoldingALetterOffersItsAccentsToSlideTo) {
  using Strings = std::vector<std::string>;
  const gfx::Point e = keyPoint("e");
  host.touchDown(e);
  host.advance(ui::KeyboardView::kAlternatesDelay / 2);
  EXPECT_EQ(keyboard()->shownCharacters(), Strings{"e"});
  EXPECT_FALSE(keyboard()->isChoosingAlternate());
  host.advance(ui::KeyboardView::kAlternatesDelay);
  ASSERT_TRUE(keyboard()->isChoosingAlternate());
  EXPECT_EQ(keyboard()->shownCharacters(), (Strings{"e", "é", "è", "ê", "ë"}));
  host.touchMove({e.x + 32, e.y - 10});
  host.touchUp({e.x + 32, e.y - 10});
  EXPECT_EQ(view->text(), "é");
  EXPECT_TRUE(keyboard()->shownCharacters().empty());

  // Capitals offer capital accents; a finger that does not move keeps the letter itself.
  tapKey("", KeyAction::Shift);
  host.touchDown(keyPoint("E"));
  host.advance(2 * ui::KeyboardView::kAlternatesDelay);
  EXPECT_EQ(keyboard()->shownCharacters(), (Strings{"E", "É", "È", "Ê", "Ë"}));
  host.touchMove({e.x + 64, e.y});
  host.touchUp({e.x + 64, e.y});
  host.advance(0.4);
  const gfx::Point u = keyPoint("u");
  host.touchDown(u);
  host.advance(2 * ui::KeyboardView::kAlternatesDelay);
  EXPECT_EQ(keyboard()->shownCharacters(), (Strings{"ú", "ü", "û", "ù", "u"}))
      << "near the right edge the row runs left from the letter";
  host.touchUp(u);
  EXPECT_EQ(view->text(), "éÈu");
}

TEST_F(KeyboardTypingTest, KeysAreLetteredAndAHeldKeyShowsItsCharacterAboveIt) {
  const gfx::ImagePtr screen = host.captureScreen();
  // Every character key carries dark ink on its light face.
  for (const auto& key : keyboard()->layout().keys) {
    if (key.action != KeyAction::Character) continue;
    const gfx::Rect onScreen = key.frame.offsetBy(keyboard()->frame().minX(), keyboard()->frame().minY());
    int ink = 0;
    for (double y = onScreen.minY() + 4; y < onScreen.maxY() - 4; y += 0.5)
      for (double x = onScreen.minX() + 3; x < onScreen.maxX() - 3; x += 0.5)
        if ((ui_test::pixel(screen, {x, y}) & 0xFF) < 0x70) ++ink;
    EXPECT_GT(ink, 8) << key.label;
  }
  // Held, the key darkens and its character stands enlarged above it.
  const gfx::Point g = keyPoint("g");
  const gfx::Point face{g.x - 8, g.y - 14};  // the key's face above its letter
  const uint32_t before = ui_test::pixel(screen, face);
  host.touchDown(g);
  host.advance(0.1);
  const gfx::ImagePtr held = host.captureScreen();
  EXPECT_LT(ui_test::pixel(held, face) & 0xFF, (before & 0xFF) - 30);
  int popupInk = 0, popupPaper = 0;
  for (double y = g.y - 70; y < g.y - 25; y += 0.5)
    for (double x = g.x - 12; x < g.x + 12; x += 0.5) {
      const uint32_t p = ui_test::pixel(held, {x, y}) & 0xFF;
      if (p < 0x70) ++popupInk;
      if (p > 0xE0) ++popupPaper;
    }
  EXPECT_GT(popupInk, 40);
  EXPECT_GT(popupPaper, 200);
  host.touchUp(g);
  EXPECT_EQ(view->text(), "g");
}

TEST_F(KeyboardTypingTest, InputMethodLanguagesShowTheirNoteAndStillOfferLatinLetters) {
  core::Bundle::main().setLanguageOverride("ja");
  ASSERT_EQ(core::Bundle::main().textLanguage(), "ja");
  view->resignFirstResponder();
  host.advance(0.5);
  host.tap({100, 50});
  host.advance(0.5);
  ASSERT_TRUE(keyboard());
  EXPECT_EQ(keyboard()->page(), KeyboardPage::InputMethod);
  EXPECT_FALSE(keyboard()->layout().note.empty());
  // The desktop's input method still types.
  host.setMarkedText("にほん", 3);
  host.typeText("日本");
  tapKey("", KeyAction::Backspace);
  EXPECT_EQ(view->text(), "日");
  tapKey("ABC", KeyAction::Page);
  tapKey("a");
  EXPECT_EQ(view->text(), "日a");
  tapKey("日本語", KeyAction::Page);
  EXPECT_EQ(keyboard()->page(), KeyboardPage::InputMethod);
}

}  // namespace
