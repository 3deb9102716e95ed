// The list picker over a posting form: its bar and table, the rows (text, icon, count, check marks), a
// choice and a cancel as the form sees them, the slides in and out, and a category list fetched under the
// busy overlay.
#include "share/pickers/list_picker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "foundation/localized_text.h"
#include "platform/graphics/font.h"
#include "platform/graphics/text.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/table_view_cell.h"
#include "share/pickers/list_parts.h"
#include "tests/net/net_test_support.h"
#include "tests/share/sample_blog_form.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"

namespace {

using quilt::ListPicker;
using quilt::localizedText;
using quilt::PickerRow;
using share_test::SampleBlogForm;

// Fixture with a SampleBlogForm filling a 320 x 480 window; tests reach the picker through the
// form's openPicker and picker(), and taps go through the host at a view's centre in window
// coordinates.
struct PickerOverForm : share_test::HeadlessShareScreen {
  std::shared_ptr<SampleBlogForm> view;

  void SetUp() override {
    share_test::setOnline(true);
    const std::string database = share_test::scratchRoot() + "/picker.sqlite";
    // Removing the database first gives each test a fresh form store, so a value saved by an
    // earlier test cannot show in the category row.
    std::filesystem::remove(database);
    view = SampleBlogForm::create(gfx::Rect(0, 0, 320, 480), database);
    window->addSubview(view);
    host.runPending();
  }
  // Opens the category list and lets it slide in.
  std::shared_ptr<ListPicker> openList(std::vector<PickerRow> rows) {
    view->openPicker("category", std::move(rows));
    // Waiting the slide time plus 0.05 s lets the slide-in end, so frames read afterwards are
    // final rather than in-between positions.
    host.advance(ListPicker::kSlideSeconds + 0.05);
    return view->picker();
  }
  std::shared_ptr<ui::Label> rowLabel(ListPicker& picker, int row) {
    const auto cell = picker.tableView()->cellForRowAtIndexPath({0, row});
    if (!cell) return nullptr;
    // A row with no cell, or whose content has no label under kTextLabelTag, gives nullptr, which
    // callers check before reading it.
    return std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(ListPicker::kTextLabelTag));
  }
  void tapRow(ListPicker& picker, int row) {
    const auto cell = picker.tableView()->cellForRowAtIndexPath({0, row});
    ASSERT_TRUE(cell);
    // convertRectToView with nullptr gives the cell's bounds in window coordinates; tapping their
    // centre goes through hit testing like a touch instead of calling the picker directly.
    host.tap(cell->convertRectToView(cell->bounds(), nullptr).center());
    host.runPending();
  }
  void tapCancel(ListPicker& picker) {
    // The bar's left item is the cancel button, titled CANCEL_LOGIN in these tests.
    const auto left = picker.navigationBar()->leftView();
    ASSERT_TRUE(left);
    host.tap(left->convertRectToView(left->bounds(), nullptr).center());
    host.runPending();
  }
};

// A row label lower than its text's line grows about its middle to hold the line (the font's, or the
// taller one of a script from another font); a tall one stays.
TEST(ListParts, ARowLabelHoldsAWholeLineOfItsText) {
  // A 22-high frame under a 21-point font, the same frame with text in another script, a 15-high
  // frame at 15 points, a 40-high frame expected to keep its height, and an empty text in a frame
  // of zero height.
  const struct {
    gfx::Rect frame;
    double fontSize;
    const char* text;
  } cases[] = {{{25, 15, 270, 22}, 21, "Quilts"},
               {{25, 15, 270, 22}, 21, "\xED\x8C\xA8\xEC\xB9\x98\xEC\x9B\x8C\xED\x81\xAC"},
               {{83, 40, 180, 15}, 15, "3 photos"},
               {{83, 15, 200, 40}, 21, "Harbour"},
               {{0, 0, 50, 0}, 12, ""}};
  for (const auto& c : cases) {
    ui::Label label(c.frame);
    label.setFont(gfx::Font::systemFont(c.fontSize));
    label.setText(c.text);
    const gfx::Rect grown = quilt::frameHoldingLine(c.frame, label);
    // The expected line is the taller of the font's line height and the measured text height,
    // rounded up; the grown frame is that line or the frame's own height, whichever is larger.
    const double line =
        std::ceil(std::max(label.font()->lineHeight(), gfx::textSize(c.text, *label.font()).height));
    EXPECT_EQ(grown.size.height, std::max(line, c.frame.size.height)) << c.text;
    EXPECT_GE(grown.size.height, label.font()->lineHeight()) << c.text;
    // Growth is about the middle: a frame at y 15 and 22 high keeps its middle at 26 whatever
    // height it gets, and x and width stay as they were.
    EXPECT_EQ(grown.midY(), c.frame.midY()) << c.text;
    EXPECT_EQ(grown.origin.x, c.frame.origin.x);
    EXPECT_EQ(grown.size.width, c.frame.size.width);
  }
}

