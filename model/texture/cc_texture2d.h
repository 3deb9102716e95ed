// Page textures: an image uploaded to OpenGL ES 1.1 and drawn as a textured quad.
//
// Textures have power-of-two sides. The picture lies in the top-left part of the texture and maxS / maxT
// record the fraction of it that the picture covers, so a quad maps exactly the picture. A picture larger
// than the maximum texture side is scaled down (aspect ratio kept) until it fits, so a big photo is drawn
// a little softer rather than not at all.
//
// A texture belongs to the OpenGL context that was current when it was made. Making, drawing and setting
// parameters need that context current on the calling thread (the surface's; main thread only): without
// it they refuse and log (and assert in debug builds). Dropping the last reference deletes the texture
// on its context's own thread: at once when that is the calling thread (making the context current for
// the moment if needed), else the next time that thread makes the context current. A texture whose
// context is already gone has nothing left to delete.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include <tl/expected.hpp>

#include "model/section.h"
#include "platform/gl/context.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/image.h"

namespace quilt {

// Texel layouts; the numbers are the stored values.
enum class TexturePixelFormat : int {
  RGBA8888 = 1,  // 32-bit RGBA, 8 bits each
  RGB565 = 2,    // 16-bit RGB 5-6-5
  A8 = 3,        // 8-bit alpha only
  RGBA4444 = 4,  // 16-bit RGBA 4-4-4-4
  RGB5A1 = 5,    // 16-bit RGBA 5-5-5-1
};

// Filtering and wrapping, as the GL enums: minification filter, magnification filter, wrap S, wrap T.
struct TexParams {
  unsigned minFilter = 0;
  unsigned magFilter = 0;
  unsigned wrapS = 0;
  unsigned wrapT = 0;
};

class CCTexture2D;
struct TextureTexels;
using TexturePtr = std::shared_ptr<CCTexture2D>;
using TextureResult = tl::expected<TexturePtr, std::string>;

class CCTexture2D : public CellTexture {
 public:
  // A texture of pixelsWide x pixelsHigh texels in the given format from data (tightly packed rows, the
  // first row at t = 0; read only during the call), showing contentSize pixels of it. Filtering starts
  // linear, clamped to the edge. Fails for an unknown format, a bad size, no current context or when GL
  // refuses the upload.
  static TextureResult createWithData(const void* data, TexturePixelFormat pixelFormat, unsigned pixelsWide,
                                      unsigned pixelsHigh, gfx::Size contentSize);
  // A texture of the picture as shown (orientation applied; the scale is not: one texel per pixel). Alpha
  // masks give A8 textures; other images the default alpha pixel format, with premultiplied texels when
  // the picture has any transparency. Sides are capped at maxTextureSize (and at what the context takes).
  static TextureResult createWithImage(const gfx::ImagePtr& image, int maxTextureSize);
  // The same from the picture's texels made beforehand (texelsForImage, on any thread, with sides of at
  // most textureSideLimit(maxTextureSize)): only the upload is left for the context's thread.
  static TextureResult createWithTexels(const TextureTexels& texels);
  // The largest texture side a picture is fitted into for a context that takes maxTextureSize.
  static unsigned textureSideLimit(int maxTextureSize);
  ~CCTexture2D() override;
  CCTexture2D(const CCTexture2D&) = delete;
  CCTexture2D& operator=(const CCTexture2D&) = delete;

  unsigned name() const { return name_; }
  gfx::Size contentSize() const { return size_; }
  unsigned pixelsWide() const { return width_; }
  unsigned pixelsHigh() const { return height_; }
  TexturePixelFormat pixelFormat() const { return format_; }
  float maxS() const { return maxS_; }
  void setMaxS(float maxS) { maxS_ = maxS; }
  float maxT() const { return maxT_; }
  void setMaxT(float maxT) { maxT_ = maxT; }
  bool hasPremultipliedAlpha() const { return hasPremultipliedAlpha_; }

  // Drawing uses the surface's enabled vertex and texture-coordinate arrays, in a y-up coordinate system:
  // the picture's top row lands at the quad's upper edge. False (logged) when refused.
  // A quad of the content size with its lower-left corner at point.
  bool drawAtPoint(gfx::Point point) const;
  // A quad filling rect (rect.origin is the lower-left corner).
  bool drawInRect(const gfx::Rect& rect) const;

  // Builds the mipmap levels from level 0.
  bool generateMipmap() const;
  bool setTexParameters(const TexParams& params) const;
  bool setAliasTexParameters() const;            // nearest / nearest, clamped
  bool setAntiAliasTexParameters() const;        // linear / linear, clamped
  bool setAntiAliasMipmapTexParameters() const;  // linear between mipmaps / linear, clamped

  // "<CCTexture2D = ADDRESS | Name = N | Dimensions = WxH | Coordinates = (maxS, maxT)>"
  std::string description() const;

  // The format for pictures with alpha or more than 7 bits per component (all colour images here);
  // RGBA8888 unless changed.
  static TexturePixelFormat defaultAlphaPixelFormat();
  static void setDefaultAlphaPixelFormat(TexturePixelFormat format);

 private:
  CCTexture2D() = default;
  // Whether the texture's context is current; asserts in debug builds, logs the refused operation.
  bool usable(const char* operation) const;

  std::weak_ptr<gl::Context> context_;
  unsigned name_ = 0;
  gfx::Size size_;
  unsigned width_ = 0;
  unsigned height_ = 0;
  TexturePixelFormat format_ = TexturePixelFormat::RGBA8888;
  float maxS_ = 0;
  float maxT_ = 0;
  bool hasPremultipliedAlpha_ = false;
};

}  // namespace quilt
