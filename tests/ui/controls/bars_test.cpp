// Navigation bars, toolbars, bar button items and the search bar.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/ui/controls/bar_button_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/navigation_bar.h"
#include "platform/ui/controls/search_bar.h"
#include "platform/ui/controls/system_item_titles.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/controls/toolbar.h"
#include "platform/ui/navigation_controller.h"
#include "tests/ui/ui_test_support.h"

namespace {

using ui_test::Log;

// Shared setup for the bar tests: a key window, and a helper that converts a view's centre into
// window coordinates for taps. Item handlers capture log by reference.
class BarsTest : public ::testing::Test {
 protected:
  void SetUp() override { window = ui_test::makeKeyWindow(); }
  static gfx::Point centre(const std::shared_ptr<ui::View>& v) {
    return v->convertPointToView(v->bounds().center(), nullptr);
  }
  host::HeadlessHost host;
  std::shared_ptr<ui::Window> window;
  Log log;
};

// The toolbar fills the bottom 44 points of a 480-point-high window. With add, flex and done, the
// flexible space takes the spare width, pinning add 6 points from the left edge and done 6 from
// the right. A flexible space gets no view of its own.
TEST_F(BarsTest, ToolbarSharesSpareWidthAmongFlexibleSpaces) {
  auto toolbar = std::make_shared<ui::Toolbar>(gfx::Rect(0, 436, 320, 44));
  window->addSubview(toolbar);
  auto add = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Add,
                                               [&](ui::BarButtonItem&) { log.push_back("add"); });
  auto done = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done,
                                                [&](ui::BarButtonItem&) { log.push_back("done"); });
  auto flex = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::FlexibleSpace);
  toolbar->setItems({add, flex, done});
  toolbar->layoutIfNeeded();
  auto addView = toolbar->viewForItem(*add), doneView = toolbar->viewForItem(*done);
  ASSERT_TRUE(addView && doneView);
  EXPECT_EQ(toolbar->viewForItem(*flex), nullptr);
  EXPECT_DOUBLE_EQ(addView->frame().minX(), 6);
  EXPECT_DOUBLE_EQ(doneView->frame().maxX(), 320 - 6);
  EXPECT_EQ(std::static_pointer_cast<ui::Button>(doneView)->currentTitle(), "Done");
  host.tap(centre(addView));
  host.tap(centre(doneView));
  // Disabling done makes its next tap do nothing, so the log keeps exactly one "done". Its view is
  // looked up again after the change.
  done->setEnabled(false);
  host.tap(centre(toolbar->viewForItem(*done)));
  EXPECT_EQ(log, (Log{"add", "done"}));
  // A fixed space pushes the next item along by its width.
  auto fixed = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::FixedSpace);
  fixed->setWidth(50);
  // With the flexible space moved to the end, done is no longer pinned right; it follows add and
  // the fixed space.
  toolbar->setItems({add, fixed, done, flex});
  toolbar->layoutIfNeeded();
  // Traces as 6 margin + add's width + 8 gap + 50 fixed + 8 gap. If add were 20 wide, done would
  // start at 92.
  EXPECT_DOUBLE_EQ(toolbar->viewForItem(*done)->frame().minX(), 6 + addView->bounds().width() + 8 + 50 + 8);
}

// Logs each pop question and each pop by the item's title. allowPop decides whether the back
// button may pop.
class BarDelegate : public ui::NavigationBarDelegate {
 public:
  bool shouldPopItem(ui::NavigationBar&, ui::NavigationItem& item) override {
    log.push_back("shouldPop " + item.title());
    return allowPop;
  }
  void didPopItem(ui::NavigationBar&, ui::NavigationItem& item) override {
    log.push_back("didPop " + item.title());
  }
  bool allowPop = true;
  Log log;
};

