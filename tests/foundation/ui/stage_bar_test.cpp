// The stage bar: taps on the stage tabs ask the delegate and report changes; Home and Setting report.
#include "foundation/ui/stage_bar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/localized_text.h"
#include "platform/graphics/font.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "tests/foundation/test_environment.h"

namespace quilt {
namespace {

// Logs each delegate call in the order it arrives. allow is the answer given to every request to
// change stage.
class Recorder : public StageBarDelegate {
 public:
  bool stageBarCanChangeToStage(int stage) override {
    log.push_back("can " + std::to_string(stage));
    return allow;
  }
  void stageBarChangeFromTo(int from, int to) override {
    log.push_back("change " + std::to_string(from) + " " + std::to_string(to));
  }
  void stageBarHomeClicked() override { log.push_back("home"); }
  void stageBarSettingClicked() override { log.push_back("setting"); }
  std::vector<std::string> log;
  bool allow = true;
};

class StageBarTest : public testing::Test {
 protected:
  void SetUp() override {
    window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    bar = StageBar::create({0, 0, 320, 44});
    bar->setDelegate(recorder);
    window->addSubview(bar);
    // Runs the host for 0.1 s before any test taps.
    host.advance(0.1);
  }
  void tap(int tag) {
    // Finds the control by tag. ASSERT_TRUE ends only this helper when the tag is missing; the
    // calling test keeps going.
    auto view = bar->viewWithTag(tag);
    ASSERT_TRUE(view);
    // Converting to a null view gives window coordinates, so the tap lands on the centre of the
    // control.
    host.tap(view->convertRectToView(view->bounds(), nullptr).center());
    host.advance(0.1);
  }
  // The font size of a stage tab's title. The current stage uses 18 and the others 16.
  double titleSize(int stage) { return bar->tabArray()->buttons()[stage]->font()->size(); }

  host::HeadlessHost host{2};
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<StageBar> bar;
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(StageBarTest, ATapAsksThenReportsAndTheCurrentStageGrows) {
  EXPECT_EQ(bar->stage(), 0);
  EXPECT_EQ(titleSize(0), 18);
  // A user tap first asks the delegate whether the change is allowed, then reports it.
  tap(StageBar::kEditTag);
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"can 1", "change 0 1"}));
  EXPECT_EQ(bar->stage(), 1);
  EXPECT_EQ(titleSize(1), 18);
  EXPECT_EQ(titleSize(0), 16);
  EXPECT_TRUE(bar->tabArray()->buttons()[1]->isSelected());
}

TEST_F(StageBarTest, ATapOnTheStageShownReportsNothing) {
  // The Shake tab is stage 0, which is shown at the start, so tapping it neither asks nor reports
  // anything.
  tap(StageBar::kShakeTag);
  EXPECT_TRUE(recorder->log.empty());
}

TEST_F(StageBarTest, ARefusedChangeKeepsTheOldStageSelectedAndLarge) {
  recorder->allow = false;
  tap(StageBar::kShareTag);
  // After a refusal the delegate only sees the question. The stage, the selection and the title
  // sizes all stay as they were.
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"can 2"}));
  EXPECT_EQ(bar->stage(), 0);
  EXPECT_EQ(bar->tabArray()->currentButtonIndex(), 0);
  EXPECT_EQ(titleSize(0), 18);
  EXPECT_EQ(titleSize(2), 16);
}

TEST_F(StageBarTest, AChangeByTheProgramIsReportedWithoutAsking) {
  // A change made by the program skips the question. A change to the stage already shown reports
  // nothing.
  bar->triggerClicked(0);
  EXPECT_TRUE(recorder->log.empty());
  bar->triggerClicked(2);
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"change 0 2"}));
  EXPECT_EQ(bar->stage(), 2);
}

TEST_F(StageBarTest, HomeAndSettingReport) {
  tap(StageBar::kHomeTag);
  tap(StageBar::kSettingTag);
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"home", "setting"}));
}

TEST_F(StageBarTest, NoStageShowsNoneSelected) {
  // Stage -1 leaves no tab selected and every title small. A later tap reports the change from -1.
  bar->setStage(-1);
  for (const auto& button : bar->tabArray()->buttons()) {
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(button->font()->size(), 16);
  }
  tap(StageBar::kEditTag);
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"can 1", "change -1 1"}));
}

// The stage names are the same words in every language, even where a strings table has words for them.
TEST_F(StageBarTest, TitlesAreShownAsWrittenInEveryLanguage) {
  // Writes a strings table for a made-up language into the scratch bundle, with translations for
  // all three stage names.
  const auto folder = std::filesystem::path(quilt_test::scratchRoot()) / "bundle" / "xx-stages.lproj";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "Localizable.strings")
      << "\"Shake\" = \"Secouer\";\n\"Edit\" = \"Modifier\";\n\"Share\" = \"Partager\";\n";
  setLanguageOverride("xx-stages");
  // This check proves that the table is active, so untranslated titles below cannot come from a
  // lookup that failed.
  ASSERT_EQ(localizedText("Edit"), "Modifier");
  const auto translated = StageBar::create({0, 0, 320, 44});
  std::vector<std::string> titles;
  for (const auto& button : translated->tabArray()->buttons()) titles.push_back(button->currentTitle());
  // Cleared before the comparison, so the override does not stay in effect for later tests when
  // this check fails.
  setLanguageOverride(std::nullopt);
  EXPECT_EQ(titles, (std::vector<std::string>{"Shake", "Edit", "Share"}));
}

}  // namespace
}  // namespace quilt
