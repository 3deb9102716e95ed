// Alerts and action sheets: button indices, the dimmed screen catching touches, alerts waiting their
// turn, and the delegate's reports in order.
#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "platform/ui/controls/action_sheet.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/keyboard.h"
#include "platform/ui/controls/text_view.h"
#include "tests/ui/ui_test_support.h"

namespace {

using ui_test::Log;

// Implements both delegate interfaces and turns every callback into one string in the shared log,
// so a test checks the whole order of reports in a single comparison. Alert entries carry the
// alert's tag. Sheet entries always carry 0, because the sheet's tag is never read.
class Recorder : public ui::AlertViewDelegate, public ui::ActionSheetDelegate {
 public:
  // The log is shared with the fixture, so entries written here can be read there after the taps.
  explicit Recorder(std::shared_ptr<Log> log) : log_(std::move(log)) {}
  // The sheet's will-dismiss, not recorded here, stays visible beside the alert's.
  using ui::ActionSheetDelegate::willDismissWithButtonIndex;
  void clickedButtonAtIndex(ui::AlertView& a, int i) override { add("clicked", a.tag(), i); }
  void didPresentAlertView(ui::AlertView& a) override { add("presented", a.tag(), -1); }
  void willDismissWithButtonIndex(ui::AlertView& a, int i) override { add("willDismiss", a.tag(), i); }
  void didDismissWithButtonIndex(ui::AlertView& a, int i) override { add("didDismiss", a.tag(), i); }
  void clickedButtonAtIndex(ui::ActionSheet&, int i) override { add("sheet clicked", 0, i); }
  void didPresentActionSheet(ui::ActionSheet&) override { add("sheet presented", 0, -1); }
  void willDismissWithButtonIndex(ui::ActionSheet&, int i) override { add("sheet willDismiss", 0, i); }
  void didDismissWithButtonIndex(ui::ActionSheet&, int i) override { add("sheet didDismiss", 0, i); }

