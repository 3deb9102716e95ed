// OpenGL ES 1.1 for the code that draws into a gl::Surface.
//
// The core 1.1 calls come from <GLES/gl.h>. The framebuffer-object and mipmap calls are extensions (OES)
// that the GLES library does not export; they are looked up through EGL once and reached through the
// functions below, which take the same arguments as the extension calls of the same name.
#pragma once

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace gl {

void genFramebuffersOES(GLsizei n, GLuint* framebuffers);
void deleteFramebuffersOES(GLsizei n, const GLuint* framebuffers);
void bindFramebufferOES(GLenum target, GLuint framebuffer);
GLenum checkFramebufferStatusOES(GLenum target);
void framebufferRenderbufferOES(GLenum target, GLenum attachment, GLenum renderbufferTarget,
                                GLuint renderbuffer);
void genRenderbuffersOES(GLsizei n, GLuint* renderbuffers);
void deleteRenderbuffersOES(GLsizei n, const GLuint* renderbuffers);
void bindRenderbufferOES(GLenum target, GLuint renderbuffer);
void renderbufferStorageOES(GLenum target, GLenum internalFormat, GLsizei width, GLsizei height);
void generateMipmapOES(GLenum target);

// True when the current context offers framebuffer objects and every call above was found.
bool hasFramebufferObjects();

}  // namespace gl
