// Faces that carry a title: deepened (or lightened) only as far as the title needs to read at 4.5:1, the
// hue kept; and the chosen segment of a segmented control drawn that way, whatever its tint.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/graphics/color_contrast.h"
#include "platform/ui/controls/control_art.h"
#include "platform/ui/controls/segmented_control.h"
#include "tests/ui/ui_test_support.h"

namespace {

using ui::art::glossyBaseUnder;
using ui::art::glossyMiddle;
using ui::art::kReadableTitleContrast;

const gfx::Color kWhite = gfx::Color::white();
const gfx::Color kLightGrey{2.0 / 3, 2.0 / 3, 2.0 / 3, 1};

TEST(ReadableFaces, AFaceTheTitleReadsOnStaysAsItIs) {
  struct Case {
    gfx::Color text, base;
    bool pressed;
  } cases[] = {{ui::art::kInk, ui::art::kPaper, false},
               {kWhite, ui::art::kDeepTeal, false},
               {kWhite, ui::art::kBarBlack.withAlpha(1), true}};
  for (const Case& c : cases) EXPECT_EQ(glossyBaseUnder(c.text, c.base, c.pressed, 4.5), c.base);
}

TEST(ReadableFaces, AFaceIsShadedAwayFromItsTitleOnlyAsFarAsNeeded) {
  struct Case {
    const char* name;
    gfx::Color text, base;
    bool pressed, darker;
  } cases[] = {{"white on pressed teal", kWhite, ui::art::kTeal, true, true},
               {"white on raised coral", kWhite, ui::art::kCoral, false, true},
               {"ink on pressed light grey", ui::art::kInk, kLightGrey, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const gfx::Color base = glossyBaseUnder(c.text, c.base, c.pressed, kReadableTitleContrast);
    EXPECT_GE(gfx::contrastRatio(c.text, glossyMiddle(base, c.pressed)), kReadableTitleContrast);
    EXPECT_LT(gfx::contrastRatio(c.text, glossyMiddle(c.base, c.pressed)), kReadableTitleContrast);
    EXPECT_EQ(gfx::relativeLuminance(base) < gfx::relativeLuminance(c.base), c.darker);
    // A hundredth less of the shading would not do.
    const double step = c.darker ? 1 - base.g / c.base.g : (base.g - c.base.g) / (1 - c.base.g);
    const gfx::Color almost = ui::art::shade(c.base, (c.darker ? -1 : 1) * (step - 0.01));
    EXPECT_LT(gfx::contrastRatio(c.text, glossyMiddle(almost, c.pressed)), kReadableTitleContrast);
    if (c.darker) {
      // Darkening scales every channel alike: the hue stays.
      EXPECT_NEAR(base.r / base.g, c.base.r / c.base.g, 1e-9);
      EXPECT_NEAR(base.b / base.g, c.base.b / c.base.g, 1e-9);
    }
  }
}

// The pixel at (x, y) of a drawing at scale 1, as a colour.
gfx::Color pixelAt(const gfx::ImagePtr& image, int x, int y) {
  cairo_surface_t* s = image->surface();
  cairo_surface_flush(s);
  uint32_t v;
  std::memcpy(&v, cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + 4 * x, 4);
  return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0, 1};
}

TEST(ReadableFaces, TheChosenSegmentsTitleReadsOnItsFace) {
  host::HeadlessHost host;
  struct Case {
    const char* name;
    ui::SegmentedControlStyle style;
    gfx::Color tint, title;
  } cases[] = {{"plain, teal", ui::SegmentedControlStyle::Plain, ui::art::kTeal, kWhite},
               {"bar, teal", ui::SegmentedControlStyle::Bar, ui::art::kTeal, kWhite},
               {"bar, light grey", ui::SegmentedControlStyle::Bar, kLightGrey, ui::art::kInk}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::SegmentedControl control({"One", "Two"}, gfx::Rect(0, 0, 160, 40));
    control.setSegmentedControlStyle(c.style);
    control.setTintColor(c.tint);
    control.setSelectedSegmentIndex(0);
    gfx::ImageContext drawing({160, 40}, 1);
    control.draw(drawing.context(), control.bounds());
    // Beside the title, halfway down the chosen segment.
    const gfx::Rect chosen = control.rectForSegment(0);
    const gfx::Color face = pixelAt(drawing.makeImage(), static_cast<int>(chosen.minX()) + 6,
                                    static_cast<int>(control.bounds().midY()));
    EXPECT_GE(gfx::contrastRatio(c.title, face), 4.5);
  }
}

}  // namespace
