// Alerts: buttons and their default titles, tags, and alerts queueing behind the one on screen.
#include "foundation/ui/alerts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/localized_text.h"
#include "platform/ui/controls/button.h"
#include "tests/foundation/test_environment.h"
#include "tests/foundation/ui/ui_kit_test_support.h"

namespace {

class AlertRecorder : public ui::AlertViewDelegate {
 public:
  // Keeping a shared pointer to each presented alert lets the test press its buttons later. This
  // becomes the only owner once the alert is dismissed.
  void willPresentAlertView(ui::AlertView& alert) override {
    shown.push_back(std::static_pointer_cast<ui::AlertView>(alert.sharedView()));
  }
  void clickedButtonAtIndex(ui::AlertView& alert, int index) override {
    // Each click is recorded as "tag:index", for example "10:1" for button 1 of the alert tagged
    // 10.
    clicks.push_back(std::to_string(alert.tag()) + ":" + std::to_string(index));
  }
  std::vector<std::shared_ptr<ui::AlertView>> shown;
  std::vector<std::string> clicks;
};

// The titles are listed in button index order, so index 0 is the cancel button.
std::vector<std::string> titles(const ui::AlertView& alert) {
  std::vector<std::string> result;
  for (int i = 0; i < alert.numberOfButtons(); ++i) result.push_back(alert.buttonTitleAtIndex(i));
  return result;
}

// HeadlessScreen supplies the host and window. The recorder is shared so that alerts can hold it
// as their delegate.
struct Alerts : quilt_test::HeadlessScreen {
  std::shared_ptr<AlertRecorder> recorder = std::make_shared<AlertRecorder>();

  // French answers differ from their keys, so default button titles prove they were looked up in
  // the strings table.
  static void SetUpTestSuite() {
    // A language whose answers differ from the keys, to see the defaults go through the strings table.
    const auto folder = std::filesystem::path(quilt_test::scratchRoot()) / "bundle" / "fr.lproj";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Localizable.strings")
        << "\"OK\" = \"D'accord\";\n\"NO\" = \"Non\";\n\"YES\" = \"Oui\";\n";
    quilt::setLanguageOverride("fr");
  }
  // Clearing the override keeps later suites in the default language.
  static void TearDownTestSuite() { quilt::setLanguageOverride(std::nullopt); }

  // Presses the button of the alert on screen and lets the next one come.
  void press(int index) {
    // The last alert shown is taken to be the one on screen.
    auto alert = recorder->shown.back();
    alert->buttonAtIndex(index)->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // Advancing half a second lets the dismissal finish and any queued alert present itself.
    host.advance(0.5);
  }
};

TEST_F(Alerts, ButtonTitlesDefaultToTheLocalizedAnswers) {
  struct Case {
    const char* name;
    std::function<void()> show;
    std::vector<std::string> buttons;
  };
  // In every case the cancel title sits at index 0. For example, showConfirmAlert with "Delete"
  // and "Keep" lists "Keep" first, and the three-choice alert puts "Cancel" before "Album" and
  // "Mail".
  const Case cases[] = {
      {"alert", [&] { quilt::showAlert(1, "T", "M", recorder, std::nullopt); }, {"D'accord"}},
      {"alert titled", [&] { quilt::showAlert(2, "T", "M", recorder, std::string("Close")); }, {"Close"}},
      {"confirm",
       [&] { quilt::showConfirmAlert(3, "T", "M", recorder, std::nullopt, std::nullopt); },
       {"Non", "Oui"}},
      {"confirm titled",
       [&] { quilt::showConfirmAlert(4, "T", "M", recorder, std::string("Delete"), std::string("Keep")); },
       {"Keep", "Delete"}},
      {"choice of two",
       [&] { quilt::showChoiceAlert(5, "T", "M", recorder, std::nullopt, std::nullopt, std::nullopt); },
       {"Non", "Oui"}},
      {"choice of three",
       [&] {
         quilt::showChoiceAlert(6, "T", "M", recorder, std::string("Album"), std::string("Mail"),
                                std::string("Cancel"));
       },
       {"Cancel", "Album", "Mail"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = recorder->shown.size();
    c.show();
    // This gives the alert time to present before the recorder is checked.
    host.advance(0.3);
    ASSERT_EQ(recorder->shown.size(), before + 1);
    const auto& alert = recorder->shown.back();
    EXPECT_EQ(titles(*alert), c.buttons);
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->title(), "T");
    EXPECT_EQ(alert->message(), "M");
    // Dismissing each alert keeps the next case's alert from queueing behind it.
    press(0);
  }
}

TEST_F(Alerts, AlertsWaitTheirTurnAndAnswerByTag) {
  quilt::showConfirmAlert(10, "Delete?", "", recorder, std::nullopt, std::nullopt);
  quilt::showAlert(11, "Saved", "", recorder, std::nullopt);
  quilt::showChoiceAlert(12, "Share", "", recorder, std::nullopt, std::string("Mail"), std::nullopt);
  // All three alerts were requested at once, but only the first is presented; the others wait
  // their turn.
  host.advance(0.3);
  ASSERT_EQ(recorder->shown.size(), 1u);
  EXPECT_EQ(recorder->shown[0]->tag(), 10);
  press(1);
  ASSERT_EQ(recorder->shown.size(), 2u);
  EXPECT_EQ(recorder->shown[1]->tag(), 11);
  press(0);
  ASSERT_EQ(recorder->shown.size(), 3u);
  // Button 2 of the share alert is pressed, giving the click "12:2".
  press(2);
  EXPECT_EQ(recorder->clicks, (std::vector<std::string>{"10:1", "11:0", "12:2"}));
  // Nobody keeps the alerts once they are gone but this test.
  std::weak_ptr<ui::AlertView> first = recorder->shown[0];
  recorder->shown.clear();
  // Once the recorder drops its pointers, nothing else keeps the dismissed alert alive.
  EXPECT_TRUE(first.expired());
}

TEST_F(Alerts, AnAlertWithoutDelegateStillShowsAndGoes) {
  quilt::showAlert(1, "Note", "", nullptr, std::nullopt);
  host.advance(0.3);
  // With no delegate, the recorder sees nothing, yet the window still gains exactly one subview.
  EXPECT_EQ(window->subviews().size(), 1u);  // the dimmed layer holding the alert
  EXPECT_TRUE(recorder->shown.empty());
}

}  // namespace
