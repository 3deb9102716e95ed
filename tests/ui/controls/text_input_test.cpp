// Text fields and text views: taking typed text, the delegate's vetoes, return, the clear button, input
// method composition, and the keyboard notifications that let screens move out of the keyboard's way.
#include <gtest/gtest.h>

#include "platform/core/notification_center.h"
#include "platform/graphics/text.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/keyboard.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/controls/text_view.h"
#include "tests/ui/ui_test_support.h"

namespace {

using ui_test::Log;

class FieldDelegate : public ui::TextFieldDelegate {
 public:
  explicit FieldDelegate(std::shared_ptr<Log> log) : log_(std::move(log)) {}
  bool textFieldShouldBeginEditing(ui::TextField&) override { return allowBegin; }
  void textFieldDidBeginEditing(ui::TextField&) override { log_->push_back("didBegin"); }
  bool textFieldShouldEndEditing(ui::TextField&) override { return allowEnd; }
  void textFieldDidEndEditing(ui::TextField& f) override { log_->push_back("didEnd " + f.text()); }
  bool shouldChangeCharactersInRange(ui::TextField& f, ui::TextRange range,
                                     const std::string& text) override {
    log_->push_back("change " + std::to_string(range.location) + "+" + std::to_string(range.length) + " '" +
                    text + "'");
    return f.text().size() - range.length + text.size() <= maxLength;
  }
  bool textFieldShouldReturn(ui::TextField& f) override {
    log_->push_back("return " + f.text());
    if (resignOnReturn) f.resignFirstResponder();
    return true;
  }
  bool allowBegin = true, allowEnd = true, resignOnReturn = true;
  size_t maxLength = 100;

 private:
  std::shared_ptr<Log> log_;
};

class TextFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = ui_test::makeKeyWindow();
    field = std::make_shared<ui::TextField>(gfx::Rect(20, 100, 280, 31));
    field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    field->setPlaceholder("Title");
    delegate = std::make_shared<FieldDelegate>(log);
    field->setDelegate(delegate);
    window->addSubview(field);
    for (const auto& name : {ui::kKeyboardWillShowNotification, ui::kKeyboardDidShowNotification,
                             ui::kKeyboardWillHideNotification, ui::kKeyboardDidHideNotification}) {
      observers.push_back(core::NotificationCenter::defaultCenter().addObserver(
          name, [this, name](const core::Notification& n) {
            auto frame = ui::keyboardFrame(n.userInfo, ui::kKeyboardFrameEndKey);
            keyboardLog.push_back(name + " " + (frame ? ui_test::pointText(frame->origin) : "none"));
          }));
    }
  }
  host::HeadlessHost host;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::TextField> field;
  std::shared_ptr<Log> log = std::make_shared<Log>();
  std::shared_ptr<FieldDelegate> delegate;
  std::vector<core::ObserverToken> observers;
  Log keyboardLog;
};

TEST_F(TextFieldTest, TapThenTypeThenReturn) {
  host.tap({100, 115});
  EXPECT_TRUE(field->isEditing());
  EXPECT_TRUE(field->isFirstResponder());
  host.typeText("Hé");
  host.typeText("llo");
  host.pressKey(ui::Key::Backspace);
  EXPECT_EQ(field->text(), "Héll");
  host.pressKey(ui::Key::Return);
  EXPECT_FALSE(field->isEditing());
  EXPECT_EQ(*log, (Log{"didBegin", "change 0+0 'Hé'", "change 3+0 'llo'", "change 5+1 ''", "return Héll",
                       "didEnd Héll"}));
}

TEST_F(TextFieldTest, DelegateVetoesChangesBeginningAndEnding) {
  delegate->allowBegin = false;
  host.tap({100, 115});
  EXPECT_FALSE(field->isEditing());
  host.typeText("x");
  EXPECT_EQ(field->text(), "");
  delegate->allowBegin = true;
  delegate->maxLength = 3;
  host.tap({100, 115});
  host.typeText("ab");
  host.typeText("cd");  // would make 4
  host.typeText("c");
  EXPECT_EQ(field->text(), "abc");
  delegate->allowEnd = false;
  delegate->resignOnReturn = true;
  host.pressKey(ui::Key::Return);
  EXPECT_TRUE(field->isEditing());
}

