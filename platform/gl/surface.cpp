#include "platform/gl/surface.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/log.h"
#include "platform/gl/gles.h"
#include "platform/graphics/pixel_formats.h"

namespace gl {

namespace {

std::string glFailure(const char* what, GLenum code) {
  char message[128];
  std::snprintf(message, sizeof message, "%s (GL code 0x%04X)", what, code);
  return message;
}

void clearErrors() {
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

// An ARGB32 bitmap whose pixels are not cleared (GL writes every one of them): clearing several megabytes
// that are overwritten at once took a few ms of the first frame. Null when memory runs out.
gfx::SurfacePtr uninitialisedBitmap(int width, int height) {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  auto* pixels = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(stride) * height));
  if (!pixels) return nullptr;
  gfx::SurfacePtr bitmap(
      cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride));
  static cairo_user_data_key_t pixelsKey;
  if (cairo_surface_status(bitmap.get()) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(bitmap.get(), &pixelsKey, pixels, std::free) != CAIRO_STATUS_SUCCESS) {
    std::free(pixels);
    return nullptr;
  }
  return bitmap;
}

}  // namespace

tl::expected<std::unique_ptr<Surface>, SetupError> Surface::create(const SurfaceOptions& options) {
  auto context = Context::create(options.simulatedFailure);
  if (!context) return tl::unexpected(context.error());
  std::unique_ptr<Surface> surface(new Surface());
  surface->context_ = std::move(*context);
  if (!surface->context_->makeCurrent())
    return tl::unexpected(SetupError{SetupStep::MakeCurrent, "eglMakeCurrent refused the new context"});

  if (options.simulatedFailure == SetupStep::Framebuffer)
    return tl::unexpected(SetupError{SetupStep::Framebuffer, "simulated failure at the framebuffer step"});
  if (!hasFramebufferObjects())
    return tl::unexpected(
        SetupError{SetupStep::Framebuffer, "no framebuffer objects (GL_OES_framebuffer_object)"});

  GLint maxTextureSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
  surface->renderer_.maxTextureSize = maxTextureSize;
  surface->renderer_.retina = options.retina;
  if (auto made = surface->makeBuffers(options.pixelWidth, options.pixelHeight); !made)
    return tl::unexpected(SetupError{SetupStep::Framebuffer, made.error()});

  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  return surface;
}

Surface::~Surface() {
  if (!context_) return;
  CurrentContext current(*context_);
  if (current.ok()) deleteBuffers();
}

tl::expected<void, std::string> Surface::makeBuffers(int width, int height) {
  GLint maxRenderbufferSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE_OES, &maxRenderbufferSize);
  if (width < 1 || height < 1 || width > maxRenderbufferSize || height > maxRenderbufferSize) {
    char message[128];
    std::snprintf(message, sizeof message, "buffer size %d x %d outside 1 to %d", width, height,
                  maxRenderbufferSize);
    return tl::unexpected(std::string(message));
  }
  clearErrors();
  GLuint framebuffer = 0, buffers[2] = {0, 0};
  genFramebuffersOES(1, &framebuffer);
  genRenderbuffersOES(2, buffers);
  bindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
  bindRenderbufferOES(GL_RENDERBUFFER_OES, buffers[0]);
  renderbufferStorageOES(GL_RENDERBUFFER_OES, GL_RGBA8_OES, width, height);
  framebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, buffers[0]);
  bindRenderbufferOES(GL_RENDERBUFFER_OES, buffers[1]);
  renderbufferStorageOES(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, width, height);
  framebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, buffers[1]);
  const GLenum error = glGetError();
  const GLenum status = checkFramebufferStatusOES(GL_FRAMEBUFFER_OES);
  if (error != GL_NO_ERROR || status != GL_FRAMEBUFFER_COMPLETE_OES) {
    deleteFramebuffersOES(1, &framebuffer);
    deleteRenderbuffersOES(2, buffers);
    bindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer_);  // the old buffers, if any, stay in use
    return tl::unexpected(error != GL_NO_ERROR ? glFailure("framebuffer storage refused", error)
                                               : glFailure("framebuffer incomplete", status));
  }
  deleteBuffers();
  framebuffer_ = framebuffer;
  colorBuffer_ = buffers[0];
  depthBuffer_ = buffers[1];
  bindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer_);
  renderer_.bufferWidth = width;
  renderer_.bufferHeight = height;
  glViewport(0, 0, width, height);
  return {};
}

