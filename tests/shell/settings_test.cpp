// The settings screen: every row changes its setting and the change survives a new start; the size and
// language pickers; the colour rows; remove-all; the review and further-apps rows; a failed save.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "foundation/app_state.h"
#include "foundation/defaults_access.h"
#include "foundation/enum_names.h"
#include "foundation/file_utilities.h"
#include "foundation/localized_text.h"
#include "foundation/working_files.h"
#include "platform/core/paths.h"
#include "platform/graphics/text.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/segmented_control.h"
#include "platform/ui/controls/switch_control.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "shell/application_startup.h"
#include "shell/more_app_controller.h"
#include "shell/property_view.h"
#include "shell/store_links.h"
#include "shell/user_defaults_registry.h"
#include "tests/graphics/drawn_text.h"
#include "tests/shell/shell_test_support.h"

namespace {

namespace fs = std::filesystem;
using core::Value;
using quilt::PropertyCell;

// Each test starts from reset application data, with the recording browser as the store opener and
// a key window whose plain root controller presents the settings screen.
class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    shell_test::resetApplicationData();
    // Installed before any screen opens, so that every store row reports to the recorder instead
    // of a real browser.
    quilt::setStoreBrowserOpener(browser);
    window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->setRootViewController(std::make_shared<ui::ViewController>());
    window->makeKeyAndVisible();
  }
  void TearDown() override {
    // Both are process-wide, so clearing them here keeps one test's opener or language from
    // leaking into the next.
    quilt::setStoreBrowserOpener(nullptr);
    quilt::setLanguageOverride(std::nullopt);
  }

  // Opens a new settings screen, as the home screen does.
  void open() {
    // At most one settings screen is presented at a time; reopening builds a new view that reads
    // the stored values again, which the tests use to check what survived.
    if (holder) close();
    settings = quilt::PropertyView::create(window->bounds());
    // The same counter serves every screen a test opens, so it counts ends across reopenings.
    settings->setDelegate(ended);
    holder = std::make_shared<ui::ViewController>();
    holder->setView(settings);
    window->rootViewController()->presentViewController(holder, false);
    // Lets the presentation finish, so the cells are laid out before anything taps them.
    host.advance(0.5);
  }
  void done() {
    // Goes through the Done action itself: the tests expect it to write the settings and call the
    // delegate once.
    settings->propertyControllerDoneClicked();
    host.advance(0.5);
  }
  void close() {
    window->rootViewController()->dismissViewController(false);
    host.advance(0.5);
    holder.reset();
  }
  // Rows are found by type and subtype: in these tests 0 holds the size rows, 1 the camera rows, 2
  // and 3 the colour rows, 4 the switches and the language, 5 the store rows, 6 the gallery rows.
  std::shared_ptr<PropertyCell> cell(int type, int subType) {
    return settings->tableController()->getCellWithTypeSubType(type, subType);
  }
  // Scrolls the row onto the screen.
  void reveal(const std::shared_ptr<PropertyCell>& row) {
    // Taps land on screen points, so a row off screen would be missed; this looks through every
    // index path of every section for the row.
    auto table = settings->tableController()->tableView();
    const auto& cells = settings->tableController()->cells();
    // Each index path maps through cellIndexForIndexPath into the flat cell list; a row that
    // matches none leaves the scroll position unchanged.
    for (int section = 0; section < quilt::PropertyController::kSectionCount; ++section)
      for (int r = 0; r < table->numberOfRowsInSection(section); ++r)
        if (cells[quilt::PropertyController::cellIndexForIndexPath({section, r})] == row)
          table->scrollToRowAtIndexPath({section, r}, ui::TableViewScrollPosition::Middle, false);
    host.advance(0.3);
  }
  void tapSegment(const std::shared_ptr<PropertyCell>& row, int segment) {
    reveal(row);
    // The segment's rect is in the control's own coordinates; converting it to the window gives
    // the point the host taps.
    const gfx::Rect rect = row->segment()->rectForSegment(segment);
    host.tap(row->segment()->convertRectToView(rect, nullptr).center());
    host.advance(0.5);
  }
  void tapSwitch(const std::shared_ptr<PropertyCell>& row) {
    reveal(row);
    shell_test::tapView(host, row->switchControl());
    host.advance(0.5);
  }
  void tapView(const std::shared_ptr<PropertyCell>& row, const std::shared_ptr<ui::View>& view) {
    reveal(row);
    shell_test::tapView(host, view);
    host.advance(0.5);
  }
  // Empty when the key is missing, is not data, or its data does not decode to a colour, so a
  // failed archive shows up as a mismatch rather than a crash.
  std::optional<gfx::Color> colourOnDisk(const char* key) {
    const auto onDisk = shell_test::settingsOnDisk();
    const auto it = onDisk.find(key);
    if (it == onDisk.end() || !it->second.asData()) return std::nullopt;
    auto colour = quilt::colorFromArchivedData(*it->second.asData());
    return colour ? std::optional<gfx::Color>(*colour) : std::nullopt;
  }

  class Ended : public quilt::PropertyViewDelegate {
   public:
    // Counts each end of a settings screen; the tests expect exactly one per Done.
    void propertyViewDidEnd(quilt::PropertyView&) override { ++count; }
    int count = 0;
  };

  host::HeadlessHost host{2, static_cast<double>(shell_test::screenHeight())};
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::ViewController> holder;
  std::shared_ptr<quilt::PropertyView> settings;
  std::shared_ptr<Ended> ended = std::make_shared<Ended>();
  // Records every page it is asked to open; its availability flag lets a test make the store
  // refuse.
  std::shared_ptr<shell_test::RecordingBrowser> browser = std::make_shared<shell_test::RecordingBrowser>();
};

