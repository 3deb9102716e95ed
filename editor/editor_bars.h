// The stack of bars at the bottom of the editor screen: one tab bar per stage at the very bottom; on the
// Edit stage a tool bar that slides up above the tab bar (the four tool bars share one tool slide view)
// and a palette bar that slides up above the tool bar (one palette slide view per tab). Every bar, palette
// and slide view carries its editor tool tag (editor/editor_tool_tags.h); the buttons inside a tool bar or
// palette carry their position 1 to n.
//
// The bars report taps to the tab bar delegate (the editor), which decides what slides in or out through
// showToolHidePaletteWithAnimation and showPaletteAtButtonWithToolWithAnimation. A slide view is a subview
// of the editor's view only while it is shown. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_colors.h"
#include "foundation/enum_names.h"
#include "foundation/ui/slide_view.h"
#include "foundation/ui/tab_bar.h"
#include "platform/ui/controls/image_view.h"

namespace quilt {

class EditorBars {
 public:
  // Asks for the guide of a tag after a delay in seconds.
  using GuideRequest = std::function<void(int tag, double delay)>;

  static constexpr int kIconTag = 1234;  // the icon image view inside the Shake tab buttons
  static constexpr double kShakeButtonWidth = 88, kShakeButtonHeight = 52;
  static constexpr double kSlideDuration = 0.3;
  static constexpr double kShakeButtonDuration = 0.2;
  static constexpr double kIconShift = 16;
  static constexpr double kTabBarHeight = 43;

  // The bars of an editor view `viewHeight` points tall (320 wide), for a work of the photo type.
  EditorBars(double viewHeight, PhotoType photoType, const EditorColors& colors,
             std::weak_ptr<UTTabBarDelegate> tabBarDelegate, GuideRequest guideRequest);

  // The view the slide views go into (the editor's view); the tab bars are placed there by the editor.
  void setHostView(const std::shared_ptr<ui::View>& view) { hostView_ = view; }

  // ---- Frames ----
  const gfx::Rect& tabBarRect() const { return tabBarRect_; }
  const gfx::Rect& toolBarRect() const { return toolBarRect_; }
  const gfx::Rect& paletteBarRect() const { return paletteBarRect_; }

  // ---- Building (once, in this order) ----
  // The Shake tab bar: the source and paper buttons, the paper icon of `paper` (none: the type's default)
  // and the shake button, whose taps go to `shakeAction`.
  void initShakeTabWithFrameToolFrame(const gfx::Rect& frame, const gfx::Rect& toolFrame,
                                      const std::optional<std::string>& paperIconName,
                                      std::function<void()> shakeAction);
  // The Edit tab bar with its four tool bars and their palettes in the slide views.
  void initEditTabWithFrameToolFrame(const gfx::Rect& frame, const gfx::Rect& toolFrame);
  // The Share tab bar with the caption button.
  void initShareTabWithFrameToolFrame(const gfx::Rect& frame, const gfx::Rect& toolFrame);

  // ---- Bar factories ----
  std::shared_ptr<UTTabBar> toolBarWithTagImageNamesMarginGapPalettes(int tag,
                                                                      const std::vector<std::string>& names,
                                                                      int margin, int gap,
                                                                      std::vector<Tool> palettes);
  std::shared_ptr<UTTabBar> paletteBarWithTagImageNamesMarginGap(int tag,
                                                                 const std::vector<std::string>& names,
                                                                 int margin, int gap);
  std::shared_ptr<UTTabBar> paletteBarWithTagColorsMarginGapPaletteName(int tag,
                                                                        const std::vector<gfx::Color>& colors,
                                                                        int margin, int gap,
                                                                        const std::string& imageName);
  std::shared_ptr<UTTabBar> paletteBarWithTagButtons(int tag, std::vector<ButtonPtr> buttons);
  std::shared_ptr<UTTabBar> paletteBarWithTagButtonsWidth(int tag, std::vector<ButtonPtr> buttons,
                                                          double width);
  std::shared_ptr<UTSlideView> paletteSlideViewWithTagViews(int tag,
                                                            std::vector<std::shared_ptr<ui::View>> palettes);
  std::shared_ptr<UTSlideView> toolSlideViewWithTagViews(int tag,
                                                         std::vector<std::shared_ptr<ui::View>> toolBars);
  std::vector<Tool> makeEditPalettes();
  std::vector<Tool> makeCellPalettes();
  std::vector<Tool> makeBalloonPalettes();
  std::vector<Tool> makeStickerPalettes();

