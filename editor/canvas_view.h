// The page canvas of the Edit stage: it holds the page being edited, the edit mode and the one current
// selection, draws the page through its two surfaces (photos with OpenGL ES below, frame and decorations
// with cairo above; photos with cairo too where no GL context can be made), takes touches to edit the
// layout, the photos and the items (canvas_view_touches.cpp), and offers the tool operations the editor's
// tool bars call. Main thread only.
#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/canvas_types.h"
#include "editor/gl_view.h"
#include "editor/quartz_view.h"
#include "model/page.h"
#include "platform/ui/controls/alert_view.h"

namespace quilt {

class CanvasView;

// What the canvas asks of its owner, the canvas view controller.
class CanvasViewDelegate {
 public:
  virtual ~CanvasViewDelegate() = default;
  virtual void notifyPageChanged() = 0;
  virtual void requestChangeBackgroundColor(const std::optional<gfx::Color>& color) = 0;
  // Whether the scroll view around the canvas may take a touch over (not while the canvas edits).
  virtual void requestSetCanCancelContentTouch(bool canCancel) = 0;
  // A double tap outside every item, at a point in the canvas's coordinates.
  virtual void requestSetScaleForPoint(gfx::Point point) = 0;
  // A new item was placed around the point (page coordinates).
  virtual void requestScrollForPoint(gfx::Point point) = 0;
  virtual void requestTextEditForBalloon(const std::shared_ptr<Balloon>& balloon) = 0;
};

// A photo stored in the photo tray: its working image and its tray index.
struct ImportedPhoto {
  gfx::ImagePtr image;
  int index = -1;
};

// What the canvas asks of the editor screen.
class CanvasViewUIDelegate {
 public:
  virtual ~CanvasViewUIDelegate() = default;
  virtual void requestPaletteShow(bool show) = 0;
  // Show (or hide) the tool bar for a selection of that kind.
  virtual void requestToolShowForSelection(bool show, CanvasSelection selection) = 0;
  // Stores the image in the photo tray in place of the photo at `index` (a negative index appends).
  // Nothing when it could not be stored.
  virtual std::optional<ImportedPhoto> importImageAtIndex(const gfx::ImagePtr& image, int index) = 0;
};

class CanvasView : public ui::View,
                   public GLViewDelegate,
                   public QuartzViewDelegate,
                   public ui::AlertViewDelegate {
 public:
  static constexpr int kMaxItems = Page::kMaxItems;
  static constexpr double kNewItemWidth = 120;
  // The alert that asks before an item is removed, and the one that refuses a new item.
  static constexpr int kRemoveAlertTag = 1;

  // Clear, multiple touch, layout mode, nothing selected, insets of 10. The photo surface is made with
  // the retina flag of the screen; when no GL context can be had, the photos are drawn with cairo.
  static std::shared_ptr<CanvasView> initWithFrame(const gfx::Rect& frame);
  // The same with the photo surface forced off, for the cairo drawing path.
  static std::shared_ptr<CanvasView> initWithFrameWithoutGL(const gfx::Rect& frame);

  // ---- Owner, editor and page ----
  void setDelegate(const std::shared_ptr<CanvasViewDelegate>& delegate) { delegate_ = delegate; }
  std::shared_ptr<CanvasViewDelegate> delegate() const { return delegate_.lock(); }
  void setUiDelegate(const std::shared_ptr<CanvasViewUIDelegate>& delegate) { uiDelegate_ = delegate; }
  std::shared_ptr<CanvasViewUIDelegate> uiDelegate() const { return uiDelegate_.lock(); }

  const std::shared_ptr<Page>& page() const { return page_; }
  // Shows the page: its items get their views on the canvas (the previous page's views leave it), the
  // owner hears of the change and of the page's background colour. A selection the new page does not
  // hold is dropped.
  void setPage(const std::shared_ptr<Page>& page);
  const gfx::Rect& pageBoundRect() const { return pageBoundRect_; }
  void setPageBoundRect(const gfx::Rect& rect) { pageBoundRect_ = rect; }
  const gfx::EdgeInsets& pageInset() const { return pageInset_; }
  void setPageInset(const gfx::EdgeInsets& inset) { pageInset_ = inset; }
  bool disableEditing() const { return disableEditing_; }
  void setDisableEditing(bool disable) { disableEditing_ = disable; }

  // The page's rectangle on the canvas; empty without a page.
  gfx::Rect calcPageRect() const;
  // The next drawing leaves out the cutting lines and clips to the page, for a snapshot.
  void redrawForExport(bool forExport);
  bool drawsForExport() const { return bDrawForExport_; }

  // ---- Mode and selection ----
  CanvasEditMode mode() const { return mode_; }
  void changeEditMode(CanvasEditMode mode);
  bool handlerShown() const { return bShowHandler_; }
  void showHandler(bool show);

  CanvasSelection selection() const { return selection_; }
  int selectIndex() const { return selectIndex_; }
  void selectIndex(CanvasSelection kind, int index);
  void unselect();
  std::shared_ptr<Section> selectedSection() const;
  int selectedSectionIndex() const;
  std::shared_ptr<Balloon> selectedItem() const;
  int selectedItemIndex() const;
  std::shared_ptr<Balloon> selectedBalloon() const;
  int selectedBalloonIndex() const;
  std::shared_ptr<Balloon> selectedSticker() const;

  // ---- Tool operations: frame ----
  void framePinkingChanged(FramePinking style);
  void frameCornerChanged(FrameCorner style);
  void frameShadowChanged(ShadowType style);
  // A frame colour replaces the frame pattern.
  void frameColorChanged(const std::optional<gfx::Color>& color);
  // A bundle pattern is read on a worker: the page names it at once, the frame shows it once it is in.
  void framePatternChanged(const std::optional<std::string>& patternName);
  void frameBackgroundColorChanged(const std::optional<gfx::Color>& color);
  void frameOutBorderChangedByIncrease(bool increase);
  void frameInBorderChangedByIncrease(bool increase);  // not on a PIP page
  void frameBottomBorderChangedByIncrease(bool increase);

  // ---- Tool operations: the selected photo cell (nothing without one) ----
  void photoResetTransform();
  void photoFliped(bool vertical);
  void photoRotated(bool clockwise);
  void photoRotate(double degrees);
  void photoZoom(double factor);
  void photoMoveXAndY(double x, double y);
  void photoHideShowChanged(HideType type);
  void photoOverlayColorChanged(const std::optional<gfx::Color>& color);
  void photoOverlayStrengthIncrease(bool increase);
  void photoFillColorChanged(const std::optional<gfx::Color>& color);
  void photoEffectChanged(PhotoEffect effect);
  void photoEnhanceChanged(EnhanceLevel level);
  // The sub-effect the selected cell steps to next; -1 without a selected cell.
  int photoNextSubEffectForEffect(PhotoEffect effect) const;
  // The sub-effect every cell steps to together: the next one when every cell shows the effect with the
  // first cell's sub-effect, else 0 (and 0 for an effect without sub-effects).
  int photoNextSubEffectForAllEffect(PhotoEffect effect) const;
  void photoAllEffectChanged(PhotoEffect effect);
  // The photo goes into the tray in place of the cell's photo and the cell shows it.
  void changePhoto(const gfx::ImagePtr& image);

  // ---- Tool operations: items (the item redraws itself) ----
  // Adds an item of the body type and selects it; the 15th is refused with an alert.
  void balloonNewWithTypeOutlined(BalloonBodyType type, bool outlined);
  void balloonChangeBodyColorEdgeColorTextColor(const std::optional<gfx::Color>& body,
                                                const std::optional<gfx::Color>& edge,
                                                const std::optional<gfx::Color>& text);
  void balloonChangeEdgeVisibility(bool visible);
  void balloonChangeAlphaIncrease(bool increase);
  void balloonChangeShadowType(ShadowType type);
  void balloonChangeTextShadowType(TextShadowType type);
  // A font other than the item's becomes the "LastUsedFontName" setting.
  void balloonChangeTextWithFontNameAlign(const std::optional<std::string>& text, const std::string& fontName,
                                          int align);
  void balloonChangeTextSizeRatioIncrease(bool increase);
  void stickerChangeShadowType(ShadowType type);

  // ---- Colours the colour picker starts from (nothing without a selection of the kind) ----
  std::optional<gfx::Color> getCurrentCellFillColor() const;
  std::optional<gfx::Color> getCurrentCellOverlayColor() const;
  std::optional<gfx::Color> getCurrentItemBodyColor() const;
  std::optional<gfx::Color> getCurrentItemEdgeColor() const;
  std::optional<gfx::Color> getCurrentItemTextColor() const;

  // ---- Drawing ----
  // Asks for a redraw before the next frame: while a photo is dragged the photo surface alone, else both
  // surfaces. Redraws asked for within one frame are done once.
  void redraw();
  // Does a pending redraw now (the frame does it by itself).
  void redrawIfNeeded();
  void layoutSubviews() override;
  // The photo surface; null when the photos are drawn with cairo. Its surface is made on a worker while
  // the editor opens; the first drawing (or this) takes it, waiting for it if it is not ready yet.
  const std::shared_ptr<GLView>& glView();
  const std::shared_ptr<QuartzView>& quartzView() const { return quartzView_; }
  bool photoDragging() const { return bSectionTouching_ && bMoving_; }
  // The touch state, for the owner and tests.
  bool sectionTouching() const { return bSectionTouching_; }
  bool moving() const { return bMoving_; }
  std::optional<ItemHitType> balloonHitType() const { return balloonHitType_; }

  void eaglViewRequestDrawInRectWithRenderer(EAGLView& view, const gfx::Rect& rect,
                                             const gl::Renderer& renderer) override;
  void quartzViewRequestDrawWithContext(QuartzView& view, gfx::Context& context) override;
  // The answer to the remove question.
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

  // ---- Touches (canvas_view_touches.cpp) ----
  void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
  // A cancelled gesture ends as a lifted one does, so scrolling is given back and the decorations return.
  void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

  explicit CanvasView(const gfx::Rect& frame);  // use initWithFrame

 private:
  // Asks for a drawing of the photo surface alone (textures came in): the cairo surface is drawn again
  // only when the cells it draws change. Within a frame, a whole redraw takes it in.
  void redrawPhotos();
  static std::shared_ptr<CanvasView> create(const gfx::Rect& frame, bool withGL);
  // Puts the photo surface made on the worker under the cairo surface, or leaves the photos to cairo when
  // it could not be made.
  void takePhotoSurface();
  std::shared_ptr<CanvasView> self() { return std::static_pointer_cast<CanvasView>(sharedView()); }
  // The canvas's own drawing: both surfaces, or the photo surface alone during a photo drag or for
  // photosOnly.
  void drawRect(bool photosOnly);
  // The photos into the photo surface; false when there is none, or when it failed and was let go (the
  // cairo surface draws the photos then).
  bool drawPhotos(const gfx::Rect& pageRect);
  void drawHandlePageSize(gfx::Context& context, gfx::Size pageSize) const;
  void drawCuttingLinePageRect(gfx::Context& context, const gfx::Rect& pageRect) const;
  // Page coordinates of a point in the canvas: relative to the page rect's origin.
  gfx::Point pagePoint(gfx::Point canvasPoint) const;
  // Appends a step to the selected cell's transform and redraws.
  void appendCellTransform(const gfx::AffineTransform& step);
  void dropItemViews();
  void keepSelectionOnNewPage(const Page* newPage);
  void endGesture();
  // Touch moved for each kind of selection.
  void moveHandle(gfx::Point current, gfx::Point previous);
  void moveItem(gfx::Point current, gfx::Point previous);
  void moveCellPhoto(gfx::Point current, gfx::Point previous);
  void pinchCellPhoto(const ui::Event& event);

  std::weak_ptr<CanvasViewDelegate> delegate_;
  std::weak_ptr<CanvasViewUIDelegate> uiDelegate_;
  std::shared_ptr<QuartzView> quartzView_;
  std::shared_ptr<GLView> glView_;
  std::future<GLView::SurfaceResult> pendingSurface_;  // being made on a worker
  gfx::Rect photoSurfaceFrame_;
  CanvasEditMode mode_ = CanvasEditMode::Layout;
  gfx::Rect pageBoundRect_;
  std::shared_ptr<Page> page_;
  gfx::EdgeInsets pageInset_{10, 10, 10, 10};
  gfx::Color colorHandleShadow_ = gfx::Color::black(0.4);
  CanvasSelection selection_ = CanvasSelection::None;
  int selectIndex_ = -1;
  std::optional<ItemHitType> balloonHitType_;
  bool bSectionTouching_ = false;
  bool bMoving_ = false;
  bool bShowHandler_ = false;
  bool bDrawForExport_ = false;
  bool disableEditing_ = false;
  enum class PendingRedraw { None, Photos, Whole };
  PendingRedraw redrawPending_ = PendingRedraw::None;
  // Cells the photo surface could not draw (no texture): the cairo surface draws them.
  std::vector<int> undrawnCells_;
};

}  // namespace quilt