TEST_F(SettingsTest, EveryRowChangesItsSettingAndTheChangeSurvivesANewStart) {
  // On the first start the upload row selects segment 1 and shows 500 px, the save row shows 640
  // px and sounds are on.
  open();
  // Each row as the first start wrote it.
  EXPECT_EQ(cell(0, 0)->segment()->selectedSegmentIndex(), 1);
  EXPECT_EQ(cell(0, 0)->label()->text(), "500 px");
  EXPECT_EQ(cell(0, 2)->label()->text(), "640 px");
  EXPECT_TRUE(cell(4, 2)->switchControl()->isOn());

  // The label follows a tap at once, before anything is saved: segment 2 shows 800 px.
  tapSegment(cell(0, 0), 2);  // upload Large
  EXPECT_EQ(cell(0, 0)->label()->text(), "800 px");
  tapSegment(cell(0, 2), 0);                                                          // save Small
  tapSwitch(cell(1, 0));                                                              // save shots on
  tapSwitch(cell(1, 1));                                                              // direct camera on
  tapSegment(cell(1, 2), 2);                                                          // camera theme Grid
  // Each swatch is found by kCurrentColorTag plus its offset; the trailing comments give the
  // colours expected on disk below.
  tapView(cell(2, 0), cell(2, 0)->viewWithTag(PropertyCell::kCurrentColorTag + 4));   // (94, 94, 94)
  tapView(cell(3, 0), cell(3, 0)->viewWithTag(PropertyCell::kCurrentColorTag + 10));  // (34, 34, 34)
  tapSwitch(cell(4, 0));                                                              // zoom off
  tapSwitch(cell(4, 1));                                                              // guides off
  tapSwitch(cell(4, 2));                                                              // sounds off
  // Nothing is written before Done.
  EXPECT_EQ(shell_test::settingsOnDisk().at("UploadQuality"), Value("Middle"));
  // Done writes every choice in one go, ends the screen once and reports which of the tracked
  // settings changed.
  done();
  EXPECT_EQ(ended->count, 1);
  EXPECT_TRUE(settings->isBackgroundColorChanged());
  EXPECT_TRUE(settings->isFrameBorderColorChanged());
  EXPECT_TRUE(settings->isEnableZoomChanged());
  EXPECT_FALSE(settings->isChangedToHighQuality());

  const core::Dictionary onDisk = shell_test::settingsOnDisk();
  // The custom sizes stay 500 and 640 because no custom size was picked; only the chosen segments
  // change.
  const std::pair<const char*, Value> expected[] = {{"UploadQuality", "Large"},
                                                    {"UploadCustomSize", int64_t{500}},
                                                    {"SaveQuality", "Small"},
                                                    {"SaveCustomQuality", int64_t{640}},
                                                    {"AutoSaveInCamera", true},
                                                    {"DirectCamera", true},
                                                    {"DirectCameraTheme", "GridPhoto"},
                                                    {"EnableZoomCanvas", false},
                                                    {"GuideMessage", false},
                                                    {"SoundEffects", false}};
  for (const auto& [key, value] : expected) EXPECT_EQ(onDisk.at(key), value) << key;
  EXPECT_EQ(colourOnDisk("BackgroundColor"), gfx::Color::fromRGB255(94, 94, 94));
  EXPECT_EQ(colourOnDisk("FrameBorderColor"), gfx::Color::fromRGB255(34, 34, 34));

  // The next start (and the settings opened then) find every choice, and a new start writes over none.
  ASSERT_TRUE(quilt::initializePreferences());
  open();
  EXPECT_EQ(cell(0, 0)->segment()->selectedSegmentIndex(), 2);
  EXPECT_EQ(cell(0, 2)->segment()->selectedSegmentIndex(), 0);
  // Save Small shows 320 px.
  EXPECT_EQ(cell(0, 2)->label()->text(), "320 px");
  EXPECT_TRUE(cell(1, 0)->switchControl()->isOn());
  EXPECT_TRUE(cell(1, 1)->switchControl()->isOn());
  EXPECT_EQ(cell(1, 2)->segment()->selectedSegmentIndex(), 2);
  EXPECT_EQ(cell(2, 0)->selectedColor(), gfx::Color::fromRGB255(94, 94, 94));
  EXPECT_EQ(cell(3, 0)->selectedColor(), gfx::Color::fromRGB255(34, 34, 34));
  EXPECT_FALSE(cell(4, 0)->switchControl()->isOn());
  EXPECT_FALSE(cell(4, 1)->switchControl()->isOn());
  EXPECT_FALSE(cell(4, 2)->switchControl()->isOn());
  // Closing unchanged reports no change.
  done();
  EXPECT_FALSE(settings->isBackgroundColorChanged());
  EXPECT_FALSE(settings->isEnableZoomChanged());
}

