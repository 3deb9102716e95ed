// Every control on two test screens, drawn through the headless host and compared with stored images:
// the controls' look in one place, to be checked by eye when it changes.
#include <gtest/gtest.h>

#include "platform/ui/controls/activity_indicator_view.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/control_art.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/navigation_bar.h"
#include "platform/ui/controls/page_control.h"
#include "platform/ui/controls/picker_view.h"
#include "platform/ui/controls/progress_view.h"
#include "platform/ui/controls/search_bar.h"
#include "platform/ui/controls/segmented_control.h"
#include "platform/ui/controls/slider.h"
#include "platform/ui/controls/switch_control.h"
#include "platform/ui/controls/table_view.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/controls/toolbar.h"
#include "tests/graphics/pixel_compare.h"
#include "tests/ui/ui_test_support.h"

namespace {

// A stretchable coral pill, 30 x 30 with 12-point caps, deep enough for a white title.
gfx::ImagePtr pillImage() {
  gfx::ImageContext image({30, 30}, 2);
  // Drawn at scale 2 into a rect inset by half a point, with a 12-point corner radius. The base
  // colour comes from glossyBaseUnder with white, coral and the readable-title contrast.
  ui::art::drawGlossyRoundedRect(
      image.context(), gfx::Rect(0.5, 0.5, 29, 29), 12,
      ui::art::glossyBaseUnder(gfx::Color::white(), ui::art::kCoral, false, ui::art::kReadableTitleContrast));
  return image.makeImage();
}

// Builds one screen with every control in a fixed state, top to bottom, then compares a capture
// with the stored "ui/controls_gallery" image. Any change in a control's look fails here until the
// stored image is updated.
TEST(ControlsGallery, ControlsScreen) {
  host::HeadlessHost host;
  auto window = ui_test::makeKeyWindow();
  window->setBackgroundColor(ui::art::kPaper);

  auto bar = std::make_shared<ui::NavigationBar>(gfx::Rect(0, 0, 320, 44));
  window->addSubview(bar);
  auto item = std::make_shared<ui::NavigationItem>("Gallery");
  item->setLeftBarButtonItem(ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel));
  item->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done));
  // Home is pushed under Gallery, so Gallery is not the bar's only item.
  bar->pushNavigationItem(std::make_shared<ui::NavigationItem>("Home"), false);
  bar->pushNavigationItem(item, false);

  auto search = std::make_shared<ui::SearchBar>(gfx::Rect(0, 44, 320, 44));
  search->setPlaceholder("Search");
  search->setShowsCancelButton(true);
  window->addSubview(search);

  auto label = std::make_shared<ui::Label>(gfx::Rect(10, 94, 300, 22));
  label->setText("A label that is far too long to fit on one line here");
  label->setAdjustsFontSizeToFitWidth(true);
  label->setMinimumFontSize(10);
  label->setTextColor(ui::art::kInk);
  label->setBackgroundColor(gfx::Color::clear());
  window->addSubview(label);

  auto rounded = ui::Button::create(ui::ButtonType::RoundedRect, gfx::Rect(10, 122, 95, 37));
  rounded->setTitle("Normal");
  auto pressed = ui::Button::create(ui::ButtonType::RoundedRect, gfx::Rect(112, 122, 95, 37));
  pressed->setTitle("Pressed");
  // The highlight is set directly, so the pressed look is drawn without a touch.
  pressed->setHighlighted(true);
  auto custom = ui::Button::create(ui::ButtonType::Custom, gfx::Rect(214, 122, 96, 37));
  // The 12-point caps on every side match the pill's 12-point corners, so the 30 x 30 image
  // stretches to 96 x 37 without distorting them.
  custom->setBackgroundImage(pillImage(), ui::ControlStateNormal, {12, 12, 12, 12});
  custom->setTitle("Custom");
  custom->setTitleShadowColor(gfx::Color::black(0.4));
  custom->setTitleShadowOffset({0, -1});
  for (auto& b : {rounded, pressed, custom}) window->addSubview(b);

  auto field = std::make_shared<ui::TextField>(gfx::Rect(10, 166, 145, 31));
  field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
  field->setPlaceholder("Placeholder");
  auto filled = std::make_shared<ui::TextField>(gfx::Rect(165, 166, 145, 31));
  filled->setBorderStyle(ui::TextBorderStyle::RoundedRect);
  filled->setText("secret");
  filled->setSecureTextEntry(true);
  filled->setClearButtonMode(ui::TextFieldViewMode::Always);
  window->addSubview(field);
  window->addSubview(filled);

  auto slider = std::make_shared<ui::Slider>(gfx::Rect(10, 206, 200, 23));
  slider->setValue(0.35);
  window->addSubview(slider);
  // Only the switch's origin is given; width and height are passed as 0.
  auto on = std::make_shared<ui::Switch>(gfx::Rect(225, 204, 0, 0));
  on->setOn(true);
  window->addSubview(on);

  auto segments = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"Grid", "Free", "Strip"},
                                                         gfx::Rect(10, 238, 300, 40));
  segments->setSelectedSegmentIndex(1);
  window->addSubview(segments);
  auto barSegments = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"One", "Two"},
                                                            gfx::Rect(10, 286, 140, 30));
  barSegments->setSegmentedControlStyle(ui::SegmentedControlStyle::Bar);
  barSegments->setSelectedSegmentIndex(0);
  window->addSubview(barSegments);
  auto off = std::make_shared<ui::Switch>(gfx::Rect(160, 288, 0, 0));
  window->addSubview(off);
  auto disabled = ui::Button::create(ui::ButtonType::RoundedRect, gfx::Rect(246, 286, 64, 30));
  disabled->setTitle("Off");
  disabled->setEnabled(false);
  window->addSubview(disabled);

  // A dark band from y = 324 to 392 holds the white-styled controls. Their frames and centres are
  // in the band's own coordinates.
  auto dark = std::make_shared<ui::View>(gfx::Rect(0, 324, 320, 68));
  dark->setBackgroundColor(ui::art::kInk);
  window->addSubview(dark);
  auto pages = std::make_shared<ui::PageControl>(gfx::Rect(0, 0, 160, 36));
  pages->setNumberOfPages(5);
  pages->setCurrentPage(1);
  dark->addSubview(pages);
  auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
  spinner->setHidesWhenStopped(false);
  spinner->setCenter({200, 20});
  dark->addSubview(spinner);
  auto small = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::White);
  small->setHidesWhenStopped(false);
  small->setCenter({260, 20});
  dark->addSubview(small);
  auto progress =
      std::make_shared<ui::ProgressView>(ui::ProgressViewStyle::Default, gfx::Rect(10, 48, 300, 9));
  progress->setProgress(0.6);
  dark->addSubview(progress);

  auto toolbar = std::make_shared<ui::Toolbar>(gfx::Rect(0, 436, 320, 44));
  // Each call makes a new flexible-space item, so each of the three gaps has its own.
  auto flex = [] { return ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::FlexibleSpace); };
  toolbar->setItems({ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Action), flex(),
                     ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Camera), flex(),
                     ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Trash), flex(),
                     ui::BarButtonItem::withTitle("Share", ui::BarButtonItemStyle::Bordered)});
  window->addSubview(toolbar);

  // Lets the screen settle before the capture.
  host.advance(0.1);
  EXPECT_TRUE(matchesFixture(host.captureScreen(), "ui/controls_gallery"));
}