TEST_F(BarsTest, NavigationBarShowsTitleButtonsAndABackButtonThatPops) {
  auto bar = std::make_shared<ui::NavigationBar>(gfx::Rect(0, 0, 320, 44));
  auto delegate = std::make_shared<BarDelegate>();
  bar->setDelegate(delegate);
  window->addSubview(bar);
  auto home = std::make_shared<ui::NavigationItem>("Albums");
  auto detail = std::make_shared<ui::NavigationItem>("Summer");
  detail->setRightBarButtonItem(ui::BarButtonItem::withTitle("Edit", ui::BarButtonItemStyle::Bordered));
  bar->pushNavigationItem(home, false);
  // With a single item on the bar there is nothing to go back to, so no back button is made.
  EXPECT_FALSE(bar->backButton());
  bar->pushNavigationItem(detail, true);
  bar->layoutIfNeeded();
  ASSERT_TRUE(bar->backButton());
  // The back button is titled with the title of the item underneath, "Albums", not with the top
  // item's own title.
  EXPECT_EQ(std::static_pointer_cast<ui::Button>(bar->backButton())->currentTitle(), "Albums");
  ASSERT_TRUE(bar->rightView());
  // The right view ends 5 points in from the bar's right edge at 320.
  EXPECT_DOUBLE_EQ(bar->rightView()->frame().maxX(), 315);
  ASSERT_TRUE(bar->titleView());
  EXPECT_NEAR(bar->titleView()->frame().midX(), 160, 1);
  // Lets the animated push finish before the back button is tapped.
  host.advance(0.5);
  delegate->allowPop = false;
  // The refused pop is still asked about, so it logs "shouldPop Summer", but the top item stays
  // and no didPop follows.
  host.tap(centre(bar->backButton()));
  EXPECT_EQ(bar->topItem(), detail);
  delegate->allowPop = true;
  host.tap(centre(bar->backButton()));
  EXPECT_EQ(bar->topItem(), home);
  EXPECT_EQ(delegate->log, (Log{"shouldPop Summer", "shouldPop Summer", "didPop Summer"}));
  // Changing the item shows at once.
  home->setTitle("Library");
  // Renaming an item updates the bar's title label at once, without a layout call.
  EXPECT_EQ(std::static_pointer_cast<ui::Label>(bar->titleView())->text(), "Library");
  home->setLeftBarButtonItem(ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel));
  ASSERT_TRUE(bar->leftView());
  EXPECT_EQ(std::static_pointer_cast<ui::Button>(bar->leftView())->currentTitle(), "Cancel");
}

// Pictogram items have an image and an empty title. Word items have a title and no image. The
// flexible space is checked only for having no image.
TEST_F(BarsTest, SystemItemsHavePictogramsOrTitles) {
  using S = ui::BarButtonSystemItem;
  for (S s : {S::Add, S::Trash, S::Action, S::Camera, S::Refresh, S::Play, S::Pause, S::Search}) {
    auto item = ui::BarButtonItem::withSystemItem(s);
    EXPECT_TRUE(item->displayTitle().empty());
    // The enum value is printed on failure to name the item.
    EXPECT_TRUE(item->displayImage()) << static_cast<int>(s);
  }
  for (S s : {S::Done, S::Cancel, S::Save, S::Edit}) {
    auto item = ui::BarButtonItem::withSystemItem(s);
    EXPECT_FALSE(item->displayTitle().empty());
    EXPECT_FALSE(item->displayImage());
  }
  EXPECT_FALSE(ui::BarButtonItem::withSystemItem(S::FlexibleSpace)->displayImage());
}

// The standard items read in the language of the application's texts, as the system gives them.
TEST_F(BarsTest, SystemItemTitlesFollowTheTextLanguage) {
  using S = ui::BarButtonSystemItem;
  // Each case is item, language name and expected title. "pt" gives "Save" and "English" gives
  // "Done", the English titles. A language name with a path prefix, "../ko", does not pick up the
  // ko titles. A pictogram item, Add, gives an empty title even for ko.
  const std::vector<std::tuple<S, std::string, std::string>> cases = {
      {S::Done, "English", "Done"},   {S::Cancel, "ko", "취소"},    {S::Done, "ja", "完了"},
      {S::Edit, "zh-Hans", "编辑"},   {S::Save, "zh-Hant", "儲存"}, {S::Done, "fr", "Terminé"},
      {S::Cancel, "de", "Abbrechen"}, {S::Done, "es", "Listo"},     {S::Cancel, "th", "ยกเลิก"},
      {S::Save, "pt", "Save"},        {S::Done, "../ko", "Done"},   {S::Add, "ko", ""},
  };
  for (const auto& [item, language, title] : cases)
    EXPECT_EQ(ui::systemItemTitle(item, language), title) << language << " " << static_cast<int>(item);
}