// A vertical drag that begins on a segmented control has to go to the table rather than select a
// segment.
TEST_F(SettingsTest, ADragThatStartsOnASegmentedControlScrollsThePage) {
  open();
  const auto row = cell(0, 0);
  const auto table = settings->tableController()->tableView();
  const gfx::Point top = table->contentOffset();
  // On the selected segment, so that a press alone would change nothing either.
  const gfx::Point start =
      row->segment()->convertRectToView(row->segment()->rectForSegment(1), nullptr).center();
  // The finger moves up slowly, at once or after resting past the touch delay, and rests before it lifts.
  for (double rest : {0.02, 0.3}) {
    // Back to the top before each run, so both runs measure from the same offset.
    table->setContentOffset(top);
    host.advance(0.1);
    host.drag(start, start + gfx::Point{0, -120}, 20, 1.0, rest, 0.3);
    host.advance(1.0);
    // The page follows the finger from where the drag took over, 12 points up.
    EXPECT_DOUBLE_EQ(table->contentOffset().y - top.y, 108) << "rest " << rest;
    // The selection and the label stay as they were: the segment never took the touch.
    EXPECT_EQ(row->segment()->selectedSegmentIndex(), 1) << "rest " << rest;
    EXPECT_EQ(row->label()->text(), "500 px") << "rest " << rest;
  }
}

