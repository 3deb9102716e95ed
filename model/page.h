// The collage document: a layout template with one cell (Section) per template cell, the items placed on
// it (Balloon), and the frame style: pinking edge, cell corners, shadow, three frame thicknesses,
// background and frame colours and an optional frame pattern.
//
// The photo tray makes pages from templates, the shake screen and the layout picker make variants of
// copies, the editor edits one page and saves it. Pages lay themselves out and draw lazily; the outlines
// they build for that are caches that the style setters drop. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/balloon/balloon.h"
#include "model/section.h"
#include "model/template/qm_template.h"
#include "platform/core/keyed_archive.h"
#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/image.h"
#include "platform/graphics/path.h"

namespace quilt {

// The frame pattern prepared for drawing. The drawing code makes it from the pattern image and the page
// keeps it until the pattern changes.
class PagePattern {
 public:
  virtual ~PagePattern() = default;
};
using PagePatternPtr = std::shared_ptr<const PagePattern>;

// Insets of a box: top, left, bottom, right.
struct EdgeInsets {
  double top = 0, left = 0, bottom = 0, right = 0;
};

// The on-screen canvas page geometry refers to: 320 x 481 points on the tall phone, else 320 x 393.
gfx::Size deviceCanvasSize();

class Page : public core::Archivable {
 public:
  // Bits of randomWithOption.
  static constexpr int kRandomShuffle = 1;
  static constexpr int kRandomPinking = 2;
  static constexpr int kRandomPattern = 4;

  // A new page of the template (shared, not copied) with one new cell per template cell: background from
  // the "BackgroundColor" setting (grey 218 when unset), frame colour from "FrameBorderColor" (white when
  // unset), no pinking, corners or shadow, outer frame 4 (2 from 11 photos on), inner frame 1, no bottom
  // frame, no items. A null template is a programming error (std::invalid_argument).
  static std::shared_ptr<Page> initWithTemplate(std::shared_ptr<QMTemplate> tmpl, int photoType,
                                                gfx::Size canvas = deviceCanvasSize());
  // A deep copy sharing no mutable state with `page`: its own template, cells and items (photos, pattern
  // and fonts are immutable and shared). The canvas is this device's; caches, item views and the next
  // item position start empty.
  static std::shared_ptr<Page> pageWithPage(const Page& page, gfx::Size canvas = deviceCanvasSize());

  // ---- Model operations ----

  // Style setters that change the outline drop the outline caches.
  void setFramePinking(int style);  // outside 0-16 is taken as 0 ("None")
  void setFrameCorner(int style);
  void setInFrameThickness(double thickness);
  void setOutFrameThickness(double thickness);
  void setBottomFrameThickness(double thickness);
  // A frame pattern from the bundle image file `name`, or none. The pattern object is rebuilt at the next
  // drawing. A name whose image cannot be loaded leaves no pattern (logged) and answers false.
  bool setPattern(const std::optional<std::string>& name);

  void setDirtyPinking() { pinkingRef_.reset(); }
  void setDirtyFrame() { frameRef_.reset(); }
  void setDirtyPath();
  void setDirtyTexture();  // drops every cell's texture
  void setDirtyFXImage();  // drops every cell's filtered photo

  // Drags a template handle (an index into the template's whole vertex list) and drops the frame outline.
  // Answers whether the template took the drag.
  bool moveHandleAtIndexWithDelta(int index, gfx::Size delta);
  void resetTransform();  // every cell's
  // Moves the photo (index, image, filtered image, texture, transform, effect, sub-effect, flips) between
  // two cells; both transforms lose their translation. Enhance, colour, hide mode and overlay stay. Answers
  // false (nothing moved) for an index that names no cell.
  bool changeSectionFromTo(int a, int b);
  // Shake variations, applied in this order: kRandomShuffle moves every cell's content to another cell,
  // kRandomPinking picks another pinking style, kRandomPattern picks a frame pattern (or none). Every
  // change drops the caches it makes stale.
  void randomWithOption(int options);
  // Cells that show a photo (one is set and the cell is not hidden).
  int getEffectiveImageCount() const;
  // The position for the next new item: (10, 10), (20, 20) ... (100, 100), then (10, 10) again.
  gfx::Point advanceItemPosition();
  bool isInGallery() const { return root_ && !root_->empty(); }
  // Gives every item its view on the canvas, in item order.
  void makeReadyForItem(ItemCanvas& canvas, const gfx::Rect& pageRect);

  // The page rectangle inside `bounds` less `insets`: the box's width, the height by the template's paper
  // ratio (rounded down), fitted into the box, centred and rounded inward to whole points. An empty
  // rectangle at the box's origin when the box or the page has no area.
  gfx::Rect calcPageRectWithInset(const gfx::Rect& bounds, const EdgeInsets& insets) const;

  // ---- Fields ----

