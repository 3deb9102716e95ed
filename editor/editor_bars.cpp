/*
 * Builds the editor's bars and slides them in and out. The Shake, Edit and Share stage tab bars
 * sit along the bottom; the Edit stage also gets one slide view holding a tool bar per tab and,
 * for each tab, a slide view of palette bars. The init*Tab methods build these and record them in
 * tabBars_ and slideViews_, where the lookups find them by tag; a palette's or tool bar's tag is
 * mapped to its parent's tag through the tooltag helpers. Showing parks a slide view just below
 * its rect, inserts it beneath its parent in the host view and slides it up. Hiding slides it down
 * and removes it when the animation stops, while one shared pointer triangle marks the button
 * whose palette is open.
 */
#include "editor/editor_bars.h"

#include <cmath>

#include "editor/editor_tool_tags.h"
#include "foundation/app_values.h"
#include "foundation/ui/colors.h"
#include "foundation/ui/control_factories.h"
#include "foundation/ui/drawing_helpers.h"
#include "foundation/ui/image_helpers.h"
#include "foundation/ui/kit_buttons.h"
#include "foundation/ui/tab_bar_factories.h"
#include "foundation/ui/view_placement.h"
#include "platform/graphics/context.h"
#include "platform/ui/animations.h"
#include "platform/ui/screen.h"

