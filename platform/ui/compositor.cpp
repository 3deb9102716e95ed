#include "platform/ui/compositor.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/context.h"
#include "platform/graphics/shadow_blur.h"
#include "platform/ui/animator.h"
#include "platform/ui/application.h"
#include "platform/ui/layer_paths.h"
#include "platform/ui/transition_drawing.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace ui {

namespace {

void setSourceColor(cairo_t* cr, const gfx::Color& c, double alpha = 1) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
}

void applyTransform(cairo_t* cr, const gfx::AffineTransform& t) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
  cairo_transform(cr, &m);
}

// Pixels per point of cr's current user space.
double pixelDensity(cairo_t* cr) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  return std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
}

void drawImageInRect(cairo_t* cr, const gfx::ImagePtr& image, const gfx::Rect& rect) {
  if (!image || rect.isEmpty()) return;
  if (image->orientation() == gfx::Orientation::Up) {
    cairo_save(cr);
    cairo_translate(cr, rect.origin.x, rect.origin.y);
    cairo_scale(cr, rect.size.width / image->pixelWidth(), rect.size.height / image->pixelHeight());
    cairo_set_source_surface(cr, image->surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, image->pixelWidth(), image->pixelHeight());
    cairo_fill(cr);
    cairo_restore(cr);
    return;
  }
  gfx::Context context(cr);
  context.drawImage(image, rect);
}

// The backing image of a self-drawn view, drawn anew when missing or marked; null for views that draw
// nothing.
}  // namespace

class CompositorAccess {
 public:
  static gfx::ImagePtr backing(View& view) {
    if (view.draws_ == View::Draws::No) return nullptr;
    const gfx::Rect b = view.bounds_;
    if (b.isEmpty() || b.width() * b.height() <= 0) return nullptr;
    if (!view.needsDisplay_ && view.backing_) return view.backing_;
    const double scale = view.contentScaleFactor();
    gfx::ImageContext image(gfx::Size{b.width(), b.height()}, scale);
    gfx::Context& context = image.context();
    context.translate(-b.origin.x, -b.origin.y);
    view.baseDrawCalled_ = false;
    view.draw(context, b);
    view.needsDisplay_ = false;
    if (view.baseDrawCalled_) {
      view.draws_ = View::Draws::No;
      view.backing_.reset();
      return nullptr;
    }
    view.draws_ = View::Draws::Yes;
    view.backing_ = image.makeImage();
    view.backingSize_ = {b.width(), b.height()};
    ++Compositor::stats().backingDraws;
    return view.backing_;
  }

  static void drawOwn(cairo_t* cr, View& view, const gfx::Rect& b) {
    const double radius = effectiveCornerRadius(b, view.cornerRadius_);
    if (view.backgroundColor_.a > 0) {
      addShapePath(cr, b, radius);
      setSourceColor(cr, view.backgroundColor_);
      cairo_fill(cr);
    }
    cairo_save(cr);
    if (view.clipsToBounds_) {
      addShapePath(cr, b, radius);
      cairo_clip(cr);
    }
    if (view.contents_)
      drawImageInRect(cr, view.contents_, placeContent(view.contentMode_, view.contents_->size(), b));
    if (auto drawn = backing(view)) {
      drawImageInRect(cr, drawn, placeContent(view.contentMode_, view.backingSize_, b));
    }
    for (const auto& sub : std::vector<std::shared_ptr<View>>(view.subviews_))
      Compositor::renderView(cr, *sub);
    cairo_restore(cr);
    if (view.borderWidth_ > 0 && view.borderColor_.a > 0) {
      const double w = view.borderWidth_;
      const gfx::Rect inner = b.insetBy(w / 2, w / 2);
      if (!inner.isNull()) {
        addShapePath(cr, inner, std::max(0.0, radius - w / 2));
        setSourceColor(cr, view.borderColor_);
        cairo_set_line_width(cr, w);
        cairo_stroke(cr);
      }
    }
  }

  static void drawContent(cairo_t* cr, View& view, const gfx::Rect& b) {
    if (auto transition = view.transition_) {
      const double p = Animator::shared().transitionProgress(*transition);
      cairo_push_group(cr);
      drawOwn(cr, view, b);
      cairo_pattern_t* after = cairo_pop_group(cr);
      drawTransitionFrame(cr, transition->spec, p, transition->before, b, after);
      cairo_pattern_destroy(after);
      return;
    }
    drawOwn(cr, view, b);
  }

  // The blurred silhouette of the caster, offset, in the shadow colour.
  static void drawShadow(cairo_t* cr, View& view, const gfx::Rect& b, cairo_pattern_t* content) {
    gfx::Rect caster = b;
    if (view.shadowPath_) {
      caster = view.shadowPath_->controlPointBounds();
    } else {
      for (const auto& sub : view.subviews_) caster = caster.unionWith(sub->presentationFrame());
    }
    if (caster.isNull() || caster.isEmpty()) return;
    const double k = std::max(pixelDensity(cr), 1e-3);
    const gfx::ShadowBlur blur(view.shadowRadius_ * k);
    const double pad = (blur.extent() + 1) / k;
    const gfx::Rect area = caster.insetBy(-pad, -pad);
    const int width = static_cast<int>(std::ceil(area.width() * k)),
              height = static_cast<int>(std::ceil(area.height() * k));
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* m = cairo_create(mask);
    cairo_scale(m, k, k);
    cairo_translate(m, -area.minX(), -area.minY());
    if (view.shadowPath_) {
      addPath(m, *view.shadowPath_);
      cairo_set_source_rgba(m, 0, 0, 0, 1);
      cairo_fill(m);
    } else {
      // The content pattern maps the shared user space to cr's device space, so it lands right here too.
      cairo_set_source(m, content);
      cairo_paint(m);
    }
    cairo_destroy(m);
    cairo_surface_flush(mask);
    blur.apply(cairo_image_surface_get_data(mask), width, height, cairo_image_surface_get_stride(mask));
    cairo_surface_mark_dirty(mask);
    cairo_save(cr);
    cairo_translate(cr, view.shadowOffset_.width, view.shadowOffset_.height);
    cairo_translate(cr, area.minX(), area.minY());
    cairo_scale(cr, 1 / k, 1 / k);
    setSourceColor(cr, view.shadowColor_, view.shadowOpacity_);
    cairo_mask_surface(cr, mask, 0, 0);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
  }