  // A 50 x 50 point swatch of the colour at the screen's pixel scale.
  static gfx::ImagePtr makeColorImageForColor(const gfx::Color& color);
  // The pointer mark: a 9 x 5 point downward triangle.
  static gfx::ImagePtr makePointerImage();

  // ---- Lookups by tag (first match; null when none) ----
  std::shared_ptr<UTSlideView> slideViewOfTag(int tag) const;
  std::shared_ptr<UTTabBar> tabBarOfTag(int tag) const;
  // For a tab-level tag the tool slide view of its stage; for a tool-level tag the palette slide view of
  // its tab; null for other levels.
  std::shared_ptr<UTSlideView> slideViewHasTag(int tag) const;
  // For a tab-level tag the stage tab bar; for a tool-level tag the tool slide view.
  std::shared_ptr<ui::View> parentViewOfTag(int tag) const;

  // ---- Showing and hiding ----
  void showToolHidePaletteWithAnimation(bool show, const std::shared_ptr<UTTabBar>& toolBar, bool hidePalette,
                                        bool animated);
  void showPaletteAtButtonWithToolWithAnimation(bool show, const std::shared_ptr<ui::View>& palette,
                                                const ButtonPtr& button, bool withTool, bool animated);
  // Puts the pointer at the point in the scroll view of `bar` (a tab bar or a slide view).
  void pointingViewAddToSuperviewAtPoint(const std::shared_ptr<ui::View>& bar, gfx::Point point);
  void pointingViewRemoveFromSuperview();
  bool hidingTool() const { return hidingTool_; }
  bool hidingPalette() const { return hidingPalette_; }
  static bool isOnScreen(const std::shared_ptr<ui::View>& view) { return view && view->superview(); }

  // ---- The Shake tab bar's buttons ----
  void showShakeButtonAnimate(bool show, bool animate);
  // The paper icon; `photosInTray` moves it aside for the shake button.
  void changeFormatImage(const gfx::ImagePtr& image, bool photosInTray);

  // ---- Fields ----
  const std::vector<std::shared_ptr<UTTabBar>>& tabBars() const { return tabBars_; }
  const std::vector<std::shared_ptr<UTSlideView>>& slideViews() const { return slideViews_; }
  const std::shared_ptr<ui::ImageView>& pointingView() const { return pointingView_; }
  const ButtonPtr& btnShake() const { return btnShake_; }
  const ButtonPtr& btnImport() const { return btnImport_; }
  const ButtonPtr& btnFormat() const { return btnFormat_; }
  const ButtonPtr& metaButton() const { return metaButton_; }
  PhotoType photoType() const { return photoType_; }

 private:
  // One button per bundle image, tagged 1..n, centred vertically in a bar `height` high.
  std::vector<ButtonPtr> imageButtons(const std::vector<std::string>& names, double height) const;
  std::shared_ptr<UTTabBar> stageTabBar(int tag, const gfx::Rect& frame, std::vector<ButtonPtr> buttons,
                                        int displayCount, bool tabAsButton, bool toggle,
                                        std::optional<std::vector<Tool>> tools);
  // Held repeat buttons report to the bar's delegate on every repeat.
  void forwardRepeats(const std::shared_ptr<UTTabBar>& bar);
  // Ease-out, from the current state, 0.3 s: the slide view's top to y; `done` after the move.
  void slideVertically(const std::shared_ptr<UTSlideView>& slide, double y, bool animated,
                       std::function<void()> done);
  void disappearToolDidStop(const std::shared_ptr<UTSlideView>& slide);
  void disappearPaletteDidStop(const std::shared_ptr<UTSlideView>& slide);
  void insertBelow(const std::shared_ptr<ui::View>& view, const std::shared_ptr<ui::View>& sibling);
  void requestGuide(int tag, double delay) const;
  ButtonPtr imageButton(const std::string& name) const;

  PhotoType photoType_;
  EditorColors colors_;
  std::weak_ptr<UTTabBarDelegate> tabBarDelegate_;
  GuideRequest guideRequest_;
  std::weak_ptr<ui::View> hostView_;
  gfx::Rect tabBarRect_, toolBarRect_, paletteBarRect_;
  std::vector<std::shared_ptr<UTTabBar>> tabBars_;
  std::vector<std::shared_ptr<UTSlideView>> slideViews_;
  std::shared_ptr<ui::ImageView> pointingView_;
  ButtonPtr btnShake_, btnImport_, btnFormat_, metaButton_;
  std::function<void()> shakeAction_;
  bool hidingTool_ = false;
  bool hidingPalette_ = false;
};

}  // namespace quilt