  int photoType() const { return photoType_; }
  void setPhotoType(int type) { photoType_ = type; }
  gfx::Size canvasSize() const { return canvasSize_; }
  const std::optional<std::string>& root() const { return root_; }
  void setRoot(std::optional<std::string> root) { root_ = std::move(root); }
  const std::shared_ptr<QMTemplate>& tmpl() const { return tmpl_; }
  void setTmpl(std::shared_ptr<QMTemplate> tmpl) { tmpl_ = std::move(tmpl); }
  const std::vector<std::shared_ptr<Section>>& sections() const { return sections_; }
  void setSections(std::vector<std::shared_ptr<Section>> sections) { sections_ = std::move(sections); }
  // Drawing order: the last is on top.
  std::vector<std::shared_ptr<Balloon>>& items() { return items_; }
  const std::vector<std::shared_ptr<Balloon>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<Balloon>> items) { items_ = std::move(items); }
  int framePinking() const { return framePinking_; }
  int frameCorner() const { return frameCorner_; }
  int frameShadow() const { return frameShadow_; }
  void setFrameShadow(int style) { frameShadow_ = style; }
  const std::optional<gfx::Color>& bgColor() const { return bgColor_; }
  void setBgColor(std::optional<gfx::Color> color) { bgColor_ = color; }
  const std::optional<gfx::Color>& frameColor() const { return frameColor_; }
  void setFrameColor(std::optional<gfx::Color> color) { frameColor_ = color; }
  const gfx::ImagePtr& patternImage() const { return patternImage_; }
  void setPatternImage(gfx::ImagePtr image) { patternImage_ = std::move(image); }
  double inFrameThickness() const { return inFrameThickness_; }
  double outFrameThickness() const { return outFrameThickness_; }
  double bottomFrameThickness() const { return bottomFrameThickness_; }
  gfx::Point posItemNew() const { return posItemNew_; }

  // Caches of the drawing code: the page outline with its pinking edge, the frame's holes (the union of
  // the cell outlines) and the prepared pattern. Absent when stale.
  const std::optional<gfx::Path>& pinkingRef() const { return pinkingRef_; }
  void setPinkingRef(gfx::Path path) { pinkingRef_ = std::move(path); }
  const std::optional<gfx::Path>& frameRef() const { return frameRef_; }
  void setFrameRef(gfx::Path path) { frameRef_ = std::move(path); }
  const PagePatternPtr& patternRef() const { return patternRef_; }
  void setPatternRef(PagePatternPtr pattern) { patternRef_ = std::move(pattern); }

  // ---- Archive ----

  // Keys "root", "framePinking", "frameCorner", "frameShadow" (styles by name), "pageInFrameThickness",
  // "pageOutFrameThickness", "pageBottomFrameThickness", "pageBackgroundColor", "pageFrameColor",
  // "pagePatternImage" (PNG data, only with a pattern), "pageTemplate", "pageSections", "pageItems" and
  // "canvasSize". The photo type is not archived: whoever saves the page saves it beside it.
  //
  // Reading checks everything: a page needs its template and exactly one cell per template cell; style
  // names that are not in their tables read as "None"; items are read from the older key "pageBalloons"
  // when "pageItems" is absent. A page saved on another canvas has its items' rectangles rescaled from
  // that canvas's page rectangle to this device's.
  std::string archiveClassName() const override { return "Page"; }
  void encode(core::KeyedArchiver& archiver) const override;
  static core::ArchiveResult<std::shared_ptr<Page>> decode(const core::KeyedUnarchiver& unarchiver);
  // The same for a device whose canvas is `canvas`.
  static core::ArchiveResult<std::shared_ptr<Page>> decodeOnCanvas(const core::KeyedUnarchiver& unarchiver,
                                                                   gfx::Size canvas);

 private:
  Page() = default;
  void shuffleSections();
  void rescaleItems(gfx::Size archivedCanvas);

  int photoType_ = 0;
  gfx::Size canvasSize_;
  std::optional<std::string> root_;
  std::shared_ptr<QMTemplate> tmpl_;
  std::vector<std::shared_ptr<Section>> sections_;
  std::vector<std::shared_ptr<Balloon>> items_;
  int framePinking_ = 0;
  int frameCorner_ = 0;
  int frameShadow_ = 0;
  std::optional<gfx::Color> bgColor_;
  std::optional<gfx::Color> frameColor_;
  gfx::ImagePtr patternImage_;
  PagePatternPtr patternRef_;
  double inFrameThickness_ = 0;
  double outFrameThickness_ = 0;
  double bottomFrameThickness_ = 0;
  std::optional<gfx::Path> pinkingRef_;
  std::optional<gfx::Path> frameRef_;
  gfx::Point posItemNew_;
};

// Registers "Page", "Section", "Balloon" and the template classes, so that saved pages can be read.
// Registering again is harmless.
void registerPageArchiveClasses(core::ArchiveClassRegistry& registry = core::ArchiveClassRegistry::shared());

}  // namespace quilt