TEST_F(SettingsTest, CustomSizeKeepsAStoredSizeOutsideTheListUntilTheUserChooses) {
  // 777 is not one of the picker's sizes, so it can only come from storage.
  quilt::setObjectDefault("UploadQuality", Value("Custom"));
  quilt::setIntDefault("UploadCustomSize", 777);
  open();
  auto upload = cell(0, 0);
  // Segment 3 is Custom; it opens on the stored size without opening a picker.
  EXPECT_EQ(upload->segment()->selectedSegmentIndex(), 3);
  EXPECT_EQ(upload->label()->text(), "777 px");
  EXPECT_FALSE(upload->pickerSheet()) << "loading opens no picker";
  done();
  // Done without a new choice writes the stored size back as it was.
  EXPECT_EQ(shell_test::settingsOnDisk().at("UploadCustomSize"), Value(int64_t{777}));

  // Custom tapped again opens the picker on the first size; the stored size still shows.
  open();
  upload = cell(0, 0);
  reveal(upload);
  upload->custom();
  host.advance(0.5);
  ASSERT_TRUE(upload->pickerSheet());
  auto picker = upload->pickerSheet()->picker();
  // The wheel starts on row 0 because 777 matches none of the 12 rows, while the label keeps
  // showing 777 until a choice is made.
  EXPECT_EQ(picker->selectedRowInComponent(0), 0);
  EXPECT_EQ(upload->numberOfRowsInComponent(*picker, 0), 12);
  EXPECT_EQ(upload->label()->text(), "777 px");
  // The user turns the wheel to 1024 and takes it.
  picker->selectRow(8, 0, false);
  upload->didSelectRow(*picker, 8, 0);
  EXPECT_EQ(upload->label()->text(), "1024 px");
  // Taking the choice closes the sheet and sets the custom size; it reaches the disk only with the
  // screen's Done.
  upload->pickerSheet()->doneClicked();
  host.advance(0.5);
  EXPECT_FALSE(upload->pickerSheet());
  EXPECT_EQ(upload->customSize(), 1024);
  done();
  EXPECT_EQ(shell_test::settingsOnDisk().at("UploadCustomSize"), Value(int64_t{1024}));
  EXPECT_EQ(shell_test::settingsOnDisk().at("UploadQuality"), Value("Custom"));
}

TEST_F(SettingsTest, TheSaveSizePickerEndsByTheDeviceMemoryLevel) {
  // The save picker's row count grows with the memory level, 10, 12, 15 and 16 for levels 0 to 3,
  // while the upload picker keeps 12 at every level.
  for (const auto& [level, count] : {std::pair{0, 10}, {1, 12}, {2, 15}, {3, 16}}) {
    quilt::AppState state;
    state.deviceMemoryLevel = level;
    // Holds this state for one pass of the loop only, so each level opens its own screen.
    quilt::ScopedAppState scoped(state);
    open();
    // A fresh picker is passed just to ask for the row count.
    ui::PickerView picker;
    EXPECT_EQ(cell(0, 2)->numberOfRowsInComponent(picker, 0), count) << "level " << level;
    EXPECT_EQ(cell(0, 0)->numberOfRowsInComponent(picker, 0), 12) << "level " << level;
  }
}

TEST_F(SettingsTest, ALanguageChangeIsStoredAtOnceAnnouncedAndAppliedAtTheNextStart) {
  open();
  auto language = cell(4, 3);
  // Segment 0 shows the current language setting, at first the device setting.
  EXPECT_EQ(language->segment()->titleForSegment(0), quilt::localizedText("As Device Setting"));
  tapSegment(language, 0);
  ASSERT_TRUE(language->pickerSheet());
  // The picker opens on the row of the current setting.
  EXPECT_EQ(language->pickerSheet()->picker()->selectedRowInComponent(0), 0);

  // The language already chosen: nothing is stored, nothing is said.
  language->pickerSheet()->doneClicked();
  host.advance(0.5);
  EXPECT_EQ(shell_test::visibleAlert(), nullptr);

  tapSegment(language, 0);
  // Row 7 is stored at once as Korean, an alert asks for a restart, and the segment takes the new
  // name.
  language->pickerSheet()->picker()->selectRow(7, 0, false);
  language->pickerSheet()->doneClicked();
  host.advance(0.5);
  EXPECT_EQ(shell_test::settingsOnDisk().at("LanguageSetting"), Value("Korean"));
  auto alert = shell_test::visibleAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), quilt::localizedText("LANG_RESTART"));
  EXPECT_EQ(language->segment()->titleForSegment(0), quilt::localizedText("Korean"));
  shell_test::answerAlert(host, 0);
  // The language applies from the next start on.
  EXPECT_EQ(quilt::currentLanguageOverride(), std::nullopt);
  EXPECT_EQ(quilt::applyLanguageSetting(), 7);
  EXPECT_EQ(quilt::currentLanguageOverride(), "ko");
}

