// The collage document: a layout template with one cell (Section) per template cell, the items placed on
// it (Balloon), and the frame style: pinking edge, cell corners, shadow, three frame thicknesses,
// background and frame colours and an optional frame pattern.
//
// The photo tray makes pages from templates, the shake screen and the layout picker make variants of
// copies, the editor edits one page and saves it. Pages lay themselves out and draw lazily; the outlines
// they build for that are caches that the style setters drop. Main thread only, with one exception: a
// copy made for an export may be laid out and rendered on a worker thread, one thread per page, while the
// main thread draws another page (drawing keeps no working storage outside the page). OpenGL drawing
// stays on the thread whose context is current: the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/change_stamp.h"
#include "foundation/enum_names.h"
#include "model/balloon/balloon.h"
#include "model/section.h"
#include "model/template/qm_template.h"
#include "platform/core/keyed_archive.h"
#include "platform/graphics/color.h"
#include "platform/graphics/context.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/image.h"
#include "platform/graphics/path.h"

namespace gl {
struct Renderer;
}

namespace quilt {

// The frame pattern prepared for drawing. The drawing code makes it from the pattern image and the page
// keeps it until the pattern changes.
class PagePattern {
 public:
  virtual ~PagePattern() = default;
};
using PagePatternPtr = std::shared_ptr<const PagePattern>;
class FramePatternPreparation;

// Photo files of the photo tray, indexed by a cell's imageIndex; an empty path names no file.
using PhotoPaths = std::vector<std::string>;

// Where a touch hit an item.
enum class ItemHitType : int {
  Body,
  Tail,
  TopLeft,   // the close handle
  TopRight,  // the rotate handle of items that rotate
  BottomRight,
  BottomLeft
};
struct ItemHit {
  int index = -1;  // in the page's item list
  ItemHitType type = ItemHitType::Body;
  friend bool operator==(const ItemHit&, const ItemHit&) = default;
};

// The on-screen canvas page geometry refers to: 320 x 481 points on the tall phone, else 320 x 393.
gfx::Size deviceCanvasSize();

class Page : public core::Archivable {
 public:
  // Bits of randomWithOption.
  static constexpr int kRandomShuffle = 1;
  static constexpr int kRandomPinking = 2;
  static constexpr int kRandomPattern = 4;
  // The most items a page holds (the canvas adds no more) and the largest frame pattern tile a saved page
  // may hold, in pixels per edge (the bundle's tiles have 1408): larger ones are refused before decoding.
  static constexpr int kMaxItems = 14;
  static constexpr int kMaxArchivedPatternEdge = 2048;

  // A new page of the template (shared, not copied) with one new cell per template cell: background from
  // the "BackgroundColor" setting (grey 218 when unset), frame colour from "FrameBorderColor" (white when
  // unset), no pinking, corners or shadow, outer frame 4 (2 from 11 photos on), inner frame 1, no bottom
  // frame, no items. A null template is a programming error (std::invalid_argument).
  static std::shared_ptr<Page> initWithTemplate(std::shared_ptr<QMTemplate> tmpl, PhotoType photoType,
                                                gfx::Size canvas = deviceCanvasSize());
  // A deep copy sharing no mutable state with `page`: its own template, cells and items (photos, pattern
  // and fonts are immutable and shared). The canvas is this device's; caches, item views and the next
  // item position start empty.
  static std::shared_ptr<Page> pageWithPage(const Page& page, gfx::Size canvas = deviceCanvasSize());

  // ---- Model operations ----

