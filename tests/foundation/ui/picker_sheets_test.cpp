// Picker sheets: placement of the picker and its bar, the bar's buttons, how the panel was closed, and
// the bar item factories.
#include "foundation/ui/picker_sheets.h"

#include <gtest/gtest.h>

#include "foundation/ui/bar_items.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/view_controller.h"
#include "tests/foundation/ui/ui_kit_test_support.h"

namespace {

using gfx::Rect;

// Two components of ten rows; records what the sheets tell it.
class Chooser : public quilt::PickerAlertViewDelegate, public quilt::UTPickerViewDelegate {
 public:
  // Two components of ten rows, titled by row number; the sheet's picker reports these counts.
  int numberOfComponentsInPickerView(ui::PickerView&) override { return 2; }
  int numberOfRowsInComponent(ui::PickerView&, int) override { return 10; }
  std::optional<std::string> titleForRow(ui::PickerView&, int row, int) override {
    return std::to_string(row);
  }

  void pickerAlertViewDone(quilt::PickerAlertView&) override { log.push_back("done"); }
  void pickerAlertViewCancel(quilt::PickerAlertView&) override { log.push_back("cancel"); }

  // Only component 0 asks for a row, 3; std::nullopt for component 1 leaves that component at row
  // 0, as the panel test expects.
  std::optional<int> pickerViewSelectedRowInComponent(quilt::UTPickerView&, int component) override {
    return component == 0 ? std::optional<int>(3) : std::nullopt;
  }
  // The will and did pairs let a test see which callback comes at the press and which after the
  // panel has gone.
  void pickerViewWillFinishedAsDone(quilt::UTPickerView&) override { log.push_back("willDone"); }
  void pickerViewWillCancel(quilt::UTPickerView&) override { log.push_back("willCancel"); }
  void pickerViewDidFinishedAsDone(quilt::UTPickerView&) override { log.push_back("didDone"); }
  void pickerViewDidCancel(quilt::UTPickerView&) override { log.push_back("didCancel"); }