TEST_F(SettingsTest, CancellingTheLanguagePickerChangesNothing) {
  open();
  auto language = cell(4, 3);
  tapSegment(language, 0);
  ASSERT_TRUE(language->pickerSheet());
  // A moved wheel followed by Cancel closes the sheet, stores nothing and says nothing.
  language->pickerSheet()->picker()->selectRow(4, 0, false);
  language->pickerSheet()->cancelClicked();
  host.advance(0.5);
  EXPECT_FALSE(language->pickerSheet());
  EXPECT_EQ(shell_test::settingsOnDisk().at("LanguageSetting"), Value("As Device Setting"));
  EXPECT_EQ(shell_test::visibleAlert(), nullptr);
}

// In every language the settings offer, every row's one-line texts fit their places: a title at most
// shrunk to its minimum size, and every segment's title.
TEST_F(SettingsTest, EveryRowTextFitsInEveryLanguage) {
  // Each language is forced through the override before a new screen opens, so every text is built
  // in that language.
  for (const char* language : {"English", "zh-Hans", "zh-Hant", "fr", "de", "ja", "ko", "es", "th"}) {
    SCOPED_TRACE(language);
    quilt::setLanguageOverride(std::string(language));
    open();
    for (const auto& row : settings->tableController()->cells()) {
      std::vector<std::shared_ptr<ui::Label>> labels;
      shell_test::collectViews(row, labels);
      for (const auto& label : labels) {
        // Only one-line labels with text are measured, with the font the label fitted, against the
        // label's own width.
        if (label->numberOfLines() != 1 || label->text().empty()) continue;
        EXPECT_LE(gfx::textSize(label->text(), *label->fittedFont()).width, label->bounds().width())
            << "\"" << label->text() << "\" is cut";
      }
      std::vector<std::shared_ptr<ui::SegmentedControl>> segments;
      shell_test::collectViews(row, segments);
      // Each segment's title is measured with that segment's title font against its title rect.
      for (const auto& control : segments)
        for (int i = 0; i < control->numberOfSegments(); ++i)
          EXPECT_LE(gfx::textSize(control->titleForSegment(i), *control->titleFontForSegment(i)).width,
                    control->titleRectForSegment(i).width())
              << "\"" << control->titleForSegment(i) << "\" is cut";
    }
    close();
  }
}

