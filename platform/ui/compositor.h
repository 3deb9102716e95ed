// Draws view trees: the screen at its scale into one surface, or any subtree into an Image.
//
// Each view is drawn with its presentation geometry and alpha (alpha groups where needed), clipped when
// it clips to bounds, with its layer look: background and contents clipped by the corner radius, border
// on top, shadow beneath (cast by its shadow path or by what it draws) and its mask shape around it all.
// Self-drawn views are drawn from their backing images, which draw() fills only when they are missing
// or marked as needing display.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_set>
#include <vector>

#include "platform/graphics/image.h"

namespace ui {

class View;

struct CompositorStats {
  uint64_t frames = 0;                 // whole-screen frames drawn
  uint64_t viewsDrawn = 0;             // views visited while drawing
  uint64_t backingDraws = 0;           // calls of View::draw that filled a backing image
  uint64_t bitmapsDrawingNothing = 0;  // bitmaps made only to find that a view type draws nothing
};

// What the compositor keeps from one frame to the next. The application holds it (Application::compositor()),
// so it lives and goes with the screen it draws rather than with the process.
struct CompositorState {
  uint64_t lastFrame = 0;                     // the number of the last screen frame drawn
  std::vector<std::weak_ptr<View>> departed;  // views that left their window since that frame
  // View types whose draw() is View's own, which draws nothing (overrides never call it): one view of a
  // type showed it, so the others are known before a bitmap of their size is made to find out.
  std::unordered_set<std::type_index> typesDrawingNothing;
  CompositorStats stats;
};

class Compositor {
 public:
  // Lays out and draws every window of the application onto a surface of the screen's pixel size;
  // user space is scaled by `scale` so that one point is `scale` pixels. Uncovered parts are black.
  static void renderScreen(cairo_t* cr, double scale);
  // What a host does for a frame: when the application asked for a redraw, renders the screen into the
  // host's image surface and flushes it. Answers whether it drew.
  static bool renderScreenIfNeeded(cairo_surface_t* surface, double scale);

  // Draws one view (placed in its superview's coordinates, as cr's user space is) and its subviews.
  static void renderView(cairo_t* cr, View& view);

  // The view and its subviews as they look now, in its bounds coordinates (its own transform and centre
  // are not applied; alpha, shadow and mask are), at the given scale. Null for an empty view.
  static gfx::ImagePtr renderViewToImage(View& view, double scale);

  // The view's look inside its bounds (background, content, subviews, border), without its own alpha,
  // shadow or mask: what transitions turn from. Null for an empty view.
  static gfx::ImagePtr renderContent(View& view, double scale);

  // The same as the last screen frame showed it, whatever changed since: null when its window was in
  // that frame but the view was not shown, its look now when its window was not drawn then.
  static gfx::ImagePtr renderLastFrameContent(View& view, double scale);

  // Whether a screen frame now could show anything of the view that differs from the last one: it was
  // drawn in the last screen frame, or it and its superviews are shown (not hidden, presentation alpha
  // above zero) up to a window. What changes in a view that is neither changes no pixel.
  static bool affectsScreen(View& view);

  // A view left its window: what was last drawn of it is kept for one more frame, then dropped.
  static void viewLeftWindow(View& view);

  static CompositorStats& stats();
};

}  // namespace ui
