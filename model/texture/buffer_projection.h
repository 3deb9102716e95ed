// The drawing space GL drawing of a page starts from.
#pragma once

#include "platform/gl/surface.h"

namespace quilt {

// Sets the current GL context's projection to the renderer's colour buffer in pixels (origin at the
// bottom left, y up), the model-view matrix to identity and the viewport to the whole buffer.
void loadBufferProjection(const gl::Renderer& renderer);

}  // namespace quilt
