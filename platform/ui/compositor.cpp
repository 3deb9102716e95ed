#include "platform/ui/compositor.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "platform/graphics/context.h"
#include "platform/graphics/shadow_blur.h"
#include "platform/graphics/text_marks.h"
#include "platform/ui/animator.h"
#include "platform/ui/application.h"
#include "platform/ui/drawn_state.h"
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
  if (!image || rect.isEmpty() || image->pixelWidth() <= 0 || image->pixelHeight() <= 0) return;
  if (image->orientation() == gfx::Orientation::Up) {
    cairo_save(cr);
    cairo_translate(cr, rect.origin.x, rect.origin.y);
    cairo_scale(cr, rect.size.width / image->pixelWidth(), rect.size.height / image->pixelHeight());
    cairo_set_source_surface(cr, image->surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, image->pixelWidth(), image->pixelHeight());
    cairo_fill(cr);
    cairo_restore(cr);
    gfx::noteImageText(cr, gfx::textMarksOf(*image), image->pixelWidth(), image->pixelHeight(), rect);
    return;
  }
  gfx::Context context(cr);
  context.drawImage(image, rect);
}

}  // namespace

// Screen frames draw the live tree and record what they drew; offscreen renders draw the live tree
// without recording; replays draw what the last screen frame recorded.
enum class Pass { Screen, Offscreen, Replay };

class CompositorAccess {
 public:
  // The alpha the view being drawn shows with, its superviews' alphas included.
  static inline double opacity = 1;

  static uint64_t& lastFrame() { return Application::shared()->compositor().lastFrame; }
  static std::vector<std::weak_ptr<View>>& departed() { return Application::shared()->compositor().departed; }

  // The backing image of a self-drawn view, drawn anew when missing or marked; null for views that draw
  // nothing.
  static gfx::ImagePtr backing(View& view) {
    if (view.draws_ == View::Draws::No || view.showsContentsOnly_) return nullptr;
    const gfx::Rect b = view.bounds_;
    if (b.isEmpty() || b.width() * b.height() <= 0) return nullptr;
    if (!view.needsDisplay_ && view.backing_) return view.backing_;
    // Finding out by drawing costs a cleared bitmap of the view's size (several ms for a screen-sized
    // view, most of it the system handing out fresh memory), for every view that asks to be drawn.
    auto& typesDrawingNothing = Application::shared()->compositor().typesDrawingNothing;
    if (typesDrawingNothing.contains(typeid(view))) {
      view.draws_ = View::Draws::No;
      view.needsDisplay_ = false;
      view.backing_.reset();
      return nullptr;
    }
    const double scale = view.contentScaleFactor();
    // The last drawing's bitmap is drawn over again when nothing else holds it.
    gfx::ImageContext image(gfx::Size{b.width(), b.height()}, scale, std::move(view.backing_));
    gfx::Context& context = image.context();
    context.translate(-b.origin.x, -b.origin.y);
    view.baseDrawCalled_ = false;
    view.draw(context, b);
    view.needsDisplay_ = false;
    if (view.baseDrawCalled_) {
      ++Compositor::stats().bitmapsDrawingNothing;
      typesDrawingNothing.insert(typeid(view));
      view.draws_ = View::Draws::No;
      view.backing_.reset();
      return nullptr;
    }
    view.draws_ = View::Draws::Yes;
    view.backing_ = image.takeImage();
    view.backingSize_ = {b.width(), b.height()};
    ++Compositor::stats().backingDraws;
    return view.backing_;
  }

  // The view's look now (drawing its backing image if needed).
  static std::shared_ptr<DrawnState> capture(View& view, const gfx::AffineTransform& placement,
                                             double alpha) {
    auto s = std::make_shared<DrawnState>();
    s->placement = placement;
    s->bounds = view.presentationBounds();
    s->alpha = alpha;
    s->background = view.backgroundColor_;
    s->clips = view.clipsToBounds_;
    s->cornerRadius = view.cornerRadius_;
    s->borderWidth = view.borderWidth_;
    s->borderColor = view.borderColor_;
    s->shadowColor = view.shadowColor_;
    s->shadowOffset = view.shadowOffset_;
    s->shadowOpacity = view.shadowOpacity_;
    s->shadowRadius = view.shadowRadius_;
    s->shadowPath = view.shadowPath_;
    s->maskPath = view.maskPath_;
    s->contents = view.contents_;
    s->contentMode = view.contentMode_;
    s->backing = backing(view);
    s->backingSize = view.backingSize_;
    s->subviews = view.subviews_;
    s->transition = view.transition_;
    if (s->transition) s->transitionProgress = Animator::shared().transitionProgress(*s->transition);
    return s;
  }