  // Style setters that change the outline drop the outline caches.
  void setFramePinking(FramePinking style);  // a value outside the enumeration is taken as "None"
  void setFrameCorner(FrameCorner style);
  void setInFrameThickness(double thickness);
  void setOutFrameThickness(double thickness);
  void setBottomFrameThickness(double thickness);
  // A frame pattern from the bundle image file `name` (a tile of 128 points, see page_pattern.h), or none.
  // The pattern object is rebuilt at the next drawing. A name whose image cannot be loaded leaves no
  // pattern (logged) and answers false.
  bool setPattern(const std::optional<std::string>& name);
  // The bundle pattern being read and prepared on a worker (see frame_pattern_preparation.h): the page
  // names it (and saves that name) from now on, and takes its tile when it is in. Until then the screen
  // shows the pattern drawn last, or the frame colour; renderings wait for it. A tile that cannot be read
  // leaves no pattern (logged), as setPattern does.
  void setPatternPreparation(std::shared_ptr<FramePatternPreparation> preparation);
  // The bundle name of the frame pattern when it came from one through setPattern or a preparation;
  // nothing otherwise.
  const std::optional<std::string>& patternName() const { return patternName_; }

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
  gfx::Rect calcPageRectWithInset(const gfx::Rect& bounds, const gfx::EdgeInsets& insets) const;

  // ---- Geometry (page coordinates: origin at the page's top-left, points of the on-screen page) ----
  // Renderings scale the context, not the geometry. Every call keeps its working storage to itself, so
  // two pages may be laid out and drawn on two threads at once (one thread per page).

  // The rectangle less the pinking margin (plus 3 points); unchanged without pinking.
  gfx::Rect calcFrameRect(const gfx::Rect& pageRect) const;
  gfx::Size calcFrameSize(gfx::Size pageSize) const;
  // The cell area: the frame rectangle less the outer frame on every side and the bottom frame below.
  // The template's unit square is mapped onto it.
  gfx::Rect calcImageRect(const gfx::Rect& pageRect) const;
  gfx::Size calcImageSize(gfx::Size pageSize) const;
  // The text area of an Instant page: from template vertex 5 (moved down by 8) to vertex 2. Empty when the
  // template has fewer vertices.
  gfx::Rect getInstantTextRect(gfx::Size pageSize) const;
  // A cell's outline as drawn: its polygon inset by the inner frame along inner edges, corners shaped by
  // the corner style. Empty for an index that names no cell.
  gfx::Path makePathOfSectionPageSize(int section, gfx::Size pageSize) const;
  // A cell's whole polygon (no gaps), the photo's clip. Also stores the bounding box of the inset polygon
  // as the cell's clip rectangle.
  gfx::Path makeClipPathOfSectionPageSize(int section, gfx::Size pageSize);
  // The frame's holes: every cell outline except hidden-from-frame cells (hide mode 2) and, on a PIP page,
  // the inset cells. Stores every cell's outline, clip path and clip rectangle on the way.
  gfx::Path makeFramePathForPageSize(gfx::Size pageSize);
  // The page outline: the page rectangle, or its pinking edge with motifs at the tile scale.
  gfx::Path makePinkingPathByScalePageSize(double scale, gfx::Size pageSize) const;
  // Build the caches only when they are absent.
  void updateFramePathForPageSize(gfx::Size pageSize);
  void updatePinkingPathByScalePageSize(double scale, gfx::Size pageSize);
  // The pattern object from the pattern image, when it is not made yet. A pattern being prepared is
  // waited for; without `waitForPreparation` (the main thread's drawing of the screen) it is taken only
  // once it is in, the pattern drawn last staying until then.
  void updatePattern(bool waitForPreparation = true);

  // ---- Drawing (page coordinates, onto a context placed at the page's origin) ----

  // The photos with the in-memory images: each cell clipped to its polygon, filled with its colour, the
  // photo covering its clip rectangle under the cell's transform, the vignette over it. Later cells lie
  // over earlier ones.
  void drawImagePageSize(gfx::Context& context, gfx::Size pageSize);
  // One cell of drawImagePageSize with the given photo (null: the cell colour alone).
  void drawSectionPageSizeWithImage(gfx::Context& context, int section, const gfx::ImagePtr& image);
  // The frame: the page outline less the cell holes, filled with the pattern or the frame colour, and the
  // shadow of a PIP page's inset cells. On screen, and for export with pinking, the edge gets a faint
  // white glow.
  void drawFramePageSizeForExport(gfx::Context& context, gfx::Size pageSize, bool forExport);
  // Sets the shadow of the frame shadow style at the scale, then the fill colour black.
  void addShadowWithScale(gfx::Context& context, double scale) const;
  // Every item in order, into its body rectangle, turned by its angle. The selection draws nothing.
  void drawBalloonPageSizeSelectionForExport(gfx::Context& context, gfx::Size pageSize, int selection,
                                             bool forExport);

