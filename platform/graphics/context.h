// Drawing in points onto a cairo surface, with the state model the system's drawing code expects.
//
// A Context wraps a cairo context and adds what cairo lacks or does differently: separate fill and
// stroke colours, a global alpha, shadows, one-sided gradient extension, tiled image fills and
// transparency layers. The coordinate space has y growing downwards. save()/restore() cover both
// cairo's state and the Context's own (colours, alpha, blend mode, shadow, fill pattern).
//
// Shadows are placed in the context's base space, the space it had when it was created: the shadow
// offset and blur are not turned or scaled by translate/scale/rotate/concat made afterwards. A
// positive offset height moves the shadow down.
//
// A transform that cannot be inverted (a scale by 0, values that are not finite) makes nothing draw
// until a restore brings back the transform before it; the wrapped cairo context keeps working.
// A Context is used by one thread at a time; separate contexts may draw on separate threads.
#pragma once

#include <cairo.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/image.h"
#include "platform/graphics/path.h"

namespace gfx {

enum class BlendMode { Normal, Copy, Clear };
enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };
enum class DrawMode { Fill, EOFill, Stroke, FillStroke, EOFillStroke };
enum class InterpolationQuality { None, Low, Medium, High };

// Colour stops at locations 0..1, in increasing order.
struct Gradient {
  std::vector<std::pair<double, Color>> stops;
};

class ShadowMask;

class Context {
 public:
  // Wraps (and references) an existing cairo context; its current user space becomes the base space.
  explicit Context(cairo_t* cr);
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  cairo_t* cairo() const { return cr_; }

  void save();
  void restore();

  void translate(double x, double y);
  void scale(double sx, double sy);
  void rotate(double angle);  // radians; positive turns clockwise on screen
  void concat(const AffineTransform& t);
  AffineTransform ctm() const;  // user space to device space

  void setFillColor(Color color);
  void setStrokeColor(Color color);
  void setAlpha(double alpha);
  void setBlendMode(BlendMode mode);
  void setLineWidth(double width);
  void setLineCap(LineCap cap);
  void setLineJoin(LineJoin join);
  void setLineDash(double phase, std::vector<double> lengths);  // empty lengths: solid lines
  void setShouldAntialias(bool antialias);
  void setInterpolationQuality(InterpolationQuality quality);
  void setShadow(Size offset, double blur, Color color);
  void clearShadow();

  // The current path: built with addPath, consumed by drawPath/fillPath/strokePath/clip.
  void beginPath();
  void addPath(const Path& path);
  void drawPath(DrawMode mode);
  void fillPath(FillRule rule = FillRule::NonZero);
  void strokePath();

  void fillRect(const Rect& rect);
  void strokeRect(const Rect& rect);
  void clearRect(const Rect& rect);  // makes the rect fully transparent
  void fillPath(const Path& path, FillRule rule = FillRule::NonZero);
  void strokePath(const Path& path);
  // fillPath for a shape drawn again and again: its shadow is blurred once and kept in `kept`, and taken
  // from there while the path, the fill, the transform, the clip and the shadow stay the same (the
  // pixels are those fillPath gives). Otherwise, or when `kept` is empty, it is made anew and kept.
  void fillPathKeepingShadow(const Path& path, FillRule rule, std::shared_ptr<const ShadowMask>& kept);

  void clip(FillRule rule = FillRule::NonZero);  // intersects the clip with the current path, then clears it
  void clipToRect(const Rect& rect);
  Rect clipBoundingBox() const;  // in user space

  // Paint the whole clip area with the gradient; the extend flags continue the end colours beyond the
  // start and end.
  void drawLinearGradient(const Gradient& gradient, Point start, Point end, bool extendBefore,
                          bool extendAfter);
  void drawRadialGradient(const Gradient& gradient, Point c0, double r0, Point c1, double r1,
                          bool extendBefore, bool extendAfter);

  // Later fills use this image, tiled from phase in user space, instead of the fill colour, until a fill
  // colour is set again. A null tile goes back to the fill colour; an empty tile or a phase that is not
  // finite is ignored.
  void setFillPattern(const ImagePtr& tile, Point phase);

  // Draws the image upright (as its orientation says) filling rect.
  void drawImage(const ImagePtr& image, const Rect& rect);

  // Drawing until endTransparencyLayer goes into a layer bounded by bounds, which is then composited as
  // one with the alpha, blend mode and shadow in force when the layer began. Inside the layer these
  // start out as alpha 1, normal blending and no shadow.
  void beginTransparencyLayer(const Rect& bounds);
  void endTransparencyLayer();

  // Runs custom cairo drawing (used by text drawing) with the global alpha, blend mode, shadow and
  // clip applied to its result. The callback draws with the cairo context it is given, in the current
  // user space, and sets its own source.
  void drawWithEffects(const std::function<void(cairo_t*)>& draw);

