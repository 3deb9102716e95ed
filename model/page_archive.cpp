// Saving and reading pages.
#include <algorithm>
#include <cmath>

#include "foundation/enum_names.h"
#include "model/page.h"
#include "model/page_archive_values.h"
#include "model/page_pattern.h"
#include "model/template/template_archive.h"
#include "platform/core/log.h"
#include "platform/graphics/archive_values.h"
#include "platform/graphics/image_codecs.h"
#include "platform/graphics/png_header.h"

namespace quilt {

namespace {

constexpr double kCanvasInset = 10;

bool hasArea(const gfx::Rect& rect) {
  return rect.size.width > 0 && rect.size.height > 0;
}

}  // namespace

void Page::encode(core::KeyedArchiver& archiver) const {
  if (root_) archiver.encodeString("root", *root_);
  encodeName(archiver, "framePinking", framePinking_);
  encodeName(archiver, "frameCorner", frameCorner_);
  encodeName(archiver, "frameShadow", frameShadow_);
  archiver.encodeDouble("pageInFrameThickness", inFrameThickness_);
  archiver.encodeDouble("pageOutFrameThickness", outFrameThickness_);
  archiver.encodeDouble("pageBottomFrameThickness", bottomFrameThickness_);
  encodeOptionalColor(archiver, "pageBackgroundColor", bgColor_);
  encodeOptionalColor(archiver, "pageFrameColor", frameColor_);
  // The pattern's pixels as PNG data, which every reader of pages takes; a bundle pattern's name beside
  // them, so that this program takes the bundle's own tile again. A bundle pattern's PNG data are its
  // file's: its large tile is not encoded at every save, and the data are there while the tile is still
  // being read on a worker. An empty pattern could not be read back (and would cost the whole page), so
  // it is left out.
  std::optional<core::Data> patternPNG;
  if (patternName_) patternPNG = framePatternFileData(*patternName_);
  if (!patternPNG && patternImage_ && patternImage_->pixelWidth() > 0 && patternImage_->pixelHeight() > 0) {
    auto png = gfx::encodePNG(*patternImage_);
    if (png)
      patternPNG = std::move(*png);
    else
      core::log("Page: the frame pattern's pixels are not saved: %s", png.error().c_str());
  }
  if (patternPNG) archiver.encodeData("pagePatternImage", std::move(*patternPNG));
  if (patternName_) archiver.encodeString("pagePatternName", *patternName_);
  if (tmpl_) archiver.encodeObject("pageTemplate", *tmpl_);
  archiver.encodeObjectArray("pageSections", sections_);
  archiver.encodeObjectArray("pageItems", items_);
  gfx::encodeSize(archiver, "canvasSize", canvasSize_);
}

core::ArchiveResult<std::shared_ptr<Page>> Page::decode(const core::KeyedUnarchiver& unarchiver) {
  return decodeOnCanvas(unarchiver, deviceCanvasSize());
}

core::ArchiveResult<std::shared_ptr<Page>> Page::decodeOnCanvas(const core::KeyedUnarchiver& u,
                                                                gfx::Size canvas) {
  auto page = std::shared_ptr<Page>(new Page());
  page->canvasSize_ = canvas;

  auto root = decodeOptionalString(u, "root");
  if (!root) return tl::unexpected(root.error());
  page->root_ = std::move(*root);

  // Styles whose names are not in their tables read as "None", so that no table is ever indexed with them.
  auto pinking = decodeNamed(u, "framePinking", FramePinking::None, FramePinking::None);
  if (!pinking) return tl::unexpected(pinking.error());
  page->setFramePinking(*pinking);
  auto corner = decodeNamed(u, "frameCorner", FrameCorner::None, FrameCorner::None);
  if (!corner) return tl::unexpected(corner.error());
  page->setFrameCorner(*corner);
  auto shadow = decodeNamed(u, "frameShadow", ShadowType::None, ShadowType::None);
  if (!shadow) return tl::unexpected(shadow.error());
  page->frameShadow_ = *shadow;

  auto inThickness = decodeFiniteOr(u, "pageInFrameThickness", 0);
  if (!inThickness) return tl::unexpected(inThickness.error());
  page->inFrameThickness_ = *inThickness;
  auto outThickness = decodeFiniteOr(u, "pageOutFrameThickness", 0);
  if (!outThickness) return tl::unexpected(outThickness.error());
  page->outFrameThickness_ = *outThickness;
  auto bottomThickness = decodeFiniteOr(u, "pageBottomFrameThickness", 0);
  if (!bottomThickness) return tl::unexpected(bottomThickness.error());
  page->bottomFrameThickness_ = *bottomThickness;

  auto bgColor = decodeOptionalColor(u, "pageBackgroundColor");
  if (!bgColor) return tl::unexpected(bgColor.error());
  page->bgColor_ = *bgColor;
  auto frameColor = decodeOptionalColor(u, "pageFrameColor");
  if (!frameColor) return tl::unexpected(frameColor.error());
  page->frameColor_ = *frameColor;

  // A bundle pattern's name is read first: the bundle's own tile is taken when this version has it. The
  // pixels saved beside it (or alone, by files of the older format) are read otherwise; a pattern with
  // neither leaves the frame plain rather than losing the page.
  bool patternTaken = false;
  if (u.containsValueForKey("pagePatternName")) {
    auto name = u.decodeString("pagePatternName");
    if (!name) return tl::unexpected(name.error());
    if (!isFramePatternName(*name))
      return tl::unexpected(u.keyPath("pagePatternName") + ": \"" + *name + "\" is no pattern name");
    patternTaken = page->setPattern(*name);
    if (!patternTaken) core::log("Page: the saved frame pattern %s is not in the bundle", name->c_str());
  }
  if (!patternTaken && u.containsValueForKey("pagePatternImage")) {
    auto png = u.decodeData("pagePatternImage");
    if (!png) return tl::unexpected(png.error());
    const auto size = gfx::pngHeaderSize(png->data(), png->size());
    if (!size) return tl::unexpected(u.keyPath("pagePatternImage") + ": not PNG data");
    if (size->width > kMaxArchivedPatternEdge || size->height > kMaxArchivedPatternEdge)
      return tl::unexpected(u.keyPath("pagePatternImage") + ": a tile of " + std::to_string(size->width) +
                            " x " + std::to_string(size->height) + " pixels, larger than a pattern's");
    auto image = gfx::decodeImage(png->data(), png->size());
    if (!image) return tl::unexpected(u.keyPath("pagePatternImage") + ": " + image.error());
    page->patternImage_ = framePatternTile(*image);
    if (!page->patternImage_) return tl::unexpected(u.keyPath("pagePatternImage") + ": an empty image");
  }

  auto tmpl = u.decodeObject<QMTemplate>("pageTemplate");
  if (!tmpl) return tl::unexpected(tmpl.error());
  page->tmpl_ = std::move(*tmpl);
  auto sections =
      u.decodeObjectArray<Section>("pageSections", static_cast<size_t>(std::max(page->tmpl_->numPhoto(), 0)));
  if (!sections) return tl::unexpected(sections.error());
  // Every cell of the template is drawn from its section, so the counts must agree.
  if (sections->size() != static_cast<size_t>(page->tmpl_->numPhoto()))
    return tl::unexpected(u.keyPath("pageSections") + ": " + std::to_string(sections->size()) +
                          " cells for a template of " + std::to_string(page->tmpl_->numPhoto()));
  page->sections_ = std::move(*sections);
  const char* itemsKey = u.containsValueForKey("pageItems") ? "pageItems" : "pageBalloons";
  if (u.containsValueForKey(itemsKey)) {
    auto items = u.decodeObjectArray<Balloon>(itemsKey, kMaxItems);
    if (!items) return tl::unexpected(items.error());
    page->items_ = std::move(*items);
  }

  if (u.containsValueForKey("canvasSize")) {
    auto archivedCanvas = gfx::decodeSize(u, "canvasSize");
    if (!archivedCanvas) return tl::unexpected(archivedCanvas.error());
    if (*archivedCanvas != canvas) page->rescaleItems(*archivedCanvas);
  }
  return page;
}

void Page::rescaleItems(gfx::Size archivedCanvas) {
  const gfx::EdgeInsets insets{kCanvasInset, kCanvasInset, kCanvasInset, kCanvasInset};
  const gfx::Rect from = calcPageRectWithInset(gfx::Rect({0, 0}, archivedCanvas), insets);
  const gfx::Rect to = calcPageRectWithInset(gfx::Rect({0, 0}, canvasSize_), insets);
  if (!hasArea(from) || !hasArea(to)) {
    core::log("Page: items kept as saved: no page fits the canvas %gx%g", archivedCanvas.width,
              archivedCanvas.height);
    return;
  }
  const double sx = to.size.width / from.size.width, sy = to.size.height / from.size.height;
  // The whole item follows its body: tail end, text rect and font size too.
  for (auto& item : items_) item->rescaleBy(sx, sy);
}

void registerPageArchiveClasses(core::ArchiveClassRegistry& registry) {
  registerTemplateArchiveClasses(registry);
  registry.add<Page>("Page");
  registry.add<Section>("Section");
  registry.add<Balloon>("Balloon");
}

}  // namespace quilt
