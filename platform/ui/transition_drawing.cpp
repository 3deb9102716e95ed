#include "platform/ui/transition_drawing.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

void paintBefore(cairo_t* cr, const gfx::ImagePtr& before, const gfx::Rect& b, double alpha = 1) {
  if (!before || before->pixelWidth() == 0 || before->pixelHeight() == 0) return;
  cairo_save(cr);
  cairo_translate(cr, b.origin.x, b.origin.y);
  cairo_scale(cr, b.size.width / before->pixelWidth(), b.size.height / before->pixelHeight());
  cairo_set_source_surface(cr, before->surface(), 0, 0);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

// The new look as a pattern (a group drawn by drawAfter), for the kinds that blend it; the caller
// destroys it.
cairo_pattern_t* afterGroup(cairo_t* cr, const std::function<void()>& drawAfter) {
  cairo_push_group(cr);
  drawAfter();
  return cairo_pop_group(cr);
}

// Where content entering from the edge starts (as a multiple of the bounds' size).
gfx::Point entryOffset(Edge from, const gfx::Rect& b) {
  switch (from) {
    case Edge::Left:
      return {-b.size.width, 0};
    case Edge::Right:
      return {b.size.width, 0};
    case Edge::Top:
      return {0, -b.size.height};
    case Edge::Bottom:
      return {0, b.size.height};
  }
  return {};
}

// A horizontal squash about the centre line, darkening as it narrows (a flat stand-in for the turn).
void paintSquashed(cairo_t* cr, const gfx::Rect& b, double widthFactor, const gfx::ImagePtr& before,
                   const std::function<void()>* drawAfter) {
  if (widthFactor <= 0.001) return;
  cairo_save(cr);
  cairo_translate(cr, b.midX(), 0);
  cairo_scale(cr, widthFactor, 1);
  cairo_translate(cr, -b.midX(), 0);
  cairo_push_group(cr);
  if (drawAfter)
    (*drawAfter)();
  else
    paintBefore(cr, before, b);
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35 * (1 - widthFactor));
  cairo_paint(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  cairo_restore(cr);
}

// The part of the bounds on the near side of the diagonal sweep line x + y = c (from the top left).
void clipToSweep(cairo_t* cr, const gfx::Rect& b, double c) {
  const double x = b.origin.x, y = b.origin.y;
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + c, y);
  cairo_line_to(cr, x, y + c);
  cairo_close_path(cr);
  cairo_clip(cr);
}

// A soft shadow along the sweep line, on its far side, as if the page edge stood up there.
void paintSweepEdge(cairo_t* cr, const gfx::Rect& b, double c) {
  const double x = b.origin.x, y = b.origin.y;
  const double width = 12;
  cairo_save(cr);
  cairo_rectangle(cr, b.origin.x, b.origin.y, b.size.width, b.size.height);
  cairo_clip(cr);
  // Gradient across the line, perpendicular to it.
  const double s = c / 2;  // the line passes through (x + s, y + s)
  cairo_pattern_t* shade = cairo_pattern_create_linear(x + s, y + s, x + s + width, y + s + width);
  cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0.3);
  cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0);
  cairo_move_to(cr, x + c, y);
  cairo_line_to(cr, x + c + 2 * width, y);
  cairo_line_to(cr, x, y + c + 2 * width);
  cairo_line_to(cr, x, y + c);
  cairo_close_path(cr);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);
  cairo_restore(cr);
}

}  // namespace

void drawTransitionFrame(cairo_t* cr, const Transition& transition, double p, const gfx::ImagePtr& before,
                         const gfx::Rect& b, const std::function<void()>& drawAfter) {
  p = std::clamp(p, 0.0, 1.0);
  // Drawn straight onto cr, in a state of its own.
  auto paintAfter = [&] {
    cairo_save(cr);
    drawAfter();
    cairo_restore(cr);
  };
  switch (transition.kind) {
    case TransitionKind::Fade: {
      // Linear cross-dissolve: old * (1 - p) + new * p, summed in a group.
      cairo_pattern_t* after = afterGroup(cr, drawAfter);
      cairo_push_group(cr);
      paintBefore(cr, before, b, 1 - p);
      cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
      cairo_set_source(cr, after);
      cairo_paint_with_alpha(cr, p);
      cairo_pop_group_to_source(cr);
      cairo_paint(cr);
      cairo_pattern_destroy(after);
      return;
    }
    case TransitionKind::Push:
    case TransitionKind::Cover:
    case TransitionKind::Uncover: {
      const gfx::Point entry = entryOffset(transition.from, b);
      cairo_save(cr);
      cairo_rectangle(cr, b.origin.x, b.origin.y, b.size.width, b.size.height);
      cairo_clip(cr);
      gfx::Point oldOffset, newOffset;
      if (transition.kind == TransitionKind::Push) {
        newOffset = entry * (1 - p);
        oldOffset = entry * -p;
      } else if (transition.kind == TransitionKind::Cover) {
        newOffset = entry * (1 - p);
      } else {
        oldOffset = entry * p;  // the old content leaves towards the edge
      }
      auto drawOld = [&] {
        cairo_save(cr);
        cairo_translate(cr, oldOffset.x, oldOffset.y);
        paintBefore(cr, before, b);
        cairo_restore(cr);
      };
      auto drawNew = [&] {
        cairo_save(cr);
        cairo_translate(cr, newOffset.x, newOffset.y);
        paintAfter();
        cairo_restore(cr);
      };
      if (transition.kind == TransitionKind::Uncover) {
        drawNew();
        drawOld();
      } else {
        drawOld();
        drawNew();
      }
      cairo_restore(cr);
      return;
    }
    case TransitionKind::FlipFromLeft:
    case TransitionKind::FlipFromRight: {
      const double factor = std::fabs(std::cos(p * M_PI));
      if (p < 0.5)
        paintSquashed(cr, b, factor, before, nullptr);
      else
        paintSquashed(cr, b, factor, nullptr, &drawAfter);
      return;
    }
    case TransitionKind::CurlUp: {
      // The old page is lifted away from the bottom right corner, uncovering the new one.
      const double c = (b.size.width + b.size.height) * (1 - p);
      paintAfter();
      cairo_save(cr);
      clipToSweep(cr, b, c);
      paintBefore(cr, before, b);
      cairo_restore(cr);
      if (p > 0 && p < 1) paintSweepEdge(cr, b, c);
      return;
    }
    case TransitionKind::CurlDown: {
      // The new page is laid down from the top left corner over the old one.
      const double c = (b.size.width + b.size.height) * p;
      paintBefore(cr, before, b);
      cairo_save(cr);
      clipToSweep(cr, b, c);
      paintAfter();
      cairo_restore(cr);
      if (p > 0 && p < 1) paintSweepEdge(cr, b, c);
      return;
    }
  }
}

}  // namespace ui
