// Drawing a page onto a context: photos, cell colours, vignettes, the frame with its pattern and shadow,
// and the items.
#include <algorithm>
#include <cmath>

#include "foundation/enum_names.h"
#include "foundation/geometry_utilities.h"
#include "model/frame_pattern_preparation.h"
#include "model/page.h"
#include "model/page_pattern.h"
#include "platform/core/log.h"

namespace quilt {

namespace {

// Vignette: clear inside this fraction of the cell's smaller side, full strength from the outer one on.
constexpr double kVignetteInner = 0.35;
constexpr double kVignetteOuter = 0.8;
// The faint grey glow along the page edge.
constexpr gfx::Color kEdgeGlow{0.3, 0.3, 0.3, 1};

bool isOuterShadow(ShadowType style) {
  return style >= ShadowType::Grow && style <= ShadowType::Copy;
}

}  // namespace

void Page::updatePattern(bool waitForPreparation) {
  takePreparedPattern(waitForPreparation);
  if (!patternImage_ || patternRef_) return;
  patternRef_ = std::make_shared<TiledPattern>(patternImage_);
}

void Page::takePreparedPattern(bool wait) {
  if (!patternPreparation_ || (!wait && !patternPreparation_->isReady())) return;
  const std::shared_ptr<const TiledPattern> prepared = patternPreparation_->pattern();
  patternPreparation_.reset();
  if (!prepared) {
    core::log("Page: pattern %s could not be loaded", patternName_ ? patternName_->c_str() : "");
    patternName_.reset();
    patternRef_.reset();
    stamp_.touch();
    return;
  }
  patternImage_ = prepared->tile();
  // The prepared object, with its tile resampled for the screen, is for the page it was prepared for,
  // drawn on the main thread; a drawing that waits may be a copy's on another thread, which makes its own.
  patternRef_ = wait ? nullptr : prepared;
}

void Page::drawSectionPageSizeWithImage(gfx::Context& context, int index, const gfx::ImagePtr& image) {
  drawSectionWithImage(context, index, image, image);
}

void Page::drawSectionWithImage(gfx::Context& context, int index, const gfx::ImagePtr& image,
                                const gfx::ImagePtr& pixels) {
  if (index < 0 || static_cast<size_t>(index) >= sections_.size()) return;
  Section& section = *sections_[static_cast<size_t>(index)];
  const gfx::Rect clip = section.clipRect();
  context.save();
  context.beginPath();
  context.addPath(section.clipRef());
  context.clip();
  context.setFillColor(section.cellColor().value_or(gfx::Color::clear()));
  context.fillRect(clip);
  if (section.hideType() == HideType::Shown && image) {
    context.save();
    gfx::Rect photo({0, 0}, image->size());
    coverRectWithSize(photo, clip);
    const gfx::Point centre = rectCenter(photo);
    context.translate(centre.x, centre.y);
    context.concat(section.transform());
    context.translate(-centre.x, -centre.y);
    context.drawImage(pixels, photo);
    context.restore();
    if (section.overlayType() != CellOverlay::None) {
      const gfx::Color colour = section.overlayColor().value_or(gfx::Color::black());
      gfx::Gradient gradient{{{0, colour.withAlpha(0)}, {1, colour.withAlpha(section.overlayStrength())}}};
      const double side = std::min(clip.size.width, clip.size.height);
      const gfx::Point centre = rectCenter(clip);
      context.drawRadialGradient(gradient, centre, kVignetteInner * side, centre, kVignetteOuter * side, true,
                                 true);
    }
  }
  context.restore();
}

void Page::drawImagePageSize(gfx::Context& context, gfx::Size pageSize) {
  updateFramePathForPageSize(pageSize);
  for (size_t i = 0; i < sections_.size(); ++i) {
    Section& section = *sections_[i];
    const gfx::ImagePtr image = section.hideType() == HideType::Shown ? section.drawingImage() : nullptr;
    drawSectionPageSizeWithImage(context, static_cast<int>(i), image);
  }
}

void Page::addShadowWithScale(gfx::Context& context, double scale) const {
  switch (frameShadow_) {
    case ShadowType::Grow:
    case ShadowType::InnerGrow:
      context.setShadow({0, 0}, 8 * scale, gfx::Color::black(1.0));
      break;
    case ShadowType::Side:
    case ShadowType::InnerSide:
      context.setShadow({5 * scale, 5 * scale}, 8 * scale, gfx::Color::black(0.7));
      break;
    case ShadowType::Copy:
    case ShadowType::InnerCopy:
      context.setShadow({5 * scale, 5 * scale}, 0, gfx::Color::black(0.5));
      break;
    default:
      break;
  }
  context.setFillColor(gfx::Color::black());
}

void Page::drawFramePageSizeForExport(gfx::Context& context, gfx::Size pageSize, bool forExport) {
  const double scale = forExport ? std::fabs(context.ctm().a) : 1.0;
  updatePinkingPathByScalePageSize(1.0, pageSize);
  updateFramePathForPageSize(pageSize);
  updatePattern(forExport);
  drawInsetShadow(context, scale);

  context.save();
  fillWithFrame(context);
  if (!forExport || framePinking_ != FramePinking::None) context.setShadow({0, 0}, 2, kEdgeGlow);
  gfx::Path outline = *pinkingRef_;
  outline.append(*frameRef_);
  if (forExport) {
    context.fillPath(outline, gfx::FillRule::EvenOdd);
  } else {
    // On screen the frame is drawn again with every change of the page: its glow, blurred once, is
    // kept until the outline, the fill or the place it is drawn at changes.
    context.fillPathKeepingShadow(outline, gfx::FillRule::EvenOdd, screenEdgeGlow_);
  }
  context.restore();
}

void Page::drawInsetShadow(gfx::Context& context, double scale) {
  if (photoType_ != PhotoType::PIP || frameShadow_ <= ShadowType::None || !pinkingRef_) return;
  // The inset photos (every cell after the first) cast the shadow, outside or inside themselves.
  auto addInsetCells = [&] {
    for (size_t i = 1; i < sections_.size(); ++i) context.addPath(sections_[i]->clipRef());
  };
  context.save();
  if (isOuterShadow(frameShadow_)) {
    context.beginPath();
    context.addPath(*pinkingRef_);
    addInsetCells();
    context.clip(gfx::FillRule::EvenOdd);
    addShadowWithScale(context, scale);
    context.beginPath();
    addInsetCells();
    context.fillPath();
  } else {
    context.beginPath();
    addInsetCells();
    context.clip();
    addShadowWithScale(context, scale);
    context.beginPath();
    context.addPath(*pinkingRef_);
    addInsetCells();
    context.fillPath(gfx::FillRule::EvenOdd);
  }
  context.restore();
}

void Page::fillWithFrame(gfx::Context& context) const {
  if (auto tiled = std::dynamic_pointer_cast<const TiledPattern>(patternRef_)) {
    // The device pixels one page point covers, the larger way where the two ways differ.
    const gfx::AffineTransform m = context.ctm();
    const double pixelsPerPoint = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    context.setFillPattern(tiled->tileForResolution(pixelsPerPoint), {0, 0});
  } else {
    context.setFillColor(frameColor_.value_or(gfx::Color::white()));
  }
}

void Page::drawBalloonPageSizeSelectionForExport(gfx::Context& context, gfx::Size, int, bool forExport) {
  for (const auto& item : items_)
    item->drawInRectContextWithRotateForExport(item->bodyRect(), context, true, forExport);
}

}  // namespace quilt