TEST_F(TextFieldTest, InputMethodCompositionShowsUntilCommitted) {
  host.tap({100, 115});
  host.setMarkedText("にほ", 6);
  EXPECT_EQ(field->markedText(), "にほ");
  EXPECT_EQ(field->text(), "");
  host.typeText("日本");
  EXPECT_EQ(field->markedText(), "");
  EXPECT_EQ(field->text(), "日本");
}

TEST_F(TextFieldTest, ClearButtonAndEditingEvents) {
  field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
  Log events;
  field->addAction(ui::ControlEventAllEditingEvents, [&](ui::Control& c, const ui::Event*) {
    events.push_back(std::to_string(c.isFirstResponder()));
  });
  field->setText("old");
  EXPECT_TRUE(field->clearButtonRect().isEmpty());  // only while editing
  host.tap({100, 115});
  const gfx::Rect cb = field->clearButtonRect();
  ASSERT_FALSE(cb.isEmpty());
  host.tap(field->convertPointToView(cb.center(), nullptr));
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(field->isEditing());
  EXPECT_EQ(events.size(), 2u);  // did begin, changed
}

TEST_F(TextFieldTest, KeyboardShowsOnceAcrossFieldsAndHidesAtTheEnd) {
  auto second = std::make_shared<ui::TextField>(gfx::Rect(20, 150, 280, 31));
  window->addSubview(second);
  host.tap({100, 115});
  EXPECT_TRUE(ui::Keyboard::shared().isVisible());
  host.advance(0.3);
  host.tap({100, 165});
  host.advance(0.3);
  EXPECT_TRUE(second->isEditing());
  EXPECT_FALSE(field->isEditing());
  second->resignFirstResponder();
  host.advance(0.3);
  EXPECT_FALSE(ui::Keyboard::shared().isVisible());
  EXPECT_EQ(keyboardLog,
            (Log{"KeyboardWillShowNotification 0.0,264.0", "KeyboardDidShowNotification 0.0,264.0",
                 "KeyboardWillHideNotification 0.0,480.0", "KeyboardDidHideNotification 0.0,480.0"}));
}

TEST_F(TextFieldTest, ALongTextShrinksToFitUntilTheMinimumButNotWhileEditing) {
  field->setFont(gfx::Font::named("Georgia", 12));
  field->setAdjustsFontSizeToFitWidth(true);
  field->setMinimumFontSize(6);
  const double room = field->textRect().width();
  struct Case {
    std::string text;
    bool shrinks, atMinimum;
  };
  for (const Case& c : {Case{"Sea", false, false}, Case{std::string(36, 'w'), true, false},
                        Case{std::string(400, 'w'), true, true}}) {
    field->setText(c.text);
    const double size = field->displayFont()->size();
    EXPECT_EQ(size < 12, c.shrinks) << c.text.size();
    EXPECT_EQ(size == 6, c.atMinimum) << c.text.size();
    if (c.shrinks && !c.atMinimum) {
      EXPECT_LE(gfx::textSize(c.text, *field->displayFont()).width, room);
    }
  }
  host.tap(field->convertRectToView(field->bounds(), nullptr).center());
  ASSERT_TRUE(field->isEditing());
  EXPECT_EQ(field->displayFont()->size(), 12) << "the text is edited at its own size";
  field->setAdjustsFontSizeToFitWidth(false);
  field->resignFirstResponder();
  EXPECT_EQ(field->displayFont()->size(), 12);
}

TEST(KeyboardFrameTest, MalformedUserInfoGivesNoFrame) {
  using core::Array;
  using core::Value;
  const core::Dictionary cases[] = {
      {},
      {{ui::kKeyboardFrameEndKey, Value("0 0 320 216")}},
      {{ui::kKeyboardFrameEndKey, Value(Array{Value(0.0), Value(1.0)})}},
      {{ui::kKeyboardFrameEndKey, Value(Array{Value(0.0), Value(1.0), Value("x"), Value(2.0)})}},
  };
  for (const auto& info : cases) EXPECT_FALSE(ui::keyboardFrame(info, ui::kKeyboardFrameEndKey));
  const core::Dictionary good{
      {ui::kKeyboardFrameEndKey, Value(Array{Value(0), Value(264), Value(320), Value(216)})}};
  EXPECT_EQ(ui::keyboardFrame(good, ui::kKeyboardFrameEndKey), gfx::Rect(0, 264, 320, 216));
}