  // The view's own opacity as shown: 0 when it is hidden (its superviews aside).
  static double shownAlpha(View& view) { return view.hidden_ ? 0 : view.presentationAlpha(); }

  // The state a view is drawn with in this pass; null when it is not drawn at all.
  static std::shared_ptr<const DrawnState> stateFor(View& view, Pass pass) {
    if (pass == Pass::Replay) {
      if (!view.drawn_ || view.drawn_->frame != lastFrame()) return nullptr;
      return view.drawn_;
    }
    const double alpha = shownAlpha(view);
    if (alpha <= 0) return nullptr;
    // A view scaled to nothing shows nothing; cairo would refuse the singular matrix for the whole frame.
    const gfx::AffineTransform placement = view.presentationTransformToSuperview();
    const double det = placement.determinant();
    if (det == 0 || !std::isfinite(det) || !std::isfinite(placement.tx) || !std::isfinite(placement.ty)) {
      return nullptr;
    }
    // What the last screen frame drew of the view is out of date from here on (the frame's number has
    // moved on): letting it go now lets a backing image that is drawn again be drawn over in place,
    // rather than into a new bitmap that the system zeroes first.
    if (pass == Pass::Screen) view.drawn_.reset();
    auto state = capture(view, placement, alpha);
    if (pass == Pass::Screen) {
      state->frame = lastFrame();
      view.drawn_ = state;
    }
    return state;
  }

  static void render(cairo_t* cr, View& view, Pass pass) {
    auto state = stateFor(view, pass);
    if (!state) return;
    cairo_save(cr);
    applyTransform(cr, state->placement);
    drawLayer(cr, *state, pass);
    cairo_restore(cr);
  }

  static void drawOwn(cairo_t* cr, const DrawnState& s, Pass pass) {
    const gfx::Rect& b = s.bounds;
    const double radius = effectiveCornerRadius(b, s.cornerRadius);
    if (s.background.a > 0) {
      addShapePath(cr, b, radius);
      setSourceColor(cr, s.background);
      cairo_fill(cr);
      // Text an opaque view covers is no text a person sees.
      if (s.background.a >= 1 && opacity >= 1 && radius <= 0) gfx::hideTextUnder(cr, b);
    }
    cairo_save(cr);
    if (s.clips) {
      addShapePath(cr, b, radius);
      cairo_clip(cr);
    }
    if (s.contents) drawImageInRect(cr, s.contents, placeContent(s.contentMode, s.contents->size(), b));
    if (s.backing) drawImageInRect(cr, s.backing, placeContent(s.contentMode, s.backingSize, b));
    for (const auto& sub : s.subviews) render(cr, *sub, pass);
    cairo_restore(cr);
    if (s.borderWidth > 0 && s.borderColor.a > 0) {
      const double w = s.borderWidth;
      const gfx::Rect inner = b.insetBy(w / 2, w / 2);
      if (!inner.isNull()) {
        addShapePath(cr, inner, std::max(0.0, radius - w / 2));
        setSourceColor(cr, s.borderColor);
        cairo_set_line_width(cr, w);
        cairo_stroke(cr);
      }
    }
  }

  static void drawContent(cairo_t* cr, const DrawnState& s, Pass pass) {
    if (s.transition) {
      drawTransitionFrame(cr, s.transition->spec, s.transitionProgress, s.transition->before, s.bounds,
                          [&] { drawOwn(cr, s, pass); });
      return;
    }
    drawOwn(cr, s, pass);
  }

