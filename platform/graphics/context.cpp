#include "platform/graphics/context.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/graphics/gradient.h"
#include "platform/graphics/image_placement.h"
#include "platform/graphics/shadow_blur.h"
#include "platform/graphics/text_marks.h"

namespace gfx {

namespace {

// Offscreen shadow masks larger than this many pixels are skipped rather than allocated.
constexpr double kMaxShadowPixels = 64.0 * 1024 * 1024;

cairo_matrix_t toCairo(const AffineTransform& t) {
  return {t.a, t.b, t.c, t.d, t.tx, t.ty};
}
AffineTransform fromCairo(const cairo_matrix_t& m) {
  return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

bool isUsable(const AffineTransform& t) {
  const double det = t.determinant();
  return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
         std::isfinite(t.tx) && std::isfinite(t.ty) && std::isfinite(det) && det != 0;
}

cairo_operator_t operatorFor(BlendMode mode) {
  switch (mode) {
    case BlendMode::Normal:
      return CAIRO_OPERATOR_OVER;
    case BlendMode::Copy:
      return CAIRO_OPERATOR_SOURCE;
    case BlendMode::Clear:
      return CAIRO_OPERATOR_CLEAR;
  }
  return CAIRO_OPERATOR_OVER;
}

cairo_fill_rule_t cairoRule(FillRule rule) {
  return rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

// Maps the device scale and offset of a surface onto a transform of device units to pixels.
AffineTransform surfaceDeviceTransform(cairo_surface_t* surface) {
  double sx = 1, sy = 1, ox = 0, oy = 0;
  cairo_surface_get_device_scale(surface, &sx, &sy);
  cairo_surface_get_device_offset(surface, &ox, &oy);
  return {sx, 0, 0, sy, ox, oy};
}

// The stroke settings that the shadow and effect passes must draw with too.
// Whether every pixel of the image is fully opaque.
bool isOpaque(const Image& image) {
  cairo_surface_t* s = image.surface();
  switch (cairo_image_surface_get_format(s)) {
    case CAIRO_FORMAT_RGB24:
      return true;
    case CAIRO_FORMAT_ARGB32:
      break;
    default:
      return false;
  }
  cairo_surface_flush(s);
  const uint8_t* data = cairo_image_surface_get_data(s);
  if (!data) return false;
  const int width = cairo_image_surface_get_width(s), height = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = data + static_cast<ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      uint32_t pixel;
      std::memcpy(&pixel, row + 4 * x, 4);
      if ((pixel >> 24) != 0xFF) return false;
    }
  }
  return true;
}

void copyStrokeAndFillSettings(cairo_t* from, cairo_t* to) {
  cairo_set_antialias(to, cairo_get_antialias(from));
  cairo_set_tolerance(to, cairo_get_tolerance(from));
  cairo_set_line_width(to, cairo_get_line_width(from));
  cairo_set_line_cap(to, cairo_get_line_cap(from));
  cairo_set_line_join(to, cairo_get_line_join(from));
  cairo_set_miter_limit(to, cairo_get_miter_limit(from));
  const int dashes = cairo_get_dash_count(from);
  if (dashes > 0) {
    std::vector<double> lengths(dashes);
    double offset = 0;
    cairo_get_dash(from, lengths.data(), &offset);
    cairo_set_dash(to, lengths.data(), dashes, offset);
  }
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_get_font_options(from, options);
  cairo_set_font_options(to, options);
  cairo_font_options_destroy(options);
}

}  // namespace

Context::Context(cairo_t* cr) : cr_(cairo_reference(cr)) {
  const AffineTransform device = ctm();
  baseToDevice_ = {device.a, device.b, device.c, device.d, 0, 0};
}

Context::~Context() {
  while (!layers_.empty()) endTransparencyLayer();
  while (!saved_.empty()) restore();
  cairo_destroy(cr_);
}

bool Context::canDraw() const {
  return !state_.singularCtm && cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
}

// ---- State ----

void Context::save() {
  cairo_save(cr_);
  saved_.push_back(state_);
}

void Context::restore() {
  if (saved_.size() <= layerSaveDepth()) {
    core::log("Context: restore without a matching save ignored");
    return;
  }
  cairo_restore(cr_);
  state_ = std::move(saved_.back());
  saved_.pop_back();
}

size_t Context::layerSaveDepth() const {
  return layers_.empty() ? 0 : layers_.back().saveDepth;
}

void Context::applyTransform(const AffineTransform& t) {
  // cairo stops working for good on a singular or non-finite matrix; such a transform is kept aside
  // instead, and nothing draws until a restore brings back a usable one.
  const AffineTransform next = t.concat(currentUserTransform());
  if (state_.singularCtm || !isUsable(t) || !isUsable(next)) {
    state_.singularCtm = next;
    return;
  }
  const cairo_matrix_t m = toCairo(t);
  cairo_transform(cr_, &m);
}

AffineTransform Context::currentUserTransform() const {
  if (state_.singularCtm) return *state_.singularCtm;
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  return fromCairo(m);
}

void Context::translate(double x, double y) {
  applyTransform(AffineTransform::translation(x, y));
}
void Context::scale(double sx, double sy) {
  applyTransform(AffineTransform::scaling(sx, sy));
}
void Context::rotate(double angle) {
  applyTransform(AffineTransform::rotation(angle));
}
void Context::concat(const AffineTransform& t) {
  applyTransform(t);
}

AffineTransform Context::ctm() const {
  return currentUserTransform().concat(surfaceDeviceTransform(cairo_get_target(cr_)));
}

AffineTransform Context::userToPixel() const {
  return currentUserTransform().concat(surfaceDeviceTransform(cairo_get_group_target(cr_)));
}

void Context::setFillColor(Color color) {
  state_.fill = color;
  state_.pattern.reset();
}
void Context::setStrokeColor(Color color) {
  state_.stroke = color;
}
void Context::setAlpha(double alpha) {
  state_.alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1;
}
void Context::setBlendMode(BlendMode mode) {
  state_.blend = mode;
}

void Context::setLineWidth(double width) {
  cairo_set_line_width(cr_, std::isfinite(width) ? std::max(0.0, width) : 1);
}

void Context::setLineCap(LineCap cap) {
  switch (cap) {
    case LineCap::Butt:
      cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
      break;
    case LineCap::Round:
      cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
      break;
    case LineCap::Square:
      cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE);
      break;
  }
}