  // ---- Image renderings (of a copy of the page; the outline caches are dropped before and after) ----

  // As drawImagePageSize, each photo reloaded from its file (photoPaths[imageIndex]) at the pixel size it
  // covers under the context's transform, one photo at a time. A cell whose file is missing or unreadable
  // is drawn from its in-memory photo.
  void drawImagePageSizeWithImages(gfx::Context& context, gfx::Size pageSize, const PhotoPaths& photoPaths);
  // The page at `edge` pixels along its longer side, photos from their files when photoPaths is given.
  // With forPNG the background outside the page outline stays transparent, else it has the background
  // colour. Null for an edge under 1 or a page without area.
  gfx::ImagePtr makeImageWithEdgeSize(int edge, const PhotoPaths* photoPaths, bool forPNG);
  // The page fitted and centred in an image of `size`, the rest in the background colour.
  gfx::ImagePtr makeInstagramWithSize(gfx::Size size, const PhotoPaths* photoPaths);
  // As makeInstagramWithSize, with the frame covering the whole card instead of a pinking edge.
  gfx::ImagePtr makePoastcardWithSize(gfx::Size size, const PhotoPaths* photoPaths);
  // The frame of a card: the context is in page coordinates for a page drawn into paperRect of the card;
  // the frame fills all of cardRect (card coordinates) but the holes.
  void drawFrameForPostCardPaperRectCardRectForExport(gfx::Context& context, const gfx::Rect& paperRect,
                                                      const gfx::Rect& cardRect, bool forExport);

  // ---- Canvas drawing and hit tests (page coordinates unless said otherwise) ----

  // The photos with OpenGL ES 1.1 into the current context's framebuffer: background cleared to the
  // background colour, each cell filled with its colour and masked through the depth buffer, its photo's
  // texture and vignette drawn inside it. pageRect is the page on the canvas, in points. Textures are made
  // on first use and kept by the cells. Answers the cells whose photo could not be drawn this way (no
  // texture could be made): the caller draws them with drawSectionPageSizeWithImage.
  //
  // With a budget, the drawing makes new textures only while the time spent making them stays within
  // budget->seconds (the first one is always made, so every drawing makes progress); the cells still
  // without a texture show their colour alone for now and budget->texturesPending says that another
  // drawing is needed. A page of many cells opened on a software renderer then fills in over a few
  // frames instead of holding the window for all its textures at once.
  //
  // With a budget, the texels of a photo of texelsOnWorkerFromPixels pixels or more are made on a worker
  // (a few cells' at a time) and the drawing only uploads them once they are in: texelsReady runs on the
  // worker when a cell's are, for the caller to draw again (the cells meanwhile show their colour alone).
  // A smaller photo's texture costs less than that round trip and is made in the drawing, unless
  // texelsOnWorkerFromWaitingCells cells or more wait for their photo's texture (a page of many cells just
  // shown): their texels, a few ms apiece, are then made on workers too, while a single new photo (a
  // cell's photo or effect changed) is still made at once.
  struct TextureBudget {
    double seconds = 0;
    std::function<void()> texelsReady;  // any thread
    size_t texelsOnWorkerFromPixels = 512 * 512;
    bool texturesPending = false;  // set by the drawing
    size_t texelsOnWorkerFromWaitingCells = std::numeric_limits<size_t>::max();
  };
  std::vector<int> glDrawImageForPageRect(const gl::Renderer& renderer, const gfx::Rect& pageRect,
                                          TextureBudget* budget = nullptr);
  // Draws a small page of one cell with every kind of drawing glDrawImageForPageRect does, with the
  // renderer's context current: a software renderer makes its drawing programs on first use (a large
  // part of a second for the first page), which this does ahead of time, on the thread that readies the
  // surface. What it draws is left in the buffer for the next drawing to clear.
  static void glWarmUp(const gl::Renderer& renderer);
  // The same picture with cairo, for a canvas without OpenGL: the context is in canvas points. A photo
  // drawn much smaller than its pixels is drawn from a copy scaled to about the size it shows at, made
  // once and kept while the cell's photo and its size on screen stay (the mipmapped texture of the GL
  // canvas does the same).
  void drawImageForPageRect(gfx::Context& context, const gfx::Rect& pageRect);
  // Outlines a cell in red (half transparent while moving); nothing for a negative index.
  void drawSelectionPageSizeSectionMoving(gfx::Context& context, gfx::Size pageSize, int section,
                                          bool moving);
  // An item's selection handles: close image top-left, rotate image (or a red dot) top-right, red dots at
  // the other corners and at the tail.
  void drawSelectionPageSizeBalloonHitTypeMoving(gfx::Context& context, gfx::Size pageSize, int item,
                                                 std::optional<ItemHitType> hitType, bool moving);
  // The template vertex (index into its vertex list) whose 26 x 26 handle box holds the point; -1 none.
  int testHandlePageSize(gfx::Point point, gfx::Size pageSize) const;
  // The topmost cell whose whole polygon (gaps included) holds the point; -1 none.
  int testPointInSectionPageSize(gfx::Point point, gfx::Size pageSize) const;
  // Where the point lies on the item; nothing outside it. Handles only with detail.
  static std::optional<ItemHitType> testBalloonForPointPageSizeDetail(const Balloon& item, gfx::Point point,
                                                                      gfx::Size pageSize, bool detail);
  // The item under the point: a handle of the selected item first, then the items from the top down.
  std::optional<ItemHit> testPointInBalloonPageSizeSelectionDetail(gfx::Point point, gfx::Size pageSize,
                                                                   int selection, bool detail) const;