TEST_F(PickerOverForm, OneEntryShowsOneRowAndATapSetsTheCategory) {
  view->openPicker("category", {{.text = "Travel"}});
  const auto picker = view->picker();
  ASSERT_TRUE(picker);
  // It starts just beyond the right edge and slides over the form.
  EXPECT_EQ(picker->view()->superview(), view);
  // Before any time passes the shown position is x 320, the form's width, so the list waits just
  // off the right edge.
  EXPECT_EQ(picker->view()->presentationFrame().origin.x, 320);
  host.advance(ListPicker::kSlideSeconds + 0.05);
  EXPECT_EQ(picker->view()->frame(), view->bounds());
  // The bar takes the top 44 points and the table starts right under it at y 44.
  EXPECT_EQ(picker->navigationBar()->frame(), gfx::Rect(0, 0, 320, 44));
  EXPECT_EQ(picker->navigationBar()->topItem()->title(), localizedText("CATEGORY"));
  EXPECT_EQ(picker->navigationBar()->topItem()->leftBarButtonItem()->title(), localizedText("CANCEL_LOGIN"));
  EXPECT_EQ(picker->tableView()->frame().origin.y, 44);
  EXPECT_EQ(picker->tableView()->rowHeight(), 50);
  ASSERT_EQ(picker->tableView()->numberOfRowsInSection(0), 1);
  ASSERT_TRUE(rowLabel(*picker, 0));
  EXPECT_EQ(rowLabel(*picker, 0)->text(), "Travel");
  // The label at (25, 15, 270 x 22), grown about its middle to hold a whole line of its 21-point font.
  const gfx::Rect textFrame = rowLabel(*picker, 0)->frame();
  EXPECT_EQ(textFrame.origin.x, 25);
  EXPECT_EQ(textFrame.size.width, 270);
  // 15 + 22 / 2 is 26, the middle of the label's designed frame, which growing must keep.
  EXPECT_EQ(textFrame.midY(), 15 + 22 / 2);
  EXPECT_GE(textFrame.size.height, rowLabel(*picker, 0)->font()->lineHeight());

  tapRow(*picker, 0);
  EXPECT_EQ(view->valueLabel("category")->text(), "Travel");
  // It slides out, then leaves the form and is let go.
  host.advance(ListPicker::kSlideSeconds + 0.05);
  EXPECT_FALSE(picker->view()->superview());
  EXPECT_FALSE(view->picker());
}

TEST_F(PickerOverForm, CancellingKeepsTheEarlierChoice) {
  auto picker = openList({{.text = "Travel"}, {.text = "Food & drink"}});
  tapRow(*picker, 1);
  // The 0.3 s advance lets the slide-out run before the value is read.
  host.advance(0.3);
  EXPECT_EQ(view->valueLabel("category")->text(), "Food & drink");
  // Reopening over the same form, a cancel must leave the value from the earlier choice.
  picker = openList({{.text = "Travel"}, {.text = "Food & drink"}});
  ASSERT_TRUE(picker);
  tapCancel(*picker);
  host.advance(0.3);
  EXPECT_EQ(view->valueLabel("category")->text(), "Food & drink");
  EXPECT_FALSE(picker->view()->superview());
  EXPECT_FALSE(view->picker());
  // An empty list opens nothing.
  view->openPicker("category", {});
  EXPECT_FALSE(view->picker());
}

TEST_F(PickerOverForm, LongNamesShrinkToFitTheRow) {
  const auto picker = openList(
      {{.text = "Short"}, {.text = "A very long category name that cannot fit in one row of the list"}});
  const auto shortLabel = rowLabel(*picker, 0), longLabel = rowLabel(*picker, 1);
  ASSERT_TRUE(shortLabel && longLabel);
  // The long label keeps the full 270 width and shrinks its font instead, below the kLabelFontSize
  // + 4 the short label keeps.
  EXPECT_TRUE(longLabel->adjustsFontSizeToFitWidth());
  EXPECT_EQ(longLabel->frame().size.width, 270);
  EXPECT_EQ(shortLabel->fittedFont()->size(), gfx::kLabelFontSize + 4);
  EXPECT_LT(longLabel->fittedFont()->size(), gfx::kLabelFontSize + 4);
}