 private:
  struct Shadow {
    Size offset;
    double blur = 0;
    Color color = Color::clear();
  };
  struct State {
    Color fill = Color::black();
    Color stroke = Color::black();
    double alpha = 1;
    BlendMode blend = BlendMode::Normal;
    Shadow shadow;
    ImagePtr pattern;
    Point patternPhase;
    InterpolationQuality interpolation = InterpolationQuality::Medium;
    // A transform cairo cannot take (singular or not finite): kept here, and nothing draws meanwhile.
    std::optional<AffineTransform> singularCtm;
  };
  struct Layer {
    State state;       // the state in force when the layer began
    size_t saveDepth;  // saves made before it, which a restore inside the layer must not undo
  };
  // Draws with cairo: `alpha` is the global alpha, which the callback folds into its source.
  using DrawFn = std::function<void(cairo_t*, double alpha)>;

  bool canDraw() const;
  bool hasShadow() const;
  size_t layerSaveDepth() const;
  void applyTransform(const AffineTransform& t);
  AffineTransform currentUserTransform() const;
  // User space to pixels of the surface drawn on now (a layer's, inside a transparency layer).
  AffineTransform userToPixel() const;
  Rect pixelClipBox() const;
  // Runs use() with path as cairo's current path, then puts the previous current path back.
  void withPath(const Path& path, const std::function<void()>& use);
  void fillPreservingPath(cairo_t* cr, double alpha) const;
  // Draws the shadow (if any) and then draw itself with the blend mode; pixelExtents bounds what
  // draw touches, in pixels.
  void paint(const Rect& pixelExtents, const DrawFn& draw);
  void drawShadow(const Rect& pixelExtents, const DrawFn& draw);
  // The shadow of what draw draws, blurred: null when none of it can show inside the clip.
  std::shared_ptr<ShadowMask> makeShadow(const Rect& pixelExtents, const DrawFn& draw);
  void paintShadow(const ShadowMask& shadow);

  cairo_t* cr_;
  AffineTransform baseToDevice_;  // linear part only: how base-space distances map to pixels
  State state_;
  std::vector<State> saved_;
  std::vector<Layer> layers_;
};

// A blurred shadow kept for drawing again (see Context::fillPathKeepingShadow): an 8-bit mask of the
// shadow's pixels, and what it was made from.
class ShadowMask {
 public:
  ~ShadowMask();
  ShadowMask(const ShadowMask&) = delete;
  ShadowMask& operator=(const ShadowMask&) = delete;

 private:
  friend class Context;
  // Everything the blurred pixels depend on.
  struct Source {
    Path path;
    FillRule rule = FillRule::NonZero;
    AffineTransform userToPixel;
    AffineTransform baseToDevice;
    Rect pixelClip;
    Size shadowOffset;
    double shadowBlur = 0;
    double alpha = 1;
    Color fill;
    ImagePtr pattern;
    Point patternPhase;
    InterpolationQuality interpolation = InterpolationQuality::Medium;
    cairo_antialias_t antialias = CAIRO_ANTIALIAS_DEFAULT;
    bool operator==(const Source&) const = default;
  };
  ShadowMask(cairo_surface_t* mask, Rect pixels) : mask_(mask), pixels_(pixels) {}

  cairo_surface_t* mask_;  // owned; null for a shadow none of which shows
  Rect pixels_;            // where the mask lies, in the pixels of the surface drawn on, before the offset
  Source source_;
};

// Offscreen drawing at a size in points and a scale (pixels per point), yielding an Image.
class ImageContext {
 public:
  // The bitmap is points * scale pixels, rounded up (at most 32767 a side). An opaque context starts
  // black; otherwise it starts fully transparent. Its context's base space is in points.
  ImageContext(Size points, double scale, bool opaque = false);
  // The same, drawing into the pixels of `reuse` when nothing else holds that image or its surface and
  // it has this size (a view's last drawing, about to be replaced): they are cleared first, and no new
  // bitmap is made. `reuse` is released either way.
  ImageContext(Size points, double scale, ImagePtr reuse);
  ~ImageContext();
  ImageContext(const ImageContext&) = delete;
  ImageContext& operator=(const ImageContext&) = delete;

  Context& context() { return *context_; }
  // A snapshot of what has been drawn so far; drawing may go on afterwards. Null when the bitmap
  // could not be made.
  ImagePtr makeImage();
  // What has been drawn, as an image of the bitmap itself (no copy). The context is closed: context()
  // must not be used afterwards. Null when the bitmap could not be made.
  ImagePtr takeImage();

 private:
  cairo_surface_t* surface_;
  double scale_;
  std::unique_ptr<Context> context_;
};

}  // namespace gfx
