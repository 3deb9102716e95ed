// The editor's bars: which tools and palettes each photo type gets with their tags and positions, the colour
// swatches, the lookups by tag, and how tool bars and palettes slide in, switch and slide out.
#include <gtest/gtest.h>

#include <cairo.h>

#include "editor/editor_bars.h"
#include "editor/editor_tool_tags.h"
#include "foundation/ui/kit_buttons.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace quilt {
namespace {

struct Click {
  int barTag;
  int buttonTag;
  int toolTag;  // 0 without a tool
};

class RecordingBarDelegate : public UTTabBarDelegate {
 public:
  void tabBarClickedButtonWithTool(const std::shared_ptr<UTTabBar>& bar, const ButtonPtr& button,
                                   const Tool& tool) override {
    clicks.push_back({bar->tag(), button->tag(), tool ? tool->tag() : 0});
  }
  std::vector<Click> clicks;
};

struct GuideAsked {
  int tag;
  double delay;
};

class EditorBarsTest : public ::testing::Test {
 protected:
  // Builds the bars for one photo type at a 480-point height, then sets up the shake, edit and
  // share tabs in that order. Only tabBars()[1], the edit tab bar, goes into the host view; the
  // shake test adds tabBars()[0] itself. A new call replaces the window, host view and bars, but
  // guides_ and shakes_ keep counting across calls.
  void build(PhotoType type) {
    window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window_->makeKeyAndVisible();
    host_view_ = std::make_shared<ui::View>(window_->bounds());
    window_->addSubview(host_view_);
    // The guide callback appends each request to guides_, so the tests can read the tag and delay
    // of every guide the bars ask for, in order.
    bars_ = std::make_unique<EditorBars>(480, type, EditorColors::initColors(), delegate_,
                                         [this](int tag, double delay) {
                                           guides_.push_back({tag, delay});
                                         });
    bars_->setHostView(host_view_);
    // The shake callback is what a tap on the shake button ends in;
    // ShakeButtonRisesAndTheIconsMoveAside counts these taps through shakes_.
    bars_->initShakeTabWithFrameToolFrame(bars_->tabBarRect(), bars_->toolBarRect(), std::nullopt,
                                          [this] { ++shakes_; });
    bars_->initEditTabWithFrameToolFrame(bars_->tabBarRect(), bars_->toolBarRect());
    bars_->initShareTabWithFrameToolFrame(bars_->tabBarRect(), bars_->toolBarRect());
    host_view_->addSubview(bars_->tabBars()[1]);
  }

  // Searches the edit tab bar's tools for a tool bar with the tag and returns it cast to UTTabBar,
  // or nullptr when no tool has that tag.
  std::shared_ptr<UTTabBar> toolBar(int tag) {
    for (const Tool& tool : bars_->tabBars()[1]->tabArray()->tools())
      if (tool->tag() == tag) return std::static_pointer_cast<UTTabBar>(tool);
    return nullptr;
  }
  // The palette tags of a tool bar, in button order.
  std::vector<int> paletteTags(int toolBarTag) {
    std::vector<int> tags;
    for (const Tool& palette : toolBar(toolBarTag)->tabArray()->tools()) tags.push_back(palette->tag());
    return tags;
  }
  // A palette lives inside the slide view the bars keep for its tab, so the lookup first finds
  // that slide view, then the view in it carrying the tag.
  std::shared_ptr<UTTabBar> palette(int tag) {
    auto slide = bars_->slideViewHasTag(tag);
    for (const auto& view : slide->views())
      if (view->tag() == tag) return std::static_pointer_cast<UTTabBar>(view);
    return nullptr;
  }
  // The button's centre in window coordinates, which is where the host's touches are given.
  gfx::Point inWindow(const ButtonPtr& button) {
    return button->convertPointToView(button->bounds().center(), window_.get());
  }