TEST_F(PickerOverForm, RowsWithIconsCountsAndCheckMarks) {
  // Made directly with multipleChoice, so choices arrive through listPickerDidChooseIndices; the
  // single-choice callback fails the test if that path is ever taken.
  auto picker =
      ListPicker::create({.titleKey = "CATEGORY", .leftKey = "CANCEL_LOGIN", .multipleChoice = true});
  struct Recorder : quilt::ListPickerDelegate {
    std::vector<int> chosen;
    void listPickerDidChoose(ListPicker&, const std::string&, int) override { ADD_FAILURE(); }
    void listPickerDidChooseIndices(ListPicker&, const std::vector<int>& indices) override {
      chosen = indices;
    }
    void listPickerDidCancel(ListPicker&) override {}
  };
  const auto recorder = std::make_shared<Recorder>();
  picker->setDelegate(recorder);
  // Row 0 has an icon and a count, row 1 starts checked, row 2 is plain.
  picker->initData({{.text = "Holidays", .iconName = "noimage75.png", .count = "12"},
                    {.text = "Garden", .checked = true},
                    {.text = "Family"}});
  picker->presentOver(view);
  host.advance(ListPicker::kSlideSeconds + 0.05);
  const auto first = picker->tableView()->cellForRowAtIndexPath({0, 0});
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->contentView()->viewWithTag(ListPicker::kIconTag));
  const auto count =
      std::dynamic_pointer_cast<ui::Label>(first->contentView()->viewWithTag(ListPicker::kCountLabelTag));
  ASSERT_TRUE(count);
  EXPECT_EQ(count->text(), "12");
  // The text label ends at or before the count's left edge, so the two never overlap.
  EXPECT_LE(rowLabel(*picker, 0)->frame().maxX(), count->frame().origin.x);
  // Neither the text nor the count is cut: each label holds a whole line of its font.
  for (const auto& label : {rowLabel(*picker, 0), count})
    EXPECT_GE(label->frame().size.height, label->font()->lineHeight()) << label->text();
  // Row 2 has no iconName, so nothing is found under kIconTag.
  EXPECT_FALSE(
      picker->tableView()->cellForRowAtIndexPath({0, 2})->contentView()->viewWithTag(ListPicker::kIconTag));
  // A check mark shows as the cell's accessory view: present on the checked row, absent on the
  // plain one.
  EXPECT_TRUE(picker->tableView()->cellForRowAtIndexPath({0, 1})->accessoryView());
  EXPECT_FALSE(picker->tableView()->cellForRowAtIndexPath({0, 2})->accessoryView());

  // Taps toggle: row 2 becomes checked and row 1, checked at the start, becomes unchecked, so done
  // reports only index 2.
  tapRow(*picker, 2);
  tapRow(*picker, 1);
  EXPECT_TRUE(picker->tableView()->cellForRowAtIndexPath({0, 2})->accessoryView());
  EXPECT_FALSE(picker->tableView()->cellForRowAtIndexPath({0, 1})->accessoryView());
  // In multiple choice the bar's right item is the done button, which sends the checked indices.
  const auto done = picker->navigationBar()->rightView();
  ASSERT_TRUE(done);
  host.tap(done->convertRectToView(done->bounds(), nullptr).center());
  host.runPending();
  EXPECT_EQ(recorder->chosen, std::vector<int>{2});
  // Let go while shown, its view leaves the host.
  const auto shown = picker->view();
  // shown still holds the view, so it can be checked after the picker's last reference goes.
  picker.reset();
  EXPECT_FALSE(shown->superview());
}

TEST_F(PickerOverForm, CategoriesAreFetchedUnderTheOverlayAndOpenTheList) {
  // The fake answers /categories with two lines, which become the list's two rows.
  net_test::FakeService fake;
  fake.route("/categories", 200, "Travel\nFood & drink\n");
  view->textField("user")->setText("me");
  view->textField("password")->setText("secret");
  // The blog address points at the fake so the fetch goes there; user and password are filled
  // because the fetch needs them.
  view->textField("blogurl")->setText(fake.url(""));
  view->rowButton("category")->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  const auto hud = view->progressHUD();
  ASSERT_TRUE(hud);
  host.runPending();
  EXPECT_EQ(hud->labelText(), localizedText("Loading..."));
  // The button stays disabled while the fetch runs and is enabled again once the list opens.
  EXPECT_FALSE(view->rowButton("category")->isEnabled());
  // runBoth waits until the picker appears; the 0.5 s advance then lets the list slide in and the
  // overlay go.
  ASSERT_TRUE(runBoth([&] { return view->picker() != nullptr; }));
  host.advance(0.5);
  EXPECT_EQ(view->picker()->tableView()->numberOfRowsInSection(0), 2);
  EXPECT_EQ(rowLabel(*view->picker(), 1)->text(), "Food & drink");
  EXPECT_FALSE(view->progressHUD());
  EXPECT_TRUE(view->rowButton("category")->isEnabled());

  // Without a password nothing is fetched.
  tapCancel(*view->picker());
  host.advance(0.3);
  view->textField("password")->setText("");
  // With an empty password the press gives the warning, and the fake's count stays at the one
  // earlier request, so nothing is sent and no overlay shows.
  view->rowButton("category")->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(dismissAlert(), localizedText("WARNING") + "|" + localizedText("ENTER_PASSWORD"));
  EXPECT_EQ(fake.requests.size(), 1u);
  EXPECT_FALSE(view->progressHUD());
}

}  // namespace