namespace quilt {

namespace {

// Every bar rect uses this fixed width in points, whatever the view's own width.
constexpr double kScreenWidth = 320;
// The swatch image is drawn at this size, and the swatch buttons are centred vertically in the
// palette bar by it.
constexpr double kColorButtonSide = 50;

// A bundle image by the name a bar is given; a name without an extension is a PNG file.
gfx::ImagePtr barImage(const std::string& name) {
  // Any dot counts as an extension, so "nfx_poster" is loaded as nfx_poster.png while
  // "tabMenu.png" is used as given.
  const bool hasExtension = name.find('.') != std::string::npos;
  return loadImage(hasExtension ? name : name + ".png");
}

std::string numbered(const char* format, int n) {
  // snprintf truncates a name longer than 63 characters instead of writing past the buffer.
  char name[64];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

std::vector<std::string> numberedNames(const char* format, int first, int last) {
  std::vector<std::string> names;
  // The range is inclusive: ("corner_%02d.png", 0, 4) yields corner_00.png to corner_04.png, five
  // names; first greater than last yields none.
  for (int n = first; n <= last; ++n) names.push_back(numbered(format, n));
  return names;
}

ButtonPtr plainButton(int tag, const gfx::Rect& frame, const std::string& image) {
  auto button = buttonWithTagFrame(tag, frame);
  setButtonImage(*button, barImage(image));
  return button;
}

// A button that repeats its action while held, showing `pressedImage` while pressed or selected.
ButtonPtr repeatButton(int tag, const gfx::Rect& frame, const std::string& image,
                       const std::optional<std::string>& pressedImage = std::nullopt) {
  ButtonPtr button = repeatButtonWithTagFrame(tag, frame);
  setButtonStateImagesNamed(*button, image, pressedImage, pressedImage, std::nullopt);
  return button;
}

void centreIcon(ui::Button& button, const gfx::ImagePtr& image, double shift) {
  // Any earlier icon is removed first, so calling this again, as changeFormatImage does, replaces
  // the icon instead of stacking another on top.
  if (auto old = button.viewWithTag(EditorBars::kIconTag)) old->removeFromSuperview();
  auto icon = std::make_shared<ui::ImageView>(image);
  icon->sizeToFit();
  icon->setTag(EditorBars::kIconTag);
  const gfx::Size size = icon->frame().size, box = button.frame().size;
  // Half pixels are truncated when centring, then shift moves the icon sideways; a 30-wide icon in
  // a 64-wide button lands at x 17 plus shift.
  icon->setFrame({std::trunc((box.width - size.width) / 2) + shift,
                  std::trunc((box.height - size.height) / 2), size.width, size.height});
  button.addSubview(icon);
}

}  // namespace

// The three rects are fixed here from the view height. The tab bar is at the bottom, the tool bar
// spans viewHeight - 93 to viewHeight - 43, and the palette bar spans viewHeight - 167 to
// viewHeight - 93, directly above the tool bar.
EditorBars::EditorBars(double viewHeight, PhotoType photoType, const EditorColors& colors,
                       std::weak_ptr<UTTabBarDelegate> tabBarDelegate, GuideRequest guideRequest)
    : photoType_(photoType),
      colors_(colors),
      tabBarDelegate_(std::move(tabBarDelegate)),
      guideRequest_(std::move(guideRequest)),
      tabBarRect_(0, viewHeight - kTabBarHeight, kScreenWidth, kTabBarHeight),
      toolBarRect_(0, viewHeight - 93, kScreenWidth, 50),
      paletteBarRect_(0, viewHeight - 167, kScreenWidth, 74) {
  // The pointer is made once and then moved from scroll view to scroll view by
  // pointingViewAddToSuperviewAtPoint.
  pointingView_ = std::make_shared<ui::ImageView>(gfx::Rect(0, 0, 9, 5), makePointerImage());
}

// ---- Images ----

gfx::ImagePtr EditorBars::makeColorImageForColor(const gfx::Color& color) {
  // Screens of scale 2 or more get a 2x bitmap; any other scale gets 1x.
  const double scale = ui::Screen::main().scale() >= 2 ? 2 : 1;
  gfx::ImageContext bitmap({kColorButtonSide, kColorButtonSide}, scale);
  gfx::Context& context = bitmap.context();
  // In pixels: the black plate from (s, s), 8s wide, with its shadow; the colour inside it.
  const double s = scale >= 2 ? 10 : 5;
  // Back in points the plate is the same at either scale. At 1x, s = 5 gives origin 5 and side 40;
  // at 2x, s = 10 gives 10/2 = 5 and 80/2 = 40. That leaves 5 points around the plate in the
  // 50-point image for the shadow.
  const double plateSide = 8 * s / scale, origin = s / scale;
  const gfx::Rect plate(origin, origin, plateSide, plateSide);
  // The save and restore keep the shadow on the black plate only, so the colour drawn afterwards
  // casts none.
  context.save();
  context.setShadow({0, 0}, 4, gfx::Color::black());
  context.beginPath();
  addRoundedRectPath(context, plate, 4);
  context.setFillColor(gfx::Color::black());
  context.fillPath();
  context.restore();
  context.beginPath();
  // Insetting by 1 leaves a one-point black rim showing around the colour.
  addRoundedRectPath(context, plate.insetBy(1, 1), 4);
  context.setFillColor(color);
  context.fillPath();
  return bitmap.makeImage();
}

gfx::ImagePtr EditorBars::makePointerImage() {
  const double scale = ui::Screen::main().scale() >= 2 ? 2 : 1;
  gfx::ImageContext bitmap({9, 5}, scale);
  gfx::Context& context = bitmap.context();
  // Edges are antialiased only in the 2x bitmap; the 1x triangle keeps hard pixel edges.
  context.setShouldAntialias(scale >= 2);
  gfx::Path triangle;
  triangle.moveTo({0, 0});
  triangle.lineTo({9, 0});
  // The triangle points down: a 9-wide base along the top and its tip at the bottom centre.
  triangle.lineTo({4.5, 5});
  triangle.close();
  context.setFillColor(colorRGB255(250, 250, 250));
  context.fillPath(triangle);
  return bitmap.makeImage();
}

// ---- Bar factories ----

ButtonPtr EditorBars::imageButton(const std::string& name) const {
  // The tag here is 0; imageButtons then replaces it with the button's 1-based position.
  auto button = buttonWithTag(0);
  auto image = barImage(name);
  setButtonImage(*button, image);
  // A missing image leaves the button with whatever frame buttonWithTag gave it.
  if (image) button->setFrame({0, 0, image->size().width, image->size().height});
  return buttonImageNameHook(button, name);
}

std::vector<ButtonPtr> EditorBars::imageButtons(const std::vector<std::string>& names, double height) const {
  std::vector<ButtonPtr> buttons;
  for (size_t i = 0; i < names.size(); ++i) {
    ButtonPtr button = imageButton(names[i]);
    // Tags are 1-based positions in names, so the first image's button has tag 1.
    button->setTag(static_cast<int>(i) + 1);
    // Each button is centred vertically in a bar of the given height; a 55-high image in the
    // 74-high palette bar sits at y 9.
    setViewY(*button, std::trunc((height - button->frame().size.height) / 2));
    buttons.push_back(std::move(button));
  }
  return buttons;
}

std::shared_ptr<UTTabBar> EditorBars::toolBarWithTagImageNamesMarginGapPalettes(
    int tag, const std::vector<std::string>& names, int margin, int gap, std::vector<Tool> palettes) {
  const gfx::Rect& r = toolBarRect_;
  // The delegate is a weak reference, locked here; if it has gone, the bar is built with a null
  // delegate.
  return makeMarginTabBar(tabBarDelegate_.lock(), tag, r.minX(), r.minY(), r.size.width, r.size.height,
                          imageButtons(names, r.size.height), margin, gap, true, false, true, true,
                          std::move(palettes));
}

std::shared_ptr<UTTabBar> EditorBars::paletteBarWithTagImageNamesMarginGap(
    int tag, const std::vector<std::string>& names, int margin, int gap) {
  const gfx::Rect& r = paletteBarRect_;
  return makeMarginTabBar(tabBarDelegate_.lock(), tag, r.minX(), r.minY(), r.size.width, r.size.height,
                          imageButtons(names, r.size.height), margin, gap, true, true, false, true,
                          std::nullopt);
}

std::shared_ptr<UTTabBar> EditorBars::paletteBarWithTagColorsMarginGapPaletteName(
    int tag, const std::vector<gfx::Color>& colors, int margin, int gap, const std::string& imageName) {
  const gfx::Rect& r = paletteBarRect_;
  // The palette image button comes first with tag 1, and each swatch follows with tag 2 onward in
  // the order of colors.
  std::vector<ButtonPtr> buttons = imageButtons({imageName}, r.size.height);
  // For the 74-high palette bar this is trunc(24 / 2) = 12.
  const double y = std::trunc((r.size.height - kColorButtonSide) / 2);
  for (size_t i = 0; i < colors.size(); ++i) {
    auto button = buttonWithTagFrame(static_cast<int>(i) + 2, {0, y, kColorButtonSide, kColorButtonSide});
    setButtonImage(*button, makeColorImageForColor(colors[i]));
    buttons.push_back(std::move(button));
  }
  return makeMarginTabBar(tabBarDelegate_.lock(), tag, r.minX(), r.minY(), r.size.width, r.size.height,
                          std::move(buttons), margin, gap, true, true, false, true, std::nullopt);
}

std::shared_ptr<UTTabBar> EditorBars::paletteBarWithTagButtons(int tag, std::vector<ButtonPtr> buttons) {
  return paletteBarWithTagButtonsWidth(tag, std::move(buttons), paletteBarRect_.size.width);
}

std::shared_ptr<UTTabBar> EditorBars::paletteBarWithTagButtonsWidth(int tag, std::vector<ButtonPtr> buttons,
                                                                    double width) {
  gfx::Rect frame = paletteBarRect_;
  // width changes both the frame and the scroll content width. The arrange palette passes 740, so
  // its buttons reaching x 723 stay inside the scrollable area.
  frame.size.width = width;
  auto bar = makeTabBarWithButtons(tabBarDelegate_.lock(), tag, frame, std::move(buttons), true, false, true,
                                   std::nullopt);
  bar->scrollView()->setContentSize({width, 0});
  // Only bars built through this path get repeat forwarding; the margin factories above do not
  // call forwardRepeats.
  forwardRepeats(bar);
  return bar;
}

void EditorBars::forwardRepeats(const std::shared_ptr<UTTabBar>& bar) {
  // The action is stored on the button, which the bar holds, so both are captured weakly to avoid
  // keeping each other alive.
  std::weak_ptr<UTTabBar> weakBar = bar;
  for (const ButtonPtr& button : bar->tabArray()->buttons()) {
    auto repeating = std::dynamic_pointer_cast<UTButton>(button);
    // Only UTButton instances are wired; other buttons in the bar are skipped.
    if (!repeating) continue;
    std::weak_ptr<UTButton> weakButton = repeating;
    // The press itself reaches the delegate through the group at touch-down; this carries the repeats of
    // a held button (the ordinary touch-up after them finds the button released and is left out).
    repeating->addAction(ui::ControlEventTouchUpInside,
                         [weakBar, weakButton](ui::Control&, const ui::Event*) {
                           auto bar = weakBar.lock();
                           auto held = weakButton.lock();
                           if (!bar || !held || !held->pressed()) return;
                           if (auto delegate = bar->delegate())
                             delegate->tabBarClickedButtonWithTool(bar, held, nullptr);
                         });
  }
}

std::shared_ptr<UTSlideView> EditorBars::paletteSlideViewWithTagViews(
    int tag, std::vector<std::shared_ptr<ui::View>> palettes) {
  // Tool slide views are framed with paletteBarRect_ too; showToolHidePaletteWithAnimation later
  // moves them to the tool bar's y.
  auto slide = UTSlideView::createWithFrameViews(paletteBarRect_, std::move(palettes));
  slide->setTag(tag);
  // The background is inserted at index 0 so it stays under the bars the slide view shows.
  slide->insertSubview(imageViewNamed("bgPaletteBar.png"), 0);
  slide->setShadowSide(loadImage("bgBarShadowR.png"), 0);
  return slide;
}

std::shared_ptr<UTSlideView> EditorBars::toolSlideViewWithTagViews(
    int tag, std::vector<std::shared_ptr<ui::View>> toolBars) {
  auto slide = UTSlideView::createWithFrameViews(paletteBarRect_, std::move(toolBars));
  slide->setTag(tag);
  slide->insertSubview(imageViewNamed("bgToolbar.png"), 0);
  return slide;
}

std::shared_ptr<UTTabBar> EditorBars::stageTabBar(int tag, const gfx::Rect& frame,
                                                  std::vector<ButtonPtr> buttons, int displayCount,
                                                  bool tabAsButton, bool toggle,
                                                  std::optional<std::vector<Tool>> tools) {
  // Each stage bar is appended to tabBars_, which tabBarOfTag searches in order; building a stage
  // twice would leave two bars with one tag, and only the first would be found.
  auto bar = makeStretchTabBar(tabBarDelegate_.lock(), tag, frame, std::move(buttons), displayCount,
                               tabAsButton, toggle, false, std::move(tools));
  bar->setBackgroundColor(gfx::Color::black());
  bar->setShadowSide(loadImage("bgBarShadowR.png"), 0);
  tabBars_.push_back(bar);
  return bar;
}

// ---- Stage tab bars ----

void EditorBars::initShakeTabWithFrameToolFrame(const gfx::Rect& frame, const gfx::Rect& /*toolFrame*/,
                                                const std::optional<std::string>& paperIconName,
                                                std::function<void()> shakeAction) {
  // The shake button's action reads shakeAction_ at tap time, so the latest one passed here is the
  // one that runs.
  shakeAction_ = std::move(shakeAction);
  btnImport_ = buttonWithTag(tooltag::kImportButton);
  btnFormat_ = buttonWithTag(tooltag::kFormatButton);
  for (const ButtonPtr& button : {btnImport_, btnFormat_})
    setButtonStretchBackgroundNamed(*button, "tabMenu.png", 40, 0);
  // centreIcon centres against the button's frame as it stands at the call, so the icons are
  // placed after stageTabBar has taken the buttons.
  auto bar = stageTabBar(tooltag::kShakeStage, frame, {btnImport_, btnFormat_}, 5, true, false, std::nullopt);
  centreIcon(*btnImport_, loadImage("tabCamera.png"), 0);
  if (paperIconName) centreIcon(*btnFormat_, loadImage(*paperIconName), 0);

  const gfx::Size barSize = bar->frame().size;
  // The shake button starts just below the bar's bottom edge, centred and disabled;
  // showShakeButtonAnimate raises it by its own height into view.
  btnShake_ = buttonWithFrame(
      {(barSize.width - kShakeButtonWidth) / 2, barSize.height, kShakeButtonWidth, kShakeButtonHeight});
  setButtonImageNamed(*btnShake_, "btTapShakeOn.png");
  btnShake_->setEnabled(false);
  setButtonAction(*btnShake_, this, [this](ui::Control&, const ui::Event*) {
    if (shakeAction_) shakeAction_();
  });
  bar->addSubview(btnShake_);
}

void EditorBars::initEditTabWithFrameToolFrame(const gfx::Rect& frame, const gfx::Rect& /*toolFrame*/) {
  struct Tab {
    int tag;
    const char* image;
    const char* selectedImage;
  };
  // The order of these tabs matches the order of the tool bars and palette lists below; index i of
  // each list belongs to the same tab.
  static constexpr Tab kTabs[] = {{tooltag::kFrameTab, "tabFrame.png", "tabFrameOn.png"},
                                  {tooltag::kPhotoTab, "tabPhoto.png", "tabPhotoOn.png"},
                                  {tooltag::kBalloonTab, "tabBalloon.png", "tabBalloonOn.png"},
                                  {tooltag::kStickerTab, "tabSticker.png", "tabStickerOn.png"}};
  std::vector<ButtonPtr> tabs;
  for (const Tab& tab : kTabs) {
    auto button = buttonWithTag(tab.tag);
    setButtonStretchBackgroundNamed(*button, "tabMenu.png", 40, 0);
    setButtonStateImagesNamed(*button, std::string(tab.image), std::string(tab.selectedImage),
                              std::string(tab.selectedImage), std::nullopt);
    tabs.push_back(std::move(button));
  }

  // Frame bars with a handle tool or a shadow tool have more buttons, so they get the tighter
  // margin 14 and gap 12 instead of 15 and 20.
  const bool frameToolsWide = photoTypeHasFrameHandles(photoType_) || isPIPPhotoType(photoType_);
  std::vector<std::string> frameTools;
  // Frame tools are listed in the same order and under the same photo-type conditions as
  // makeEditPalettes builds its palettes: handle, pinking, corner, border, frame shadow, colour,
  // pattern.
  if (photoTypeHasFrameHandles(photoType_)) frameTools.push_back("btHandler.png");
  frameTools.insert(frameTools.end(), {"btPinking.png", "btCorner.png", "btBorder.png"});
  if (isPIPPhotoType(photoType_)) frameTools.push_back("btFrameShadow.png");
  frameTools.insert(frameTools.end(), {"btColor.png", "btPattern.png"});

  // Photo tools match makeCellPalettes item by item in the same way: source, arrange, remove,
  // gradient, colour, light, effects.
  std::vector<std::string> photoTools = {"btcamera.png", "btArrange.png"};
  if (photoTypeHasCellTools(photoType_)) photoTools.push_back("btremove.png");
  if (isSinglePhotoTypeForEditor(photoType_)) photoTools.push_back("btGradient.png");
  photoTools.insert(photoTools.end(), {"btColor.png", "btLight.png", "btFilters.png"});
  const bool pip = isPIPPhotoType(photoType_);

  // Each palette list is used twice: as its tool bar's palettes and as the views of that tab's
  // palette slide view.
  std::vector<std::vector<Tool>> palettes = {makeEditPalettes(), makeCellPalettes(), makeBalloonPalettes(),
                                             makeStickerPalettes()};
  std::vector<std::shared_ptr<UTTabBar>> toolBars = {
      toolBarWithTagImageNamesMarginGapPalettes(tooltag::kFrameTab, frameTools, frameToolsWide ? 14 : 15,
                                                frameToolsWide ? 12 : 20, palettes[0]),
      toolBarWithTagImageNamesMarginGapPalettes(tooltag::kPhotoTab, photoTools, pip ? 18 : 2, pip ? 18 : 9,
                                                palettes[1]),
      toolBarWithTagImageNamesMarginGapPalettes(
          tooltag::kBalloonTab,
          {"btBalloon.png", "btAlpha.png", "btShadow.png", "btColor.png", "btFont.png", "btOutlinefont.png",
           "btFontsize.png"},
          14, 12, palettes[2]),
      toolBarWithTagImageNamesMarginGapPalettes(
          tooltag::kStickerTab, {"btSymbol.png", "btStickerAlpha.png", "btStickerShadow.png", "btColor.png"},
          16, 20, palettes[3]),
  };
  // Each tool bar becomes a Tool. The same list serves as the Edit stage bar's tools and as the
  // tool slide view's views.
  std::vector<Tool> tools(toolBars.begin(), toolBars.end());
  stageTabBar(tooltag::kEditStage, frame, std::move(tabs), 5, false, true, tools);

  for (size_t i = 0; i < toolBars.size(); ++i)
    slideViews_.push_back(paletteSlideViewWithTagViews(toolBars[i]->tag(), palettes[i]));
  slideViews_.push_back(toolSlideViewWithTagViews(tooltag::kToolSlideView, tools));
}

void EditorBars::initShareTabWithFrameToolFrame(const gfx::Rect& frame, const gfx::Rect& /*toolFrame*/) {
  metaButton_ = buttonWithTag(tooltag::kMetaButton);
  // The title starts empty in the given font and colour; the tab bar is built with a display count
  // of 1 for this single button.
  metaButton_->setAdjustsImageWhenHighlighted(false);
  setButtonTitle(*metaButton_, "", std::string("TrebuchetMS-Italic"), 14);
  setButtonTitleColor(*metaButton_, colorRGB255(196, 149, 57));
  setButtonStretchBackgroundNamed(*metaButton_, "tabMenu.png", 40, 0);
  stageTabBar(tooltag::kShareStage, frame, {metaButton_}, 1, false, true, std::nullopt);
}

// ---- Palettes of the four Edit tabs ----

std::vector<Tool> EditorBars::makeEditPalettes() {
  std::vector<Tool> palettes;
  // The handle palette exists only when the frame tools list btHandler.png, keeping the two lists
  // aligned.
  if (photoTypeHasFrameHandles(photoType_)) palettes.push_back(makeTabBar(tooltag::kHandleTool));
  palettes.push_back(paletteBarWithTagImageNamesMarginGap(tooltag::kPinkingTool,
                                                          numberedNames("pinking_%d.png", 0, 16), 16, 13));
  const std::vector<std::string> corners =
      photoTypeHasFrameTools(photoType_)
          ? numberedNames("corner_%02d.png", 0, 4)
          : std::vector<std::string>{"corner_00.png", "corner_05.png", "corner_06.png"};
  palettes.push_back(paletteBarWithTagImageNamesMarginGap(tooltag::kCornerTool, corners, 9, 6));

  std::vector<ButtonPtr> border;
  for (int i = 1; i <= 3; ++i) {
    // The three border buttons sit 60 apart from x 15 (15, 75, 135), and only the first starts
    // selected.
    auto button = buttonWithTagFrame(i, {15.0 + 60 * (i - 1), 9, 61, 56});
    const std::string on = numbered("Border%02d_s.png", i);
    setButtonStateImagesNamed(*button, numbered("Border%02d.png", i), on, on, std::nullopt);
    button->setSelected(i == 1);
    border.push_back(std::move(button));
  }
  // The arrows take tags 4 and 5, following the border tags 1 to 3.
  border.push_back(repeatButton(4, {208, 9, 58, 55}, "down.png", std::string("downUp.png")));
  border.push_back(repeatButton(5, {253, 9, 58, 55}, "up.png", std::string("upUp.png")));
  palettes.push_back(paletteBarWithTagButtons(tooltag::kBorderTool, std::move(border)));

  if (isPIPPhotoType(photoType_))
    palettes.push_back(paletteBarWithTagImageNamesMarginGap(
        tooltag::kFrameShadowTool, numberedNames("FrameShadow%02d.png", 1, 7), 6, 2));
  std::vector<gfx::Color> common(colors_.commonColors.begin(), colors_.commonColors.end());
  palettes.push_back(
      paletteBarWithTagColorsMarginGapPaletteName(tooltag::kFrameColorTool, common, 6, 2, "colorBorder.png"));
  palettes.push_back(makeTabBar(tooltag::kPatternTool));
  return palettes;
}

std::vector<Tool> EditorBars::makeCellPalettes() {
  std::vector<Tool> palettes;
  palettes.push_back(paletteBarWithTagImageNamesMarginGap(
      tooltag::kPhotoSourceTool, {"sourcecamera.png", "sourcealbum.png", "sourcepaste.png"}, 20, 30));

  std::vector<ButtonPtr> arrange;
  const std::pair<const char*, double> plain[] = {
      {"Revert.png", 16}, {"Horizontal.png", 98}, {"Rotate.png", 160}, {"Vertical.png", 220}};
  int tag = 1;
  // Tags run on across all three groups: 1 to 4 plain, 5 to 8 rotate and zoom, 9 to 12 moves. The
  // last button ends at 680 + 43 = 723, inside the 740 width.
  for (const auto& [image, x] : plain) arrange.push_back(plainButton(tag++, {x, 9, 52, 55}, image));
  const std::pair<const char*, double> turns[] = {
      {"Rotate-10.png", 290}, {"Rotate10.png", 345}, {"zoomin.png", 400}, {"zoomout.png", 455}};
  for (const auto& [image, x] : turns) arrange.push_back(repeatButton(tag++, {x, 9, 52, 55}, image));
  const std::pair<const char*, double> moves[] = {
      {"pleft.png", 530}, {"pright.png", 580}, {"pup.png", 630}, {"pdown.png", 680}};
  for (const auto& [image, x] : moves) arrange.push_back(repeatButton(tag++, {x, 9, 43, 55}, image));
  palettes.push_back(paletteBarWithTagButtonsWidth(tooltag::kArrangeTool, std::move(arrange), 740));

  if (photoTypeHasCellTools(photoType_))
    palettes.push_back(paletteBarWithTagImageNamesMarginGap(tooltag::kHideTool,
                                                            {"show.png", "hide.png", "Remove.png"}, 8, 10));
  if (isSinglePhotoTypeForEditor(photoType_)) {
    std::vector<ButtonPtr> gradient;
    const std::pair<const char*, double> washes[] = {{"instantBlack.png", 8},
                                                     {"instantWhite.png", 60},
                                                     {"instantNone.png", 112},
                                                     {"instantColor.png", 164}};
    int k = 1;
    // Washes take tags 1 to 4 and the arrows 5 and 6; the last arrow ends at 270 + 44 = 314,
    // inside the 324 width.
    for (const auto& [image, x] : washes) gradient.push_back(plainButton(k++, {x, 9, 52, 55}, image));
    gradient.push_back(repeatButton(5, {224, 9, 44, 55}, "down.png", std::string("downUp.png")));
    gradient.push_back(repeatButton(6, {270, 9, 44, 55}, "up.png", std::string("upUp.png")));
    palettes.push_back(paletteBarWithTagButtonsWidth(tooltag::kGradientTool, std::move(gradient), 324));
  }
  std::vector<gfx::Color> common(colors_.commonColors.begin(), colors_.commonColors.end());
  palettes.push_back(
      paletteBarWithTagColorsMarginGapPaletteName(tooltag::kPhotoColorTool, common, 6, 2, "colorCell.png"));
  palettes.push_back(paletteBarWithTagImageNamesMarginGap(
      tooltag::kLightTool, {"lx_normal.png", "lx_light.png", "lx_dark.png", "lx_contrast.png"}, 8, 3));
  palettes.push_back(paletteBarWithTagImageNamesMarginGap(
      tooltag::kEffectTool,
      {"nfx_original.png", "nfx_bw.png",      "nfx_sepia.png",   "nfx_xpro.png",    "nfx_vintage.png",
       "nfx_faded.png",    "nfx_sunny.png",   "nfx_winter.png",  "nfx_creamy.png",  "nfx_country.png",
       "nfx_olive.png",    "nfx_cherry.png",  "nfx_burn.png",    "nfx_mystic.png",  "nfx_dream.png",
       "nfx_cocktail.png", "nfx_emerald.png", "nfx_kelvin.png",  "nfx_brannan.png", "nfx_hefe.png",
       "nfx_cyan.png",     "nfx_yellow.png",  "nfx_magenta.png", "nfx_poster",      "nfx_random"},
      5, 0));
  return palettes;
}

namespace {

// The two repeating arrows of the alpha and font size palettes.
std::vector<ButtonPtr> stepButtons() {
  // Fresh buttons are made on each call, so the two alpha palettes and the font size palette each
  // get their own; tag 1 steps down and tag 2 steps up.
  return {repeatButton(1, {105, 11, 58, 55}, "down.png", std::string("downUp.png")),
          repeatButton(2, {160, 11, 58, 55}, "up.png", std::string("upUp.png"))};
}

}  // namespace

std::vector<Tool> EditorBars::makeBalloonPalettes() {
  std::vector<std::string> colorNames = {"colorBalloon.png", "colorEdge.png", "colorText.png"};
  // Three fixed swatches come first, then balloon_color_1 to balloon_color_10, thirteen in all.
  for (const std::string& name : numberedNames("balloon_color_%d.png", 1, 10)) colorNames.push_back(name);
  return {
      paletteBarWithTagImageNamesMarginGap(tooltag::kBalloonTypeTool, numberedNames("balloon_%d.png", 0, 13),
                                           10, 8),
      paletteBarWithTagButtons(tooltag::kBalloonAlphaTool, stepButtons()),
      paletteBarWithTagImageNamesMarginGap(tooltag::kBalloonShadowTool,
                                           numberedNames("BalloonShadow%02d.png", 1, 7), 4, 0),
      paletteBarWithTagImageNamesMarginGap(tooltag::kBalloonColorTool, colorNames, 8, 6),
      makeTabBar(tooltag::kFontTool),
      paletteBarWithTagImageNamesMarginGap(
          tooltag::kTextShadowTool,
          {"fontShadowNone.png", "fontShadowCenter.png", "fontShadowSide.png", "fontShadowSolid.png",
           "fontShadowOutline.png"},
          10, 8),
      paletteBarWithTagButtons(tooltag::kFontSizeTool, stepButtons()),
  };
}

std::vector<Tool> EditorBars::makeStickerPalettes() {
  std::vector<std::string> colorNames = {"colorBalloon.png", "colorEdge.png"};
  // Two fixed swatches come first, then sticker_color_01 to sticker_color_10, twelve in all.
  for (const std::string& name : numberedNames("sticker_color_%02d.png", 1, 10)) colorNames.push_back(name);
  return {
      makeTabBar(tooltag::kStickerTool),
      paletteBarWithTagButtons(tooltag::kStickerAlphaTool, stepButtons()),
      paletteBarWithTagImageNamesMarginGap(tooltag::kStickerShadowTool,
                                           numberedNames("StickerShadow%02d.png", 1, 7), 4, 0),
      paletteBarWithTagImageNamesMarginGap(tooltag::kStickerColorTool, colorNames, 8, 6),
  };
}

// ---- Lookups ----

std::shared_ptr<UTSlideView> EditorBars::slideViewOfTag(int tag) const {
  // This is a linear search that returns the first slide view with the tag, or null.
  for (const auto& slide : slideViews_)
    if (slide->tag() == tag) return slide;
  return nullptr;
}

std::shared_ptr<UTTabBar> EditorBars::tabBarOfTag(int tag) const {
  for (const auto& bar : tabBars_)
    if (bar->tag() == tag) return bar;
  return nullptr;
}

std::shared_ptr<UTSlideView> EditorBars::slideViewHasTag(int tag) const {
  // A tool bar, tagged at tab level, is looked up under its stage's tag. A palette, tagged at tool
  // level, is looked up under its tab's tag, which its palette slide view was given. Other levels
  // have no slide view.
  switch (tooltag::levelOf(tag)) {
    case tooltag::kTabLevel:
      return slideViewOfTag(tooltag::stageTagOf(tag));
    case tooltag::kToolLevel:
      return slideViewOfTag(tooltag::tabTagOf(tag));
    default:
      return nullptr;
  }
}

std::shared_ptr<ui::View> EditorBars::parentViewOfTag(int tag) const {
  // This is the view a slide view is inserted beneath, and whose scroll view holds the pointer.
  // For a tool bar it is the stage tab bar; for a palette it is the slide view under the stage's
  // tag.
  switch (tooltag::levelOf(tag)) {
    case tooltag::kTabLevel:
      return tabBarOfTag(tooltag::stageTagOf(tag));
    case tooltag::kToolLevel:
      return slideViewOfTag(tooltag::stageTagOf(tag));
    default:
      return nullptr;
  }
}

// ---- Showing and hiding ----

void EditorBars::requestGuide(int tag, double delay) const {
  // This does nothing when no guide callback was given.
  if (guideRequest_) guideRequest_(tag, delay);
}

void EditorBars::insertBelow(const std::shared_ptr<ui::View>& view,
                             const std::shared_ptr<ui::View>& sibling) {
  auto host = hostView_.lock();
  if (!host) return;
  // The view goes below sibling only when sibling is already a child of the host; otherwise it is
  // added on top. With the host gone, nothing is inserted.
  if (sibling && sibling->superview() == host)
    host->insertSubviewBelow(view, sibling);
  else
    host->addSubview(view);
}

void EditorBars::slideVertically(const std::shared_ptr<UTSlideView>& slide, double y, bool animated,
                                 std::function<void()> done) {
  // Without animation, done runs before this returns, so a hide removes the slide view at once.
  if (!animated) {
    setViewY(*slide, y);
    if (done) done();
    return;
  }
  ui::beginAnimations("slide", ui::AnimationContext(slide));
  ui::setAnimationCurve(ui::AnimationCurve::EaseOut);
  // Beginning from the current state lets a slide that reverses mid-flight start from where the
  // view is now.
  ui::setAnimationBeginsFromCurrentState(true);
  ui::setAnimationDuration(kSlideDuration);
  if (done)
    ui::setAnimationDidStop(
        [done = std::move(done)](const std::string&, bool, const ui::AnimationContext&) { done(); });
  setViewY(*slide, y);
  ui::commitAnimations();
}

void EditorBars::showToolHidePaletteWithAnimation(bool show, const std::shared_ptr<UTTabBar>& toolBar,
                                                  bool hidePalette, bool animated) {
  if (!toolBar) return;
  auto slide = slideViewHasTag(toolBar->tag());
  if (!slide) return;
  if (show) {
    // When the slide view is already up, the tool bar is swapped in place instead of sliding the
    // whole view again. With hidePalette, the current bar's selection and open palette are cleared
    // first.
    if (isOnScreen(slide)) {
      if (hidePalette) {
        if (auto current = std::dynamic_pointer_cast<UTTabBar>(slide->currentView())) {
          if (current->tabArray()) current->tabArray()->clearSelection();
          pointingViewRemoveFromSuperview();
          // The current tool bar's palettes live in the slide view tagged with that bar's tag.
          auto palettes = slideViewOfTag(current->tag());
          if (isOnScreen(palettes))
            showPaletteAtButtonWithToolWithAnimation(false, palettes->currentView(), nullptr, false,
                                                     animated);
        }
      }
      slide->showViewWithAnimation(toolBar, animated);
      requestGuide(toolBar->tag(), 0);
      return;
    }
    // When the slide view is off screen, the tool bar is switched in without animation, parked at
    // the tool bar's bottom and slid up to its top. The guide request is delayed 0.25 to cover the
    // slide.
    slide->showViewWithAnimation(toolBar, false);
    setViewY(*slide, toolBarRect_.maxY());
    insertBelow(slide, parentViewOfTag(toolBar->tag()));
    requestGuide(toolBar->tag(), 0.25);
    slideVertically(slide, toolBarRect_.minY(), animated, nullptr);
    return;
  }
  // The pointer is removed even when the slide view is not on screen.
  pointingViewRemoveFromSuperview();
  if (!isOnScreen(slide)) return;
  auto palettes = slideViewOfTag(toolBar->tag());
  if (isOnScreen(palettes))
    showPaletteAtButtonWithToolWithAnimation(false, palettes->currentView(), nullptr, true, animated);
  // hidingTool_ stays true until disappearToolDidStop runs; without animation that happens before
  // slideVertically returns.
  hidingTool_ = true;
  std::weak_ptr<UTSlideView> weak = slide;
  slideVertically(slide, toolBarRect_.maxY(), animated, [this, weak] {
    if (auto s = weak.lock()) disappearToolDidStop(s);
  });
}

void EditorBars::disappearToolDidStop(const std::shared_ptr<UTSlideView>& slide) {
  hidingTool_ = false;
  // Every tool bar in the slide view has its selection cleared, so the next show starts with
  // nothing selected.
  for (const auto& view : slide->views())
    if (auto bar = std::dynamic_pointer_cast<UTTabBar>(view); bar && bar->tabArray())
      bar->tabArray()->clearSelection();
  slide->removeFromSuperview();
}

void EditorBars::showPaletteAtButtonWithToolWithAnimation(bool show, const std::shared_ptr<ui::View>& palette,
                                                          const ButtonPtr& button, bool withTool,
                                                          bool animated) {
  if (!palette) return;
  auto slide = slideViewHasTag(palette->tag());
  if (!slide) return;
  // A palette hidden together with its tool bar slides to the tool bar's bottom; otherwise it uses
  // the palette bar's own rect.
  const gfx::Rect& rect = withTool ? toolBarRect_ : paletteBarRect_;
  auto parent = parentViewOfTag(palette->tag());
  if (show) {
    // The pointer goes at the button's horizontal centre, y 3, in the parent's scroll view. With
    // the 5-high pointer, its top lands at trunc(3 - 2.5) = 0.
    if (button && parent) pointingViewAddToSuperviewAtPoint(parent, {button->frame().midX(), 3});
    if (isOnScreen(slide)) {
      slide->showViewWithAnimation(palette, animated);
      requestGuide(palette->tag(), 0);
      return;
    }
    // This is the same parking-and-sliding path as for tool bars, but measured against rect.
    slide->showViewWithAnimation(palette, false);
    setViewY(*slide, rect.maxY());
    insertBelow(slide, parent);
    requestGuide(palette->tag(), 0.25);
    slideVertically(slide, rect.minY(), animated, nullptr);
    return;
  }
  pointingViewRemoveFromSuperview();
  if (!isOnScreen(slide)) return;
  // hidingPalette_ stays true until disappearPaletteDidStop clears it from the animation's stop
  // callback.
  hidingPalette_ = true;
  std::weak_ptr<UTSlideView> weak = slide;
  slideVertically(slide, rect.maxY(), animated, [this, weak] {
    if (auto s = weak.lock()) disappearPaletteDidStop(s);
  });
}

void EditorBars::disappearPaletteDidStop(const std::shared_ptr<UTSlideView>& slide) {
  hidingPalette_ = false;
  slide->removeFromSuperview();
}

void EditorBars::pointingViewAddToSuperviewAtPoint(const std::shared_ptr<ui::View>& bar, gfx::Point point) {
  std::shared_ptr<ui::View> scroll;
  // Only slide views and tab bars can host the pointer; any other view, or one without a scroll
  // view, leaves it where it was.
  if (auto slide = std::dynamic_pointer_cast<UTSlideView>(bar))
    scroll = slide->scrollView();
  else if (auto tabBar = std::dynamic_pointer_cast<UTTabBar>(bar))
    scroll = tabBar->scrollView();
  if (!scroll) return;
  if (pointingView_->superview() != scroll) pointingViewRemoveFromSuperview();
  const gfx::Size size = pointingView_->frame().size;
  pointingView_->setFrame(
      {std::trunc(point.x - size.width / 2), std::trunc(point.y - size.height / 2), size.width, size.height});
  scroll->addSubview(pointingView_);
}

void EditorBars::pointingViewRemoveFromSuperview() {
  pointingView_->removeFromSuperview();
}

// ---- The Shake tab bar's buttons ----

void EditorBars::showShakeButtonAnimate(bool show, bool animate) {
  if (!btnShake_) return;
  // The button is enabled or disabled at once; the animated path below overrides this until the
  // move has finished.
  btnShake_->setEnabled(show);
  auto bar = tabBarOfTag(tooltag::kShakeStage);
  // Without a shake stage bar, the tab bar rect's height stands in for the bar height.
  const double barHeight = bar ? bar->frame().size.height : tabBarRect_.size.height;
  auto place = [this, show, barHeight] {
    // Shown, the button's bottom meets the bar's bottom; hidden, its top sits at the bar's bottom,
    // out of sight below it.
    setViewY(*btnShake_, show ? barHeight - kShakeButtonHeight : barHeight);
    const double shift = show ? kIconShift : 0;
    // While the button is shown, the import icon moves left and the format icon right by
    // kIconShift; when hidden, both return to centre. This matches the shift centreIcon applies.
    for (const auto& [button, direction] : {std::pair{btnImport_, -1.0}, std::pair{btnFormat_, 1.0}}) {
      auto icon = button->viewWithTag(kIconTag);
      if (!icon) continue;
      setViewX(*icon,
               std::trunc((button->frame().size.width - icon->frame().size.width) / 2) + direction * shift);
    }
  };
  if (!animate) {
    place();
    return;
  }
  // The button takes taps again only once it has arrived.
  btnShake_->setEnabled(false);
  std::weak_ptr<ui::Button> shake = btnShake_;
  // The completion ignores its finished flag, so the button is re-enabled as shown even if the
  // animation was cut short.
  ui::animate(kShakeButtonDuration, 0, ui::AnimationOptionCurveEaseInOut, place, [shake, show](bool) {
    if (auto button = shake.lock()) button->setEnabled(show);
  });
}

void EditorBars::changeFormatImage(const gfx::ImagePtr& image, bool photosInTray) {
  if (!btnFormat_) return;
  // With photos in the tray, the new icon is placed already shifted right, as
  // showShakeButtonAnimate would place it while shown.
  centreIcon(*btnFormat_, image, photosInTray ? kIconShift : 0);
}

}  // namespace quilt
