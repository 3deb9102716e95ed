// One photo cell of a collage page.
//
// A section records which tray photo the cell shows and how (the photo's placement transform, effect,
// sub-effect and enhance level, with the filtered photo cached), the cell's colour, a vignette overlay and
// a hide mode. The page writes the cell's outline and clip paths and its clip rectangle into it when it
// lays the page out; the section itself knows nothing of page geometry and draws nothing.
//
// Cells are archived inside their page. The photo, the caches, the paths and the clip rectangle are not
// archived: after loading, the tray supplies the photos by imageIndex and the page rebuilds the geometry.
// Used on the main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <tl/expected.hpp>

#include "foundation/change_stamp.h"
#include "foundation/enum_names.h"
#include "platform/core/keyed_archive.h"
#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/image.h"
#include "platform/graphics/path.h"

namespace quilt {

// A photo uploaded for the page's on-screen OpenGL drawing. The canvas makes and reads these; a section
// only holds them as caches and drops them when what they show changes.
class CellTexture {
 public:
  virtual ~CellTexture() = default;
};
using CellTexturePtr = std::shared_ptr<const CellTexture>;

using ImageResult = tl::expected<gfx::ImagePtr, std::string>;

class Section : public core::Archivable {
 public:
  // A new cell: transform scaled by 1.05 (a new photo shows slightly enlarged), white, no effect, shown,
  // no photo (imageIndex -1), no overlay with strength 0.9.
  Section();
  static std::shared_ptr<Section> section();
  // A working copy: transform, colours, effect choice, flips, hide mode, overlay settings, image index, the
  // photo and its filtered photo and texture (shared: images are immutable). The overlay texture, the
  // paths and the clip rectangle are left for the page to rebuild.
  static std::shared_ptr<Section> sectionWithSection(const Section& source);

  // ---- Photo and effect operations ----

  // A new photo: the filtered photo and texture are dropped and the effect goes back to none (the enhance
  // level stays).
  void changeImage(gfx::ImagePtr image);
  // The photo as drawn: the photo itself without effect and enhance, else the filtered photo (made now
  // when not cached). Null without a photo or when the filter failed (logged).
  gfx::ImagePtr drawingImage();
  // Filters the photo with the current effect, sub-effect and enhance level into the cache; without a photo
  // it does nothing. A failure (an empty photo, no memory) is logged and leaves no filtered photo.
  void applyEffect();
  // The photo filtered with this cell's choice, or the same photo when there is no effect or enhance.
  ImageResult applyEffectToImage(const gfx::ImagePtr& image) const;
  // The file's photo filtered with this cell's choice.
  ImageResult drawingImageFromFile(const std::string& path) const;
  // The sub-effect the current effect steps to next; 0 when `effect` is not the current effect.
  int nextSubEffect(PhotoEffect effect) const;
  // The effect palette's tap: the current effect again steps its sub-effect (when it has several; else
  // nothing happens); another effect starts at its first sub-effect; "Random" picks one of the effects
  // from "BW2" to "Magenta" and one of its sub-effects. The photo is filtered again and the texture
  // dropped.
  void loadEffect(PhotoEffect effect);
  // Sets both ("Random" picks at random as loadEffect does, ignoring `subEffect`); the same choice again
  // does nothing.
  void loadEffectWithSubEffect(PhotoEffect effect, int subEffect);
  // A new enhance level filters the photo again and drops the texture.
  void changeEnhance(EnhanceLevel level);
  // The overlay settings; each change drops the overlay texture.
  void setOverlayTypeWithColor(CellOverlay type, std::optional<gfx::Color> color);
  void setOverlayType(CellOverlay type);
  void setOverlayStrength(double strength);
  // Identity transform, no flips.
  void resetTransform();

  // Runs the filter chain of the effect table on the photo (an effect outside the table gets the enhance
  // chain alone). Fails for a missing or empty photo.
  static ImageResult applyEffectSubEffectEnhanceToImage(PhotoEffect effect, int subEffect,
                                                        EnhanceLevel enhance, const gfx::ImagePtr& image);

  // ---- Fields ----

  // Changes with every change of what the cell archives or the photo it shows (not of its caches).
  uint64_t changeStamp() const { return stamp_.value(); }