class ViewDelegate : public ui::TextViewDelegate {
 public:
  bool textViewShouldBeginEditing(ui::TextView&) override { return allowBegin; }
  void textViewDidBeginEditing(ui::TextView&) override { log.push_back("didBegin"); }
  bool textViewShouldEndEditing(ui::TextView&) override { return allowEnd; }
  void textViewDidEndEditing(ui::TextView& v) override { log.push_back("didEnd " + v.text()); }
  bool shouldChangeTextInRange(ui::TextView& v, ui::TextRange, const std::string& text) override {
    if (text == "\n" && endOnReturn) {
      v.resignFirstResponder();
      return false;
    }
    return true;
  }
  void textViewDidChange(ui::TextView&) override { ++changes; }
  bool endOnReturn = false, allowBegin = true, allowEnd = true;
  int changes = 0;
  Log log;
};

// A text view on a key window, with a delegate.
class TextViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view->setTextViewDelegate(delegate);
    window->addSubview(view);
  }
  host::HeadlessHost host;
  std::shared_ptr<ui::Window> window = ui_test::makeKeyWindow();
  std::shared_ptr<ui::TextView> view = std::make_shared<ui::TextView>(gfx::Rect(10, 10, 300, 100));
  std::shared_ptr<ViewDelegate> delegate = std::make_shared<ViewDelegate>();
};

TEST_F(TextViewTest, TypesSeveralLinesAndGrowsItsContent) {
  host.tap({100, 50});
  ASSERT_TRUE(view->isEditing());
  host.typeText("first line");
  host.pressKey(ui::Key::Return);
  for (int i = 0; i < 8; ++i) {
    host.typeText("more");
    host.pressKey(ui::Key::Return);
  }
  EXPECT_EQ(view->text().substr(0, 16), "first line\nmore\n");
  EXPECT_GT(view->contentSize().height, 150);
  EXPECT_GT(view->contentOffset().y, 0);  // follows the typing
  EXPECT_EQ(delegate->changes, 18);
  delegate->endOnReturn = true;
  host.pressKey(ui::Key::Return);
  EXPECT_FALSE(view->isEditing());
  view->setEditable(false);
  host.tap({100, 50});
  EXPECT_FALSE(view->isEditing());
}

TEST_F(TextViewTest, TheCaretStandsAtTheEndOfTheAlignedText) {
  host.tap({100, 50});
  ASSERT_TRUE(view->isEditing());
  host.typeText("abc");
  const double textWidth = gfx::textSize("abc", *view->font()).width;
  const double left = 10 + 8, right = 10 + 300 - 8;  // the text area: the view less its 8-point inset
  const struct {
    gfx::TextAlignment alignment;
    double caretX;
  } cases[] = {{gfx::TextAlignment::Left, left + textWidth},
               {gfx::TextAlignment::Center, (left + right) / 2 + textWidth / 2},
               {gfx::TextAlignment::Right, right}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    view->setTextAlignment(c.alignment);
    const gfx::ImagePtr screen = host.captureScreen();
    const double y = 10 + 8 + view->font()->lineHeight() / 2;
    double found = -1;
    for (double x = 10; x < 310 && found < 0; x += 0.5)
      if (ui_test::pixel(screen, {x, y}) == 0xFF2FA7A0u) found = x;
    EXPECT_NEAR(found, c.caretX, 1.5);
  }
}

// Where the caret and the last line's ink are in a capture of the text view (stored pixels).
struct CaretAndInk {
  int caretLeft = -1, caretTop = -1, caretBottom = -1;
  int inkRight = -1;  // the rightmost dark pixel in the caret's rows
};

