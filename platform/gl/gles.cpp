/*
 * Resolves the OES framebuffer-object entry points through eglGetProcAddress once, on first use,
 * and wraps each in a function that calls it only when it was found. hasFramebufferObjects()
 * answers true only when all ten entry points resolved and the current context's GL_EXTENSIONS
 * list names GL_OES_framebuffer_object as a whole word.
 */
#include "platform/gl/gles.h"

#include <EGL/egl.h>

#include <string_view>

namespace gl {

namespace {

// Entry points of the OES extensions, resolved once. EGL hands out dispatching entry points that work
// with whichever context is current when they are called.
struct OesCalls {
  // Each field stays null when eglGetProcAddress does not know the name.
  PFNGLGENFRAMEBUFFERSOESPROC genFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSOESPROC deleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFEROESPROC bindFramebuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSOESPROC checkFramebufferStatus = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFEROESPROC framebufferRenderbuffer = nullptr;
  PFNGLGENRENDERBUFFERSOESPROC genRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSOESPROC deleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFEROESPROC bindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEOESPROC renderbufferStorage = nullptr;
  PFNGLGENERATEMIPMAPOESPROC generateMipmap = nullptr;

  // All ten are required, glGenerateMipmapOES among them, before hasFramebufferObjects() can
  // answer true.
  bool complete() const {
    return genFramebuffers && deleteFramebuffers && bindFramebuffer && checkFramebufferStatus &&
           framebufferRenderbuffer && genRenderbuffers && deleteRenderbuffers && bindRenderbuffer &&
           renderbufferStorage && generateMipmap;
  }
};

template <typename Function>
void resolve(Function& function, const char* name) {
  // The cast gives the untyped address the exact pointer type of the field it fills.
  function = reinterpret_cast<Function>(eglGetProcAddress(name));
}

const OesCalls& oes() {
  // A function-local static is initialised once, and thread-safely, on the first call; later calls
  // reuse the same table.
  static const OesCalls calls = [] {
    OesCalls c;
    resolve(c.genFramebuffers, "glGenFramebuffersOES");
    resolve(c.deleteFramebuffers, "glDeleteFramebuffersOES");
    resolve(c.bindFramebuffer, "glBindFramebufferOES");
    resolve(c.checkFramebufferStatus, "glCheckFramebufferStatusOES");
    resolve(c.framebufferRenderbuffer, "glFramebufferRenderbufferOES");
    resolve(c.genRenderbuffers, "glGenRenderbuffersOES");
    resolve(c.deleteRenderbuffers, "glDeleteRenderbuffersOES");
    resolve(c.bindRenderbuffer, "glBindRenderbufferOES");
    resolve(c.renderbufferStorage, "glRenderbufferStorageOES");
    resolve(c.generateMipmap, "glGenerateMipmapOES");
    return c;
  }();
  return calls;
}

}  // namespace

bool hasFramebufferObjects() {
  // EGL may hand out entry points for calls the context does not offer: its extension list decides.
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  // Missing entry points answer false before the list is searched, whatever the context's
  // extension list claims.
  if (!extensions || !oes().complete()) return false;
  const std::string_view list(extensions), name("GL_OES_framebuffer_object");
  // Each hit must stand as a whole word; the search restarts one past a rejected hit, so
  // "GL_OES_framebuffer_objectX GL_OES_framebuffer_object" still matches at the second name.
  for (size_t at = list.find(name); at != std::string_view::npos; at = list.find(name, at + 1)) {
    const bool startsWord = at == 0 || list[at - 1] == ' ';
    // The end of the list is checked first, so list[at + name.size()] is never read past the view.
    const bool endsWord = at + name.size() == list.size() || list[at + name.size()] == ' ';
    if (startsWord && endsWord) return true;
  }
  return false;
}

// Each call does nothing when its extension is missing; surfaces refuse to be made in that case, so a
// missing call is only reached by code drawing without a surface.
void genFramebuffersOES(GLsizei n, GLuint* framebuffers) {
  // oes() returns the cached table, so the second lookup costs only the call.
  if (oes().genFramebuffers) oes().genFramebuffers(n, framebuffers);
}
void deleteFramebuffersOES(GLsizei n, const GLuint* framebuffers) {
  if (oes().deleteFramebuffers) oes().deleteFramebuffers(n, framebuffers);
}
void bindFramebufferOES(GLenum target, GLuint framebuffer) {
  if (oes().bindFramebuffer) oes().bindFramebuffer(target, framebuffer);
}
GLenum checkFramebufferStatusOES(GLenum target) {
  // 0 when the call is missing, which matches no framebuffer status, so a completeness check
  // fails.
  return oes().checkFramebufferStatus ? oes().checkFramebufferStatus(target) : 0;
}
void framebufferRenderbufferOES(GLenum target, GLenum attachment, GLenum renderbufferTarget,
                                GLuint renderbuffer) {
  if (oes().framebufferRenderbuffer)
    oes().framebufferRenderbuffer(target, attachment, renderbufferTarget, renderbuffer);
}
void genRenderbuffersOES(GLsizei n, GLuint* renderbuffers) {
  if (oes().genRenderbuffers) oes().genRenderbuffers(n, renderbuffers);
}
void deleteRenderbuffersOES(GLsizei n, const GLuint* renderbuffers) {
  if (oes().deleteRenderbuffers) oes().deleteRenderbuffers(n, renderbuffers);
}
void bindRenderbufferOES(GLenum target, GLuint renderbuffer) {
  if (oes().bindRenderbuffer) oes().bindRenderbuffer(target, renderbuffer);
}
void renderbufferStorageOES(GLenum target, GLenum internalFormat, GLsizei width, GLsizei height) {
  if (oes().renderbufferStorage) oes().renderbufferStorage(target, internalFormat, width, height);
}
void generateMipmapOES(GLenum target) {
  if (oes().generateMipmap) oes().generateMipmap(target);
}

}  // namespace gl
