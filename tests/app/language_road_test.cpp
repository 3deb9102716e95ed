// The application started in each language it offers, as a person would see it: the language setting (or,
// for "As Device Setting", the desktop's locale) chosen before the start, then the home screen, the
// information pages' overview, the settings, the tray's source menu, the editor's bars and the share screen.
// On each screen every text shown is in that language (none of them is still the English text of a
// translated key or a standard item; the stage bar's names are the same words in every language) and has
// real glyphs in the font it is drawn with; the captures are compared with tests/fixtures/app/languages
// (QUILT_UPDATE_FIXTURES=1 writes them anew).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "editor/editor_tool_tags.h"
#include "foundation/app_texts.h"
#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/localized_text.h"
#include "foundation/ui/stage_bar.h"
#include "platform/core/strings_table.h"
#include "platform/graphics/text.h"
#include "platform/graphics/text_marks.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/system_item_titles.h"
#include "platform/ui/screen.h"
#include "share/share_targets.h"
#include "shell/quiltorama_controller.h"
#include "tests/app/app_session.h"
#include "tests/app/road_steps.h"
#include "tests/graphics/pixel_compare.h"
#include "tray/shaking_view.h"

namespace app_test {
namespace {

namespace fs = std::filesystem;

core::StringsTable bundleTable(const std::string& folder) {
  std::ifstream in(fs::path(QUILT_BUNDLE_DIR) / (folder + ".lproj") / "Localizable.strings",
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string bytes = text.str();
  auto table =
      core::parseStringsTable(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  return table ? *table : core::StringsTable();
}

// The English texts that a run in `folder` must not show: those of keys whose text there differs, and
// the standard items' titles, unless the language uses the same words for something else.
std::set<std::string> englishOnlyTexts(const std::string& folder) {
  const core::StringsTable english = bundleTable("English"), translated = bundleTable(folder);
  std::set<std::string> texts, translations;
  for (const auto& [key, value] : translated) translations.insert(value);
  for (const auto& [key, value] : english)
    if (auto it = translated.find(key); it != translated.end() && it->second != value) texts.insert(value);
  using S = ui::BarButtonSystemItem;
  for (S item : {S::Done, S::Cancel, S::Edit, S::Save})
    if (ui::systemItemTitle(item, folder) != ui::systemItemTitle(item, "English"))
      texts.insert(ui::systemItemTitle(item, "English"));
  for (const auto& text : translations) texts.erase(text);
  return texts;
}

struct LanguageCase {
  const char* name;     // the test's
  const char* setting;  // "LanguageSetting"
  const char* folder;   // the strings folder the run reads
  int languageGroup;    // the share screen's order
};

class LanguageRoad : public RoadSteps, public testing::WithParamInterface<LanguageCase> {
 protected:
  // The stage bar's names are shown as written in every language.
  static bool inStageBar(const ui::View& view) {
    for (const ui::View* v = &view; v; v = v->superview().get())
      if (dynamic_cast<const quilt::StageBar*>(v)) return true;
    return false;
  }
  // A text shown on screen, with the font it is drawn in.
  struct Shown {
    std::string text;
    gfx::FontPtr font;
  };
  std::vector<Shown> textsOnScreen() {
    std::vector<Shown> shown;
    const gfx::Rect screen = ui::Screen::main().bounds();
    for (const auto& view : findAll(app.window(), [](const ui::View&) { return true; })) {
      if (!screen.intersects(view->convertRectToView(view->bounds(), nullptr))) continue;
      if (inStageBar(*view)) continue;
      if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && !label->text().empty())
        shown.push_back({label->text(), label->font()});
      if (auto button = std::dynamic_pointer_cast<ui::Button>(view);
          button && !button->currentTitle().empty())
        shown.push_back({button->currentTitle(), button->font()});
    }
    return shown;
  }

  // The screen as it stands: its capture, its texts in the language, every glyph real. Answers how many
  // of its texts are translated ones.
  int expectScreen(const std::string& screen) {
    const std::string folder = GetParam().folder;
    EXPECT_TRUE(matchesFixture(app.host().captureScreen(), "app/languages/" + folder + "_" + screen));
    // Read for each screen: the cases run one after the other in one process too.
    const std::set<std::string> stillEnglish = englishOnlyTexts(folder);
    const core::StringsTable translated = bundleTable(folder), english = bundleTable("English");
    std::set<std::string> translations;
    for (const auto& [key, value] : translated)
      if (english.count(key) && english.at(key) != value) translations.insert(value);
    int translatedShown = 0;
    for (const Shown& shown : textsOnScreen()) {
      EXPECT_FALSE(stillEnglish.count(shown.text)) << screen << " shows the English \"" << shown.text << "\"";
      if (shown.font) {
        EXPECT_EQ(gfx::unknownGlyphCount(shown.text, *shown.font), 0)
            << screen << ": \"" << shown.text << "\" has characters without a glyph";
      }
      translatedShown += translations.count(shown.text) ? 1 : 0;
    }
    return translatedShown;
  }
  // Whether a line of text drawn on the screen starts the text (a wrapped text's first line).
  bool showsTheStartOf(const std::string& text) {
    const gfx::TextMarksPtr marks = gfx::textMarksOf(*app.host().captureScreen());
    if (!marks) return false;
    return std::any_of(marks->begin(), marks->end(), [&](const gfx::TextMark& mark) {
      std::string line = mark.text;
      while (!line.empty() && line.back() == ' ') line.pop_back();
      return !line.empty() && text.starts_with(line);
    });
  }
};

TEST_P(LanguageRoad, EveryScreenIsInTheLanguage) {
  const LanguageCase& language = GetParam();
  prepareFreshRoad();
  quilt::setObjectDefault(quilt::kLanguageSettingKey, core::Value(std::string(language.setting)));
  app.launch();
  app.settle(3);
  ASSERT_EQ(quilt::textLanguage(), language.folder);
  EXPECT_EQ(quilt::preferredLanguageGroup(), language.languageGroup);

  // The home screen is art and the version line: nothing on it is English that has a translation.
  expectScreen("home");

  // The information pages open on the overview, a picture with the language's words.
  app.tap(viewTagged(app.window(), quilt::QuiltoramaController::kInfoTag));
  app.settle(1);
  expectScreen("info");
  app.tap(stageBarButton(quilt::StageBar::kHomeTag));
  app.settle(1);

  app.tap(viewTagged(app.window(), quilt::QuiltoramaController::kSettingTag));
  app.settle(1);
  EXPECT_TRUE(labelReading(app.window(), quilt::localizedText("SETTING_IMAGE")))
      << describeTree(app.window());
  EXPECT_GT(expectScreen("settings"), 3);
  ASSERT_NO_FATAL_FAILURE(tapTitled(ui::systemItemTitle(ui::BarButtonSystemItem::Done, language.folder)));

  // A theme, its first-start sheet, and the source menu the tray opens.
  ASSERT_NO_FATAL_FAILURE(chooseTheme(quilt::PhotoType::Multi));
  ASSERT_NO_FATAL_FAILURE(tapLabel(quilt::localizedText("G_TOUCH_START"), 3));
  ASSERT_TRUE(buttonTitled(app.window(), quilt::localizedText("ALBUM"))) << describeTree(app.window());
  EXPECT_GT(expectScreen("source_menu"), 2);

  // Two photos, a shake, and the Edit stage's bars with the frame tools out.
  ASSERT_NO_FATAL_FAILURE(tapTitled(quilt::localizedText("ALBUM")));
  ASSERT_NO_FATAL_FAILURE(pickFromAlbum("Trip (2)", {0, 1}));
  app.host().shake();
  app.settle(3);
  ASSERT_TRUE(findOf<quilt::ShakingView>(app.window())) << "the shake dealt nothing";
  ASSERT_NO_FATAL_FAILURE(tapCaptioned(quilt::localizedText("B_EDIT"), 3));
  ASSERT_TRUE(canvas()) << "not on the Edit stage:\n" << describeTree(app.window());
  ASSERT_NO_FATAL_FAILURE(tapEditTab(quilt::tooltag::kFrameTab));
  app.settle(1);
  expectScreen("editor");
  EXPECT_TRUE(showsTheStartOf(quilt::localizedText("GUIDE_EDIT_FRAME")))
      << "the frame tools' guide is not in the language";

  // The share screen, its services in the language group's order.
  ASSERT_NO_FATAL_FAILURE(tapTitled("Share", 2));
  ASSERT_TRUE(shareTarget(quilt::kSharePhotoLibrary)) << "no share screen:\n" << describeTree(app.window());
  EXPECT_GT(expectScreen("share"), 0);
  app.quit();
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageRoad,
    testing::Values(LanguageCase{"Korean", "Korean", "ko", 1}, LanguageCase{"Japanese", "Japanese", "ja", 0},
                    LanguageCase{"ChineseSimplified", "Chinese Simplified", "zh-Hans", 2},
                    LanguageCase{"Thai", "Thai", "th", 0}, LanguageCase{"German", "German", "de", 0},
                    LanguageCase{"French", "French", "fr", 0}, LanguageCase{"Spanish", "Spanish", "es", 0},
                    LanguageCase{"ChineseTraditional", "Chinese Traditional", "zh-Hant", 2},
                    // The desktop's language: the run's environment says Japanese.
                    LanguageCase{"DeviceJapanese", "As Device Setting", "ja", 0}),
    [](const testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

}  // namespace
}  // namespace app_test
