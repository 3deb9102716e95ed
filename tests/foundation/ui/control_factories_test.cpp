// Button, label, image view and indicator factories, and the small controls of the widget kit.
#include "foundation/ui/control_factories.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "foundation/ui/image_helpers.h"
#include "foundation/ui/small_controls.h"
#include "platform/graphics/image_codecs.h"
#include "tests/foundation/test_environment.h"
#include "tests/foundation/ui/ui_kit_test_support.h"

namespace {

using gfx::Color;
using gfx::Rect;

// Builds buttons through each factory, runs the title, colour, shadow and inset helpers on one of
// them, and reads every value back through the button's own getters.
TEST(ButtonFactories, TagsFramesTitlesAndLooks) {
  auto tagged = quilt::buttonWithTag(5);
  EXPECT_EQ(tagged->tag(), 5);
  EXPECT_EQ(tagged->buttonType(), ui::ButtonType::Custom);
  auto framed = quilt::buttonWithTagFrame(6, Rect(1, 2, 30, 40));
  EXPECT_EQ(framed->frame(), Rect(1, 2, 30, 40));
  EXPECT_EQ(framed->tag(), 6);
  EXPECT_EQ(quilt::buttonWithFrame(Rect(0, 0, 9, 9))->frame(), Rect(0, 0, 9, 9));

  // No font name is given, so the size argument of 30 is expected to be ignored. The following
  // call, which names a font, is the one that sets the size to 12.
  quilt::setButtonTitle(*framed, "SEND", std::nullopt, 30);
  EXPECT_EQ(framed->titleForState(ui::ControlStateNormal), "SEND");
  const double defaultSize = framed->font()->size();
  EXPECT_NE(defaultSize, 30);  // no font name: the font stays
  quilt::setButtonTitle(*framed, "SEND", std::string("Helvetica-Bold"), 12);
  EXPECT_EQ(framed->font()->size(), 12);

  // The third colour is expected on the selected state and the fourth on the disabled state, as
  // the two checks after this call show.
  quilt::setButtonStateTitleColors(*framed, Color::black(), Color::white(), Color{1, 0, 0, 1},
                                   Color{0, 0, 1, 1});
  EXPECT_EQ(framed->titleColorForState(ui::ControlStateSelected), (Color{1, 0, 0, 1}));
  EXPECT_EQ(framed->titleColorForState(ui::ControlStateDisabled), (Color{0, 0, 1, 1}));
  // The last two arguments come back as the shadow offset {0, -1}. The shadow colour is checked on
  // the highlighted state.
  quilt::setButtonTitleShadow(*framed, Color::black(0.5), 0, -1);
  EXPECT_EQ(framed->titleShadowOffset(), (gfx::Size{0, -1}));
  EXPECT_EQ(framed->titleShadowColorForState(ui::ControlStateHighlighted), Color::black(0.5));
  // The insets are expected back in the same order the four numbers were passed.
  quilt::setButtonTitleInsets(*framed, 10, 0, 10, 18);
  EXPECT_EQ(framed->titleEdgeInsets(), (gfx::EdgeInsets{10, 0, 10, 18}));
  quilt::setButtonImageInsets(*framed, 1, 2, 3, 4);
  EXPECT_EQ(framed->imageEdgeInsets(), (gfx::EdgeInsets{1, 2, 3, 4}));

  // A 4 by 4 dot is set on all four states first, so the clearing helper has an image to remove in
  // each of them.
  auto dot = quilt::ellipseImage(4, 4, false, Color::black());
  for (unsigned state : {ui::ControlStateNormal, ui::ControlStateHighlighted, ui::ControlStateSelected,
                         ui::ControlStateDisabled})
    framed->setImage(dot, state);
  quilt::clearButtonImages(*framed);
  EXPECT_EQ(framed->imageForState(ui::ControlStateSelected), nullptr);
  // A missing bundle image leaves the button without one.
  quilt::setButtonStateImagesNamed(*framed, std::string("missing.png"), std::nullopt, std::nullopt,
                                   std::nullopt);
  EXPECT_EQ(framed->imageForState(ui::ControlStateNormal), nullptr);
}

// Each case gives an image size and the left and top cap widths. The expected insets read top,
// left, bottom, right, and each far cap is the size minus the cap minus one. For 21 by 31 with
// caps 10 and 15, the bottom is 31 - 15 - 1 = 15 and the right is 21 - 10 - 1 = 10, which leaves
// one stretchable row and one column. A zero cap gives a zero far cap, and a cap past the edge
// gives no far cap rather than a negative one.
TEST(ButtonFactories, StretchCapsKeepTheCornersAndStretchOneMiddleLine) {
  struct Case {
    gfx::Size size;
    int left, top;
    gfx::EdgeInsets expected;
  };
  const Case cases[] = {
      {{21, 31}, 10, 15, {15, 10, 15, 10}},
      {{21, 460}, 0, 459, {459, 0, 0, 0}},  // no horizontal cap: the whole width stretches
      {{10, 10}, 20, 0, {0, 20, 0, 0}},     // a cap beyond the image leaves no right cap
  };
  for (const Case& c : cases) EXPECT_EQ(quilt::stretchCaps(c.size, c.left, c.top), c.expected);
}

// Tests on this fixture use its window and host to deliver taps and drags to views that are
// actually on screen.
struct TapActions : quilt_test::HeadlessScreen {};

// Actions are keyed by target. A second action for the same target replaces the first, while
// another target adds its own action. So a tap runs "second" and "other", and the button holds two
// touch-up-inside actions.
TEST_F(TapActions, EachTargetKeepsExactlyOneTapAction) {
  auto button = quilt::buttonWithTagFrame(1, Rect(0, 0, 100, 100));
  window->addSubview(button);
  std::vector<std::string> log;
  int screen = 0, other = 0;
  // screen and other serve only as two distinct target addresses.
  quilt::setButtonAction(*button, &screen, [&](ui::Control&, const ui::Event*) { log.push_back("first"); });
  quilt::setButtonAction(*button, &screen, [&](ui::Control&, const ui::Event*) { log.push_back("second"); });
  quilt::setButtonAction(*button, &other, [&](ui::Control&, const ui::Event*) { log.push_back("other"); });
  host.tap({50, 50});
  EXPECT_EQ(log, (std::vector<std::string>{"second", "other"}));
  EXPECT_EQ(button->actionCount(ui::ControlEventTouchUpInside), 2u);
}

// makeLabel is expected to give a line count of 0 and a clear background. configureLabel is then
// called once with no font name and no colour, which keeps the old size of 12 and the old colour.
// It is called again with both, which applies size 40 and white.
TEST(LabelFactories, MakeAndConfigure) {
  auto label = quilt::makeLabel(Rect(0, 0, 100, 20), "Hello", gfx::Font::boldSystemFont(12),
                                gfx::TextAlignment::Center, std::nullopt, std::nullopt);
  EXPECT_EQ(label->numberOfLines(), 0);
  EXPECT_EQ(label->text(), "Hello");
  EXPECT_EQ(label->textAlignment(), gfx::TextAlignment::Center);
  EXPECT_EQ(label->backgroundColor(), Color::clear());
  const Color defaultColor = label->textColor();
  quilt::configureLabel(*label, "Bye", std::nullopt, 40, gfx::TextAlignment::Right, std::nullopt);
  EXPECT_EQ(label->text(), "Bye");
  EXPECT_EQ(label->font()->size(), 12);
  EXPECT_EQ(label->textColor(), defaultColor);
  quilt::configureLabel(*label, "Bye", std::string("Helvetica"), 40, gfx::TextAlignment::Left,
                        Color::white());
  EXPECT_EQ(label->font()->size(), 40);
  EXPECT_EQ(label->textColor(), Color::white());
}

// An image view for a file that does not exist gets an empty frame, unless a frame is passed in. A
// real 12 by 8 image written into the bundle folder sizes the view to 12 by 8 at the origin.
TEST(ImageViewFactories, SizedByTheImageOrZero) {
  EXPECT_EQ(quilt::imageViewNamed("nothing.png")->frame(), Rect());
  EXPECT_EQ(quilt::imageViewNamedInFrame("nothing.png", Rect(1, 2, 3, 4))->frame(), Rect(1, 2, 3, 4));
  // The file goes into the scratch root's bundle folder, where imageViewNamed is expected to find
  // it by its bare name.
  const std::filesystem::path file = std::filesystem::path(quilt_test::scratchRoot()) / "bundle/kitdot.png";
  auto png = gfx::encodePNG(*quilt::ellipseImage(12, 8, false, Color::black()));
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
  EXPECT_EQ(quilt::imageViewNamed("kitdot.png")->frame(), Rect(0, 0, 12, 8));
}

// The indicator is 20 points times the scale, centred inside the container in the container's own
// coordinates, with the origin rounded down. For a 65-point container, 65 - 20 = 45, half of that
// is 22.5, so the origin is 22. At scale 1.5 the size is 30, and (40 - 30) / 2 = 5. A 41-wide
// container gives (41 - 20) / 2 = 10.5, so 10. The container's own origin of 100, 100 plays no
// part.
TEST(IndicatorFactory, CentredByWholeNumbersAndScaled) {
  struct Case {
    Rect container;
    double scale;
    Rect expected;
  };
  const Case cases[] = {
      {Rect(100, 100, 65, 65), 1, Rect(22, 22, 20, 20)},  // 45 points wider: x = 22
      {Rect(0, 0, 40, 40), 1.5, Rect(5, 5, 30, 30)},      // 10 over 2
      {Rect(0, 0, 41, 20), 1, Rect(10, 0, 20, 20)},
  };
  for (const Case& c : cases) {
    auto indicator =
        quilt::makeActivityIndicator(c.container, ui::ActivityIndicatorViewStyle::White, c.scale);
    EXPECT_EQ(indicator->frame(), c.expected);
    EXPECT_TRUE(indicator->hidesWhenStopped());
    // Every indicator is also expected to hide when stopped and to carry the same resizing mask
    // value.
    EXPECT_EQ(indicator->autoresizingMask(), 45u);
  }
}

TEST(SliderWithStep, SnapsToTheNearestStep) {
  struct Case {
    int step;
    double value, expected;
  };
  const Case cases[] = {{5, 12.4, 10}, {5, 12.5, 15}, {5, 17.6, 20}, {5, 0, 0}, {0, 2.6, 3}, {0, 2.4, 2}};
  for (const Case& c : cases) {
    auto slider = std::make_shared<quilt::UTSliderWithStep>(Rect(0, 0, 200, 23));
    slider->setMaximumValue(100);
    slider->setStep(c.step);
    // Setting the value and then snapping fire exactly one value-changed event between them. This
    // holds even for 0, which is already on a step.
    int changes = 0;
    slider->addAction(ui::ControlEventValueChanged, [&](ui::Control&, const ui::Event*) { ++changes; });
    slider->setValue(c.value);
    slider->recalcuateStep();
    EXPECT_EQ(slider->value(), c.expected) << c.value << " by " << c.step;
    EXPECT_EQ(changes, 1);
  }
  // A default-constructed slider reports a step of 1.
  quilt::UTSliderWithStep zero;
  EXPECT_EQ(zero.step(), 1);  // a step of 0 snaps to whole numbers instead of dividing by zero
}

struct SliderDrags : quilt_test::HeadlessScreen {};

// Drags the thumb 127 points to the right in six moves. The test then checks that the final value
// sits on a step of 10, is at least 30, and matches the last value reported to the action.
TEST_F(SliderDrags, ADraggedSliderRestsOnSteps) {
  auto slider = std::make_shared<quilt::UTSliderWithStep>(Rect(10, 100, 300, 23));
  slider->setMaximumValue(100);
  slider->setStep(10);
  window->addSubview(slider);
  std::vector<double> values;
  slider->addAction(ui::ControlEventValueChanged,
                    [&](ui::Control&, const ui::Event*) { values.push_back(slider->value()); });
  // The thumb centre is converted out of the slider's coordinates, with null as the target view,
  // so the drag starts on the thumb.
  const gfx::Point thumb = slider->convertPointToView(slider->thumbRect().center(), nullptr);
  host.drag(thumb, {thumb.x + 127, thumb.y}, 6, 0.3);
  // The slider reports its raw value as it moves, then the snapped one after every move and at the end.
  ASSERT_FALSE(values.empty());
  EXPECT_EQ(values.back(), slider->value());
  EXPECT_EQ(std::fmod(slider->value(), 10), 0);
  EXPECT_GE(slider->value(), 30);
}

// Every selection made from code fires one value-changed event, including a repeat of index 1 and
// index -1. The index reads back exactly as set, -1 included.
TEST(SegmentedControl, SettingFromCodeFiresOnceEvenForTheSameIndex) {
  auto control = std::make_shared<quilt::UTSegmentedControl>(
      std::vector<std::string>{"Small", "Middle", "Large"}, Rect(0, 0, 300, 30));
  int changes = 0;
  control->addAction(ui::ControlEventValueChanged, [&](ui::Control&, const ui::Event*) { ++changes; });
  for (int index : {1, 1, -1, 2}) {
    const int before = changes;
    control->setSelectedSegmentIndex(index);
    EXPECT_EQ(changes, before + 1) << index;
    EXPECT_EQ(control->selectedSegmentIndex(), index);
  }
}

// Fixture for tests that draw controls into the window and then capture the screen.
struct PageDots : quilt_test::HeadlessScreen {};

// A stock page control and the image-dot subclass are drawn with the same settings, the second one
// 30 points lower. So the same dot is found at dot.y in the first and at dot.y + 30 in the second.
TEST_F(PageDots, ImagesReplaceTheDotsOnlyWhenSet) {
  auto plain = std::make_shared<ui::PageControl>(Rect(0, 0, 100, 20));
  auto dots = std::make_shared<quilt::UTPageControl>(Rect(0, 30, 100, 20));
  for (auto& control :
       {std::static_pointer_cast<ui::PageControl>(plain), std::static_pointer_cast<ui::PageControl>(dots)}) {
    control->setNumberOfPages(3);
    control->setBackgroundColor(Color::black());
    window->addSubview(control);
  }
  plain->setCurrentPage(1);
  dots->setCurrentPage(1);
  const gfx::ImagePtr before = host.captureScreen();
  // Without images both controls look the same.
  auto pixel = [](const gfx::ImagePtr& image, gfx::Point p) {
    // Reads the byte at offset 1 of a four-byte pixel, using the surface stride for rows. On a
    // little-endian cairo ARGB32 surface that byte is green.
    return cairo_image_surface_get_data(
        image->surface())[static_cast<int>(p.y) * cairo_image_surface_get_stride(image->surface()) +
                          4 * static_cast<int>(p.x) + 1];
  };
  // Dot rects come from the stock control's own coordinates, which match the window's because that
  // control sits at the origin.
  const gfx::Point dot = plain->rectForDot(1).center();
  EXPECT_EQ(pixel(before, dot), pixel(before, {dot.x, dot.y + 30}));

  // Setting the two colours gives the control its images, 6 by 6 for the current dot. The captures
  // that follow show the current page drawn in the green colour.
  dots->setColorToNormalCurrent(Color{1, 0, 0, 1}, Color{0, 1, 0, 1});
  EXPECT_TRUE(dots->imageNormal());
  EXPECT_EQ(dots->imageCurrent()->size(), (gfx::Size{6, 6}));
  const gfx::ImagePtr after = host.captureScreen();
  EXPECT_EQ(pixel(after, {dot.x, dot.y + 30}), 255);  // the current page's green dot
  // Moving to page 2 should move the green image to the third dot.
  dots->setCurrentPage(2);
  const gfx::Point third = dots->rectForDot(2).center();
  EXPECT_EQ(pixel(host.captureScreen(), {third.x, third.y + 30}), 255);
}

// Counts each touch that the handling view reports to its delegate.
class TouchCounter : public quilt::UTTouchHandlingViewDelegate {
 public:
  void touchHandlingViewDidTouched(quilt::UTTouchHandlingView&) override { ++touches; }
  int touches = 0;
};

// Two taps on the view's centre should give two delegate calls, one per touch.
TEST_F(PageDots, TouchHandlingViewReportsTouchesBegun) {
  auto view = std::make_shared<quilt::UTTouchHandlingView>(Rect(0, 0, 100, 100));
  auto counter = std::make_shared<TouchCounter>();
  view->setDelegate(counter);
  window->addSubview(view);
  host.tap({50, 50});
  host.tap({50, 50});
  EXPECT_EQ(counter->touches, 2);
}

}  // namespace
