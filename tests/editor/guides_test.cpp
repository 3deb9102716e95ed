// The guide overlays: the stage balloon, the centred message and the first-start sheet: what they show,
// how long they stay, what closes them, and what the sheet's check box writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/editor_tool_tags.h"
#include "editor/guide_fading.h"
#include "editor/guide_top_view.h"
#include "editor/guide_view.h"
#include "editor/start_guide_view.h"
#include "foundation/app_texts.h"
#include "foundation/app_values.h"
#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/enum_names.h"
#include "foundation/localized_text.h"
#include "foundation/ui/colors.h"
#include "platform/core/notification_center.h"
#include "platform/graphics/text.h"
#include "platform/graphics/text_marks.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "tests/graphics/drawn_text.h"
#include "tests/graphics/pixel_compare.h"

namespace quilt {
namespace {

class GuidesTest : public ::testing::Test {
 protected:
  explicit GuidesTest(double height = 480) : host_(2, height) {
    window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window_->makeKeyAndVisible();
    editorView_ = std::make_shared<ui::View>(window_->bounds());
    editorView_->setBackgroundColor(colorWhite255(130));
    window_->addSubview(editorView_);
  }
  bool shows(const std::shared_ptr<ui::View>& guide) const {
    return guide->superview() == editorView_ && guide->presentationAlpha() > 0.99;
  }
  static void postGuide() { core::NotificationCenter::defaultCenter().post(kGuideCloseNotification); }
  // The text drawn on the screen inside `area`, in points.
  drawn_text::Drawn drawnIn(const gfx::Rect& area) {
    return drawn_text::drawnIn(*host_.captureScreen(), area);
  }
  // The label's text broken into lines as the text layout breaks it within the label's width: the lines
  // give back the whole text and the label is tall enough for all of them.
  static void expectAllLinesFit(const ui::Label& label) {
    const gfx::WrappedText wrapped =
        gfx::wrapText(label.text(), *label.font(), label.bounds().width(), label.lineBreakMode());
    std::string joined;
    for (const std::string& line : wrapped.lines) joined += line;
    EXPECT_EQ(joined, label.text());
    EXPECT_LE(wrapped.size.height, label.bounds().height()) << wrapped.lines.size() << " lines";
    if (label.numberOfLines() > 0) {
      EXPECT_LE(static_cast<int>(wrapped.lines.size()), label.numberOfLines());
    }
  }