void Surface::deleteBuffers() {
  if (framebuffer_) deleteFramebuffersOES(1, &framebuffer_);
  const GLuint buffers[2] = {colorBuffer_, depthBuffer_};
  if (colorBuffer_ || depthBuffer_) deleteRenderbuffersOES(2, buffers);
  framebuffer_ = colorBuffer_ = depthBuffer_ = 0;
}

tl::expected<void, std::string> Surface::resize(int pixelWidth, int pixelHeight) {
  if (pixelWidth == renderer_.bufferWidth && pixelHeight == renderer_.bufferHeight) return {};
  CurrentContext current(*context_);
  if (!current.ok()) return tl::unexpected(std::string("the surface's context cannot be made current"));
  return makeBuffers(pixelWidth, pixelHeight);
}

void Surface::prepareReadBack() {
  const int width = renderer_.bufferWidth, height = renderer_.bufferHeight;
  for (auto& bitmap : readBack_) {
    if (!bitmap || cairo_image_surface_get_width(bitmap.get()) != width ||
        cairo_image_surface_get_height(bitmap.get()) != height)
      bitmap = uninitialisedBitmap(width, height);
    if (!bitmap) return;  // makeImage makes it or says memory ran out
    cairo_surface_flush(bitmap.get());
    std::memset(
        cairo_image_surface_get_data(bitmap.get()), 0,
        static_cast<size_t>(cairo_image_surface_get_stride(bitmap.get())) * static_cast<size_t>(height));
    cairo_surface_mark_dirty(bitmap.get());
  }
}

tl::expected<gfx::ImagePtr, std::string> Surface::makeImage() const {
  CurrentContext current(*context_);
  if (!current.ok()) return tl::unexpected(std::string("the surface's context cannot be made current"));
  const int width = renderer_.bufferWidth, height = renderer_.bufferHeight;
  cairo_surface_t* bitmap = nullptr;
  for (size_t i = 0; i < readBack_.size() && !bitmap; ++i) {
    cairo_surface_t* kept = readBack_[i].get();
    if (kept && cairo_surface_get_reference_count(kept) == 1 &&
        cairo_image_surface_get_width(kept) == width && cairo_image_surface_get_height(kept) == height) {
      bitmap = kept;
      lastReadBack_ = i;
    }
  }
  if (!bitmap) {
    // The other one than the last image's, which the screen may still show.
    lastReadBack_ = (lastReadBack_ + 1) % readBack_.size();
    readBack_[lastReadBack_] = uninitialisedBitmap(width, height);
    bitmap = readBack_[lastReadBack_].get();
    if (!bitmap) return tl::unexpected(std::string("out of memory for the surface image"));
  }
  // GL fills the bitmap itself (an ARGB32 row is 4 bytes a pixel, no padding); then its rows are turned
  // upright and its pixels put in the bitmap's order in one pass.
  cairo_surface_flush(bitmap);
  uint8_t* pixels = cairo_image_surface_get_data(bitmap);
  const int stride = cairo_image_surface_get_stride(bitmap);
  if (stride != width * 4) return tl::unexpected(std::string("unexpected row length of the surface image"));
  bindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  clearErrors();
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  if (const GLenum error = glGetError(); error != GL_NO_ERROR)
    return tl::unexpected(glFailure("glReadPixels failed", error));
  gfx::uprightReadBackPixels(pixels, width, height, stride);
  cairo_surface_mark_dirty(bitmap);
  gfx::ImagePtr image = gfx::Image::fromSurface(bitmap, renderer_.retina ? 2 : 1);
  if (!image) return tl::unexpected(std::string("out of memory for the surface image"));
  return image;
}

}  // namespace gl
