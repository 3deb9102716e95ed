// The finished collage as one image: the page drawn into a bitmap of the output size, photos reloaded
// from their files at the resolution they cover.
#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#include "foundation/device_checks.h"
#include "foundation/enum_names.h"
#include "foundation/geometry_utilities.h"
#include "foundation/ui/image_helpers.h"
#include "foundation/ui/rect_arithmetic.h"
#include "model/page.h"
#include "platform/core/log.h"
#include "platform/core/ordered_parts.h"

namespace quilt {

namespace {

// Renderings lay the page out as the canvas does, with this inset on every side.
constexpr double kRenderInset = 10;
// The rim of an Instant print.
constexpr gfx::Color kInstantRim{0, 0, 0, 64.0 / 255.0};

// Pinking tiles of a rendering come out halfway between their screen size and the full scale-up.
double pinkingScaleFor(double outputWidth, double pageWidth) {
  return 1 - 0.5 * (outputWidth - pageWidth) / outputWidth;
}

bool fileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

void prepareRenderingContext(gfx::Context& context) {
  context.setInterpolationQuality(gfx::InterpolationQuality::High);
  context.setShouldAntialias(true);
}

}  // namespace

void Page::drawImagePageSizeWithImages(gfx::Context& context, gfx::Size pageSize,
                                       const PhotoPaths& photoPaths) {
  updateFramePathForPageSize(pageSize);
  // What each shown cell reloads: its photo's file at the size the cell covers in the output.
  struct Reload {
    std::string path;
    double width = 0, height = 0;
    bool filtered = false;
  };
  std::vector<std::optional<Reload>> reloads(sections_.size());
  for (size_t i = 0; i < sections_.size(); ++i) {
    const Section& section = *sections_[i];
    if (section.hideType() != HideType::Shown || !section.image()) continue;
    const int index = section.imageIndex();
    const std::string path = index >= 0 && static_cast<size_t>(index) < photoPaths.size()
                                 ? photoPaths[static_cast<size_t>(index)]
                                 : "";
    if (!fileExists(path)) continue;
    const gfx::Size sides =
        transformedRectSides(section.clipRect(), section.transform().concat(context.ctm()));
    reloads[i] = Reload{path, std::floor(sides.width), std::floor(sides.height),
                        section.effect() != PhotoEffect::None || section.enhance() != EnhanceLevel::None};
  }
  // The cells' photos are decoded on every processor at once (one photo per processor at most) and drawn
  // here, cell by cell in order, each released once drawn.
  size_t next = 0;
  core::makeInOrder(
      core::processorsAvailable(),
      [&]() -> std::optional<size_t> {
        return next < sections_.size() ? std::optional(next++) : std::nullopt;
      },
      [&](const size_t& i) -> gfx::ImagePtr {
        if (!reloads[i]) return nullptr;
        const Reload& reload = *reloads[i];
        if (!reload.filtered) return loadResizedImageFile(reload.path, reload.width, reload.height, 1);
        gfx::ImagePtr loaded = stairResizeImageFile(reload.path, reload.width, reload.height, 1);
        if (!loaded) return nullptr;
        auto filtered = sections_[i]->applyEffectToImage(loaded);
        return filtered ? std::move(*filtered) : nullptr;
      },
      [&](size_t&& i, gfx::ImagePtr&& photo) {
        logMemoryUsage(std::string("draw image"));
        Section& section = *sections_[i];
        if (reloads[i]) core::log("clip size (%.4f,%.4f)", reloads[i]->width, reloads[i]->height);
        if (!photo && section.hideType() == HideType::Shown && section.image()) {
          core::log("rendering with edit image");
          photo = section.drawingImage();
        }
        drawSectionPageSizeWithImage(context, static_cast<int>(i), photo);
      });
}

gfx::ImagePtr Page::makeImageWithEdgeSize(int edge, const PhotoPaths* photoPaths, bool forPNG) {
  if (edge < 1 || !tmpl_) return nullptr;
  setDirtyPath();
  const gfx::Rect page = calcPageRectWithInset(gfx::Rect({0, 0}, canvasSize_),
                                               {kRenderInset, kRenderInset, kRenderInset, kRenderInset});
  const double ratio = tmpl_->paperRatio();
  gfx::Size output = ratio > 1 ? gfx::Size{std::floor(edge / ratio), static_cast<double>(edge)}
                               : gfx::Size{static_cast<double>(edge), std::floor(ratio * edge)};
  if (page.size.width <= 0 || page.size.height <= 0 || output.width < 1 || output.height < 1) return nullptr;
  const double pinkingScale = pinkingScaleFor(output.width, page.size.width);
  core::log("make image size: (%.4f,%.4f) pinking scale: %.4f", output.width, output.height, pinkingScale);

  gfx::ImageContext bitmap(output, 1);
  gfx::Context& context = bitmap.context();
  prepareRenderingContext(context);
  const gfx::Size scale{output.width / page.size.width, output.height / page.size.height};
  context.save();
  context.scale(scale.width, scale.height);
  if (!forPNG) {
    context.setFillColor(bgColor_.value_or(gfx::Color::white()));
    context.fillRect(gfx::Rect({0, 0}, page.size));
  }
  updatePinkingPathByScalePageSize(pinkingScale, page.size);
  updateFramePathForPageSize(page.size);
  if (photoPaths)
    drawImagePageSizeWithImages(context, page.size, *photoPaths);
  else
    drawImagePageSize(context, page.size);
  drawFramePageSizeForExport(context, page.size, true);
  if (photoType_ == PhotoType::Instant) {
    context.restore();
    context.setStrokeColor(kInstantRim);
    context.setLineWidth(1);
    context.strokeRect(gfx::Rect({0, 0}, output));
    context.save();
    context.scale(scale.width, scale.height);
  }
  drawBalloonPageSizeSelectionForExport(context, page.size, -1, true);
  context.restore();
  gfx::ImagePtr image = bitmap.makeImage();
  setDirtyPath();
  return image;
}

gfx::ImagePtr Page::makeInstagramWithSize(gfx::Size size, const PhotoPaths* photoPaths) {
  return makeFittedImageWithSize(size, photoPaths, false);
}

gfx::ImagePtr Page::makePoastcardWithSize(gfx::Size size, const PhotoPaths* photoPaths) {
  return makeFittedImageWithSize(size, photoPaths, true);
}

gfx::ImagePtr Page::makeFittedImageWithSize(gfx::Size size, const PhotoPaths* photoPaths, bool cardFrame) {
  if (!tmpl_ || !(size.width >= 1 && size.height >= 1)) return nullptr;
  setDirtyPath();
  const gfx::Rect page = calcPageRectWithInset(gfx::Rect({0, 0}, canvasSize_),
                                               {kRenderInset, kRenderInset, kRenderInset, kRenderInset});
  if (page.size.width <= 0 || page.size.height <= 0) return nullptr;
  gfx::Rect fitted({0, 0}, page.size);
  aspectFitRect(fitted, gfx::Rect({0, 0}, size));
  const gfx::Rect card({0, 0}, size);
  // Only the page's own frame has a pinking edge to scale.
  if (!cardFrame)
    core::log("make image size: (%.4f,%.4f) pinking scale: %.4f", size.width, size.height,
              pinkingScaleFor(fitted.size.width, page.size.width));

  gfx::ImageContext bitmap(size, 1);
  gfx::Context& context = bitmap.context();
  prepareRenderingContext(context);
  context.setFillColor(bgColor_.value_or(gfx::Color::white()));
  context.fillRect(card);
  auto placePage = [&] {
    context.save();
    context.translate(fitted.origin.x, fitted.origin.y);
    context.scale(fitted.size.width / page.size.width, fitted.size.height / page.size.height);
  };
  placePage();
  if (photoPaths)
    drawImagePageSizeWithImages(context, page.size, *photoPaths);
  else
    drawImagePageSize(context, page.size);
  if (cardFrame)
    drawFrameForPostCardPaperRectCardRectForExport(context, fitted, card, true);
  else
    drawFramePageSizeForExport(context, page.size, true);
  if (photoType_ == PhotoType::Instant) {
    context.restore();
    context.setStrokeColor(kInstantRim);
    context.setLineWidth(1);
    context.strokeRect(fitted);
    placePage();
  }
  drawBalloonPageSizeSelectionForExport(context, page.size, -1, true);
  context.restore();
  gfx::ImagePtr image = bitmap.makeImage();
  setDirtyPath();
  return image;
}

void Page::drawFrameForPostCardPaperRectCardRectForExport(gfx::Context& context, const gfx::Rect& paperRect,
                                                          const gfx::Rect& cardRect, bool) {
  const gfx::Rect page = calcPageRectWithInset(gfx::Rect({0, 0}, canvasSize_),
                                               {kRenderInset, kRenderInset, kRenderInset, kRenderInset});
  if (page.size.width <= 0 || paperRect.size.width <= 0 || paperRect.size.height <= 0) return;
  const double scale = std::fabs(context.ctm().a);
  updatePinkingPathByScalePageSize(1.0, page.size);
  updateFramePathForPageSize(page.size);
  updatePattern();
  drawInsetShadow(context, scale);
  // The card rectangle in page coordinates: the page lies in paperRect at the page's own proportions.
  const double sx = page.size.width / paperRect.size.width, sy = page.size.height / paperRect.size.height;
  const gfx::Rect cardInPage((cardRect.origin.x - paperRect.origin.x) * sx,
                             (cardRect.origin.y - paperRect.origin.y) * sy, cardRect.size.width * sx,
                             cardRect.size.height * sy);
  context.save();
  fillWithFrame(context);
  gfx::Path card;
  card.addRect(cardInPage);
  context.beginPath();
  context.addPath(card);
  context.addPath(*frameRef_);
  context.fillPath(gfx::FillRule::EvenOdd);
  context.restore();
}

}  // namespace quilt