  // ---- Fields ----

  // Changes with every change of what the page archives: its own values, its template's, its cells' and
  // its items' (each stamps its own changes), and which template, cells and items it holds. A pass over
  // the cells and items, with no copy and no archive: the work's saves compare it to see a change.
  uint64_t changeStamp() const;

  PhotoType photoType() const { return photoType_; }
  void setPhotoType(PhotoType type) {
    photoType_ = type;
    stamp_.touch();
  }
  gfx::Size canvasSize() const { return canvasSize_; }
  const std::optional<std::string>& root() const { return root_; }
  void setRoot(std::optional<std::string> root) {
    root_ = std::move(root);
    stamp_.touch();
  }
  const std::shared_ptr<QMTemplate>& tmpl() const { return tmpl_; }
  void setTmpl(std::shared_ptr<QMTemplate> tmpl) {
    tmpl_ = std::move(tmpl);
    stamp_.touch();
  }
  const std::vector<std::shared_ptr<Section>>& sections() const { return sections_; }
  void setSections(std::vector<std::shared_ptr<Section>> sections) {
    sections_ = std::move(sections);
    stamp_.touch();
  }
  // Drawing order: the last is on top.
  std::vector<std::shared_ptr<Balloon>>& items() { return items_; }
  const std::vector<std::shared_ptr<Balloon>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<Balloon>> items) {
    items_ = std::move(items);
    stamp_.touch();
  }
  FramePinking framePinking() const { return framePinking_; }
  FrameCorner frameCorner() const { return frameCorner_; }
  ShadowType frameShadow() const { return frameShadow_; }
  void setFrameShadow(ShadowType style) {
    frameShadow_ = style;
    stamp_.touch();
  }
  const std::optional<gfx::Color>& bgColor() const { return bgColor_; }
  void setBgColor(std::optional<gfx::Color> color) {
    bgColor_ = color;
    stamp_.touch();
  }
  const std::optional<gfx::Color>& frameColor() const { return frameColor_; }
  void setFrameColor(std::optional<gfx::Color> color) {
    frameColor_ = color;
    stamp_.touch();
  }
  // The pattern's tile; null without a pattern and while a preparation is on its way.
  const gfx::ImagePtr& patternImage() const { return patternImage_; }
  // A pattern that is not one of the bundle's: saved as its pixels.
  void setPatternImage(gfx::ImagePtr image) {
    patternImage_ = std::move(image);
    patternName_.reset();
    patternPreparation_.reset();
    stamp_.touch();
  }
  // Whether a pattern preparation is still to be taken.
  bool patternPreparing() const { return patternPreparation_ != nullptr; }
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
  // "pagePatternImage" (PNG data, only with a pattern) and, for a bundle pattern, "pagePatternName" (its
  // name, read before the pixels), "pageTemplate", "pageSections", "pageItems" and "canvasSize". The
  // photo type is not archived: whoever saves the page saves it beside it.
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
  // Sets the fill to the frame pattern when there is one, else to the frame colour.
  void fillWithFrame(gfx::Context& context) const;
  // Takes the prepared pattern (see setPatternPreparation) when it is in, or waiting for it.
  void takePreparedPattern(bool wait);
  // One cell: the photo's place from `image`, its pixels from `pixels` (a scaled copy of it, or itself).
  void drawSectionWithImage(gfx::Context& context, int index, const gfx::ImagePtr& image,
                            const gfx::ImagePtr& pixels);
  // The photo of cell `index` to draw on screen in `context` (see drawImageForPageRect).
  gfx::ImagePtr screenPhoto(size_t index, const gfx::ImagePtr& image, const gfx::Context& context);
  // The shadow a PIP page's inset cells cast, for the frame shadow style.
  void drawInsetShadow(gfx::Context& context, double scale);
  // The page fitted and centred in an image of `size` over the background colour; its frame is the
  // card's frame (makePoastcardWithSize) when cardFrame is set, else the page's own (makeInstagramWithSize).
  gfx::ImagePtr makeFittedImageWithSize(gfx::Size size, const PhotoPaths* photoPaths, bool cardFrame);

