// The text panel: typing with an input-method composition, the alignment buttons and the font sheet.
#include <gtest/gtest.h>

#include "editor/text_edit_view.h"
#include "foundation/app_state.h"
#include "platform/graphics/font.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace quilt {
namespace {

class PanelAnswers : public TextEditViewDelegate {
 public:
  void textEditCancelWithObject(TextEditView&, const std::any&) override { ++cancels; }
  void textEditDoneWithObject(TextEditView& panel, const std::any& object) override {
    doneTexts.push_back(panel.text());
    doneObject = object;
  }
  int cancels = 0;
  std::vector<std::string> doneTexts;
  std::any doneObject;
};

class TextEditViewTest : public ::testing::Test {
 protected:
  TextEditViewTest() {
    window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window_->makeKeyAndVisible();
    panel_ = TextEditView::initWithFrame({0, 0, 320, 480});
    panel_->setDelegate(answers_);
    window_->addSubview(panel_);
  }

  host::HeadlessHost host_{2, 480};
  ScopedAppState appState_{AppState{.retinaDisplay = true}};
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<TextEditView> panel_;
  std::shared_ptr<PanelAnswers> answers_ = std::make_shared<PanelAnswers>();
};

TEST_F(TextEditViewTest, OpensWithTheBalloonsTextFontAndAlignment) {
  ASSERT_GE(panel_->fontList().size(), 2u);
  const std::string font = panel_->fontList()[1];
  panel_->setTextFontNameAlign("Hello", font, 2);
  EXPECT_EQ(panel_->text(), "Hello");
  EXPECT_EQ(panel_->align(), 2);
  EXPECT_EQ(panel_->textView()->textAlignment(), gfx::TextAlignment::Right);
  EXPECT_EQ(panel_->fontName(), font);
  EXPECT_DOUBLE_EQ(panel_->textView()->font()->size(), gfx::kLabelFontSize);

  // The centre button.
  const gfx::Rect centre = panel_->alignButtons()->buttons()[1]->frame();
  host_.tap({centre.midX(), centre.midY()});
  EXPECT_EQ(panel_->align(), 1);
  EXPECT_EQ(panel_->textView()->textAlignment(), gfx::TextAlignment::Center);
}

TEST_F(TextEditViewTest, TypingWithACompositionReachesTheText) {
  panel_->setTextFontNameAlign("Hi", panel_->fontList().front(), 0);
  panel_->showKeyboard(true);
  host_.typeText(" there ");
  host_.setMarkedText("にほん", 3);
  EXPECT_EQ(panel_->textView()->markedText(), "にほん");
  host_.typeText("日本");
  EXPECT_EQ(panel_->text(), "Hi there 日本");
  panel_->setObject(std::string("balloon"));
  panel_->doneClicked();
  ASSERT_EQ(answers_->doneTexts.size(), 1u);
  EXPECT_EQ(answers_->doneTexts[0], "Hi there 日本");
  EXPECT_EQ(std::any_cast<std::string>(answers_->doneObject), "balloon");
  panel_->cancelClicked();
  EXPECT_EQ(answers_->cancels, 1);
}

TEST_F(TextEditViewTest, TheFontSheetPreviewsAndCancelGoesBack) {
  const std::string chosen = panel_->fontList().front();
  const std::string other = panel_->fontList().back();
  panel_->setTextFontNameAlign("Abc", chosen, 1);
  panel_->showKeyboard(true);
  panel_->fontClicked();
  host_.advance(0.4);
  auto sheet = panel_->fontSheet();
  ASSERT_TRUE(sheet);
  EXPECT_FALSE(panel_->textView()->isFirstResponder()) << "the keyboard is away while the sheet is up";
  EXPECT_EQ(sheet->picker()->selectedRowInComponent(0), 0);
  EXPECT_EQ(sheet->picker()->numberOfRowsInComponent(0), static_cast<int>(panel_->fontList().size()));

  const int last = static_cast<int>(panel_->fontList().size()) - 1;
  sheet->picker()->selectRow(last, 0, false);
  panel_->didSelectRow(*sheet->picker(), last, 0);
  EXPECT_DOUBLE_EQ(panel_->textView()->font()->size(), gfx::kSystemFontSize)
      << "previewed at the system size";
  sheet->cancelClicked();
  host_.advance(0.4);
  EXPECT_EQ(panel_->fontName(), chosen) << "cancel keeps the font chosen before";
  EXPECT_FALSE(sheet->superview());
  EXPECT_FALSE(window_->viewWithTag(9999));
  EXPECT_TRUE(panel_->textView()->isFirstResponder()) << "the keyboard comes back";

  panel_->fontClicked();
  host_.advance(0.4);
  panel_->fontSheet()->picker()->selectRow(last, 0, false);
  panel_->fontSheet()->doneClicked();
  host_.advance(0.4);
  EXPECT_EQ(panel_->fontName(), other);
}

TEST_F(TextEditViewTest, AFontMissingFromTheListOpensTheSheetAtTheTop) {
  panel_->setTextFontNameAlign("", "", 0);  // no "LastUsedFontName" yet
  EXPECT_TRUE(panel_->textView()->font());
  panel_->setTextFontNameAlign("x", "No Such Font 12345", 7);
  EXPECT_EQ(panel_->align(), 2) << "an alignment out of range is brought into it";
  panel_->fontClicked();
  host_.advance(0.4);
  ASSERT_TRUE(panel_->fontSheet());
  EXPECT_EQ(panel_->fontSheet()->picker()->selectedRowInComponent(0), 0);
}

}  // namespace
}  // namespace quilt