  // Where the view and its subviews draw, in its bounds coordinates (its shadow not included).
  static gfx::Rect contentExtent(View& view, const gfx::Rect& b) {
    gfx::Rect extent = b;
    if (view.clipsToBounds_) return extent;
    for (const auto& sub : view.subviews_) {
      if (sub->hidden_) continue;
      const gfx::Rect sb = sub->presentationBounds();
      extent = extent.unionWith(sub->presentationTransformToSuperview().apply(contentExtent(*sub, sb)));
    }
    return extent;
  }

  // Everything of the view in its bounds coordinates (cr's user space).
  static void drawLayer(cairo_t* cr, View& view, const gfx::Rect& b, double alpha) {
    ++Compositor::stats().viewsDrawn;
    const bool shadow = view.shadowOpacity_ > 0 && view.shadowColor_.a > 0;
    // The mask cuts the finished group once, so its edges are smoothed once, not for every drawing inside.
    const bool group = alpha < 1 || shadow || view.maskPath_;
    if (group) {
      // A group's surface covers the clip: keep it to what the view can touch.
      gfx::Rect extent = contentExtent(view, b);
      if (shadow) {
        const double spread = 3 * view.shadowRadius_ + 1;
        gfx::Rect cast = view.shadowPath_ ? view.shadowPath_->controlPointBounds() : extent;
        cast = cast.offsetBy(view.shadowOffset_.width, view.shadowOffset_.height).insetBy(-spread, -spread);
        extent = extent.unionWith(cast);
      }
      if (!extent.isNull()) {
        cairo_rectangle(cr, extent.minX() - 1, extent.minY() - 1, extent.width() + 2, extent.height() + 2);
        cairo_clip(cr);
      }
      cairo_push_group(cr);
    }
    if (shadow) {
      cairo_push_group(cr);
      drawContent(cr, view, b);
      cairo_pattern_t* content = cairo_pop_group(cr);
      drawShadow(cr, view, b, content);
      cairo_set_source(cr, content);
      cairo_paint(cr);
      cairo_pattern_destroy(content);
    } else {
      drawContent(cr, view, b);
    }
    if (group) {
      cairo_pop_group_to_source(cr);
      if (view.maskPath_) {
        addPath(cr, *view.maskPath_);
        cairo_clip(cr);
      }
      cairo_paint_with_alpha(cr, alpha);
    }
  }

  static void render(cairo_t* cr, View& view) {
    if (view.hidden_) return;
    const double alpha = view.presentationAlpha();
    if (alpha <= 0) return;
    // A view scaled to nothing shows nothing; cairo would refuse the singular matrix for the whole frame.
    const gfx::AffineTransform placement = view.presentationTransformToSuperview();
    const double det = placement.determinant();
    if (det == 0 || !std::isfinite(det) || !std::isfinite(placement.tx) || !std::isfinite(placement.ty))
      return;
    cairo_save(cr);
    applyTransform(cr, placement);
    drawLayer(cr, view, view.presentationBounds(), alpha);
    cairo_restore(cr);
  }

  static gfx::ImagePtr toImage(View& view, double scale, bool whole) {
    const gfx::Rect b = view.bounds_;
    const int width = static_cast<int>(std::ceil(b.width() * scale)),
              height = static_cast<int>(std::ceil(b.height() * scale));
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -b.origin.x, -b.origin.y);
    if (whole) {
      if (!view.hidden_) drawLayer(cr, view, b, view.alpha_);
    } else {
      drawContent(cr, view, b);
    }
    cairo_destroy(cr);
    gfx::ImagePtr image = gfx::Image::fromSurface(surface, scale);
    cairo_surface_destroy(surface);
    return image;
  }
};

void Compositor::renderScreen(cairo_t* cr, double scale) {
  Application::shared()->prepareFrame();
  ++stats().frames;
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_scale(cr, scale, scale);
  for (const auto& window : std::vector<std::shared_ptr<Window>>(Application::shared()->windows())) {
    renderView(cr, *window);
  }
  cairo_restore(cr);
}

void Compositor::renderView(cairo_t* cr, View& view) {
  CompositorAccess::render(cr, view);
}

gfx::ImagePtr Compositor::renderViewToImage(View& view, double scale) {
  view.layoutIfNeeded();
  return CompositorAccess::toImage(view, scale, true);
}

gfx::ImagePtr Compositor::renderContent(View& view, double scale) {
  view.layoutIfNeeded();
  return CompositorAccess::toImage(view, scale, false);
}

CompositorStats& Compositor::stats() {
  static CompositorStats value;
  return value;
}

}  // namespace ui
