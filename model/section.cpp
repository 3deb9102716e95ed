/*
 * Holds one collage cell's photo and how it is shown: the effect choice, the enhance level, flips,
 * transform, colour, overlay and hide mode. The filtered photo and the canvas textures are kept as
 * caches. Each mutator touches the change stamp and drops whichever caches its change makes stale.
 * drawingImage refilters lazily when the filtered photo is missing, while effect changes refilter
 * at once through effectChanged. encode and decode write and read the archived fields by key,
 * leaving photos and caches to be supplied after loading.
 */
#include "model/section.h"

#include <climits>

#include "foundation/app_values.h"
#include "foundation/effect_archive.h"
#include "foundation/enum_names.h"
#include "model/filters/effects.h"
#include "model/filters/filter_bitmap.h"
#include "model/page_archive_values.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/graphics/archive_values.h"
#include "platform/graphics/image_codecs.h"

namespace quilt {

Section::Section()
    : cellColor_(gfx::Color::white()),
      imageIndex_(-1),
      transform_(gfx::AffineTransform::scaling(1.05, 1.05)),
      overlayStrength_(0.9) {}

std::shared_ptr<Section> Section::section() {
  return std::make_shared<Section>();
}

std::shared_ptr<Section> Section::sectionWithSection(const Section& source) {
  auto copy = std::make_shared<Section>();
  copy->transform_ = source.transform_;
  copy->cellColor_ = source.cellColor_;
  copy->effect_ = source.effect_;
  copy->subEffect_ = source.subEffect_;
  copy->enhance_ = source.enhance_;
  copy->hFlip_ = source.hFlip_;
  copy->vFlip_ = source.vFlip_;
  copy->hideType_ = source.hideType_;
  copy->overlayType_ = source.overlayType_;
  copy->imageIndex_ = source.imageIndex_;
  copy->image_ = source.image_;
  copy->fxImage_ = source.fxImage_;
  copy->tex2D_ = source.tex2D_;
  copy->overlayColor_ = source.overlayColor_;
  copy->overlayStrength_ = source.overlayStrength_;
  return copy;
}

// Dropping both caches makes the next drawingImage filter the new photo. Because enhance survives,
// a set enhance level is applied to the new photo alone.
void Section::changeImage(gfx::ImagePtr image) {
  stamp_.touch();
  image_ = std::move(image);
  fxImage_.reset();
  tex2D_.reset();
  effect_ = PhotoEffect::None;
  subEffect_ = 0;
}

// A failed filter leaves fxImage_ null, so each later call retries the filter rather than caching
// the failure.
gfx::ImagePtr Section::drawingImage() {
  if (effect_ == PhotoEffect::None && enhance_ == EnhanceLevel::None) return image_;
  if (!fxImage_) applyEffect();
  return fxImage_;
}

// Without a photo this returns before touching fxImage_, so any earlier filtered photo stays.
void Section::applyEffect() {
  if (!image_) return;
  auto filtered = applyEffectSubEffectEnhanceToImage(effect_, subEffect_, enhance_, image_);
  if (!filtered) {
    core::log("Section: effect %d/%d with enhance %d failed: %s", enumIndex(effect_), subEffect_,
              enumIndex(enhance_), filtered.error().c_str());
    // Cleared so a photo filtered for the previous choice is not shown under the new one.
    fxImage_.reset();
    return;
  }
  fxImage_ = std::move(*filtered);
}

int Section::nextSubEffect(PhotoEffect effect) const {
  if (effect != effect_) return 0;
  return nextSubEffectIndex(effect_, subEffect_);
}

// This sets only the choice; the callers then refilter through effectChanged.
void Section::pickRandomEffect() {
  stamp_.touch();
  // One of the effects from "BW2" to "Magenta", the 23 that follow "None".
  effect_ = allEnumValues<PhotoEffect>()[static_cast<size_t>(1 + core::randomInt(23))];
  subEffect_ = hasSubEffects(effect_) ? static_cast<int>(core::randomInt(subEffectCount(effect_))) : 0;
}

// Filters eagerly. It does not touch the stamp, so each caller touches it first.
void Section::effectChanged() {
  applyEffect();
  tex2D_.reset();
}

// The stamp is touched before the early return, so tapping an effect without sub-effects still
// counts as a change.
void Section::loadEffect(PhotoEffect effect) {
  stamp_.touch();
  if (effect == effect_) {
    if (!hasSubEffects(effect)) return;
    subEffect_ = nextSubEffectIndex(effect_, subEffect_);
  } else {
    effect_ = effect;
    subEffect_ = 0;
    // Random is stored only briefly: the pick replaces it, so effect_ ends as a concrete effect.
    if (effect == PhotoEffect::Random) pickRandomEffect();
  }
  effectChanged();
}

// The stamp is touched even when the same choice returns early. Random re-picks every time.
void Section::loadEffectWithSubEffect(PhotoEffect effect, int subEffect) {
  stamp_.touch();
  if (effect == PhotoEffect::Random) {
    pickRandomEffect();
  } else {
    if (effect == effect_ && subEffect == subEffect_) return;
    effect_ = effect;
    subEffect_ = subEffect;
  }
  effectChanged();
}

// The stamp is touched before the equality check, so setting the same level still changes it.
void Section::changeEnhance(EnhanceLevel level) {
  stamp_.touch();
  if (level == enhance_) return;
  enhance_ = level;
  effectChanged();
}

// Only the overlay texture depends on these settings; the filtered photo and photo texture stay
// valid.
void Section::setOverlayTypeWithColor(CellOverlay type, std::optional<gfx::Color> color) {
  stamp_.touch();
  overlayType_ = type;
  overlayColor_ = color;
  overlay_.reset();
}

void Section::setOverlayType(CellOverlay type) {
  stamp_.touch();
  overlayType_ = type;
  overlay_.reset();
}

void Section::setOverlayStrength(double strength) {
  stamp_.touch();
  overlayStrength_ = strength;
  overlay_.reset();
}

// No cache is dropped, because the transform is applied at drawing time and not baked into the
// filtered photo.
void Section::resetTransform() {
  stamp_.touch();
  transform_ = gfx::AffineTransform::identity();
  hFlip_ = false;
  vFlip_ = false;
}

// The hide type is written as its enumeration index; the overlay and enhance are written by name.
void Section::encode(core::KeyedArchiver& archiver) const {
  gfx::encodeTransform(archiver, "transform", transform_);
  encodeOptionalColor(archiver, "cellColor", cellColor_);
  archiver.encodeBool("hFlip", hFlip_);
  archiver.encodeBool("vFlip", vFlip_);
  archiver.encodeInt("hideType", enumIndex(hideType_));
  encodeName(archiver, "cellOverlay", overlayType_);
  encodeOptionalColor(archiver, "cellOverlayColor", overlayColor_);
  archiver.encodeDouble("cellOverlayStrength", overlayStrength_);
  archiver.encodeInt("imageIndex", imageIndex_);
  encodeEffect(archiver, effect_, subEffect_, "effectType", "subEffectType");
  encodeName(archiver, "enhance", enhance_);
}

core::ArchiveResult<std::shared_ptr<Section>> Section::decode(const core::KeyedUnarchiver& u) {
  // Fields start at zero, not at a new cell's defaults: what an archive leaves out reads as zero.
  auto section = std::shared_ptr<Section>(new Section(EmptyTag{}));
  section->transform_ = gfx::AffineTransform::identity();

  auto transform = decodeTransformOr(u, "transform", gfx::AffineTransform::identity());
  if (!transform) return tl::unexpected(transform.error());
  section->transform_ = *transform;
  auto cellColor = decodeOptionalColor(u, "cellColor");
  if (!cellColor) return tl::unexpected(cellColor.error());
  section->cellColor_ = *cellColor;
  auto hFlip = decodeBoolOr(u, "hFlip", false);
  if (!hFlip) return tl::unexpected(hFlip.error());
  section->hFlip_ = *hFlip;
  auto vFlip = decodeBoolOr(u, "vFlip", false);
  if (!vFlip) return tl::unexpected(vFlip.error());
  section->vFlip_ = *vFlip;
  auto hideType = decodeIntOr(u, "hideType", 0, INT_MIN, INT_MAX);
  if (!hideType) return tl::unexpected(hideType.error());
  section->hideType_ = hideTypeFromStored(*hideType);

  auto overlay = decodeNamed(u, "cellOverlay", CellOverlay::None, CellOverlay::None);
  if (!overlay) return tl::unexpected(overlay.error());
  // Going through the setter also clears overlay_ and touches the stamp of the new section.
  section->setOverlayType(*overlay);
  auto overlayColor = decodeOptionalColor(u, "cellOverlayColor");
  if (!overlayColor) return tl::unexpected(overlayColor.error());
  section->overlayColor_ = *overlayColor;
  auto strength = decodeFiniteOr(u, "cellOverlayStrength", 0);
  if (!strength) return tl::unexpected(strength.error());
  section->setOverlayStrength(*strength);

  // A photo index below -1 means no photo as well.
  auto imageIndex = decodeIntOr(u, "imageIndex", 0, INT_MIN, INT_MAX);
  if (!imageIndex) return tl::unexpected(imageIndex.error());
  // Clamping maps, for example, -5 to -1, so every negative index reads as -1.
  section->imageIndex_ = std::max(*imageIndex, -1);
  // Writes the effect and sub-effect straight into the section's fields.
  decodeEffect(u, section->effect_, section->subEffect_, "effectType", "subEffectType");

  // Every enhance name reads back, "Contrast2" included; an unknown one reads as none.
  auto enhance = decodeNamed(u, "enhance", EnhanceLevel::None, EnhanceLevel::None);
  if (!enhance) return tl::unexpected(enhance.error());
  section->enhance_ = *enhance;
  return section;
}

ImageResult Section::applyEffectSubEffectEnhanceToImage(PhotoEffect effect, int subEffect,
                                                        EnhanceLevel enhance, const gfx::ImagePtr& image) {
  return filteredImage(image, effect, subEffect, enhance);
}

// With neither an effect nor an enhance level, the same pointer is returned, and a null photo
// becomes an error.
ImageResult Section::applyEffectToImage(const gfx::ImagePtr& image) const {
  if (effect_ == PhotoEffect::None && enhance_ == EnhanceLevel::None) {
    if (!image) return tl::unexpected(std::string("no photo"));
    return image;  // images are immutable, so the photo itself stands for a copy
  }
  return applyEffectSubEffectEnhanceToImage(effect_, subEffect_, enhance_, image);
}

ImageResult Section::drawingImageFromFile(const std::string& path) const {
  auto loaded = gfx::loadImageFile(path);
  // The error is prefixed with the path, for example "a.jpg: " followed by the loader's message.
  if (!loaded) return tl::unexpected(path + ": " + loaded.error());
  return applyEffectToImage(*loaded);
}

}  // namespace quilt
