// The editor canvas's drawing of a page: photos through OpenGL ES 1.1 (or cairo without it), the
// selection outlines and handles, and the hit tests of touches.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "foundation/app_values.h"
#include "foundation/geometry_utilities.h"
#include "foundation/ui/image_helpers.h"
#include "model/page.h"
#include "model/texture/buffer_projection.h"
#include "model/texture/cell_texture_cache.h"
#include "model/texture/texel_preparation.h"
#include "platform/gl/gles.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image_ops.h"

namespace quilt {

namespace {

constexpr double kHandleBox = 26;
constexpr double kItemHandleBox = 30;
// Item handles sit this far outside the body's corners.
constexpr double kItemHandleOffset = 6;
constexpr double kSelectionLineWidth = 4;
constexpr double kVignetteInner = 0.35;
constexpr double kVignetteOuter = 0.8;
// Photo textures whose texels are made on workers at once, at most (see glDrawImageForPageRect).
constexpr int kTexelPreparationsAtOnce = 4;

// Draws a texture into rect of the page's y-down coordinates: textures draw y-up, so the drawing is
// turned upside down about the rect's centre first.
void drawTextureUpright(const CCTexture2D& texture, const gfx::Rect& rect) {
  const gfx::Point centre = rectCenter(rect);
  glPushMatrix();
  glTranslatef(static_cast<float>(centre.x), static_cast<float>(centre.y), 0);
  glScalef(1, -1, 1);
  glTranslatef(static_cast<float>(-centre.x), static_cast<float>(-centre.y), 0);
  texture.drawInRect(rect);
  glPopMatrix();
}

void fillTriangles(const std::vector<gfx::Point>& points, int mode, const gfx::Color& colour) {
  std::vector<GLfloat> vertices;
  vertices.reserve(points.size() * 2);
  for (const gfx::Point& p : points) {
    vertices.push_back(static_cast<GLfloat>(p.x));
    vertices.push_back(static_cast<GLfloat>(p.y));
  }
  glColor4f(static_cast<GLfloat>(colour.r), static_cast<GLfloat>(colour.g), static_cast<GLfloat>(colour.b),
            1);
  // No texture coordinates go with these vertices: the array must not be read.
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(2, GL_FLOAT, 0, vertices.data());
  glDrawArrays(static_cast<GLenum>(mode), 0, static_cast<GLsizei>(points.size()));
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void multiplyAffine(const gfx::AffineTransform& t) {
  const GLfloat matrix[16] = {static_cast<GLfloat>(t.a),
                              static_cast<GLfloat>(t.b),
                              0,
                              0,
                              static_cast<GLfloat>(t.c),
                              static_cast<GLfloat>(t.d),
                              0,
                              0,
                              0,
                              0,
                              1,
                              0,
                              static_cast<GLfloat>(t.tx),
                              static_cast<GLfloat>(t.ty),
                              0,
                              1};
  glMultMatrixf(matrix);
}

// Sets up a drawing of the page into pageRect of the canvas (y down, in points): the buffer cleared to
// the background colour, the model-view matrix pushed. endPageDrawing pops it.
void beginPageDrawing(const gl::Renderer& renderer, const gfx::Rect& pageRect, const gfx::Color& background) {
  loadBufferProjection(renderer);
  glClearColor(static_cast<GLfloat>(background.r), static_cast<GLfloat>(background.g),
               static_cast<GLfloat>(background.b), 1);
  glClear(GL_COLOR_BUFFER_BIT);

  double height = renderer.bufferHeight;
  if (renderer.retina) {
    glScalef(2, 2, 1);
    height /= 2;
  }
  glPushMatrix();
  glTranslatef(0, static_cast<GLfloat>(height), 0);
  glScalef(1, -1, 1);
  glTranslatef(static_cast<GLfloat>(pageRect.origin.x), static_cast<GLfloat>(pageRect.origin.y), 0);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void endPageDrawing() {
  glPopMatrix();
  glDepthFunc(GL_LEQUAL);
}

// The cell's colour writes depth inside the cell only; what follows passes on equal depth alone.
void fillCell(const std::vector<gfx::Point>& triangles, int mode, const gfx::Color& colour) {
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_TEXTURE_2D);
  glDepthFunc(GL_ALWAYS);
  fillTriangles(triangles, mode, colour);
  glEnable(GL_TEXTURE_2D);
  glDepthFunc(GL_EQUAL);
}

// The photo's mipmapped texture over photo (the cell's clip rect covered), turned by the cell's transform
// about its centre.
void drawCellPhoto(const CCTexture2D& texture, const gfx::Rect& photo,
                   const gfx::AffineTransform& transform) {
  const gfx::Point centre = rectCenter(photo);
  glPushMatrix();
  glTranslatef(static_cast<GLfloat>(centre.x), static_cast<GLfloat>(centre.y), 0);
  multiplyAffine(transform);
  glTranslatef(static_cast<GLfloat>(-centre.x), static_cast<GLfloat>(-centre.y), 0);
  glColor4f(1, 1, 1, 1);
  texture.setAntiAliasMipmapTexParameters();
  drawTextureUpright(texture, photo);
  glPopMatrix();
}

void drawCellVignette(const CCTexture2D& texture, const gfx::Rect& clip) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  texture.setAntiAliasTexParameters();
  drawTextureUpright(texture, clip);
  glDisable(GL_BLEND);
}

gfx::ImagePtr vignetteImage(const Section& section) {
  const gfx::Color colour = *section.overlayColor();
  gfx::Gradient gradient{{{0, colour.withAlpha(0)}, {1, colour.withAlpha(section.overlayStrength())}}};
  return radialGradientImage(section.clipRect().size, gradient, kVignetteInner, kVignetteOuter);
}

}  // namespace

std::vector<int> Page::glDrawImageForPageRect(const gl::Renderer& renderer, const gfx::Rect& pageRect,
                                              TextureBudget* budget) {
  std::vector<int> undrawn;
  if (budget) budget->texturesPending = false;
  int texturesMade = 0;
  double textureSeconds = 0;
  const auto mayMakeTexture = [&] {
    if (!budget || texturesMade == 0 || textureSeconds < budget->seconds) return true;
    budget->texturesPending = true;
    return false;
  };
  // With a budget, photo textures have their texels made on a worker, a few cells at a time so that
  // texels waiting for their upload hold little memory; the drawing uploads those that are in.
  int preparing = 0;
  size_t waiting = 0;  // cells showing a photo without its texture yet
  if (budget)
    for (const auto& section : sections_) {
      const bool inPreparation = texelPreparationInCache(section->tex2D()) != nullptr;
      if (inPreparation) ++preparing;
      if (section->hideType() == HideType::Shown && section->image() && (!section->tex2D() || inPreparation))
        ++waiting;
    }
  const bool manyWaiting = budget && waiting >= budget->texelsOnWorkerFromWaitingCells;
  const unsigned maxSide = CCTexture2D::textureSideLimit(renderer.maxTextureSize);
  const auto timeTextureMaking = [&](const auto& make) {
    const auto began = std::chrono::steady_clock::now();
    make();
    ++texturesMade;
    textureSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  };
  updateFramePathForPageSize(pageRect.size);
  const gfx::Rect area = calcImageRect(gfx::Rect({0, 0}, pageRect.size));

  beginPageDrawing(renderer, pageRect, bgColor_.value_or(gfx::Color::white()));

  const int cells = tmpl_ ? static_cast<int>(std::min(tmpl_->sections().size(), sections_.size())) : 0;
  std::vector<gfx::Point> triangles;
  for (int i = 0; i < cells; ++i) {
    Section& section = *sections_[static_cast<size_t>(i)];
    triangles.clear();
    const int mode = tmpl_->triangleTypeAndPointsAtSection(triangles, i);
    mapUnitPointsToRect(triangles, area);

    fillCell(triangles, mode, section.cellColor().value_or(gfx::Color::clear()));

    if (section.hideType() != HideType::Shown || !section.image()) continue;
    const gfx::ImagePtr image = section.drawingImage();
    const bool onWorker = budget && image &&
                          (manyWaiting || static_cast<size_t>(image->pixelWidth()) *
                                                  static_cast<size_t>(image->pixelHeight()) >=
                                              budget->texelsOnWorkerFromPixels);
    if (onWorker && !section.tex2D()) {
      // Uploaded by a drawing after the worker says the texels are in.
      if (preparing >= kTexelPreparationsAtOnce) continue;
      section.setTex2D(TexelPreparation::start(image, maxSide, budget->texelsReady));
      ++preparing;
      continue;
    }
    if (const auto texels = texelPreparationInCache(section.tex2D())) {
      if (!texels->isReady() || !mayMakeTexture()) continue;
      timeTextureMaking([&] { section.setTex2D(texels->upload()); });
      --preparing;
    } else if (!section.tex2D()) {
      if (!mayMakeTexture()) continue;
      timeTextureMaking([&] {
        section.setTex2D(makeCellTexture(image, renderer.maxTextureSize));
        if (auto made = textureInCache(section.tex2D())) made->generateMipmap();
      });
    }
    const auto texture = textureInCache(section.tex2D());
    if (!texture || !image) {
      undrawn.push_back(i);
      continue;
    }
    gfx::Rect photo({0, 0}, image->size());
    coverRectWithSize(photo, section.clipRect());
    drawCellPhoto(*texture, photo, section.transform());

    if (section.overlayType() == CellOverlay::None || !section.overlayColor()) continue;
    if (!section.overlay()) {
      if (!mayMakeTexture()) continue;
      timeTextureMaking(
          [&] { section.setOverlay(makeCellTexture(vignetteImage(section), renderer.maxTextureSize)); });
    }
    const auto vignette = textureInCache(section.overlay());
    if (!vignette) {
      undrawn.push_back(i);
      continue;
    }
    drawCellVignette(*vignette, section.clipRect());
  }
  endPageDrawing();
  return undrawn;
}

void Page::glWarmUp(const gl::Renderer& renderer) {
  // A cell of each kind the canvas draws: its colour, a mipmapped photo and a vignette over it, with the
  // drawing state and texture kinds of a real page. The page drawn next clears it all.
  constexpr double kSide = 64;
  beginPageDrawing(renderer, gfx::Rect(0, 0, kSide, kSide), gfx::Color::white());
  const gfx::Rect cell(0, 0, kSide, kSide);
  std::vector<gfx::Point> corners = {
      cell.origin, {cell.maxX(), cell.minY()}, {cell.minX(), cell.maxY()}, {cell.maxX(), cell.maxY()}};
  fillCell(corners, GL_TRIANGLE_STRIP, gfx::Color::black());
  gfx::ImageContext photo(cell.size, 1, true);
  auto photoTexture = makeCellTexture(photo.takeImage(), renderer.maxTextureSize);
  if (auto texture = textureInCache(photoTexture)) {
    texture->generateMipmap();
    drawCellPhoto(*texture, cell, gfx::AffineTransform());
  }
  const gfx::Gradient gradient{{{0, gfx::Color::black(0)}, {1, gfx::Color::black(0.5)}}};
  auto vignetteTexture = makeCellTexture(
      radialGradientImage(cell.size, gradient, kVignetteInner, kVignetteOuter), renderer.maxTextureSize);
  if (auto texture = textureInCache(vignetteTexture)) drawCellVignette(*texture, cell);
  endPageDrawing();
  glFinish();
}

void Page::drawImageForPageRect(gfx::Context& context, const gfx::Rect& pageRect) {
  context.save();
  context.setFillColor(bgColor_.value_or(gfx::Color::white()).withAlpha(1));
  context.fillRect(context.clipBoundingBox());
  context.translate(pageRect.origin.x, pageRect.origin.y);
  updateFramePathForPageSize(pageRect.size);
  screenPhotos_.resize(sections_.size());
  for (size_t i = 0; i < sections_.size(); ++i) {
    Section& section = *sections_[i];
    const gfx::ImagePtr image = section.hideType() == HideType::Shown ? section.drawingImage() : nullptr;
    drawSectionWithImage(context, static_cast<int>(i), image, screenPhoto(i, image, context));
  }
  context.restore();
}

namespace {

// A copy is made when the photo shows at under this share of its pixels: above it cairo's filter reads
// the photo straight (bilinear), below it every pixel drawn averages a block of the photo's, which costs
// several times more than the whole copy does once.
constexpr double kCopyBelowShare = 0.75;
// A copy is made this much larger than needed, so that small changes of the shown size (a pinch) keep it.
constexpr double kCopyHeadroom = 1.1;

// The photo's pixel size upright.
gfx::Size uprightPixels(const gfx::Image& image) {
  return {image.size().width * image.scale(), image.size().height * image.scale()};
}

// How many device pixels per photo pixel the cell's photo shows at, along its longer side.
double shownShare(const gfx::Image& image, const gfx::Rect& photo, const gfx::AffineTransform& cellTransform,
                  const gfx::AffineTransform& ctm) {
  const double scale = std::sqrt(std::fabs(cellTransform.concat(ctm).determinant()));
  const gfx::Size pixels = uprightPixels(image);
  const double longer = std::max(pixels.width, pixels.height);
  return longer > 0 ? std::max(photo.size.width, photo.size.height) * scale / longer : 1;
}

}  // namespace

gfx::ImagePtr Page::screenPhoto(size_t index, const gfx::ImagePtr& image, const gfx::Context& context) {
  ScreenPhoto& kept = screenPhotos_[index];
  if (!image) {
    kept = {};
    return image;
  }
  const Section& section = *sections_[index];
  gfx::Rect photo({0, 0}, image->size());
  coverRectWithSize(photo, section.clipRect());
  const double share = shownShare(*image, photo, section.transform(), context.ctm());
  if (!std::isfinite(share) || share >= kCopyBelowShare) return image;
  // The copy stays while it is at least the shown size and not so much larger that it needs averaging.
  const gfx::Size pixels = uprightPixels(*image);
  if (kept.copy && kept.source.lock() == image) {
    const double copyShare =
        std::max(kept.copy->pixelWidth(), kept.copy->pixelHeight()) / std::max(pixels.width, pixels.height);
    if (copyShare >= share && share >= copyShare * kCopyBelowShare) return kept.copy;
  }
  const double copyShare = std::min(1.0, share * kCopyHeadroom);
  const int width = std::max(1, static_cast<int>(std::ceil(pixels.width * copyShare)));
  const int height = std::max(1, static_cast<int>(std::ceil(pixels.height * copyShare)));
  gfx::ImagePtr copy = gfx::scaledImage(*image, width, height, image->scale() * copyShare);
  if (!copy) return image;
  kept = {image, copy};
  return copy;
}

void Page::drawSelectionPageSizeSectionMoving(gfx::Context& context, gfx::Size pageSize, int index,
                                              bool moving) {
  if (index < 0 || static_cast<size_t>(index) >= sections_.size()) return;
  updateFramePathForPageSize(pageSize);
  context.save();
  context.setStrokeColor(gfx::Color{1, 0, 0, moving ? 0.5 : 1.0});
  context.setLineWidth(kSelectionLineWidth);
  context.strokePath(sections_[static_cast<size_t>(index)]->pathRef());
  context.restore();
}

void Page::drawSelectionPageSizeBalloonHitTypeMoving(gfx::Context& context, gfx::Size, int index,
                                                     std::optional<ItemHitType>, bool) {
  if (index < 0 || static_cast<size_t>(index) >= items_.size()) return;
  const Balloon& item = *items_[static_cast<size_t>(index)];
  const gfx::Rect body = item.bodyRect();
  const gfx::Point centre = rectCenter(body);
  context.save();
  if (item.canRotate() && item.angle() != 0) {
    context.translate(centre.x, centre.y);
    context.rotate(item.angle());
    context.translate(-centre.x, -centre.y);
  }
  context.setLineWidth(3);
  auto dot = [&](gfx::Point at) {
    gfx::Path circle;
    circle.addEllipseInRect(rectCenteredAtPoint(at, {13, 13}));
    context.setFillColor(gfx::Color{1, 0, 0, 1});
    context.setStrokeColor(gfx::Color::black());
    context.beginPath();
    context.addPath(circle);
    context.drawPath(gfx::DrawMode::FillStroke);
  };
  auto handleImage = [&](int which, gfx::Point at) {
    const gfx::ImagePtr image = handleImageAtIndex(which);
    if (image)
      context.drawImage(image, rectCenteredAtPoint(at, image->size()));
    else
      dot(at);
  };
  const double minX = body.origin.x, minY = body.origin.y;
  const double maxX = minX + body.size.width, maxY = minY + body.size.height;
  const double o = kItemHandleOffset;
  handleImage(0, {minX - o, minY - o});
  if (item.canRotate())
    handleImage(1, {maxX + o, minY - o});
  else
    dot({maxX + o, minY - o});
  dot({maxX + o, maxY + o});
  dot({minX - o, maxY + o});
  if (item.tailType() != BalloonTailType::None)
    dot({centre.x + item.tailOffset().x, centre.y + item.tailOffset().y});
  context.restore();
}

int Page::testHandlePageSize(gfx::Point point, gfx::Size pageSize) const {
  if (!tmpl_) return -1;
  const gfx::Rect area = calcImageRect(gfx::Rect({0, 0}, pageSize));
  const std::vector<QMVertex> handles = tmpl_->handles();
  const std::vector<int> indexes = tmpl_->handleIndexes();
  for (size_t k = 0; k < handles.size() && k < indexes.size(); ++k) {
    gfx::Point at[1] = {handles[k].position()};
    mapUnitPointsToRect(at, area);
    if (pointInRectInclusive(point, rectCenteredAtPoint(at[0], {kHandleBox, kHandleBox}))) return indexes[k];
  }
  return -1;
}

int Page::testPointInSectionPageSize(gfx::Point point, gfx::Size pageSize) const {
  if (!tmpl_) return -1;
  const gfx::Rect area = calcImageRect(gfx::Rect({0, 0}, pageSize));
  std::vector<gfx::Point> polygon;
  for (int i = static_cast<int>(tmpl_->sections().size()) - 1; i >= 0; --i) {
    polygon.clear();
    tmpl_->countAndPointsAtSection(polygon, i);
    mapUnitPointsToRect(polygon, area);
    if (pointInPolygon(point, polygon)) return i;
  }
  return -1;
}

namespace {

bool boxHolds(const gfx::Rect& box, gfx::Point p) {
  return p.x >= box.origin.x && p.x < box.origin.x + box.size.width && p.y >= box.origin.y &&
         p.y < box.origin.y + box.size.height;
}

}  // namespace

std::optional<ItemHitType> Page::testBalloonForPointPageSizeDetail(const Balloon& item, gfx::Point point,
                                                                   gfx::Size, bool detail) {
  const gfx::Rect body = item.bodyRect();
  const gfx::Point centre = rectCenter(body);
  if (item.canRotate() && item.angle() != 0) {
    // Test in the item's unrotated frame.
    const gfx::AffineTransform unturn = gfx::AffineTransform::translation(-centre.x, -centre.y)
                                            .concat(gfx::AffineTransform::rotation(-item.angle()))
                                            .concat(gfx::AffineTransform::translation(centre.x, centre.y));
    point = unturn.apply(point);
  }
  if (detail) {
    const double minX = body.origin.x, minY = body.origin.y;
    const double maxX = minX + body.size.width, maxY = minY + body.size.height;
    const double o = kItemHandleOffset;
    const gfx::Size box{kItemHandleBox, kItemHandleBox};
    if (item.tailType() != BalloonTailType::None &&
        boxHolds(rectCenteredAtPoint({centre.x + item.tailOffset().x, centre.y + item.tailOffset().y}, box),
                 point))
      return ItemHitType::Tail;
    const gfx::Rect topRight = item.canRotate() ? gfx::Rect(maxX - 15, minY - 25, 40, 40)
                                                : rectCenteredAtPoint({maxX + o, minY - o}, box);
    if (boxHolds(topRight, point)) return ItemHitType::TopRight;
    if (boxHolds(rectCenteredAtPoint({maxX + o, maxY + o}, box), point)) return ItemHitType::BottomRight;
    if (boxHolds(rectCenteredAtPoint({minX - o, maxY + o}, box), point)) return ItemHitType::BottomLeft;
    if (boxHolds(rectCenteredAtPoint({minX - o, minY - o}, box), point)) return ItemHitType::TopLeft;
  }
  if (boxHolds(body, point)) return ItemHitType::Body;
  return std::nullopt;
}

std::optional<ItemHit> Page::testPointInBalloonPageSizeSelectionDetail(gfx::Point point, gfx::Size pageSize,
                                                                       int selection, bool detail) const {
  if (selection >= 0 && static_cast<size_t>(selection) < items_.size()) {
    const std::optional<ItemHitType> type =
        testBalloonForPointPageSizeDetail(*items_[static_cast<size_t>(selection)], point, pageSize, detail);
    if (type && *type != ItemHitType::Body) return ItemHit{selection, *type};
  }
  for (int i = static_cast<int>(items_.size()) - 1; i >= 0; --i) {
    const std::optional<ItemHitType> type =
        testBalloonForPointPageSizeDetail(*items_[static_cast<size_t>(i)], point, pageSize, detail);
    if (type) return ItemHit{i, *type};
  }
  return std::nullopt;
}

}  // namespace quilt