// Serves both the grouped table and the picker. The table has two sections, three rows under
// "Paper" and one under "Sharing". The picker has two components, 10 font rows and 3 size rows.
class Rows : public ui::TableViewDataSource,
             public ui::TableViewDelegate,
             public ui::PickerViewDataSource,
             public ui::PickerViewDelegate {
 public:
  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  int numberOfRowsInSection(ui::TableView&, int section) override { return section == 0 ? 3 : 1; }
  std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override {
    return section == 0 ? "Paper" : "Sharing";
  }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override {
    // In section 0 the style is picked by row, so rows 0 to 2 get Default, Value1 and Subtitle.
    // numberOfRowsInSection keeps the row below 3.
    const ui::TableViewCellStyle styles[] = {ui::TableViewCellStyle::Default, ui::TableViewCellStyle::Value1,
                                             ui::TableViewCellStyle::Subtitle};
    auto cell = std::make_shared<ui::TableViewCell>(
        ip.section == 0 ? styles[ip.row] : ui::TableViewCellStyle::Default, "");
    if (ip.section == 1) {
      cell->textLabel()->setText("Mail");
      cell->setAccessoryType(ui::TableViewCellAccessory::DetailDisclosureButton);
      return cell;
    }
    switch (ip.row) {
      case 0:
        cell->textLabel()->setText("Texture");
        cell->setAccessoryType(ui::TableViewCellAccessory::DisclosureIndicator);
        break;
      case 1:
        cell->textLabel()->setText("Border");
        cell->detailTextLabel()->setText("Wide");
        cell->setAccessoryType(ui::TableViewCellAccessory::Checkmark);
        break;
      default:
        cell->textLabel()->setText("Shadow");
        cell->detailTextLabel()->setText("Falls straight down");
    }
    return cell;
  }
  int numberOfComponentsInPickerView(ui::PickerView&) override { return 2; }
  int numberOfRowsInComponent(ui::PickerView&, int c) override { return c == 0 ? 10 : 3; }
  std::optional<std::string> titleForRow(ui::PickerView&, int row, int c) override {
    const char* sizes[] = {"Small", "Medium", "Large"};
    // Component 0 reads "Font 1" to "Font 10". Component 1 indexes sizes by row, which its 3 rows
    // keep within range.
    return c == 0 ? "Font " + std::to_string(row + 1) : sizes[row];
  }
};