void Context::setLineJoin(LineJoin join) {
  switch (join) {
    case LineJoin::Miter:
      cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
      break;
    case LineJoin::Round:
      cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
      break;
    case LineJoin::Bevel:
      cairo_set_line_join(cr_, CAIRO_LINE_JOIN_BEVEL);
      break;
  }
}

void Context::setLineDash(double phase, std::vector<double> lengths) {
  // cairo refuses (and stops working) on negative lengths or all zero lengths: those draw solid.
  bool valid = std::isfinite(phase) && !lengths.empty();
  bool anyPositive = false;
  for (double l : lengths) {
    if (!std::isfinite(l) || l < 0) valid = false;
    if (l > 0) anyPositive = true;
  }
  if (!valid || !anyPositive) {
    cairo_set_dash(cr_, nullptr, 0, 0);
    return;
  }
  cairo_set_dash(cr_, lengths.data(), static_cast<int>(lengths.size()), phase);
}

void Context::setShouldAntialias(bool antialias) {
  cairo_set_antialias(cr_, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void Context::setInterpolationQuality(InterpolationQuality quality) {
  state_.interpolation = quality;
}

void Context::setShadow(Size offset, double blur, Color color) {
  if (!std::isfinite(offset.width) || !std::isfinite(offset.height)) offset = {};
  state_.shadow = {offset, std::isfinite(blur) ? std::max(0.0, blur) : 0, color};
}

void Context::clearShadow() {
  state_.shadow = {};
}

bool Context::hasShadow() const {
  return state_.shadow.color.a > 0;
}

// ---- Current path ----

void Context::beginPath() {
  cairo_new_path(cr_);
}

void Context::addPath(const Path& path) {
  if (state_.singularCtm) return;
  Point current, start;
  for (const Path::Element& e : path.elements()) {
    switch (e.op) {
      case Path::Op::Move:
        cairo_move_to(cr_, e.pts[0].x, e.pts[0].y);
        current = start = e.pts[0];
        break;
      case Path::Op::Line:
        cairo_line_to(cr_, e.pts[0].x, e.pts[0].y);
        current = e.pts[0];
        break;
      case Path::Op::Quad: {
        // The same curve as a cubic: controls two thirds of the way from each end to the quad control.
        const Point c1 = current + (e.pts[0] - current) * (2.0 / 3);
        const Point c2 = e.pts[1] + (e.pts[0] - e.pts[1]) * (2.0 / 3);
        cairo_curve_to(cr_, c1.x, c1.y, c2.x, c2.y, e.pts[1].x, e.pts[1].y);
        current = e.pts[1];
        break;
      }
      case Path::Op::Cubic:
        cairo_curve_to(cr_, e.pts[0].x, e.pts[0].y, e.pts[1].x, e.pts[1].y, e.pts[2].x, e.pts[2].y);
        current = e.pts[2];
        break;
      case Path::Op::Close:
        cairo_close_path(cr_);
        current = start;
        break;
    }
  }
}

void Context::drawPath(DrawMode mode) {
  const bool fill = mode != DrawMode::Stroke;
  const bool stroke =
      mode == DrawMode::Stroke || mode == DrawMode::FillStroke || mode == DrawMode::EOFillStroke;
  const FillRule rule =
      (mode == DrawMode::EOFill || mode == DrawMode::EOFillStroke) ? FillRule::EvenOdd : FillRule::NonZero;
  if (!canDraw()) {
    cairo_new_path(cr_);
    return;
  }
  auto draw = [&](cairo_t* cr, double alpha) {
    if (fill) {
      cairo_set_fill_rule(cr, cairoRule(rule));
      fillPreservingPath(cr, alpha);
    }
    if (stroke) {
      const Color c = state_.stroke;
      cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
      cairo_stroke_preserve(cr);
    }
  };
  if (!hasShadow() || state_.blend == BlendMode::Clear) {
    // Drawn once, straight from cairo's current path.
    cairo_save(cr_);
    cairo_set_operator(cr_, operatorFor(state_.blend));
    draw(cr_, state_.blend == BlendMode::Clear ? 1 : state_.alpha);
    cairo_restore(cr_);
    cairo_new_path(cr_);
    return;
  }
  // Drawn twice (shadow, then shape), so the path is taken out of cairo first.
  Rect extents = Rect::null();
  cairo_set_fill_rule(cr_, cairoRule(rule));
  double x0, y0, x1, y1;
  if (fill) {
    cairo_fill_extents(cr_, &x0, &y0, &x1, &y1);
    extents = extents.unionWith(Rect(x0, y0, x1 - x0, y1 - y0));
  }
  if (stroke) {
    cairo_stroke_extents(cr_, &x0, &y0, &x1, &y1);
    extents = extents.unionWith(Rect(x0, y0, x1 - x0, y1 - y0));
  }
  cairo_path_t* path = cairo_copy_path(cr_);
  cairo_new_path(cr_);
  paint(userToPixel().apply(extents), [&](cairo_t* cr, double alpha) {
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    draw(cr, alpha);
    cairo_new_path(cr);
  });
  cairo_path_destroy(path);
}

void Context::fillPath(FillRule rule) {
  drawPath(rule == FillRule::EvenOdd ? DrawMode::EOFill : DrawMode::Fill);
}
void Context::strokePath() {
  drawPath(DrawMode::Stroke);
}

void Context::fillPreservingPath(cairo_t* cr, double alpha) const {
  if (state_.pattern) {
    cairo_pattern_t* pattern =
        placedImagePattern(*state_.pattern, Rect(state_.patternPhase, state_.pattern->size()),
                           state_.interpolation, CAIRO_EXTEND_REPEAT);
    if (!pattern) return;
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
    if (alpha < 1) {
      cairo_save(cr);
      cairo_clip_preserve(cr);
      cairo_paint_with_alpha(cr, alpha);
      cairo_restore(cr);
    } else {
      cairo_fill_preserve(cr);
    }
    return;
  }
  const Color c = state_.fill;
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
  cairo_fill_preserve(cr);
}

// ---- Shapes given directly (the current path is left alone) ----

void Context::withPath(const Path& path, const std::function<void()>& use) {
  cairo_path_t* kept = cairo_has_current_point(cr_) ? cairo_copy_path(cr_) : nullptr;
  cairo_new_path(cr_);
  addPath(path);
  use();
  cairo_new_path(cr_);
  if (kept) {
    cairo_append_path(cr_, kept);
    cairo_path_destroy(kept);
  }
}

void Context::fillRect(const Rect& rect) {
  Path p;
  p.addRect(rect);
  fillPath(p);
}

void Context::strokeRect(const Rect& rect) {
  Path p;
  p.addRect(rect);
  strokePath(p);
}

void Context::clearRect(const Rect& rect) {
  if (!canDraw()) return;
  Path p;
  p.addRect(rect);
  withPath(p, [&] {
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr_);
    cairo_restore(cr_);
  });
}

void Context::fillPath(const Path& path, FillRule rule) {
  withPath(path, [&] { fillPath(rule); });
}

void Context::strokePath(const Path& path) {
  withPath(path, [&] { strokePath(); });
}

// ---- Clipping ----

void Context::clip(FillRule rule) {
  if (state_.singularCtm) {
    cairo_new_path(cr_);
    return;
  }
  cairo_set_fill_rule(cr_, cairoRule(rule));
  cairo_clip(cr_);
}

void Context::clipToRect(const Rect& rect) {
  Path p;
  p.addRect(rect);
  withPath(p, [&] { clip(); });
}

Rect Context::clipBoundingBox() const {
  if (state_.singularCtm) return Rect::null();
  double x0, y0, x1, y1;
  cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
  if (x1 <= x0 || y1 <= y0) return Rect::null();
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect Context::pixelClipBox() const {
  const Rect clip = clipBoundingBox();
  return clip.isNull() ? clip : userToPixel().apply(clip);
}

// ---- Gradients, patterns, images ----

void Context::drawLinearGradient(const Gradient& gradient, Point start, Point end, bool extendBefore,
                                 bool extendAfter) {
  if (!canDraw()) return;
  paint(pixelClipBox(), [&](cairo_t* cr, double alpha) {
    cairo_pattern_t* pattern =
        makeLinearGradientPattern(gradient, start, end, extendBefore, extendAfter, alpha);
    if (!pattern) return;
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_pattern_destroy(pattern);
  });
}

void Context::drawRadialGradient(const Gradient& gradient, Point c0, double r0, Point c1, double r1,
                                 bool extendBefore, bool extendAfter) {
  if (!canDraw()) return;
  paint(pixelClipBox(), [&](cairo_t* cr, double alpha) {
    cairo_pattern_t* pattern =
        makeRadialGradientPattern(gradient, c0, r0, c1, r1, extendBefore, extendAfter, alpha);
    if (!pattern) return;
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_pattern_destroy(pattern);
  });
}

void Context::setFillPattern(const ImagePtr& tile, Point phase) {
  if (tile && (tile->pixelWidth() <= 0 || tile->pixelHeight() <= 0 || !std::isfinite(phase.x) ||
               !std::isfinite(phase.y)))
    return;
  state_.pattern = tile;
  state_.patternPhase = phase;
}

void Context::drawImage(const ImagePtr& image, const Rect& rect) {
  const Rect dest = rect.standardized();
  if (!image || dest.isEmpty() || !canDraw()) return;
  cairo_path_t* kept = cairo_copy_path(cr_);
  cairo_new_path(cr_);
  paint(userToPixel().apply(dest), [&](cairo_t* cr, double alpha) {
    cairo_pattern_t* pattern = placedImagePattern(*image, dest, state_.interpolation, CAIRO_EXTEND_PAD);
    if (!pattern) return;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, dest.origin.x, dest.origin.y, dest.size.width, dest.size.height);
    cairo_clip(cr);
    cairo_set_source(cr, pattern);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
  });
  if (image->orientation() == Orientation::Up)
    noteImageText(cr_, textMarksOf(*image), image->pixelWidth(), image->pixelHeight(), dest);
  cairo_new_path(cr_);
  cairo_append_path(cr_, kept);
  cairo_path_destroy(kept);
}

// ---- Layers and custom drawing ----

void Context::beginTransparencyLayer(const Rect& bounds) {
  layers_.push_back({state_, saved_.size()});
  cairo_save(cr_);
  clipToRect(bounds);
  cairo_push_group(cr_);
  state_.alpha = 1;
  state_.blend = BlendMode::Normal;
  state_.shadow = {};
}

void Context::endTransparencyLayer() {
  if (layers_.empty()) {
    core::log("Context: endTransparencyLayer without a layer ignored");
    return;
  }
  while (saved_.size() > layers_.back().saveDepth) restore();
  cairo_pattern_t* group = cairo_pop_group(cr_);
  state_ = std::move(layers_.back().state);
  layers_.pop_back();
  if (canDraw()) {
    cairo_path_t* kept = cairo_copy_path(cr_);
    cairo_new_path(cr_);
    paint(pixelClipBox(), [&](cairo_t* cr, double alpha) {
      cairo_set_source(cr, group);
      cairo_paint_with_alpha(cr, alpha);
    });
    cairo_append_path(cr_, kept);
    cairo_path_destroy(kept);
  }
  cairo_pattern_destroy(group);
  cairo_restore(cr_);
}

void Context::drawWithEffects(const std::function<void(cairo_t*)>& draw) {
  if (!canDraw()) return;
  if (!hasShadow() && state_.alpha >= 1 && state_.blend == BlendMode::Normal) {
    cairo_save(cr_);
    draw(cr_);
    cairo_restore(cr_);
    return;
  }
  // Record the drawing in pixel space, then composite the recording as one source.
  const AffineTransform toPixel = userToPixel();
  cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
  cairo_t* rc = cairo_create(recording);
  const cairo_matrix_t m = toCairo(toPixel);
  cairo_set_matrix(rc, &m);
  copyStrokeAndFillSettings(cr_, rc);
  draw(rc);
  cairo_destroy(rc);
  double x, y, w, h;
  cairo_recording_surface_ink_extents(recording, &x, &y, &w, &h);
  if (w > 0 && h > 0) {
    cairo_path_t* kept = cairo_copy_path(cr_);
    cairo_new_path(cr_);
    paint(Rect(x, y, w, h), [&](cairo_t* cr, double alpha) {
      cairo_pattern_t* pattern = cairo_pattern_create_for_surface(recording);
      cairo_pattern_set_matrix(pattern, &m);  // user space to recording (pixel) space
      if (cr == cr_ && state_.blend == BlendMode::Copy) {
        // Copying a whole recording would wipe the clip outside the drawing too: limit it to where
        // the drawing has coverage by using the drawing as its own mask.
        cairo_push_group(cr);
        cairo_set_source(cr, pattern);
        cairo_paint_with_alpha(cr, alpha);
        cairo_pop_group_to_source(cr);
        cairo_mask(cr, pattern);
      } else {
        cairo_set_source(cr, pattern);
        cairo_paint_with_alpha(cr, alpha);
      }
      cairo_pattern_destroy(pattern);
    });
    cairo_append_path(cr_, kept);
    cairo_path_destroy(kept);
  }
  cairo_surface_destroy(recording);
}

// ---- Compositing with alpha, blend mode and shadow ----

void Context::paint(const Rect& pixelExtents, const DrawFn& draw) {
  if (state_.blend == BlendMode::Clear) {
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    draw(cr_, 1);
    cairo_restore(cr_);
    return;
  }
  if (hasShadow() && !pixelExtents.isNull()) drawShadow(pixelExtents, draw);
  cairo_save(cr_);
  cairo_set_operator(cr_, operatorFor(state_.blend));
  draw(cr_, state_.alpha);
  cairo_restore(cr_);
}

// The shadow is the alpha of what is drawn, blurred, tinted with the shadow colour and moved by the
// offset, all in pixels: it is drawn into an 8-bit mask just big enough for the part that can show
// inside the clip.
void Context::drawShadow(const Rect& pixelExtents, const DrawFn& draw) {
  if (const auto shadow = makeShadow(pixelExtents, draw)) paintShadow(*shadow);
}

std::shared_ptr<ShadowMask> Context::makeShadow(const Rect& pixelExtents, const DrawFn& draw) {
  const Shadow& shadow = state_.shadow;
  const double baseScale = std::sqrt(std::fabs(baseToDevice_.determinant()));
  const ShadowBlur blur(shadow.blur / 2 * baseScale);
  const double spread = blur.extent();
  const Size offset = baseToDevice_.apply(shadow.offset);

  const Rect clip = pixelClipBox();
  if (clip.isNull()) return nullptr;
  const Rect visible =
      pixelExtents.offsetBy(offset.width, offset.height).insetBy(-spread, -spread).intersection(clip);
  if (visible.isNull() || visible.isEmpty()) return nullptr;
  const Rect needed = visible.offsetBy(-offset.width, -offset.height)
                          .insetBy(-spread, -spread)
                          .intersection(pixelExtents.insetBy(-spread - 1, -spread - 1))
                          .integral();
  if (needed.isNull() || needed.isEmpty()) return nullptr;
  if (needed.width() * needed.height() > kMaxShadowPixels) {
    core::log("Context: shadow of %.0f x %.0f pixels skipped", needed.width(), needed.height());
    return nullptr;
  }
  const int width = static_cast<int>(needed.width()), height = static_cast<int>(needed.height());
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  cairo_t* mc = cairo_create(mask);
  const AffineTransform toMask =
      userToPixel().concat(AffineTransform::translation(-needed.minX(), -needed.minY()));
  const cairo_matrix_t m = toCairo(toMask);
  cairo_set_matrix(mc, &m);
  copyStrokeAndFillSettings(cr_, mc);
  draw(mc, state_.alpha);
  cairo_destroy(mc);

  cairo_surface_flush(mask);
  blur.apply(cairo_image_surface_get_data(mask), width, height, cairo_image_surface_get_stride(mask));
  cairo_surface_mark_dirty(mask);
  return std::shared_ptr<ShadowMask>(new ShadowMask(mask, needed));
}

void Context::paintShadow(const ShadowMask& shadow) {
  if (!shadow.mask_) return;
  const Size offset = baseToDevice_.apply(state_.shadow.offset);
  const Color colour = state_.shadow.color;
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(shadow.mask_);
  const AffineTransform toShadow = userToPixel().concat(AffineTransform::translation(
      -shadow.pixels_.minX() - offset.width, -shadow.pixels_.minY() - offset.height));
  const cairo_matrix_t pm = toCairo(toShadow);
  cairo_pattern_set_matrix(pattern, &pm);
  cairo_save(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
  cairo_set_source_rgba(cr_, colour.r, colour.g, colour.b, colour.a);
  cairo_mask(cr_, pattern);
  cairo_restore(cr_);
  cairo_pattern_destroy(pattern);
}

void Context::fillPathKeepingShadow(const Path& path, FillRule rule,
                                    std::shared_ptr<const ShadowMask>& kept) {
  if (!hasShadow() || state_.blend == BlendMode::Clear || !canDraw()) return fillPath(path, rule);
  withPath(path, [&] {
    cairo_set_fill_rule(cr_, cairoRule(rule));
    // A shadow only takes the fill's alpha: an opaque tile at full alpha covers what a solid fill covers,
    // and rasterising the tile's colours into the mask would be spent for nothing. Nor does such a shadow
    // depend on which opaque tile fills: another one keeps the blurred mask.
    const bool solidCoverage = state_.pattern && state_.alpha >= 1 && isOpaque(*state_.pattern);
    ShadowMask::Source source{path,
                              rule,
                              userToPixel(),
                              baseToDevice_,
                              pixelClipBox(),
                              state_.shadow.offset,
                              state_.shadow.blur,
                              state_.alpha,
                              solidCoverage ? Color::black() : state_.fill,
                              solidCoverage ? nullptr : state_.pattern,
                              solidCoverage ? Point{} : state_.patternPhase,
                              solidCoverage ? InterpolationQuality::Medium : state_.interpolation,
                              cairo_get_antialias(cr_)};
    auto fill = [&](cairo_t* cr, double alpha) {
      cairo_set_fill_rule(cr, cairoRule(rule));
      fillPreservingPath(cr, alpha);
    };
    auto coverage = [&](cairo_t* cr, double alpha) {
      if (!solidCoverage) return fill(cr, alpha);
      cairo_set_fill_rule(cr, cairoRule(rule));
      cairo_set_source_rgba(cr, 0, 0, 0, 1);
      cairo_fill_preserve(cr);
    };
    if (!kept || !(kept->source_ == source)) {
      double x0, y0, x1, y1;
      cairo_fill_extents(cr_, &x0, &y0, &x1, &y1);
      cairo_path_t* copy = cairo_copy_path(cr_);
      std::shared_ptr<ShadowMask> made =
          makeShadow(userToPixel().apply(Rect(x0, y0, x1 - x0, y1 - y0)), [&](cairo_t* cr, double alpha) {
            cairo_new_path(cr);
            cairo_append_path(cr, copy);
            coverage(cr, alpha);
            cairo_new_path(cr);
          });
      cairo_path_destroy(copy);
      if (!made) made.reset(new ShadowMask(nullptr, Rect::null()));
      made->source_ = std::move(source);
      kept = std::move(made);
    }
    paintShadow(*kept);
    cairo_save(cr_);
    cairo_set_operator(cr_, operatorFor(state_.blend));
    fill(cr_, state_.alpha);
    cairo_restore(cr_);
  });
}

ShadowMask::~ShadowMask() {
  if (mask_) cairo_surface_destroy(mask_);
}

}  // namespace gfx
