/*
 * Makes, draws and configures OpenGL ES textures of page pictures. Every way of making one ends in
 * createWithData: createWithImage first turns an image into texels within the side limit, and
 * createWithTexels uploads texels made elsewhere and carries over their premultiplied flag. Each
 * texture keeps a weak link to the context current at its making. usable checks that link before
 * any GL call on the texture, and the destructor hands the name back to that context. The default
 * alpha format is one value shared by all threads.
 */
#include "model/texture/cc_texture2d.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdio>

#include "model/texture/texture_texels.h"
#include "platform/core/log.h"
#include "platform/gl/gles.h"

namespace quilt {

namespace {

// Atomic, so reading and setting it from different threads never races; it starts as RGBA8888.
std::atomic<TexturePixelFormat> defaultAlphaFormat{TexturePixelFormat::RGBA8888};

struct GlFormat {
  GLenum format;
  GLenum type;
};

// Pairs each format with the GL format and texel type that glTexImage2D takes; a stored number
// that names no format gives nullopt.
std::optional<GlFormat> glFormatFor(TexturePixelFormat format) {
  switch (format) {
    case TexturePixelFormat::RGBA8888:
      return GlFormat{GL_RGBA, GL_UNSIGNED_BYTE};
    case TexturePixelFormat::RGB565:
      return GlFormat{GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case TexturePixelFormat::A8:
      return GlFormat{GL_ALPHA, GL_UNSIGNED_BYTE};
    case TexturePixelFormat::RGBA4444:
      return GlFormat{GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
    case TexturePixelFormat::RGB5A1:
      return GlFormat{GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
  }
  return std::nullopt;
}

// Textures are only made with one of our contexts current, so that the texture knows which context to
// delete it from. Making one without is a programming error: debug builds stop here.
std::shared_ptr<gl::Context> currentContextFor(const char* operation) {
  auto context = gl::Context::current();
  if (!context) {
    core::log("CCTexture2D: %s refused: no OpenGL context is current", operation);
    assert(!"a texture was made without a current OpenGL context");
  }
  return context;
}

// Drains errors left by earlier calls, so that the glGetError after the upload reports only the
// upload; the cap of 16 bounds the loop should GL keep reporting errors.
void clearGlErrors() {
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

}  // namespace

TextureResult CCTexture2D::createWithData(const void* data, TexturePixelFormat pixelFormat,
                                          unsigned pixelsWide, unsigned pixelsHigh, gfx::Size contentSize) {
  const std::optional<GlFormat> glFormat = glFormatFor(pixelFormat);
  if (!glFormat) {
    char message[64];
    std::snprintf(message, sizeof message, "unknown texture pixel format %d", static_cast<int>(pixelFormat));
    core::log("CCTexture2D: %s", message);
    return tl::unexpected(std::string(message));
  }
  // Null data is refused here, even though glTexImage2D would accept it and leave the texels
  // undefined.
  if (!data || pixelsWide < 1 || pixelsHigh < 1)
    return tl::unexpected(std::string("texture data missing or of zero size"));
  auto context = currentContextFor("making a texture");
  if (!context) return tl::unexpected(std::string("no OpenGL context is current"));

  // The constructor is private, so textures come only from here. The context is set before any
  // parameter call because usable checks it.
  TexturePtr texture(new CCTexture2D());
  texture->context_ = context;
  glGenTextures(1, &texture->name_);
  // Returning here drops a texture whose name is 0, which the destructor skips.
  if (texture->name_ == 0) return tl::unexpected(std::string("no texture name available"));
  glBindTexture(GL_TEXTURE_2D, texture->name_);
  // Goes through usable, so it needs the name and context set just above; the texture must be
  // bound before the upload that follows.
  texture->setAntiAliasTexParameters();
  clearGlErrors();
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(glFormat->format), static_cast<GLsizei>(pixelsWide),
               static_cast<GLsizei>(pixelsHigh), 0, glFormat->format, glFormat->type, data);
  if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
    char message[96];
    std::snprintf(message, sizeof message, "texture upload of %u x %u refused (GL code 0x%04X)", pixelsWide,
                  pixelsHigh, error);
    core::log("CCTexture2D: %s", message);
    return tl::unexpected(std::string(message));  // the texture's destructor deletes the name
  }
  texture->size_ = contentSize;
  texture->width_ = pixelsWide;
  texture->height_ = pixelsHigh;
  texture->format_ = pixelFormat;
  // The fraction of the texture that the picture covers: a content width of 300 in a 512-texel
  // texture gives maxS = 300 / 512 ≈ 0.586, which drawInRect uses as the s of the quad's right
  // edge.
  texture->maxS_ = static_cast<float>(contentSize.width / pixelsWide);
  texture->maxT_ = static_cast<float>(contentSize.height / pixelsHigh);
  texture->hasPremultipliedAlpha_ = false;
  return texture;
}

TextureResult CCTexture2D::createWithImage(const gfx::ImagePtr& image, int maxTextureSize) {
  if (!image) {
    core::log("Image is Null");
    return tl::unexpected(std::string("Image is Null"));
  }
  if (!currentContextFor("making a texture from an image"))
    return tl::unexpected(std::string("no OpenGL context is current"));
  GLint contextMax = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &contextMax);
  // The smaller of the caller's cap and the context's GL_MAX_TEXTURE_SIZE, passed through
  // textureSideLimit.
  const unsigned maxSide = textureSideLimit(std::min(maxTextureSize, static_cast<int>(contextMax)));
  if (maxSide < 1) return tl::unexpected(std::string("no texture size allowed"));

  // The texels are made here on the calling thread, in the default alpha format read now; nullopt
  // is taken as running out of memory.
  std::optional<TextureTexels> texels = texelsForImage(image, maxSide, defaultAlphaPixelFormat());
  if (!texels) {
    core::log("CCTexture2D: no texels for a %d x %d image (out of memory)", image->pixelWidth(),
              image->pixelHeight());
    return tl::unexpected(std::string("out of memory for the texture's texels"));
  }
  return createWithTexels(*texels);
}

TextureResult CCTexture2D::createWithTexels(const TextureTexels& texels) {
  TextureResult texture =
      createWithData(texels.bytes.data(), texels.format, texels.width, texels.height, texels.contentSize);
  // createWithData always sets the flag to false; the texels' own flag replaces it, but only when
  // the upload succeeded.
  if (texture) (*texture)->hasPremultipliedAlpha_ = texels.hasPremultipliedAlpha;
  return texture;
}

unsigned CCTexture2D::textureSideLimit(int maxTextureSize) {
  // std::max clamps a negative cap to 0 before the unsigned cast, so -1 cannot wrap round to
  // 4294967295.
  return powerOfTwoAtMost(static_cast<unsigned>(std::max(0, maxTextureSize)));
}

CCTexture2D::~CCTexture2D() {
  // GL never hands out 0 as a texture name, so a texture whose glGenTextures gave 0 has nothing to
  // delete.
  if (name_ == 0) return;
  // A context that is gone took its texture names with it. Otherwise the name is deleted on the thread
  // that owns the context, whichever thread lets the texture go.
  if (auto context = context_.lock()) context->deleteTexture(name_);
}

bool CCTexture2D::usable(const char* operation) const {
  auto context = context_.lock();
  // All three must hold: a name, a context that is still alive, and that context current. In
  // release builds a false result makes the caller return false without touching GL.
  const bool current = name_ != 0 && context && context->isCurrent();
  if (!current) {
    core::log("CCTexture2D: %s refused: the texture's OpenGL context is not current", operation);
    assert(!"a texture was used without its OpenGL context current");
  }
  return current;
}

bool CCTexture2D::drawAtPoint(gfx::Point point) const {
  return drawInRect(gfx::Rect(point, size_));
}

bool CCTexture2D::drawInRect(const gfx::Rect& rect) const {
  if (!usable("drawing")) return false;
  const GLfloat x = static_cast<GLfloat>(rect.origin.x), y = static_cast<GLfloat>(rect.origin.y);
  const GLfloat right = static_cast<GLfloat>(rect.origin.x + rect.size.width);
  const GLfloat top = static_cast<GLfloat>(rect.origin.y + rect.size.height);
  // Strip order is lower-left, lower-right, upper-left, upper-right, which makes two triangles
  // covering rect.
  const GLfloat vertices[] = {x, y, right, y, x, top, right, top};
  // t runs from maxT at the bottom edge to 0 at the top, because the data's first row (t = 0) is
  // the picture's top row; with maxS 0.586 and maxT 0.75 the upper-right corner samples (0.586,
  // 0).
  const GLfloat coordinates[] = {0, maxT_, maxS_, maxT_, 0, 0, maxS_, 0};
  glBindTexture(GL_TEXTURE_2D, name_);
  glVertexPointer(2, GL_FLOAT, 0, vertices);
  glTexCoordPointer(2, GL_FLOAT, 0, coordinates);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  return true;
}

bool CCTexture2D::generateMipmap() const {
  if (!usable("building mipmaps")) return false;
  glBindTexture(GL_TEXTURE_2D, name_);
  gl::generateMipmapOES(GL_TEXTURE_2D);
  return true;
}

bool CCTexture2D::setTexParameters(const TexParams& params) const {
  if (!usable("setting parameters")) return false;
  glBindTexture(GL_TEXTURE_2D, name_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(params.minFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(params.magFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(params.wrapS));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(params.wrapT));
  return true;
}

bool CCTexture2D::setAliasTexParameters() const {
  return setTexParameters({GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
}

bool CCTexture2D::setAntiAliasTexParameters() const {
  return setTexParameters({GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
}

bool CCTexture2D::setAntiAliasMipmapTexParameters() const {
  return setTexParameters({GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
}

// The object's address is printed in hex with at least eight digits, after it the GL name, the
// texel size and the covered fractions.
std::string CCTexture2D::description() const {
  char text[160];
  std::snprintf(text, sizeof text,
                "<CCTexture2D = %08llX | Name = %u | Dimensions = %ux%u | Coordinates = (%.2f, %.2f)>",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)), name_, width_, height_,
                static_cast<double>(maxS_), static_cast<double>(maxT_));
  return text;
}

TexturePixelFormat CCTexture2D::defaultAlphaPixelFormat() {
  return defaultAlphaFormat.load();
}

void CCTexture2D::setDefaultAlphaPixelFormat(TexturePixelFormat format) {
  defaultAlphaFormat.store(format);
}

}  // namespace quilt