  std::vector<std::string> log;
};

// Presses a bar button by sending the touch-up event to it as a control; an ASSERT failure here
// stops only this helper, and the calling test goes on with the failure recorded.
void press(const std::shared_ptr<ui::View>& barButton) {
  ASSERT_TRUE(barButton);
  auto control = std::dynamic_pointer_cast<ui::Control>(barButton);
  ASSERT_TRUE(control);
  control->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
}

struct PickerSheets : quilt_test::HeadlessScreen {
  std::shared_ptr<Chooser> chooser = std::make_shared<Chooser>();
};

// Run with and without a cancel button: on a 320 × 480 sheet the picker sits on the bottom edge at
// full width and the 44-point black bar sits directly on top of it.
TEST_F(PickerSheets, TheSheetStacksBarOnPickerOnItsBottomEdge) {
  for (bool withCancel : {true, false}) {
    SCOPED_TRACE(withCancel);
    auto sheet = quilt::PickerAlertView::createWithFrameDelegateTitleWithCancel(Rect(0, 0, 320, 480), chooser,
                                                                                "Font", withCancel);
    window->addSubview(sheet);
    // Work posted to the main loop during creation runs first, so the frames are read after layout
    // has used it.
    host.runPending();
    sheet->layoutIfNeeded();
    const Rect picker = sheet->picker()->frame(), bar = sheet->bar()->frame();
    EXPECT_EQ(picker.maxY(), 480);
    EXPECT_EQ(picker.size.width, 320);
    EXPECT_EQ(bar.maxY(), picker.minY());
    EXPECT_EQ(bar.size.height, 44);
    EXPECT_EQ(sheet->backgroundColor(), gfx::Color::clear());
    EXPECT_EQ(sheet->picker()->numberOfComponents(), 2);
    EXPECT_EQ(sheet->bar()->topItem()->title(), "Font");
    EXPECT_EQ(sheet->bar()->barStyle(), ui::BarStyle::Black);
    EXPECT_EQ(sheet->bar()->topItem()->leftBarButtonItem() != nullptr, withCancel);
    chooser->log.clear();
    // The right bar view is Done and the left one, present only with a cancel button, is Cancel;
    // each press reports to the delegate straight away.
    press(sheet->bar()->rightView());
    if (withCancel) press(sheet->bar()->leftView());
    const std::vector<std::string> expected =
        withCancel ? std::vector<std::string>{"done", "cancel"} : std::vector<std::string>{"done"};
    EXPECT_EQ(chooser->log, expected);
    // The sheet does not take itself away; touches above the bar stay on it.
    EXPECT_EQ(sheet->superview(), window);
    EXPECT_EQ(window->hitTest({160, 20}, nullptr), sheet);
    sheet->removeFromSuperview();
  }
}

// Same chooser as the sheets, with a root view controller installed on the window before each
// test.
struct PickerPanels : PickerSheets {
  std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
  void SetUp() override { window->setRootViewController(root); }
};

// For Done and for Cancel: the panel dims with half-black by default, takes its selected rows from
// the delegate on show(), reports "will" at the press and "did" once its exit ends and it has left
// its superview.
TEST_F(PickerPanels, OpensWithTheDelegatesRowsAndTellsHowItClosed) {
  struct Case {
    bool done;
    std::vector<std::string> log;
  };
  for (const Case& c : {Case{true, {"willDone", "didDone"}}, Case{false, {"willCancel", "didCancel"}}}) {
    SCOPED_TRACE(c.done);
    chooser->log.clear();
    auto panel = std::make_shared<quilt::UTPickerView>();
    EXPECT_EQ(panel->underColor(), gfx::Color::black(0.5));
    panel->setDelegate(chooser);
    panel->setTitle("Size");
    panel->show();
    ASSERT_TRUE(panel->picker());
    EXPECT_EQ(panel->selectedRowInComponent(0), 3);
    EXPECT_EQ(panel->selectedRowInComponent(1), 0);
    EXPECT_EQ(panel->picker()->frame().maxY(), 480);
    EXPECT_EQ(panel->bar()->frame().maxY(), panel->picker()->frame().minY());
    EXPECT_EQ(panel->bar()->topItem()->title(), "Size");
    // Lets the entrance end and posted work run, so the press happens on a settled panel.
    host.advance(0.31);
    host.runPending();
    press(c.done ? panel->bar()->rightView() : panel->bar()->leftView());
    // Only the "will" callback has run at the press; the "did" one waits for the 0.31 s exit.
    EXPECT_EQ(chooser->log, std::vector<std::string>{c.log[0]});
    host.advance(0.31);
    EXPECT_EQ(chooser->log, c.log);
    EXPECT_EQ(panel->superview(), nullptr);
  }
}

// The factories return tagged bar items whose action runs on trigger(); a title item is Bordered,
// an image item Plain, an image file that does not load leaves the image null with the tag kept,
// and a null action is accepted.
TEST(BarItems, TaggedItemsRunTheirActions) {
  int runs = 0;
  auto done = quilt::systemBarItem(ui::BarButtonSystemItem::Done, 3, [&](ui::BarButtonItem&) { ++runs; });
  EXPECT_EQ(done->tag(), 3);
  EXPECT_EQ(done->systemItem(), ui::BarButtonSystemItem::Done);
  done->trigger();
  EXPECT_EQ(runs, 1);
  auto titled = quilt::titleBarItem("Edit", 4, nullptr);
  EXPECT_EQ(titled->style(), ui::BarButtonItemStyle::Bordered);
  EXPECT_EQ(titled->title(), "Edit");
  auto image = quilt::imageBarItem("missing.png", 5, nullptr);
  EXPECT_EQ(image->style(), ui::BarButtonItemStyle::Plain);
  EXPECT_EQ(image->image(), nullptr);
  EXPECT_EQ(image->tag(), 5);
}

}  // namespace