 private:
  // Formats an entry as "<what> <tag>", adding " #<index>" only when the index is 0 or more. The
  // present callbacks pass -1, so add("presented", 7, -1) gives "presented 7", while
  // add("clicked", 7, 1) gives "clicked 7 #1".
  void add(const std::string& what, int tag, int index) {
    log_->push_back(what + " " + std::to_string(tag) + (index >= 0 ? " #" + std::to_string(index) : ""));
  }
  std::shared_ptr<Log> log_;
};

class AlertTest : public ::testing::Test {
 protected:
  void SetUp() override { window = ui_test::makeKeyWindow(); }
  // Each alert gets the recorder as its delegate and a tag equal to its number, so log entries
  // from several alerts can be told apart. A nullopt cancel title builds an alert with no cancel
  // button.
  std::shared_ptr<ui::AlertView> make(int tag, std::optional<std::string> cancel,
                                      std::vector<std::string> others) {
    auto alert = std::make_shared<ui::AlertView>("Title " + std::to_string(tag),
                                                 "A message that says something.", recorder, cancel, others);
    alert->setTag(tag);
    return alert;
  }
  // Converts the button's centre into window coordinates (a null target view), the form host.tap
  // takes. Every use here comes after the alert has been shown and given time to present.
  gfx::Point centreOf(const std::shared_ptr<ui::AlertView>& alert, int index) {
    auto button = alert->buttonAtIndex(index);
    return button->convertPointToView(button->bounds().center(), nullptr);
  }
  // Declared before the window and the views, so the host is constructed first and destroyed last.
  host::HeadlessHost host;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<Log> log = std::make_shared<Log>();
  // Must be declared after log, because its initializer reads log.
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>(log);
};

// With a cancel title the cancel button takes index 0 and the others follow it. addButtonWithTitle
// appends after "Two" at index 3. Without a cancel title, cancelButtonIndex is -1 and the others
// start at 0. An index past the end gives an empty title, not a failure.
TEST_F(AlertTest, ButtonIndicesPutCancelFirst) {
  auto alert = make(1, "Cancel", {"One", "Two"});
  EXPECT_EQ(alert->numberOfButtons(), 3);
  EXPECT_EQ(alert->cancelButtonIndex(), 0);
  EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
  EXPECT_EQ(alert->addButtonWithTitle("Three"), 3);
  EXPECT_EQ(alert->buttonTitleAtIndex(2), "Two");
  auto noCancel = make(2, std::nullopt, {"OK"});
  EXPECT_EQ(noCancel->cancelButtonIndex(), -1);
  EXPECT_EQ(noCancel->firstOtherButtonIndex(), 0);
  EXPECT_EQ(noCancel->buttonTitleAtIndex(5), "");
}

TEST_F(AlertTest, TappingAButtonReportsItsIndexAndDismisses) {
  int tapsBelow = 0;
  // A full-screen button under the alert counts the taps that get through. A tap at (10, 10) must
  // miss it while the alert shows and hit it once the alert is gone.
  auto below = ui::Button::create(ui::ButtonType::Custom, gfx::Rect(0, 0, 320, 480));
  below->addAction(ui::ControlEventTouchUpInside, [&](ui::Control&, const ui::Event*) { ++tapsBelow; });
  window->addSubview(below);
  auto alert = make(7, "Cancel", {"Delete"});
  alert->show();
  // Gives the presentation time to finish before visibility is checked.
  host.advance(0.3);
  EXPECT_TRUE(alert->isVisible());
  host.tap({10, 10});  // the dimmed screen swallows it
  EXPECT_EQ(tapsBelow, 0);
  const gfx::Point cancel = centreOf(alert, 0), other = centreOf(alert, 1);
  EXPECT_LT(cancel.x, other.x);  // two buttons side by side, cancel on the left
  // Taps "Delete", index 1, so every report after "presented" carries #1, in the order clicked,
  // willDismiss, didDismiss.
  host.tap(other);
  host.advance(0.3);
  EXPECT_FALSE(alert->isVisible());
  EXPECT_EQ(*log, (Log{"presented 7", "clicked 7 #1", "willDismiss 7 #1", "didDismiss 7 #1"}));
  // Once the alert is dismissed, nothing covers the screen any more, so this tap reaches the
  // button underneath.
  host.tap({10, 10});
  EXPECT_EQ(tapsBelow, 1);
}

// An alert stands above the keyboard, also when the keyboard comes up after it (a text view that starts
// editing as its screen opens): its buttons take the taps where the keyboard lies, and no key is typed.
TEST_F(AlertTest, TheKeyboardComesUpUnderAnAlertShowing) {
  auto text = std::make_shared<ui::TextView>(gfx::Rect(10, 10, 300, 100));
  window->addSubview(text);
  auto alert = make(3, std::nullopt, {"OK"});
  alert->show();
  host.advance(0.3);
  // The text view takes focus only after the alert is already visible, so the keyboard comes up
  // over a showing alert.
  ASSERT_TRUE(text->becomeFirstResponder());
  host.advance(0.5);  // the keyboard has slid up
  ASSERT_TRUE(ui::Keyboard::shared().isVisible());
  const gfx::Point ok = centreOf(alert, 0);
  // Guards the test's premise: the OK button must lie inside the keyboard's frame, or the tap
  // would not show which of the two wins. The y value is printed on failure.
  ASSERT_TRUE(ui::Keyboard::shared().frame().contains(ok)) << ok.y;
  host.tap(ok);
  host.advance(0.3);
  EXPECT_FALSE(alert->isVisible());
  EXPECT_EQ(*log, (Log{"presented 3", "clicked 3 #0", "willDismiss 3 #0", "didDismiss 3 #0"}));
  // An empty text proves the tap over the keyboard typed nothing.
  EXPECT_EQ(text->text(), "");
  // Focus is given up and time allowed, so the shared keyboard slides back down before the test
  // ends.
  text->resignFirstResponder();
  host.advance(0.5);
}

TEST_F(AlertTest, LaterAlertsWaitForTheOneShowing) {
  auto first = make(1, "OK", {});
  auto second = make(2, "Cancel", {"A", "B"});
  auto third = make(3, "Fine", {});
  // Showing three alerts in a row leaves only the first visible. The others wait in the order
  // shown.
  first->show();
  second->show();
  third->show();
  host.advance(0.3);
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(second->isWaiting());
  EXPECT_FALSE(second->isVisible());
  // The third alert is dismissed while still waiting. The expected log below has no entry with tag
  // 3, so dismissing a waiting alert reports nothing to the delegate.
  third->dismissWithClickedButtonIndex(0, false);  // leaves the line unseen
  host.tap(centreOf(first, 0));
  host.advance(0.5);
  // After the first alert is dismissed, the next waiting one is presented.
  EXPECT_TRUE(second->isVisible());
  // Three buttons stack, cancel at the bottom.
  EXPECT_GT(centreOf(second, 0).y, centreOf(second, 2).y);
  // Index 2 is "B": the cancel button is 0, "A" is 1 and "B" is 2. With three buttons they stack
  // vertically, unlike the two side by side earlier.
  host.tap(centreOf(second, 2));
  host.advance(0.5);
  EXPECT_FALSE(second->isVisible());
  // The third alert, dismissed while waiting, never appears after the second goes away.
  EXPECT_FALSE(third->isVisible());
  EXPECT_EQ(*log, (Log{"presented 1", "clicked 1 #0", "willDismiss 1 #0", "didDismiss 1 #0", "presented 2",
                       "clicked 2 #2", "willDismiss 2 #2", "didDismiss 2 #2"}));
}

// The only shared_ptr to the alert goes out of scope right after show(). The weak pointer staying
// alive shows that the shown alert is held elsewhere until it is dismissed.
TEST_F(AlertTest, AlertStaysAliveWhileShownWithoutAnOwner) {
  std::weak_ptr<ui::AlertView> weak;
  {
    auto alert = make(4, "OK", {});
    weak = alert;
    alert->show();
  }
  host.advance(0.3);
  ASSERT_FALSE(weak.expired());
  host.tap(centreOf(weak.lock(), 0));
  host.advance(0.3);
  // The last report confirms the dismissal reached the delegate, even though the test no longer
  // owns the alert.
  EXPECT_EQ(log->back(), "didDismiss 4 #0");
}

TEST_F(AlertTest, AnAlertLeftShowingOnAResetScreenIsFreedWhenTheNextShows) {
  std::weak_ptr<ui::AlertView> stale;
  {
    auto alert = make(5, "OK", {});
    stale = alert;
    alert->show();
    host.advance(0.3);
  }
  ASSERT_FALSE(stale.expired());
  // The view holding the shown alert is watched weakly too, so the test can check that it is freed
  // along with the alert.
  std::weak_ptr<ui::View> dimming = stale.lock()->superview();
  ASSERT_FALSE(dimming.expired());

  // The screen goes away under the alert, as when the application is reset.
  ui::Application::shared()->reset();
  // A new key window is made after the reset, as in SetUp, before the next alert shows.
  window = ui_test::makeKeyWindow();
  auto next = make(6, "OK", {});
  next->show();
  host.advance(0.3);
  EXPECT_TRUE(next->isVisible());
  // Showing the next alert is what frees the stale alert and the view that held it. Both were
  // still alive after the reset.
  EXPECT_TRUE(stale.expired());
  EXPECT_TRUE(dimming.expired());
}

TEST_F(AlertTest, ActionSheetIndicesAndTap) {
  // Sheet order is the destructive button first, then the others, with cancel last: "Delete" 0,
  // "Mail" 1, "Album" 2, "Cancel" 3.
  auto sheet = std::make_shared<ui::ActionSheet>("Share", recorder, "Cancel", "Delete",
                                                 std::vector<std::string>{"Mail", "Album"});
  EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
  EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
  EXPECT_EQ(sheet->cancelButtonIndex(), 3);
  // "Print" goes in before the cancel button, at index 3, and cancel moves to 4, so cancel stays
  // last in a sheet. In an alert it stays first.
  EXPECT_EQ(sheet->addButtonWithTitle("Print"), 3);
  EXPECT_EQ(sheet->cancelButtonIndex(), 4);
  sheet->showInView(window);
  host.advance(0.4);
  // Once shown, the sheet's bottom edge lies flush at y = 480.
  EXPECT_DOUBLE_EQ(sheet->frame().maxY(), 480);
  auto album = sheet->buttonAtIndex(2);
  ASSERT_TRUE(album);
  EXPECT_EQ(album->currentTitle(), "Album");
  host.tap(album->convertPointToView(album->bounds().center(), nullptr));
  host.advance(0.4);
  EXPECT_FALSE(sheet->isVisible());
  // Sheet entries carry 0 in place of a tag, because the recorder's sheet callbacks never read
  // one.
  EXPECT_EQ(*log, (Log{"sheet presented 0", "sheet clicked 0 #2", "sheet willDismiss 0 #2",
                       "sheet didDismiss 0 #2"}));
}

}  // namespace