// Captures a grouped table above a picker with rows selected, then shows an alert over the same
// screen and captures again. Each capture is compared with its own stored image.
TEST(ControlsGallery, ListsScreenWithAnAlert) {
  host::HeadlessHost host;
  auto window = ui_test::makeKeyWindow();
  auto rows = std::make_shared<Rows>();
  auto table = std::make_shared<ui::TableView>(gfx::Rect(0, 0, 320, 264), ui::TableViewStyle::Grouped);
  table->setDataSource(rows);
  table->setTableDelegate(rows);
  window->addSubview(table);
  auto picker = std::make_shared<ui::PickerView>(gfx::Rect(0, 264, 0, 0));
  picker->setDataSource(rows);
  picker->setDelegate(rows);
  picker->setShowsSelectionIndicator(true);
  window->addSubview(picker);
  picker->layoutIfNeeded();
  // Selects "Font 4" in component 0 and "Medium" in component 1, without animation.
  picker->selectRow(3, 0, false);
  picker->selectRow(1, 1, false);
  table->layoutIfNeeded();
  // Selects the "Shadow" row, section 0 row 2, without scrolling.
  table->selectRowAtIndexPath(ui::IndexPath{0, 2}, false, ui::TableViewScrollPosition::None);
  host.advance(0.1);
  EXPECT_TRUE(matchesFixture(host.captureScreen(), "ui/controls_gallery_lists"));

  // An empty weak_ptr gives the alert no delegate, so nothing records its reports.
  auto alert = std::make_shared<ui::AlertView>("Save the quilt?", "It goes to the album.",
                                               std::weak_ptr<ui::AlertViewDelegate>(), "Cancel",
                                               std::vector<std::string>{"Save"});
  alert->show();
  // Allows time for the alert to finish presenting before the second capture.
  host.advance(0.5);
  EXPECT_TRUE(matchesFixture(host.captureScreen(), "ui/controls_gallery_alert"));
}

}  // namespace
