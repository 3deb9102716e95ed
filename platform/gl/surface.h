// An offscreen OpenGL ES 1.1 drawing surface: a context with a framebuffer of colour and depth.
//
// The surface draws into a framebuffer object with an 8-bit RGBA colour buffer and a 16-bit depth buffer
// of a given pixel size. Once made it leaves its context current on the calling thread (the main thread
// in the application), its framebuffer bound and this state set, which the page textures rely on:
// vertex and texture-coordinate client arrays enabled, depth testing and 2D texturing enabled, unpack
// alignment 1. Code that draws later takes a gl::CurrentContext guard on context() first.
//
// What is drawn is read back with makeImage(), so an ordinary view can show it. Where no context can be
// made, create() says which step failed and callers draw with cairo instead.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <tl/expected.hpp>

#include "platform/gl/context.h"
#include "platform/graphics/image.h"
#include "platform/graphics/pixel_formats.h"

namespace gl {

// What the page drawing needs to know of the surface it draws into.
struct Renderer {
  int maxTextureSize = 0;  // the largest texture side the context takes, read when the surface is made
  int bufferWidth = 0;     // pixel size of the colour buffer
  int bufferHeight = 0;
  bool retina = false;  // the surface shows a scale-2 screen: two pixels per point
};

struct SurfaceOptions {
  int pixelWidth = 0;
  int pixelHeight = 0;
  bool retina = false;
  std::optional<SetupStep> simulatedFailure;  // tests: fail at this step as if the system refused it
};

class Surface {
 public:
  static tl::expected<std::unique_ptr<Surface>, SetupError> create(const SurfaceOptions& options);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  const std::shared_ptr<Context>& context() const { return context_; }
  const Renderer& renderer() const { return renderer_; }

  // Owner thread of the context: hands the surface's context over to `thread` (see Context::handOverTo),
  // its state and buffers as they are. False (logged) on another thread.
  bool handOverTo(std::thread::id thread) { return context_->handOverTo(thread); }

  // Gives the colour and depth buffers a new pixel size; their contents are undefined afterwards. On
  // failure the surface keeps its old buffers and size.
  tl::expected<void, std::string> resize(int pixelWidth, int pixelHeight);

  // The colour buffer as an upright image (top row first) at scale 2 for a retina surface, else 1. The
  // buffer holds premultiplied colour, as everything drawn into it is: the textures carry premultiplied
  // pixels and blend with source factor one; colour values above their alpha are brought down to it.
  tl::expected<gfx::ImagePtr, std::string> makeImage() const;
  // Makes the bitmaps makeImage() reads into, at the buffer's size, and writes every page of them once:
  // a bitmap's first read-back otherwise waits for the system to hand it fresh memory page by page
  // (tens of ms for the two of a screen-sized surface on a virtual machine). For the thread that makes
  // the surface before handing it over, so that the first frames drawn into it do not pay that.
  void prepareReadBack();

 private:
  Surface() = default;
  tl::expected<void, std::string> makeBuffers(int pixelWidth, int pixelHeight);
  void deleteBuffers();

  std::shared_ptr<Context> context_;
  Renderer renderer_;
  unsigned framebuffer_ = 0;
  unsigned colorBuffer_ = 0;
  unsigned depthBuffer_ = 0;
  // The bitmaps drawings are read back into, kept from frame to frame: the canvas reads its drawing back on
  // every frame, and a new bitmap each time was zeroed and faulted in anew (several megabytes a frame).
  // An image made from one holds it; a bitmap is read into again only when no image of it is left, so
  // with two of them the image the screen shows now stays as it is while the next frame is read. Used only
  // while the surface's context is current, which GL allows on one thread at a time.
  mutable std::array<gfx::SurfacePtr, 2> readBack_;
  mutable size_t lastReadBack_ = 0;  // the one the last image was made from
};

}  // namespace gl
