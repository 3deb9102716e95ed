/*
 * Gives glOrthof the buffer's width and height with near and far at -1 and 1, so flat drawing at z
 * = 0 is never clipped in depth.
 */
#include "model/texture/buffer_projection.h"

#include "platform/gl/gles.h"

namespace quilt {

void loadBufferProjection(const gl::Renderer& renderer) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrthof(0, static_cast<GLfloat>(renderer.bufferWidth), 0, static_cast<GLfloat>(renderer.bufferHeight), -1,
           1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glViewport(0, 0, renderer.bufferWidth, renderer.bufferHeight);
}

}  // namespace quilt