  host::HeadlessHost host_;
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<ui::View> editorView_;
};

TEST_F(GuidesTest, StageBalloonTakesItsStagesTextAndColour) {
  struct Case {
    int id;
    gfx::Color color;
  };
  const Case cases[] = {{tooltag::kShakeStage, colorRGB255(224, 255, 150)},
                        {tooltag::kEditStage, colorRGB255(72, 224, 224)},
                        {tooltag::kShakeOrEditGuide, colorRGB255(72, 224, 224)},
                        {tooltag::kShareStage, colorRGB255(172, 172, 255)}};
  for (const Case& c : cases) {
    auto guide = GuideTopView::initWithFrameTag(editorView_->bounds(), c.id);
    EXPECT_EQ(guide->label()->text(), guideMessageForId(static_cast<uint32_t>(c.id)));
    EXPECT_EQ(guide->label()->textColor(), c.color);
    EXPECT_EQ(guide->label()->frame().minY(), 55);
    EXPECT_FALSE(guide->isUserInteractionEnabled());
  }
}

// Every guide shows all its words, every line of them drawn whole inside its balloon. The stage balloons
// in every language: Thai, written without spaces between words, breaks where the text layout finds a
// word's end, and its script's taller lines need more than the two English lines' height. The centred
// guides (each tab's and tool's and the hints) in the languages written without spaces, on the screen.
TEST_F(GuidesTest, EveryGuideShowsAllItsWords) {
  const auto expectDrawnWhole = [&](const ui::Label& label, const gfx::Rect& balloon) {
    expectAllLinesFit(label);
    EXPECT_TRUE(balloon.contains(label.frame()));
    const drawn_text::Drawn drawn = drawnIn(balloon);
    EXPECT_EQ(drawn_text::withoutBlanks(drawn.text), drawn_text::withoutBlanks(label.text()))
        << "words left out";
    EXPECT_FALSE(drawn.cut);
  };
  for (const char* language : kLanguageCodes) {
    setLanguageOverride(std::string(language));
    for (const int id :
         {tooltag::kShakeStage, tooltag::kEditStage, tooltag::kShakeOrEditGuide, tooltag::kShareStage}) {
      SCOPED_TRACE(std::string(language) + " " + guideMessageKeyForId(static_cast<uint32_t>(id)));
      auto balloon = GuideTopView::initWithFrameTag(editorView_->bounds(), id);
      balloon->addToSuperviewWithAnimationDelay(editorView_, false, 0, nullptr);
      expectDrawnWhole(*balloon->label(), balloon->balloonRect());
      balloon->removeFromSuperview();
    }
  }

  std::vector<std::string> keys = {"FX_SELECT_PHOTO_INFORM", "SELECT_PHOTO_FIRST", "SELECT_BALLOON_FIRST",
                                   "SELECT_STICKER_FIRST"};
  // The guides of the Edit stage's tabs and of each tool on them.
  for (const int tab : {tooltag::kFrameTab, tooltag::kPhotoTab, tooltag::kBalloonTab, tooltag::kStickerTab}) {
    for (int bit = 0; bit <= 8; ++bit) {
      const int tag =
          bit == 0 ? tab : tooltag::kToolLevel | (tab & tooltag::kStageTabMask) | (1 << (bit - 1));
      if (const char* key = guideMessageKeyForId(static_cast<uint32_t>(tag))) keys.emplace_back(key);
    }
  }
  ASSERT_GT(keys.size(), 25u);
  for (const char* language : {"th", "ja", "zh-Hans", "zh-Hant"}) {
    setLanguageOverride(std::string(language));
    for (const std::string& key : keys) {
      for (const bool effect : {false, true}) {
        SCOPED_TRACE(std::string(language) + " " + key);
        auto guide = GuideView::initWithFrameMessageEffect(editorView_->bounds(), localizedText(key), effect);
        guide->addToSuperviewWithAnimationDelayDuration(editorView_, false, 0, 1);
        expectDrawnWhole(*guide->label(), guide->bgRect());
        EXPECT_TRUE(editorView_->bounds().contains(guide->bgRect()));
        guide->removeFromSuperview();
      }
    }
  }
  setLanguageOverride(std::nullopt);
}

TEST_F(GuidesTest, StageBalloonAddedWithADelayShowsUntilItsLifetimeEnds) {
  auto guide = GuideTopView::initWithFrameTag(editorView_->bounds(), tooltag::kShakeOrEditGuide);
  int stops = 0;
  guide->addToSuperviewWithAnimationDelay(editorView_, true, 1.0, [&] { ++stops; });
  host_.advance(0.9);
  EXPECT_EQ(guide->presentationAlpha(), 0);
  host_.advance(0.3);
  EXPECT_TRUE(shows(guide));
  // 1.5 seconds after being added it fades out: visible for half a second only.
  host_.advance(0.35);
  EXPECT_LT(guide->presentationAlpha(), 1);
  host_.advance(0.2);
  EXPECT_FALSE(guide->superview());
  EXPECT_EQ(stops, 1);
}

TEST_F(GuidesTest, AnyTouchClosesTheStageBalloonAndTheToolGuideButHintsGoAtOnce) {
  auto balloon = GuideTopView::initWithFrameTag(editorView_->bounds(), tooltag::kEditStage);
  int stops = 0;
  balloon->addToSuperviewWithAnimationDelay(editorView_, false, 0, [&] { ++stops; });
  auto toolGuide = GuideView::initWithFrameMessageEffect(editorView_->bounds(), "Frame", false);
  toolGuide->addToSuperviewWithAnimationDelayDuration(editorView_, true, 0, 1.5);
  auto hint = GuideView::initWithFrameMessageEffect(editorView_->bounds(), "Select a photo", true);
  hint->addToSuperviewWithAnimationDelayDuration(editorView_, true, 0, 1.0);
  host_.advance(0.2);
  // Without animation the balloon stays whatever the time.
  host_.advance(5);
  ASSERT_TRUE(shows(balloon));
  ASSERT_FALSE(toolGuide->superview());  // its 1.5 seconds are over
  ASSERT_FALSE(hint->superview());

  auto second = GuideView::initWithFrameMessageEffect(editorView_->bounds(), "Frame", false);
  second->addToSuperviewWithAnimationDelayDuration(editorView_, true, 0, 1.5);
  auto secondHint = GuideView::initWithFrameMessageEffect(editorView_->bounds(), "Select a photo", true);
  secondHint->addToSuperviewWithAnimationDelayDuration(editorView_, true, 0, 1.0);
  host_.advance(0.2);
  postGuide();
  EXPECT_FALSE(secondHint->superview());        // the hint style goes at once
  EXPECT_EQ(second->superview(), editorView_);  // the others fade out
  host_.advance(0.2);
  EXPECT_FALSE(second->superview());
  EXPECT_FALSE(balloon->superview());
  EXPECT_EQ(stops, 1);
}

TEST_F(GuidesTest, MessageSitsCentredAndTheHintStyleLower) {
  auto guide = GuideView::initWithFrameMessageEffect(editorView_->bounds(), "Short", false);
  auto hint = GuideView::initWithFrameMessageEffect(editorView_->bounds(), "Short", true);
  EXPECT_NEAR(guide->label()->frame().midX(), 160, 1);
  EXPECT_NEAR(guide->label()->frame().midY(), 240, 1);
  EXPECT_EQ(hint->label()->frame().minY(), guide->label()->frame().minY() + GuideView::kEffectDrop);
  EXPECT_EQ(guide->bgRect(), guide->label()->frame().insetBy(-20, -20));
  // A long text wraps within 60 points less than the width.
  auto long_ = GuideView::initWithFrameMessageEffect(
      editorView_->bounds(), "A rather long message that has to wrap over more than one line here", false);
  EXPECT_LE(long_->label()->frame().size.width, 260);
  EXPECT_GT(long_->label()->frame().size.height, guide->label()->frame().size.height);
}

TEST_F(GuidesTest, DisabledInterruptLeavesOnlyTheDuration) {
  auto guide = GuideView::initWithFrameMessageEffect(editorView_->bounds(), "Wait", true);
  guide->addToSuperviewWithAnimationDelayDuration(editorView_, true, 0, 1.0);
  guide->disableInterrupt();
  EXPECT_TRUE(guide->isUserInteractionEnabled());
  host_.advance(0.3);
  postGuide();
  EXPECT_TRUE(shows(guide));
  host_.advance(1.0);
  EXPECT_FALSE(guide->superview());
}

TEST_F(GuidesTest, StartSheetClosesOnlyWhenTouchedAndTheCheckBoxKeepsItAway) {
  for (const bool checked : {false, true}) {
    SCOPED_TRACE(checked);
    setBoolDefault(kPrefSpotGuideShakeKey, true);
    auto sheet = StartGuideView::initWithFrame(editorView_->bounds());
    int stops = 0;
    sheet->addToSuperviewWithAnimationDelay(editorView_, true, 0, [&] { ++stops; });
    host_.advance(0.2);
    postGuide();
    host_.advance(2);
    ASSERT_TRUE(shows(sheet));
    // The check box toggles without closing the sheet.
    const gfx::Point check = sheet->checkButton()->frame().center();
    host_.tap(check);
    if (!checked) host_.tap(check);
    EXPECT_EQ(sheet->checkButton()->isSelected(), checked);
    EXPECT_TRUE(sheet->superview());

    host_.tap({160, 120});
    EXPECT_FALSE(sheet->isUserInteractionEnabled());
    host_.advance(0.2);
    EXPECT_FALSE(sheet->superview());
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(boolDefault(kPrefSpotGuideShakeKey), !checked);
  }
}

TEST_F(GuidesTest, StartSheetTextsComeFromTheStringsTable) {
  auto sheet = StartGuideView::initWithFrame(editorView_->bounds());
  EXPECT_EQ(sheet->label()->text(), localizedText("G_TOUCH_START"));
  EXPECT_NE(localizedText("G_TOUCH_START"), "G_TOUCH_START");
  EXPECT_EQ(sheet->checkButton()->titleForState(ui::ControlStateNormal), localizedText("G_HIDE_GUIDE"));
  EXPECT_EQ(sheet->rectRound(), gfx::Rect(70, 160, 180, 160));
}

// In every language the first-start sheet shows all its words: the panel's in its two lines with no word
// split between them and clear of its sides, each caption whole on its one line.
TEST_F(GuidesTest, StartSheetShowsItsWordsWholeInEveryLanguage) {
  for (const char* language : kLanguageCodes) {
    SCOPED_TRACE(language);
    setLanguageOverride(std::string(language));
    auto sheet = StartGuideView::initWithFrame(editorView_->bounds());
    sheet->addToSuperviewWithAnimationDelay(editorView_, false, 0, nullptr);
    const gfx::TextMarksPtr marks = gfx::textMarksOf(*host_.captureScreen());
    ASSERT_TRUE(marks);
    const auto& label = *sheet->label();
    // The words keep 8 points from the panel's rounded sides.
    const gfx::WrappedText wrapped =
        gfx::wrapText(label.text(), *label.font(), label.bounds().width() - 16, gfx::LineBreakMode::WordWrap);
    EXPECT_FALSE(wrapped.breaksWords) << label.text();
    EXPECT_LE(wrapped.lines.size(), 2u) << label.text();
    // The lines drawn in the panel.
    const drawn_text::Drawn drawn = drawnIn(label.convertRectToView(label.bounds(), nullptr));
    EXPECT_EQ(drawn_text::withoutBlanks(drawn.text), drawn_text::withoutBlanks(label.text()))
        << "lines left out";
    for (const char* key : {"G_STAGE_BUTTONS", "G_HOME", "G_SETTING", "G_LOAD_PHOTO", "G_FRAME_STYLE"}) {
      const std::string caption = localizedText(key);
      const bool whole = std::any_of(marks->begin(), marks->end(), [&](const gfx::TextMark& mark) {
        return mark.text == caption && !mark.cut;
      });
      EXPECT_TRUE(whole) << caption << " is not drawn whole on one line";
    }
    sheet->removeFromSuperview();
  }
  setLanguageOverride(std::nullopt);
}

// Captures of the three guides over the editor's grey, on both phone heights.
class GuideCaptures : public GuidesTest, public ::testing::WithParamInterface<double> {
 protected:
  GuideCaptures() : GuidesTest(GetParam()) {}
  std::string name(const std::string& what) const {
    return "editor/guide_" + what + "_" + std::to_string(static_cast<int>(GetParam()));
  }
};

TEST_P(GuideCaptures, LookAsStored) {
  auto balloon = GuideTopView::initWithFrameTag(editorView_->bounds(), tooltag::kShakeOrEditGuide);
  balloon->addToSuperviewWithAnimationDelay(editorView_, false, 0, nullptr);
  EXPECT_TRUE(matchesFixture(host_.captureScreen(), name("stage")));
  balloon->removeFromSuperview();

  auto hint =
      GuideView::initWithFrameMessageEffect(editorView_->bounds(), localizedText("G_TOUCH_START"), true);
  hint->addToSuperviewWithAnimationDelayDuration(editorView_, false, 0, 1);
  EXPECT_TRUE(matchesFixture(host_.captureScreen(), name("hint")));
  hint->removeFromSuperview();

  auto sheet = StartGuideView::initWithFrame(editorView_->bounds());
  sheet->addToSuperviewWithAnimationDelay(editorView_, false, 0, nullptr);
  EXPECT_TRUE(matchesFixture(host_.captureScreen(), name("start_sheet")));
}

INSTANTIATE_TEST_SUITE_P(Heights, GuideCaptures, ::testing::Values(480.0, 568.0));

}  // namespace
}  // namespace quilt