CaretAndInk findCaretAndInk(const gfx::ImagePtr& screen, const gfx::Rect& view) {
  const double s = screen->scale();
  const int x0 = static_cast<int>(view.minX() * s), x1 = static_cast<int>(view.maxX() * s);
  const int y0 = static_cast<int>(view.minY() * s), y1 = static_cast<int>(view.maxY() * s);
  CaretAndInk found;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (ui_test::pixel(screen, x, y) == 0xFF2FA7A0u) {
        if (found.caretLeft < 0 || x < found.caretLeft) found.caretLeft = x;
        if (found.caretTop < 0) found.caretTop = y;
        found.caretBottom = y;
      }
  for (int y = std::max(found.caretTop, y0); y <= found.caretBottom; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint32_t p = ui_test::pixel(screen, x, y);
      if (p != 0xFF2FA7A0u && (p & 0xFF) < 0x80) found.inkRight = std::max(found.inkRight, x);
    }
  return found;
}

TEST_F(TextViewTest, TheCaretFollowsTheLastGlyphOfWrappedText) {
  host.tap({100, 50});
  ASSERT_TRUE(view->isEditing());
  const std::string twoLines = "The quick brown fox jumps over the lazy dog again";
  const std::string threeLines = twoLines + " and again until the end";
  const struct {
    std::string text;
    gfx::TextAlignment alignment;
  } cases[] = {{twoLines, gfx::TextAlignment::Center},      {threeLines, gfx::TextAlignment::Center},
               {twoLines, gfx::TextAlignment::Left},        {twoLines, gfx::TextAlignment::Right},
               {"Hello world", gfx::TextAlignment::Center}, {twoLines + "\nend", gfx::TextAlignment::Center}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " / " + std::to_string(static_cast<int>(c.alignment)));
    view->setText(c.text);
    view->setTextAlignment(c.alignment);
    const gfx::ImagePtr screen = host.captureScreen();
    const CaretAndInk found = findCaretAndInk(screen, view->frame());
    ASSERT_GE(found.caretLeft, 0) << "a caret is drawn";
    ASSERT_GE(found.inkRight, 0) << "the caret stands beside text";
    // The caret stands on the last line, right after its last glyph (a glyph's ink may end a pixel or
    // two before its advance).
    const double lineHeight = view->font()->lineHeight() * screen->scale();
    const double lines =
        std::round(gfx::wrapText(c.text, *view->font(), 284, gfx::LineBreakMode::WordWrap).size.height /
                   view->font()->lineHeight());
    EXPECT_NEAR(found.caretTop, (10 + 8) * screen->scale() + (lines - 1) * lineHeight, 2);
    EXPECT_GT(found.caretLeft, found.inkRight);
    EXPECT_LE(found.caretLeft, found.inkRight + 3 * screen->scale());
  }
}

TEST_F(TextViewTest, DelegateSaysWhenEditingBeginsAndEndsButLeavingTheWindowEndsIt) {
  delegate->allowBegin = false;
  host.tap({100, 50});
  EXPECT_FALSE(view->isEditing());
  delegate->allowBegin = true;
  host.tap({100, 50});
  ASSERT_TRUE(view->isEditing());
  host.typeText("ab");
  host.setMarkedText("ka", 2);
  EXPECT_EQ(view->markedText(), "ka");
  delegate->allowEnd = false;
  EXPECT_FALSE(view->resignFirstResponder());
  EXPECT_TRUE(view->isEditing());
  view->removeFromSuperview();
  EXPECT_FALSE(view->isEditing());
  EXPECT_EQ(view->markedText(), "");  // composition that was never committed is dropped
  host.advance(0.5);
  EXPECT_FALSE(ui::Keyboard::shared().isVisible());
  EXPECT_EQ(delegate->log, (Log{"didBegin", "didEnd ab"}));
}

}  // namespace

namespace {

TEST_F(TextFieldTest, LeavingTheWindowEndsEditingEvenWhenTheDelegateWouldNot) {
  host.tap({100, 115});
  ASSERT_TRUE(field->isEditing());
  delegate->allowEnd = false;
  field->removeFromSuperview();
  host.advance(0.5);
  EXPECT_FALSE(field->isEditing());
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_FALSE(ui::Keyboard::shared().isVisible());
  EXPECT_EQ(log->back(), "didEnd ");
}

}  // namespace