// In every language the settings offer, every row of the language picker shows its language's name whole
// in its place: set smaller where the name is longer than the row (the German "Chinesisch
// (traditionell)"), never shortened or cut. The row's segment shows any chosen name whole as well.
TEST_F(SettingsTest, EveryLanguageNameFitsItsPickerRowInEveryLanguage) {
  // Each code the settings offer; the screen is opened anew per language and closed at the end of
  // the pass.
  for (const char* language : quilt::kLanguageCodes) {
    quilt::setLanguageOverride(std::string(language));
    open();
    auto row = cell(4, 3);
    tapSegment(row, 0);
    ASSERT_TRUE(row->pickerSheet());
    auto picker = row->pickerSheet()->picker();
    for (int index = 0; index < static_cast<int>(quilt::kLanguageSettingNames.size()); ++index) {
      const std::string name = quilt::localizedText(quilt::kLanguageSettingNames[index]);
      SCOPED_TRACE(std::string(language) + ": " + name);
      // The row is selected and time advanced so it is laid out before its label is read.
      picker->selectRow(index, 0, false);
      host.advance(0.1);
      auto label = std::dynamic_pointer_cast<ui::Label>(picker->viewForRow(index, 0));
      ASSERT_TRUE(label);
      EXPECT_EQ(label->text(), name);
      // Measured as the label lays it out: on its lines, within its bounds.
      const gfx::WrappedText wrapped =
          gfx::wrapText(name, *label->fittedFont(), label->bounds().width(), gfx::LineBreakMode::WordWrap);
      EXPECT_LE(static_cast<int>(wrapped.lines.size()), std::max(1, label->numberOfLines()));
      // A word broken across lines counts as cut, as does text wider or taller than the label.
      EXPECT_FALSE(wrapped.breaksWords);
      EXPECT_LE(wrapped.size.width, label->bounds().width());
      EXPECT_LE(wrapped.size.height, label->bounds().height());
      // And as it is drawn in its row of the picker: whole, without an ellipsis.
      const drawn_text::Drawn drawn =
          drawn_text::drawnIn(*host.captureScreen(), label->convertRectToView(label->bounds(), nullptr));
      EXPECT_EQ(drawn.text, name) << "not drawn whole";
      EXPECT_FALSE(drawn.cut);
      // The chosen name must also fit segment 0 of the row, which shows it after a choice.
      const auto& segment = *row->segment();
      EXPECT_LE(gfx::textSize(name, *segment.titleFontForSegment(0)).width,
                segment.titleRectForSegment(0).width())
          << "cut in the row's segment";
    }
    // Cancelling closes the sheet before the screen closes, so the next language starts with no
    // sheet open.
    row->pickerSheet()->cancelClicked();
    host.advance(0.5);
    close();
  }
}

TEST_F(SettingsTest, RemoveAllEmptiesTheGalleryAndTheFiguresFollow) {
  // Two works of 4096 bytes each, enough to be counted as collages in the gallery.
  for (const char* work : {"local/gallery/a", "local/gallery/b"}) {
    fs::create_directories(quilt::documentPath(work));
    std::ofstream(quilt::documentPath(std::string(work) + "/image.jpg")) << std::string(4096, 'x');
  }
  open();
  EXPECT_EQ(cell(6, 0)->label()->text(), "2 / 100");
  // 8192 bytes are about 0.0000082 GB, which rounds to 0.000 at three places.
  EXPECT_EQ(cell(6, 1)->label()->text(), "0.000 GB");
  tapSegment(cell(6, 2), 0);
  auto alert = shell_test::visibleAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), quilt::localizedText("ALBUM_REMOVE_ALL_TITLE"));
  // Answer 0 keeps the works; answer 1 removes them all.
  shell_test::answerAlert(host, 0);  // "NO" keeps everything
  EXPECT_EQ(quilt::galleryCollageCount(), 2);
  tapSegment(cell(6, 2), 0);
  shell_test::answerAlert(host, 1);
  EXPECT_EQ(quilt::galleryCollageCount(), 0);
  // The figures are read again after removal, and the segment is deselected so it can be tapped
  // once more.
  EXPECT_EQ(cell(6, 0)->label()->text(), "0 / 100");
  EXPECT_EQ(cell(6, 1)->label()->text(), "0.000 GB");
  EXPECT_EQ(cell(6, 2)->segment()->selectedSegmentIndex(), -1);
}

TEST_F(SettingsTest, ReviewAndFurtherAppsOpenTheirStorePages) {
  open();
  // The review row opens the review page once and deselects itself.
  tapSegment(cell(5, 1), 0);
  EXPECT_EQ(browser->opened, std::vector<std::string>{quilt::storeReviewPage()});
  EXPECT_EQ(cell(5, 1)->segment()->selectedSegmentIndex(), -1);

  // The further-apps row pushes a list on the settings' navigation controller; the time advance
  // lets the push finish.
  tapSegment(cell(5, 2), 0);
  host.advance(0.5);
  auto list = std::dynamic_pointer_cast<quilt::MoreAppController>(
      settings->navigationController()->topViewController());
  ASSERT_TRUE(list);
  auto table = list->tableView();
  EXPECT_EQ(table->numberOfRowsInSection(0), 5);
  shell_test::tapView(host, table->cellForRowAtIndexPath({0, 2}));
  host.advance(0.5);
  // A row opens the store page for its app, and the table drops the selection afterwards.
  EXPECT_EQ(browser->opened.back(), quilt::storeAppPage("318765303"));
  EXPECT_FALSE(table->indexPathForSelectedRow());
}

