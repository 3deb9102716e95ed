// Immutable, shared bitmap images.
//
// An Image holds premultiplied ARGB32 pixels in a cairo image surface, a scale (1 or 2: pixels per point)
// and an orientation (the eight EXIF cases). Pixels are stored as decoded; the orientation says how they
// are turned for display, so size() is the upright size in points. Images are shared through ImagePtr
// and never change after creation, so any thread may read them.
#pragma once

#include <cairo.h>

#include <memory>

#include "platform/graphics/geometry.h"

namespace gfx {

// EXIF orientation values 1..8: how the stored pixels must be turned to show the picture upright.
enum class Orientation {
  Up = 1,             // as stored
  UpMirrored = 2,     // flipped left-right
  Down = 3,           // turned 180 degrees
  DownMirrored = 4,   // flipped top-bottom
  LeftMirrored = 5,   // transposed
  Right = 6,          // stored turned 90 degrees anticlockwise: show turned 90 degrees clockwise
  RightMirrored = 7,  // transverse
  Left = 8,           // stored turned 90 degrees clockwise: show turned 90 degrees anticlockwise
};

// Orientations 5..8 turn the picture a quarter: its upright width is its stored height.
inline bool swapsWidthAndHeight(Orientation orientation) {
  return static_cast<int>(orientation) >= 5;
}

class Image;
using ImagePtr = std::shared_ptr<const Image>;

class Image {
 public:
  // Takes a reference to an ARGB32 (or A8 for masks) surface; the caller must not draw into it afterwards.
  static ImagePtr fromSurface(cairo_surface_t* surface, double scale = 1,
                              Orientation orientation = Orientation::Up);
  // A new image holding a copy of an ARGB32 surface's pixels as they are now, so the surface may go on
  // being drawn into.
  static ImagePtr copyOfSurface(cairo_surface_t* surface, double scale = 1);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  int pixelWidth() const;   // of the stored pixels
  int pixelHeight() const;  // of the stored pixels
  double scale() const { return scale_; }
  Orientation orientation() const { return orientation_; }
  // Upright size in points (stored size turned by the orientation, divided by the scale).
  Size size() const;
  cairo_surface_t* surface() const { return surface_; }

 private:
  Image(cairo_surface_t* surface, double scale, Orientation orientation);
  cairo_surface_t* surface_;
  double scale_;
  Orientation orientation_;
};

}  // namespace gfx