  // Bounding box of the cell's visible (inset) polygon on the page; the photo is fitted into it.
  const gfx::Rect& clipRect() const { return clipRect_; }
  void setClipRect(const gfx::Rect& rect) { clipRect_ = rect; }
  // The cell's outline as drawn (inset by the gaps, corners shaped) and its clip polygon (the whole cell);
  // empty until the page lays the cell out.
  const gfx::Path& pathRef() const { return pathRef_; }
  void setPathRef(gfx::Path path) { pathRef_ = std::move(path); }
  const gfx::Path& clipRef() const { return clipRef_; }
  void setClipRef(gfx::Path path) { clipRef_ = std::move(path); }
  // Toggled each time the editor mirrors the photo; the mirroring itself is folded into the transform.
  bool hFlip() const { return hFlip_; }
  void setHFlip(bool flip) {
    hFlip_ = flip;
    stamp_.touch();
  }
  bool vFlip() const { return vFlip_; }
  void setVFlip(bool flip) {
    vFlip_ = flip;
    stamp_.touch();
  }
  // Shown shows the photo; any other value shows only the cell colour; HiddenFromFrame also takes the cell
  // out of the frame's holes.
  HideType hideType() const { return hideType_; }
  void setHideType(HideType type) {
    hideType_ = type;
    stamp_.touch();
  }
  const std::optional<gfx::Color>& cellColor() const { return cellColor_; }
  void setCellColor(std::optional<gfx::Color> color) {
    cellColor_ = color;
    stamp_.touch();
  }
  // Index of the tray photo shown; -1 for none.
  int imageIndex() const { return imageIndex_; }
  void setImageIndex(int index) {
    imageIndex_ = index;
    stamp_.touch();
  }
  const gfx::ImagePtr& image() const { return image_; }
  void setImage(gfx::ImagePtr image) {
    image_ = std::move(image);
    stamp_.touch();
  }
  // Cache: the photo with effect and enhance applied; null when stale.
  const gfx::ImagePtr& fxImage() const { return fxImage_; }
  void setFxImage(gfx::ImagePtr image) { fxImage_ = std::move(image); }
  // Caches of the canvas: the drawing photo's texture and the vignette's texture; null when stale.
  const CellTexturePtr& tex2D() const { return tex2D_; }
  void setTex2D(CellTexturePtr texture) { tex2D_ = std::move(texture); }
  const CellTexturePtr& overlay() const { return overlay_; }
  void setOverlay(CellTexturePtr texture) { overlay_ = std::move(texture); }
  // Placement of the photo inside the cell, applied about the centre of the photo's fitted rectangle.
  const gfx::AffineTransform& transform() const { return transform_; }
  void setTransform(const gfx::AffineTransform& transform) {
    transform_ = transform;
    stamp_.touch();
  }
  PhotoEffect effect() const { return effect_; }
  void setEffect(PhotoEffect effect) {
    effect_ = effect;
    stamp_.touch();
  }
  int subEffect() const { return subEffect_; }
  void setSubEffect(int subEffect) {
    subEffect_ = subEffect;
    stamp_.touch();
  }
  EnhanceLevel enhance() const { return enhance_; }
  void setEnhance(EnhanceLevel enhance) {
    enhance_ = enhance;
    stamp_.touch();
  }
  CellOverlay overlayType() const { return overlayType_; }
  const std::optional<gfx::Color>& overlayColor() const { return overlayColor_; }
  double overlayStrength() const { return overlayStrength_; }

  // ---- Archive ----

  // Keys "transform", "cellColor", "hFlip", "vFlip", "hideType", "cellOverlay", "cellOverlayColor",
  // "cellOverlayStrength", "imageIndex", "effectType", "subEffectType" and "enhance"; the overlay, effect
  // and enhance are written by name. Reading: an archive without the overlay keys gives no overlay with
  // strength 0, without "enhance" enhance 0; a missing transform reads as the identity. Names that are
  // not in their tables read as none (overlay, effect and enhance "None"); a hide type is kept as the number
  // it was archived as.
  std::string archiveClassName() const override { return "Section"; }
  void encode(core::KeyedArchiver& archiver) const override;
  static core::ArchiveResult<std::shared_ptr<Section>> decode(const core::KeyedUnarchiver& unarchiver);

 private:
  struct EmptyTag {};
  explicit Section(EmptyTag) {}
  void pickRandomEffect();
  void effectChanged();

  gfx::Rect clipRect_;
  gfx::Path pathRef_;
  gfx::Path clipRef_;
  bool hFlip_ = false;
  bool vFlip_ = false;
  HideType hideType_ = HideType::Shown;
  std::optional<gfx::Color> cellColor_;
  int imageIndex_ = 0;
  gfx::ImagePtr image_;
  gfx::ImagePtr fxImage_;
  CellTexturePtr tex2D_;
  CellTexturePtr overlay_;
  gfx::AffineTransform transform_{0, 0, 0, 0, 0, 0};
  PhotoEffect effect_ = PhotoEffect::None;
  int subEffect_ = 0;
  EnhanceLevel enhance_ = EnhanceLevel::None;
  CellOverlay overlayType_ = CellOverlay::None;
  std::optional<gfx::Color> overlayColor_;
  double overlayStrength_ = 0;
  ChangeStamp stamp_;  // of the archived values and the photo shown
};

}  // namespace quilt