  PhotoType photoType_ = PhotoType::Multi;
  gfx::Size canvasSize_;
  std::optional<std::string> root_;
  std::shared_ptr<QMTemplate> tmpl_;
  std::vector<std::shared_ptr<Section>> sections_;
  std::vector<std::shared_ptr<Balloon>> items_;
  FramePinking framePinking_ = FramePinking::None;
  FrameCorner frameCorner_ = FrameCorner::None;
  ShadowType frameShadow_ = ShadowType::None;
  std::optional<gfx::Color> bgColor_;
  std::optional<gfx::Color> frameColor_;
  gfx::ImagePtr patternImage_;
  std::optional<std::string> patternName_;  // of patternImage_, when it is a bundle pattern
  // The bundle pattern named patternName_, until its tile is taken into patternImage_.
  std::shared_ptr<FramePatternPreparation> patternPreparation_;
  ChangeStamp stamp_;  // of the page's own archived values
  PagePatternPtr patternRef_;
  double inFrameThickness_ = 0;
  double outFrameThickness_ = 0;
  double bottomFrameThickness_ = 0;
  std::optional<gfx::Path> pinkingRef_;
  std::optional<gfx::Path> frameRef_;
  gfx::Point posItemNew_;
  // The frame's edge glow as last drawn on screen.
  std::shared_ptr<const gfx::ShadowMask> screenEdgeGlow_;
  // Per cell, the copy of its photo that drawImageForPageRect draws, and the photo it was made from.
  struct ScreenPhoto {
    std::weak_ptr<const gfx::Image> source;
    gfx::ImagePtr copy;
  };
  std::vector<ScreenPhoto> screenPhotos_;
};

// Registers "Page", "Section", "Balloon" and the template classes, so that saved pages can be read.
// Registering again is harmless.
void registerPageArchiveClasses(core::ArchiveClassRegistry& registry = core::ArchiveClassRegistry::shared());

}  // namespace quilt