  // The headless host's screen has the same 480-point height that build gives EditorBars;
  // advancing it runs the animations and timers the tests wait on.
  host::HeadlessHost host_{2, 480};
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<ui::View> host_view_;
  std::shared_ptr<RecordingBarDelegate> delegate_ = std::make_shared<RecordingBarDelegate>();
  std::unique_ptr<EditorBars> bars_;
  std::vector<GuideAsked> guides_;
  int shakes_ = 0;
};

TEST_F(EditorBarsTest, EachPhotoTypeGetsItsToolsAndPalettes) {
  using namespace tooltag;
  struct Case {
    PhotoType type;
    std::vector<int> frame, photo;
    size_t corners;
  };
  // Only Multi gets the handle tool, only PIP gets the frame shadow tool, only Single gets the
  // gradient tool, and PIP has no hide tool. Multi and Grid offer 5 corner buttons, Single and PIP
  // offer 3.
  const Case cases[] = {
      {PhotoType::Multi,
       {kHandleTool, kPinkingTool, kCornerTool, kBorderTool, kFrameColorTool, kPatternTool},
       {kPhotoSourceTool, kArrangeTool, kHideTool, kPhotoColorTool, kLightTool, kEffectTool},
       5},
      {PhotoType::Single,
       {kPinkingTool, kCornerTool, kBorderTool, kFrameColorTool, kPatternTool},
       {kPhotoSourceTool, kArrangeTool, kGradientTool, kPhotoColorTool, kLightTool, kEffectTool},
       3},
      {PhotoType::PIP,
       {kPinkingTool, kCornerTool, kBorderTool, kFrameShadowTool, kFrameColorTool, kPatternTool},
       {kPhotoSourceTool, kArrangeTool, kPhotoColorTool, kLightTool, kEffectTool},
       3},
      {PhotoType::Grid,
       {kPinkingTool, kCornerTool, kBorderTool, kFrameColorTool, kPatternTool},
       {kPhotoSourceTool, kArrangeTool, kHideTool, kPhotoColorTool, kLightTool, kEffectTool},
       5},
  };
  // Each case rebuilds the bars from scratch. SCOPED_TRACE puts the type's name on any failure.
  for (const Case& c : cases) {
    SCOPED_TRACE(enumName(c.type));
    build(c.type);
    EXPECT_EQ(paletteTags(kFrameTab), c.frame);
    EXPECT_EQ(paletteTags(kPhotoTab), c.photo);
    EXPECT_EQ(paletteTags(kBalloonTab),
              (std::vector<int>{kBalloonTypeTool, kBalloonAlphaTool, kBalloonShadowTool, kBalloonColorTool,
                                kFontTool, kTextShadowTool, kFontSizeTool}));
    EXPECT_EQ(paletteTags(kStickerTab),
              (std::vector<int>{kStickerTool, kStickerAlphaTool, kStickerShadowTool, kStickerColorTool}));
    EXPECT_EQ(palette(kCornerTool)->tabArray()->buttons().size(), c.corners);
    // One tool button per palette, each tagged with its position and showing its image.
    const auto& toolButtons = toolBar(kPhotoTab)->tabArray()->buttons();
    ASSERT_EQ(toolButtons.size(), c.photo.size());
    // Tool buttons are tagged by 1-based position, not by tool tag: for Multi, the sixth photo
    // button, kEffectTool, has tag 6.
    for (size_t i = 0; i < toolButtons.size(); ++i) {
      EXPECT_EQ(toolButtons[i]->tag(), static_cast<int>(i) + 1);
      EXPECT_TRUE(toolButtons[i]->imageForState(ui::ControlStateNormal)) << "tool " << i;
    }
  }
}

TEST_F(EditorBarsTest, PalettesHoldTheirButtonsInOrder) {
  using namespace tooltag;
  build(PhotoType::Multi);
  // The palette tag with its button count. The loop checks that buttons are tagged 1 to count in
  // order and that each has an image.
  const std::pair<int, size_t> counts[] = {
      {kPinkingTool, 17},      {kBorderTool, 5},       {kFrameColorTool, 11},  {kPhotoSourceTool, 3},
      {kArrangeTool, 12},      {kHideTool, 3},         {kPhotoColorTool, 11},  {kLightTool, 4},
      {kEffectTool, 25},       {kBalloonTypeTool, 14}, {kBalloonAlphaTool, 2}, {kBalloonShadowTool, 7},
      {kBalloonColorTool, 13}, {kTextShadowTool, 5},   {kFontSizeTool, 2},     {kStickerAlphaTool, 2},
      {kStickerShadowTool, 7}, {kStickerColorTool, 12}};
  for (const auto& [tag, count] : counts) {
    SCOPED_TRACE(tag);
    auto bar = palette(tag);
    ASSERT_TRUE(bar);
    const auto& buttons = bar->tabArray()->buttons();
    ASSERT_EQ(buttons.size(), count);
    for (size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_EQ(buttons[i]->tag(), static_cast<int>(i) + 1);
      EXPECT_TRUE(buttons[i]->imageForState(ui::ControlStateNormal)) << "button " << i + 1;
    }
  }
  // The empty tools have bars without buttons.
  for (int tag : {kHandleTool, kPatternTool, kFontTool, kStickerTool})
    EXPECT_TRUE(palette(tag)->isNull()) << tag;
  // The outer border is chosen when the palette is built; the arrows repeat.
  const auto& border = palette(kBorderTool)->tabArray()->buttons();
  // The first border button starts out selected.
  EXPECT_TRUE(border[0]->isSelected());
  EXPECT_FALSE(border[1]->isSelected());
  // From index 3 on, the border buttons are UTButtons, the repeating arrows; index 0 is not.
  // HeldArrowsRepeatTheirPress holds index 4.
  EXPECT_TRUE(std::dynamic_pointer_cast<UTButton>(border[3]));
  EXPECT_FALSE(std::dynamic_pointer_cast<UTButton>(border[0]));
  // The arrange palette is wider than the screen and scrolls.
  EXPECT_EQ(palette(kArrangeTool)->frame().size.width, 740);
}

TEST_F(EditorBarsTest, ColourSwatchesShowTheirColourInsideABlackPlate) {
  build(PhotoType::Multi);
  const EditorColors colors = EditorColors::initColors();
  const auto& buttons = palette(tooltag::kFrameColorTool)->tabArray()->buttons();
  // Buttons 2 to 11 are the ten swatches. Button k shows commonColors[k - 2], so button 2 shows
  // commonColors[0]. Button 1 is not checked here.
  for (int k = 2; k <= 11; ++k) {
    auto image = buttons[k - 1]->imageForState(ui::ControlStateNormal);
    ASSERT_TRUE(image);
    // A 50-point image 100 pixels wide is drawn at scale 2, so pixel (50, 50) is its centre.
    EXPECT_EQ(image->size(), (gfx::Size{50, 50}));
    EXPECT_EQ(image->pixelWidth(), 100);
    // The surface must be flushed before its raw bytes are read, so that any pending drawing is in
    // memory.
    cairo_surface_flush(image->surface());
    // Finds the pixel through the row stride, four bytes per pixel. Cairo's ARGB32 format stores
    // native-endian words, read here as blue, green, red, alpha bytes; alpha is scaled to 0..1.
    auto pixel = [&](int x, int y) {
      const uint8_t* p = cairo_image_surface_get_data(image->surface()) +
                         y * cairo_image_surface_get_stride(image->surface()) + 4 * x;
      return gfx::Color::fromRGB255(p[2], p[1], p[0], p[3] / 255.0);
    };
    const gfx::Color expected = colors.commonColors[k - 2];
    const gfx::Color middle = pixel(50, 50);
    EXPECT_NEAR(middle.r, expected.r, 0.01) << k;
    EXPECT_NEAR(middle.g, expected.g, 0.01) << k;
    EXPECT_NEAR(middle.b, expected.b, 0.01) << k;
    // The plate's edge, one pixel inside the plate, is black whatever the colour.
    const gfx::Color edge = pixel(50, 11);
    // A channel sum under 0.1 counts as black.
    EXPECT_LT(edge.r + edge.g + edge.b, 0.1) << k;
  }
}

TEST_F(EditorBarsTest, LookupsFollowTheTagLevels) {
  using namespace tooltag;
  build(PhotoType::Multi);
  // A tab's tag resolves to the slide view that holds the tool bars. A tool's tag resolves to its
  // tab's slide view. A stage tag has no slide view.
  EXPECT_EQ(bars_->slideViewHasTag(kPhotoTab)->tag(), kToolSlideView);
  EXPECT_EQ(bars_->slideViewHasTag(kLightTool)->tag(), kPhotoTab);
  EXPECT_EQ(bars_->slideViewHasTag(kEditStage), nullptr);
  EXPECT_EQ(bars_->parentViewOfTag(kBalloonTab), bars_->tabBars()[1]);
  EXPECT_EQ(bars_->parentViewOfTag(kFontSizeTool)->tag(), kToolSlideView);
  EXPECT_EQ(bars_->tabBarOfTag(kShareStage), bars_->tabBars()[2]);
  // Five slide views: the first holds the frame tab's palettes, the last holds the tool bars.
  ASSERT_EQ(bars_->slideViews().size(), 5u);
  EXPECT_EQ(bars_->slideViews()[0]->tag(), kFrameTab);
  EXPECT_EQ(bars_->slideViews()[4]->tag(), kToolSlideView);
}

TEST_F(EditorBarsTest, ToolBarsSlideUpSwitchSidewaysAndTakeTheirPaletteDown) {
  using namespace tooltag;
  build(PhotoType::Multi);
  // tools slides the tool bars; photoPalettes holds the photo tab's palettes.
  auto tools = bars_->slideViewOfTag(kToolSlideView);
  auto photoPalettes = bars_->slideViewOfTag(kPhotoTab);

  bars_->showToolHidePaletteWithAnimation(true, toolBar(kFrameTab), true, true);
  ASSERT_EQ(tools->superview(), host_view_);
  // Just below the tab bar in the view, behind it until it has slid up.
  const auto& subviews = host_view_->subviews();
  // The tool slide view is inserted second from the top, so the tab bar stays in front of it.
  EXPECT_EQ(subviews[subviews.size() - 2], tools);
  // The frame jumps to its final place at once, while the presentation frame starts one bar lower
  // and reaches toolBarRect after the 0.35-second slide.
  EXPECT_EQ(tools->frame().minY(), bars_->toolBarRect().minY());
  EXPECT_EQ(tools->presentationFrame().minY(), bars_->toolBarRect().maxY());
  host_.advance(0.35);
  EXPECT_EQ(tools->presentationFrame().minY(), bars_->toolBarRect().minY());
  // The first tool bar to show asks for its guide once, with a 0.25-second delay.
  ASSERT_EQ(guides_.size(), 1u);
  EXPECT_EQ(guides_[0].tag, kFrameTab);
  EXPECT_DOUBLE_EQ(guides_[0].delay, 0.25);

  // A second tool bar while the first shows: it slides in sideways, the guide asked at once.
  bars_->showToolHidePaletteWithAnimation(true, toolBar(kPhotoTab), true, true);
  host_.advance(0.5);
  EXPECT_EQ(tools->currentView(), toolBar(kPhotoTab));
  EXPECT_DOUBLE_EQ(guides_.back().delay, 0);

  // A palette slides up above the tool bar, the pointer goes under its tool's button.
  auto lightButton = toolBar(kPhotoTab)->tabArray()->buttons()[4];
  bars_->showPaletteAtButtonWithToolWithAnimation(true, palette(kLightTool), lightButton, false, true);
  host_.advance(0.35);
  EXPECT_EQ(photoPalettes->superview(), host_view_);
  EXPECT_EQ(photoPalettes->frame().minY(), bars_->paletteBarRect().minY());
  // The pointer is placed in the tool bar's scroll view, centred within a point of the tool's
  // button.
  EXPECT_EQ(bars_->pointingView()->superview(), tools->scrollView());
  EXPECT_NEAR(bars_->pointingView()->frame().midX(), lightButton->frame().midX(), 1);
  EXPECT_EQ(guides_.back().tag, kLightTool);

  // Another palette of the same tab switches inside the open slide view.
  bars_->showPaletteAtButtonWithToolWithAnimation(true, palette(kEffectTool),
                                                  toolBar(kPhotoTab)->tabArray()->buttons()[5], false, true);
  EXPECT_FALSE(bars_->hidingPalette());
  host_.advance(0.5);
  EXPECT_EQ(photoPalettes->currentView(), palette(kEffectTool));
  EXPECT_DOUBLE_EQ(guides_.back().delay, 0);

  // Hiding the tool bar takes the palette down with it; the selections clear at the end.
  toolBar(kPhotoTab)->tabArray()->selectByIndex(5);
  bars_->showToolHidePaletteWithAnimation(false, toolBar(kPhotoTab), true, true);
  // While the slide-out runs, both hiding flags are set. The palette's frame already sits at the
  // tool bar's bottom edge, and the pointer is removed at once.
  EXPECT_TRUE(bars_->hidingTool());
  EXPECT_TRUE(bars_->hidingPalette());
  EXPECT_EQ(photoPalettes->frame().minY(), bars_->toolBarRect().maxY());
  EXPECT_FALSE(bars_->pointingView()->superview());
  // After 0.35 seconds both slide views have left the host view and the flags are clear.
  host_.advance(0.35);
  EXPECT_FALSE(bars_->hidingTool());
  EXPECT_FALSE(bars_->hidingPalette());
  EXPECT_FALSE(tools->superview());
  EXPECT_FALSE(photoPalettes->superview());
  EXPECT_EQ(toolBar(kPhotoTab)->tabArray()->currentButtonIndex(), -1);
}

TEST_F(EditorBarsTest, HeldArrowsRepeatTheirPress) {
  build(PhotoType::Multi);
  bars_->showToolHidePaletteWithAnimation(true, toolBar(tooltag::kFrameTab), true, false);
  auto border = palette(tooltag::kBorderTool);
  bars_->showPaletteAtButtonWithToolWithAnimation(
      true, border, toolBar(tooltag::kFrameTab)->tabArray()->buttons()[3], false, false);
  host_.advance(0.5);
  // Button index 4, tag 5, is one of the repeating arrows.
  const gfx::Point up = inWindow(border->tabArray()->buttons()[4]);
  host_.touchDown(up);
  // The strips hold a touch back a moment to see whether it scrolls; then the press is reported.
  host_.advance(0.4);
  ASSERT_EQ(delegate_->clicks.size(), 1u);
  // Held: a repeat half a second after the press, then one every tenth of a second.
  host_.advance(0.5);
  const size_t afterFirstRepeat = delegate_->clicks.size();
  EXPECT_GE(afterFirstRepeat, 2u);
  // Repeats come every tenth of a second, so 0.3 seconds adds exactly 3 clicks.
  host_.advance(0.3);
  EXPECT_EQ(delegate_->clicks.size(), afterFirstRepeat + 3);
  host_.touchUp(up);
  // The lift adds nothing.
  EXPECT_EQ(delegate_->clicks.size(), afterFirstRepeat + 3);
  for (const Click& click : delegate_->clicks) {
    EXPECT_EQ(click.barTag, tooltag::kBorderTool);
    EXPECT_EQ(click.buttonTag, 5);
  }
  // A quick tap is one press.
  delegate_->clicks.clear();
  host_.tap(up);
  EXPECT_EQ(delegate_->clicks.size(), 1u);
}

TEST_F(EditorBarsTest, ShakeButtonRisesAndTheIconsMoveAside) {
  build(PhotoType::Multi);
  auto shakeBar = bars_->tabBars()[0];
  host_view_->addSubview(shakeBar);
  auto icon = [](const ButtonPtr& b) { return b->viewWithTag(EditorBars::kIconTag); };
  const double importX = icon(bars_->btnImport())->frame().minX();
  // At rest the shake button sits at y = 43 and cannot be tapped.
  EXPECT_EQ(bars_->btnShake()->frame().minY(), 43);
  EXPECT_FALSE(bars_->btnShake()->isEnabled());

  bars_->showShakeButtonAnimate(true, true);
  EXPECT_FALSE(bars_->btnShake()->isEnabled());
  // The button becomes enabled only when the 0.25-second rise ends. It rises 52 points to y = -9,
  // and the import icon moves 16 points left.
  host_.advance(0.25);
  EXPECT_TRUE(bars_->btnShake()->isEnabled());
  EXPECT_EQ(bars_->btnShake()->frame().minY(), 43 - 52);
  EXPECT_EQ(icon(bars_->btnImport())->frame().minX(), importX - 16);
  host_.tap(inWindow(bars_->btnShake()));
  EXPECT_EQ(shakes_, 1);

  // Hiding without animation restores both frames at once, before any time is advanced.
  bars_->showShakeButtonAnimate(false, false);
  EXPECT_EQ(bars_->btnShake()->frame().minY(), 43);
  EXPECT_EQ(icon(bars_->btnImport())->frame().minX(), importX);
}

}  // namespace
}  // namespace quilt