  // Where the view and its subviews draw, in its bounds coordinates (its shadow not included).
  static gfx::Rect contentExtent(const DrawnState& s, Pass pass) {
    gfx::Rect extent = s.bounds;
    if (s.clips) return extent;
    for (const auto& sub : s.subviews) {
      if (pass == Pass::Replay) {
        if (!sub->drawn_ || sub->drawn_->frame != lastFrame()) continue;
        extent = extent.unionWith(sub->drawn_->placement.apply(contentExtent(*sub->drawn_, pass)));
        continue;
      }
      if (sub->hidden_) continue;
      DrawnState inner;
      inner.bounds = sub->presentationBounds();
      inner.clips = sub->clipsToBounds_;
      inner.subviews = sub->subviews_;
      extent = extent.unionWith(sub->presentationTransformToSuperview().apply(contentExtent(inner, pass)));
    }
    return extent;
  }

  // The blurred silhouette of the caster, offset, in the shadow colour.
  static void drawShadow(cairo_t* cr, const DrawnState& s, Pass pass, cairo_pattern_t* content) {
    const gfx::Rect caster = s.shadowPath ? s.shadowPath->controlPointBounds() : contentExtent(s, pass);
    if (caster.isNull() || caster.isEmpty()) return;
    const double k = std::max(pixelDensity(cr), 1e-3);
    const gfx::ShadowBlur blur(s.shadowRadius * k);
    const double pad = (blur.extent() + 1) / k;
    const gfx::Rect area = caster.insetBy(-pad, -pad);
    const int width = static_cast<int>(std::ceil(area.width() * k)),
              height = static_cast<int>(std::ceil(area.height() * k));
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* m = cairo_create(mask);
    cairo_scale(m, k, k);
    cairo_translate(m, -area.minX(), -area.minY());
    if (s.shadowPath) {
      addPath(m, *s.shadowPath);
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
    cairo_translate(cr, s.shadowOffset.width, s.shadowOffset.height);
    cairo_translate(cr, area.minX(), area.minY());
    cairo_scale(cr, 1 / k, 1 / k);
    setSourceColor(cr, s.shadowColor, s.shadowOpacity);
    cairo_mask_surface(cr, mask, 0, 0);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
  }

  // Everything of the view in its bounds coordinates (cr's user space), its own alpha included.
  static void drawLayer(cairo_t* cr, const DrawnState& s, Pass pass, bool withAlpha = true) {
    ++Compositor::stats().viewsDrawn;
    const double alpha = withAlpha ? s.alpha : 1;
    const double outerOpacity = opacity;
    opacity *= alpha;
    const bool shadow = s.shadowOpacity > 0 && s.shadowColor.a > 0;
    // The mask cuts the finished group once, so its edges are smoothed once, not for every drawing inside.
    const bool group = alpha < 1 || shadow || s.maskPath;
    if (group) {
      // A group's surface covers the clip: keep it to what the view can touch.
      gfx::Rect extent = contentExtent(s, pass);
      if (shadow) {
        const double spread = 3 * s.shadowRadius + 1;
        gfx::Rect cast = s.shadowPath ? s.shadowPath->controlPointBounds() : extent;
        cast = cast.offsetBy(s.shadowOffset.width, s.shadowOffset.height).insetBy(-spread, -spread);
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
      drawContent(cr, s, pass);
      cairo_pattern_t* content = cairo_pop_group(cr);
      drawShadow(cr, s, pass, content);
      cairo_set_source(cr, content);
      cairo_paint(cr);
      cairo_pattern_destroy(content);
    } else {
      drawContent(cr, s, pass);
    }
    if (group) {
      cairo_pop_group_to_source(cr);
      if (s.maskPath) {
        addPath(cr, *s.maskPath);
        cairo_clip(cr);
      }
      cairo_paint_with_alpha(cr, alpha);
    }
    opacity = outerOpacity;
  }

  enum class Part { Whole, Content };

  static gfx::ImagePtr toImage(const DrawnState& s, double scale, Part part, Pass pass) {
    const gfx::Rect& b = s.bounds;
    const int width = static_cast<int>(std::ceil(b.width() * scale)),
              height = static_cast<int>(std::ceil(b.height() * scale));
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    gfx::startTextMarks(surface);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -b.origin.x, -b.origin.y);
    if (part == Part::Whole)
      drawLayer(cr, s, pass);
    else
      drawContent(cr, s, pass);
    cairo_destroy(cr);
    gfx::ImagePtr image = gfx::Image::fromSurface(surface, scale);
    if (image)
      gfx::attachTextMarks(*image, gfx::finishTextMarks(surface));
    else
      gfx::finishTextMarks(surface);
    cairo_surface_destroy(surface);
    return image;
  }

  // The live look of a view for an image: its model alpha, hidden or not.
  static gfx::ImagePtr liveImage(View& view, double scale, Part part) {
    view.layoutIfNeeded();
    if (part == Part::Whole && view.hidden_) return nullptr;
    auto state = capture(view, gfx::AffineTransform(), view.alpha_);
    state->bounds = view.bounds_;
    return toImage(*state, scale, part, Pass::Offscreen);
  }

  static gfx::ImagePtr lastFrameContent(View& view, double scale) {
    if (!view.drawn_ || view.drawn_->frame != lastFrame()) {
      // Not in the last frame: nothing was seen of it when its window was on screen then; outside a
      // window that was drawn, it turns from its look now.
      auto window = view.window();
      const bool windowShown = window && window->drawn_ && window->drawn_->frame == lastFrame();
      return windowShown ? nullptr : liveImage(view, scale, Part::Content);
    }
    return toImage(*view.drawn_, scale, Part::Content, Pass::Replay);
  }

  static bool affectsScreen(View& view) {
    if (view.drawn_ && view.drawn_->frame == lastFrame()) return true;
    // The same tests as stateFor's, up the tree (a degenerate transform is not looked at: the view counts
    // as shown then, which only costs a frame).
    std::shared_ptr<View> held;
    for (View* v = &view;;) {
      if (shownAlpha(*v) <= 0) return false;
      held = v->superview_.lock();
      if (!held) return dynamic_cast<Window*>(v) != nullptr;
      v = held.get();
    }
  }

  static void forget(View& view) {
    view.drawn_.reset();
    for (const auto& sub : view.subviews_) forget(*sub);
  }
};

bool Compositor::renderScreenIfNeeded(cairo_surface_t* surface, double scale) {
  if (!Application::shared()->needsRedraw()) return false;
  cairo_t* cr = cairo_create(surface);
  renderScreen(cr, scale);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return true;
}

void Compositor::renderScreen(cairo_t* cr, double scale) {
  Application::shared()->prepareFrame();
  ++stats().frames;
  ++CompositorAccess::lastFrame();
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_scale(cr, scale, scale);
  for (const auto& window : std::vector<std::shared_ptr<Window>>(Application::shared()->windows())) {
    CompositorAccess::render(cr, *window, Pass::Screen);
  }
  cairo_restore(cr);
  // Views that left the window were kept for one frame, for transitions that turn from them.
  auto departed = std::move(CompositorAccess::departed());
  CompositorAccess::departed().clear();
  for (const auto& weak : departed) {
    if (auto view = weak.lock(); view && !view->window()) CompositorAccess::forget(*view);
  }
}

void Compositor::renderView(cairo_t* cr, View& view) {
  CompositorAccess::render(cr, view, Pass::Offscreen);
}

gfx::ImagePtr Compositor::renderViewToImage(View& view, double scale) {
  return CompositorAccess::liveImage(view, scale, CompositorAccess::Part::Whole);
}

gfx::ImagePtr Compositor::renderContent(View& view, double scale) {
  return CompositorAccess::liveImage(view, scale, CompositorAccess::Part::Content);
}

gfx::ImagePtr Compositor::renderLastFrameContent(View& view, double scale) {
  return CompositorAccess::lastFrameContent(view, scale);
}

bool Compositor::affectsScreen(View& view) {
  return CompositorAccess::affectsScreen(view);
}

void Compositor::viewLeftWindow(View& view) {
  CompositorAccess::departed().push_back(view.sharedView());
}

CompositorStats& Compositor::stats() {
  return Application::shared()->compositor().stats;
}

}  // namespace ui
