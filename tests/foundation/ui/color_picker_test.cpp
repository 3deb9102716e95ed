// The colour maths, the colour picker's wheel, slider, buttons, recent colours and R:G:B sheet.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "foundation/app_settings.h"
#include "foundation/app_state.h"
#include "foundation/ui/color_picker.h"
#include "foundation/ui/color_wheel.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "tests/foundation/test_environment.h"

namespace quilt {
namespace {

// Matches when every channel, alpha included, is within 1e-6 of the expected colour.
MATCHER_P(ColourNear, expected, "") {
  return std::fabs(arg.r - expected.r) < 1e-6 && std::fabs(arg.g - expected.g) < 1e-6 &&
         std::fabs(arg.b - expected.b) < 1e-6 && std::fabs(arg.a - expected.a) < 1e-6;
}

TEST(ColorWheel, ConvertsBetweenRgbAndHsv) {
  struct Case {
    gfx::Color rgb;
    double hue, saturation, value;
  };
  // Hue is in degrees and saturation and value run from 0 to 1. For example, half-dark red {0.5,
  // 0.25, 0.25} has value 0.5 (the largest channel) and saturation 0.5.
  const Case cases[] = {
      {{0, 0, 0, 1}, 0, 0, 0},
      {{1, 1, 1, 1}, 0, 0, 1},
      {{1, 0, 0, 1}, 0, 1, 1},
      {{0, 1, 0, 1}, 120, 1, 1},
      {{0, 0, 1, 1}, 240, 1, 1},
      {{1, 0, 1, 1}, 300, 1, 1},
      {{0.5, 0.25, 0.25, 1}, 0, 0.5, 0.5},
      {{1, 0.5, 0, 1}, 30, 1, 1},
  };
  for (const Case& c : cases) {
    const Hsv hsv = rgbToHsv(c.rgb.r, c.rgb.g, c.rgb.b);
    EXPECT_NEAR(hsv.hue, c.hue, 1e-9);
    EXPECT_NEAR(hsv.saturation, c.saturation, 1e-9);
    EXPECT_NEAR(hsv.value, c.value, 1e-9);
    // hsvToRgb takes only hue and saturation and returns full-brightness colours, so the round
    // trip is checked only when value is 1.
    if (c.value == 1) {
      EXPECT_THAT(hsvToRgb(hsv.hue, hsv.saturation), ColourNear(c.rgb));
    }
  }
  // A saturation close to zero gives white whatever the hue.
  EXPECT_THAT(hsvToRgb(123, 0.00001), ColourNear(gfx::Color::white()));
  // Hue 480 wraps to 120 (green) and -120 wraps to 240 (blue).
  EXPECT_THAT(hsvToRgb(360 + 120, 1), ColourNear(gfx::Color{0, 1, 0, 1})) << "hues wrap";
  EXPECT_THAT(hsvToRgb(-120, 1), ColourNear(gfx::Color{0, 0, 1, 1}));
}

TEST(ColorWheel, ColoursByAngleAndDistanceWithASoftRim) {
  // The arguments are wheel width, wheel height and a point in wheel coordinates. The centre (115,
  // 115) of a 230 by 230 wheel is white.
  EXPECT_THAT(*colorAtWheelPoint(230, 230, 115, 115), ColourNear(gfx::Color{1, 1, 1, 1}));
  const auto right = colorAtWheelPoint(230, 230, 229, 115);
  ASSERT_TRUE(right);
  EXPECT_NEAR(right->r, 1, 1e-9);
  EXPECT_NEAR(right->g, right->b, 1e-9) << "hue 0 at the right";
  EXPECT_LT(right->g, 0.02);
  // Because y grows downward, the point 85 above the centre lies at hue 90, which is mostly green.
  const auto top = colorAtWheelPoint(230, 230, 115, 30);  // y grows downward: up is hue 90
  ASSERT_TRUE(top);
  EXPECT_GT(top->g, 0.9);
  EXPECT_LT(top->b, 0.3);
  EXPECT_FALSE(colorAtWheelPoint(230, 230, 0, 0));
  // The point 346 is 231 from the centre, beyond the radius of 115, so no colour is returned.
  EXPECT_FALSE(colorAtWheelPoint(230, 230, 346, 115));
  // The point 230 lies exactly 115 from the centre, on the rim, where alpha falls to 0.
  EXPECT_NEAR(colorAtWheelPoint(230, 230, 230, 115)->a, 0, 1e-9) << "the rim fades out";
  // A wheel of zero size has no colours at all.
  EXPECT_FALSE(colorAtWheelPoint(0, 0, 0, 0));

  const std::vector<uint8_t> pixels = makeWheelPixels(230, 230);
  // The pixels are RGBA, four bytes each, in rows of 230.
  ASSERT_EQ(pixels.size(), 230u * 230 * 4);
  EXPECT_EQ(pixels[3], 0) << "corners are transparent";
  // Pixel (115, 115) starts at byte (115 * 230 + 115) * 4. Its red and alpha bytes are 255 because
  // the centre is opaque white.
  const uint8_t* centre = pixels.data() + (115 * 230 + 115) * 4;
  EXPECT_EQ(centre[0], 255);
  EXPECT_EQ(centre[3], 255);
}

// Counts cancels and records each finished colour, so the tests can check what the picker
// reported.
class PickerAnswers : public ColorPickerDelegate {
 public:
  void colorPickerCancelWithObject(ColorPicker&, const std::any&) override { ++cancels; }
  void colorPickerDoneWithColorObject(ColorPicker&, const gfx::Color& color, const std::any&) override {
    done.push_back(color);
  }
  int cancels = 0;
  std::vector<gfx::Color> done;
};

class ColorPickerTest : public ::testing::Test {
 protected:
  // The picker's art (the knob sets the slider's track) from the bundle the build assembles, in the
  // scratch bundle of these tests.
  static void SetUpTestSuite() {
    namespace fs = std::filesystem;
    // Both the 1x and @2x images are copied into the scratch bundle, overwriting copies left by
    // earlier runs.
    const fs::path built(QUILT_BUNDLE_DIR), scratch = fs::path(quilt_test::scratchRoot()) / "bundle";
    for (const char* name : {"bgTextview", "colorpicker_section", "colorpicker_pick"})
      for (const char* suffix : {".png", "@2x.png"})
        fs::copy_file(built / (std::string(name) + suffix), scratch / (std::string(name) + suffix),
                      fs::copy_options::overwrite_existing);
  }
  ColorPickerTest() {
    window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window_->makeKeyAndVisible();
    // Clearing all eight recent-colour slots gives each test a picker with no recent colours.
    for (int slot = 0; slot < 8; ++slot) saveCustomColor(slot, std::nullopt);
  }
  std::shared_ptr<ColorPicker> openPicker() {
    auto picker = ColorPicker::initWithFrameTitle(ui::Screen::main().bounds(), "FILL_COLOR");
    picker->setDelegate(answers_);
    window_->addSubview(picker);
    // Running pending work lets the newly added picker finish its setup before the test touches
    // it.
    host_.runPending();
    return picker;
  }
  // The tall phone of these tests' device profile (its layout starts 44 points lower).
  host::HeadlessHost host_{2, 568};
  // The picker reads the retina flag from the app state installed here for the fixture's lifetime.
  ScopedAppState appState_{AppState{.retinaDisplay = true}};
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<PickerAnswers> answers_ = std::make_shared<PickerAnswers>();
  // These references alias the delegate's counters. answers_ is declared first, so they bind to a
  // live object.
  int& cancels = answers_->cancels;
  std::vector<gfx::Color>& done = answers_->done;
};

TEST_F(ColorPickerTest, SettingAColourPlacesTheKnobAndTheSlider) {
  auto picker = openPicker();
  picker->setColor(gfx::Color::black());
  EXPECT_DOUBLE_EQ(picker->lightSlider()->value(), 0);
  EXPECT_EQ(picker->lightSlider()->fullColor(), gfx::Color::white());
  // Black has value 0 and no hue, so the knob sits at the wheel centre.
  EXPECT_EQ(picker->wheelKnob()->center(), picker->wheelCenter());

  picker->setColor(gfx::Color{1, 0, 0, 1});
  EXPECT_DOUBLE_EQ(picker->lightSlider()->value(), 1);
  // Pure red is hue 0 at full saturation, so the knob lies one radius (115) to the right of the
  // centre.
  EXPECT_NEAR(picker->wheelKnob()->center().x, picker->wheelCenter().x + 115, 1e-9);
  EXPECT_NEAR(picker->wheelKnob()->center().y, picker->wheelCenter().y, 1e-9);
  EXPECT_EQ(picker->hexText(), "#FF0000");

  picker->setColor(gfx::Color{1, 0.5, 0, 1});
  // The green channel 0.5 * 255 = 127.5 truncates to 127, which is 7F.
  EXPECT_EQ(picker->hexText(), "#FF7F00") << "0.5 x 255 truncates to 127";
  EXPECT_EQ(picker->hexButton()->titleForState(ui::ControlStateNormal), "#FF7F00");

  // A darker colour: the slider carries the brightness, the wheel the hue; the alpha stays.
  picker->setColor(gfx::Color{0.4, 0.2, 0.2, 0.6});
  // The slider holds the value, the largest channel: 0.4 here.
  EXPECT_NEAR(picker->lightSlider()->value(), 0.4, 1e-9);
  EXPECT_THAT(picker->color(), ColourNear(gfx::Color{0.4, 0.2, 0.2, 0.6}));
  // An empty optional leaves the current colour, alpha included, untouched.
  picker->setColor(std::nullopt);
  EXPECT_THAT(picker->color(), ColourNear(gfx::Color{0.4, 0.2, 0.2, 0.6})) << "nothing changes nothing";
}

TEST_F(ColorPickerTest, PicksByWheelPositionAndKeepsTheKnobOnTheRim) {
  auto picker = openPicker();
  const gfx::Rect wheel = picker->wheelRect();
  const gfx::Point centre = picker->wheelCenter();
  const gfx::Point upLeft{centre.x - 40, centre.y - 50};
  host_.tap(upLeft);
  // The expected colour is read in wheel-local coordinates with alpha forced to 1. The tap is
  // about 64 from the centre, inside the radius of 115, so the knob lands exactly on it.
  const auto expected = colorAtWheelPoint(230, 230, upLeft.x - wheel.origin.x, upLeft.y - wheel.origin.y);
  ASSERT_TRUE(expected);
  EXPECT_THAT(picker->color(), ColourNear(expected->withAlpha(1)));
  EXPECT_EQ(picker->wheelKnob()->center(), upLeft);

  // From inside the wheel to far outside: the knob stays on the rim at the finger's angle.
  host_.drag({centre.x + 10, centre.y}, {centre.x + 300, centre.y + 300}, 8, 0.2);
  const gfx::Point knob = picker->wheelKnob()->center();
  EXPECT_NEAR(std::hypot(knob.x - centre.x, knob.y - centre.y), 115, 1e-6);
  EXPECT_NEAR(std::atan2(knob.y - centre.y, knob.x - centre.x), std::numbers::pi / 4, 1e-6);

  // A drag starting in the 30-point ring around the wheel moves nothing until it enters.
  host_.touchDown({centre.x + 130, centre.y});
  EXPECT_EQ(picker->wheelKnob()->center(), knob);
  host_.touchMove({centre.x + 20, centre.y});
  host_.touchUp({centre.x + 20, centre.y});
  // Once the drag moves inside the wheel, the knob follows it to the release point.
  EXPECT_EQ(picker->wheelKnob()->center(), (gfx::Point{centre.x + 20, centre.y}));

  // The slider darkens the colour.
  const gfx::Rect track = picker->lightSlider()->frame();
  // Dragging from near the track's right end to its middle brings the value to about 0.5.
  host_.drag({track.maxX() - 3, track.midY()}, {track.midX(), track.midY()}, 6, 0.2);
  EXPECT_NEAR(picker->lightSlider()->value(), 0.5, 0.02);
  // Halving the brightness keeps the red channel below 0.55.
  EXPECT_LT(picker->color().r, 0.55);
}

TEST_F(ColorPickerTest, BlackWhiteAndRecentColoursButtons) {
  auto picker = openPicker();
  // The first black-and-white button sets black and the second sets white.
  host_.tap({picker->bwRect()[0].midX(), picker->bwRect()[0].midY()});
  EXPECT_EQ(picker->color(), gfx::Color::black());
  EXPECT_EQ(picker->hexText(), "#000000");
  host_.tap({picker->bwRect()[1].midX(), picker->bwRect()[1].midY()});
  EXPECT_EQ(picker->color(), gfx::Color::white());

  saveCustomColor(0, gfx::Color{0, 0, 1, 1});
  saveCustomColor(1, gfx::Color{0, 1, 0, 1});
  // Slots saved after the picker opened only show once they are reloaded. customRect[1] then holds
  // slot 1, which is green.
  picker->loadCustomColors();
  host_.tap({picker->customRect()[1].midX(), picker->customRect()[1].midY()});
  EXPECT_THAT(picker->color(), ColourNear(gfx::Color{0, 1, 0, 1}));
}

TEST_F(ColorPickerTest, RecentColoursKeepTheSevenNewestWithoutRepeats) {
  auto picker = openPicker();
  // Nine distinct colours are finished, with red running 0.1 to 0.9, but only the seven newest
  // stay.
  for (int k = 0; k < 9; ++k) {
    picker->setColor(gfx::Color{k / 10.0 + 0.1, 0.5, 0.25, 1});
    picker->doneClicked();
  }
  ASSERT_EQ(done.size(), 9u);
  EXPECT_EQ(picker->customColors().size(), 7u);
  for (int slot = 0; slot < 7; ++slot) EXPECT_TRUE(loadCustomColor(slot)) << slot;
  EXPECT_FALSE(loadCustomColor(7)) << "no stale eighth slot";
  // Slot 0 holds the newest finished colour.
  EXPECT_THAT(*loadCustomColor(0), ColourNear(done.back()));

  // Choosing one already among them leaves the order alone.
  const std::vector<gfx::Color> before = picker->customColors();
  // Re-choosing a colour already among the recent ones neither moves it nor adds a duplicate.
  picker->setColor(before[3]);
  picker->doneClicked();
  EXPECT_EQ(picker->customColors(), before);

  auto reopened = openPicker();
  // A second picker reads the same saved slots, so it lists the same colours in the same order.
  EXPECT_EQ(reopened->customColors(), before);
  reopened->cancelClicked();
  EXPECT_EQ(cancels, 1);
}

TEST_F(ColorPickerTest, TheRgbSheetSetsExactValuesAndCancelRestores) {
  auto picker = openPicker();
  picker->setColor(gfx::Color{0, 0, 1, 1});
  picker->hexClicked();
  host_.advance(0.4);
  auto sheet = picker->rgbSheet();
  ASSERT_TRUE(sheet);
  // Blue selects row 255 in component 2, with one row per channel byte.
  EXPECT_EQ(sheet->picker()->selectedRowInComponent(2), 255);
  // Row titles are two uppercase hex digits, so row 0x7F reads "7F".
  EXPECT_EQ(picker->titleForRow(*sheet->picker(), 0x7F, 0), "7F");
  sheet->picker()->selectRow(0x12, 0, false);
  sheet->picker()->selectRow(0x34, 1, false);
  sheet->picker()->selectRow(0x56, 2, false);
  // After the three rows are set, this call reports the selection, and the hex text shows all
  // three channels: 12, 34, 56.
  picker->didSelectRow(*sheet->picker(), 0x56, 2);
  EXPECT_EQ(picker->hexText(), "#123456");
  sheet->cancelClicked();
  EXPECT_EQ(picker->hexText(), "#0000FF") << "cancel brings back the colour from before";
  host_.advance(0.4);
  EXPECT_FALSE(sheet->superview());
  // Tag 9999 is the dimming view, which must be gone along with the sheet.
  EXPECT_FALSE(window_->viewWithTag(9999)) << "the dimming view leaves with the sheet";

  picker->hexClicked();
  host_.advance(0.4);
  // Only red changes to AB. Green 00 and blue FF come from the #0000FF that cancel restored.
  picker->rgbSheet()->picker()->selectRow(0xAB, 0, false);
  picker->didSelectRow(*picker->rgbSheet()->picker(), 0xAB, 0);
  picker->rgbSheet()->doneClicked();
  host_.advance(0.4);
  EXPECT_EQ(picker->hexText(), "#AB00FF");
  picker->doneClicked();
  ASSERT_EQ(done.size(), 1u);
  // Each channel is its byte over 255, so red is 0xAB / 255 and blue is 1.
  EXPECT_THAT(done[0], ColourNear(gfx::Color{0xAB / 255.0, 0, 1, 1}));
}

}  // namespace
}  // namespace quilt
