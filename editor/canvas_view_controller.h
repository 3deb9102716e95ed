// The controller of the Edit stage: a coloured backdrop, a scroll view that pans (and, when the setting
// allows, zooms) the canvas, the canvas and a busy indicator. It answers the canvas's requests, slides
// the text panel and the colour picker up over the editor, and replaces the selected cell's photo from
// the camera, the photo library or the pasteboard. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "editor/canvas_types.h"
#include "editor/canvas_view.h"
#include "editor/text_edit_view.h"
#include "foundation/ui/color_picker.h"
#include "platform/ui/controls/activity_indicator_view.h"
#include "platform/ui/controls/scroll_view.h"
#include "platform/ui/view_controller.h"

namespace quilt {

// Where a new photo for a cell comes from.
enum class PhotoSource : int { Camera, Library, Pasteboard };

// A picker of one photo from the camera or the photo library. The photo sources provide it; until one is
// installed for a source, that source is not offered.
class PhotoPicker {
 public:
  using Picked = std::function<void(gfx::ImagePtr)>;
  using Cancelled = std::function<void()>;
  virtual ~PhotoPicker() = default;
  // Presents the picker over `parent`; exactly one of the two runs later on the main thread, after which
  // the picker is gone.
  virtual void presentOver(const std::shared_ptr<ui::ViewController>& parent, Picked picked,
                           Cancelled cancelled) = 0;
};

// Reads the image on the pasteboard: `done` gets its encoded bytes (JPEG preferred over PNG), or nothing,
// on the main thread.
using PasteboardImageReader =
    std::function<void(std::function<void(std::optional<std::vector<uint8_t>>)> done)>;

class CanvasViewController : public ui::ViewController,
                             public CanvasViewDelegate,
                             public ui::ScrollViewDelegate,
                             public TextEditViewDelegate,
                             public ColorPickerDelegate {
 public:
  static constexpr double kExtraScrollHeight = 125;
  static constexpr double kMaximumZoom = 3.0;
  static constexpr double kKeepInViewMargin = 50;
  static constexpr double kPhotoHandOverDelay = 0.5;

  static std::shared_ptr<CanvasViewController> create();

  // The editor screen: panels and pickers are shown on its view (not retained).
  void setParentController(const std::shared_ptr<ui::ViewController>& parent) { parentController_ = parent; }
  std::shared_ptr<ui::ViewController> parentController() const { return parentController_.lock(); }

  void initViewWithFrame(const gfx::Rect& frame);
  const std::shared_ptr<CanvasView>& canvasView() const { return canvasView_; }
  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
  const std::shared_ptr<ui::ActivityIndicatorView>& indicator() const { return indicator_; }

  void enableZoom(bool enable);
  void setZoomScaleAnimated(double scale, bool animated);
  void resetScrollAndZoomWithAnimation(bool animated);
  void resetScrollOffsetWithAnimation(bool animated);
  gfx::Rect zoomRectForScaleWithCenter(double scale, gfx::Point centre) const;

  // Opens the colour picker for that colour of the page, cell or item.
  void changeColorByPickerType(ColorPickerType type);
  // A new photo for the selected cell.
  void changePhotoSource(PhotoSource source);
  // Whether the source can give a photo here (the editor offers only those that can).
  bool photoSourceAvailable(PhotoSource source) const;
  void setPhotoPicker(PhotoSource source, std::shared_ptr<PhotoPicker> picker);
  void setPasteboardImageReader(PasteboardImageReader reader) { pasteboardReader_ = std::move(reader); }
  // A picked photo, after the hand-over delay: into the canvas's selected cell.
  void pickingDone(const gfx::ImagePtr& image);

  // The panel up now, if any.
  const std::shared_ptr<TextEditView>& textPanel() const { return textPanel_; }
  const std::shared_ptr<ColorPicker>& colorPicker() const { return colorPicker_; }

  // CanvasViewDelegate
  void notifyPageChanged() override {}
  void requestChangeBackgroundColor(const std::optional<gfx::Color>& color) override;
  void requestMenuChangeBackgroundColor(const std::optional<gfx::Color>& color);
  void requestSetCanCancelContentTouch(bool canCancel) override;
  void requestSetScaleForPoint(gfx::Point point) override;
  void requestScrollForPoint(gfx::Point point) override;
  void requestTextEditForBalloon(const std::shared_ptr<Balloon>& balloon) override;

  // ScrollViewDelegate
  std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
  void scrollViewDidEndZooming(ui::ScrollView& scrollView, ui::View* view, double scale) override;

  // TextEditViewDelegate and ColorPickerDelegate
  void textEditCancelWithObject(TextEditView& panel, const std::any& object) override;
  void textEditDoneWithObject(TextEditView& panel, const std::any& object) override;
  void colorPickerCancelWithObject(ColorPicker& picker, const std::any& object) override;
  void colorPickerDoneWithColorObject(ColorPicker& picker, const gfx::Color& color,
                                      const std::any& object) override;

 private:
  CanvasViewController() = default;
  std::shared_ptr<CanvasViewController> self() {
    return std::static_pointer_cast<CanvasViewController>(shared_from_this());
  }
  // The view panels go on: the parent's, else this controller's.
  std::shared_ptr<ui::View> panelHost();
  // Slides the panel down and takes it off its superview.
  void dismissPanel(const std::shared_ptr<ui::View>& panel);
  void keepPageInViewAtScale(double scale);
  void presentPhotoPicker(PhotoSource source);
  void pasteImage();

  std::weak_ptr<ui::ViewController> parentController_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<CanvasView> canvasView_;
  std::shared_ptr<ui::View> bgView_;
  std::shared_ptr<ui::ActivityIndicatorView> indicator_;
  std::shared_ptr<TextEditView> textPanel_;
  std::shared_ptr<ColorPicker> colorPicker_;
  std::shared_ptr<PhotoPicker> cameraPicker_;
  std::shared_ptr<PhotoPicker> libraryPicker_;
  PasteboardImageReader pasteboardReader_;
};

}  // namespace quilt