// Logs the search bar's reports. On search it also gives up focus, which the test checks by seeing
// the field stop editing.
class SearchRecorder : public ui::SearchBarDelegate {
 public:
  void textDidChange(ui::SearchBar&, const std::string& text) override { log.push_back("text " + text); }
  void searchButtonClicked(ui::SearchBar& bar) override {
    log.push_back("search " + bar.text());
    bar.resignFirstResponder();
  }
  void cancelButtonClicked(ui::SearchBar&) override { log.push_back("cancel"); }
  void searchBarTextDidBeginEditing(ui::SearchBar&) override { log.push_back("begin"); }
  Log log;
};

TEST_F(BarsTest, SearchBarReportsTypingSearchAndCancel) {
  auto bar = std::make_shared<ui::SearchBar>(gfx::Rect(0, 0, 320, 44));
  auto delegate = std::make_shared<SearchRecorder>();
  bar->setDelegate(delegate);
  bar->setPlaceholder("Search fonts");
  bar->setShowsCancelButton(true);
  window->addSubview(bar);
  bar->layoutIfNeeded();
  host.tap(centre(bar->textField()));
  // The two typed letters show in the log as one "text ab" entry.
  host.typeText("ab");
  // Return sends searchButtonClicked, whose handler above ends editing.
  host.pressKey(ui::Key::Return);
  EXPECT_FALSE(bar->textField()->isEditing());
  ASSERT_TRUE(bar->cancelButton());
  host.tap(centre(bar->cancelButton()));
  EXPECT_EQ(delegate->log, (Log{"begin", "text ab", "search ab", "cancel"}));
  // Turning the cancel button off removes it, so cancelButton() returns null.
  bar->setShowsCancelButton(false);
  EXPECT_FALSE(bar->cancelButton());
}

}  // namespace

namespace {

// Reopening the unnamed namespace in the same file still reaches BarsTest from the first one. The
// navigation controller keeps its bar's title, back button and toolbar in step with the top view
// controller.
TEST_F(BarsTest, NavigationControllerShowsTitlesAndItsBackButtonPops) {
  auto first = std::make_shared<ui::ViewController>();
  first->setTitle("Albums");
  auto nav = ui::NavigationController::create(first);
  window->setRootViewController(nav);
  host.advance(0.1);
  auto bar = nav->navigationBar();
  EXPECT_EQ(std::static_pointer_cast<ui::Label>(bar->titleView())->text(), "Albums");
  auto second = std::make_shared<ui::ViewController>();
  second->setTitle("Summer");
  second->setToolbarItems({ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Trash)});
  // Once shown, the toolbar takes the items of whichever controller is on top: one Trash item for
  // second, none for first after the pop.
  nav->setToolbarHidden(false);
  nav->pushViewController(second, true);
  // Lets the animated push finish before the title and toolbar are read.
  host.advance(0.6);
  bar->layoutIfNeeded();
  EXPECT_EQ(std::static_pointer_cast<ui::Label>(bar->titleView())->text(), "Summer");
  EXPECT_EQ(nav->toolbar()->items().size(), 1u);
  second->setTitle("Winter");
  // A title change on the top controller reaches the bar's label directly.
  EXPECT_EQ(std::static_pointer_cast<ui::Label>(bar->titleView())->text(), "Winter");
  ASSERT_TRUE(bar->backButton());
  host.tap(centre(bar->backButton()));
  host.advance(0.6);
  EXPECT_EQ(nav->topViewController(), first);
  // After the pop the bar holds one item again, so the back button is gone.
  EXPECT_EQ(bar->items().size(), 1u);
  EXPECT_FALSE(bar->backButton());
  EXPECT_TRUE(nav->toolbar()->items().empty());
}

}  // namespace