TEST_F(SettingsTest, StorePagesAreSettings) {
  // Both pages come from stored settings; the app page is the stored prefix followed directly by
  // the app's id.
  quilt::setObjectDefault(quilt::kStoreAppPageSetting, Value("https://store.test/apps/"));
  quilt::setObjectDefault(quilt::kStoreReviewPageSetting, Value("https://store.test/review"));
  EXPECT_EQ(quilt::storeAppPage("12"), "https://store.test/apps/12");
  open();
  tapSegment(cell(5, 1), 0);
  EXPECT_EQ(browser->opened, std::vector<std::string>{"https://store.test/review"});
}

TEST_F(SettingsTest, AStoreThatCannotOpenIsTold) {
  // The browser refuses, so the review row must show the failure alert instead of failing
  // silently.
  browser->available = false;
  open();
  tapSegment(cell(5, 1), 0);
  auto alert = shell_test::visibleAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), quilt::localizedText("STORE_OPEN_FAILED"));
}

TEST_F(SettingsTest, TheColourPickerSetsARowsColour) {
  open();
  auto background = cell(2, 0);
  // The current-colour swatch opens the picker on the row's colour, white at first.
  tapView(background, background->viewWithTag(PropertyCell::kCurrentColorTag));
  ASSERT_TRUE(background->colorPicker());
  EXPECT_EQ(background->colorPicker()->color(), gfx::Color::white());
  // Done closes the picker and marks the row changed; Done on the screen then writes red.
  background->colorPicker()->setColor(gfx::Color::fromRGB255(255, 0, 0));
  background->colorPicker()->doneClicked();
  host.advance(0.5);
  EXPECT_FALSE(background->colorPicker());
  EXPECT_TRUE(background->colorChanged());
  done();
  const auto saved = colourOnDisk("BackgroundColor");
  ASSERT_TRUE(saved);
  // Compared with a margin, as the colour goes through its archived form on the way to disk.
  EXPECT_NEAR(saved->r, 1, 0.01);
  EXPECT_NEAR(saved->g, 0, 0.01);

  // Cancel leaves the colour alone.
  open();
  background = cell(2, 0);
  tapView(background, background->viewWithTag(PropertyCell::kCurrentColorTag));
  ASSERT_TRUE(background->colorPicker());
  // Cancel closes the picker and leaves the row unchanged.
  background->colorPicker()->cancelClicked();
  host.advance(0.5);
  EXPECT_FALSE(background->colorChanged());
}

TEST_F(SettingsTest, ASettingsFileThatCannotBeWrittenIsTold) {
  open();
  tapSwitch(cell(4, 2));
  // The preferences folder is a file: nothing can be saved into it.
  const std::string folder = core::preferencesDirectory();
  fs::rename(folder, folder + ".away");
  std::ofstream(folder) << "not a folder";
  done();
  // The folder is put back before the checks, so the later synchronize can write.
  fs::remove(folder);
  fs::rename(folder + ".away", folder);
  auto alert = shell_test::visibleAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), quilt::localizedText("SETTINGS_SAVE_FAILED"));
  // The screen still closes; the choice holds for this run and is written by the next save.
  EXPECT_EQ(ended->count, 1);
  EXPECT_FALSE(quilt::boolDefault("SoundEffects"));
  // The next save writes the value kept from the failed one.
  ASSERT_TRUE(core::UserDefaults::standard().synchronize());
  EXPECT_EQ(shell_test::settingsOnDisk().at("SoundEffects"), Value(false));
}

}  // namespace
