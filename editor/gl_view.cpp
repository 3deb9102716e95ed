#include "editor/gl_view.h"

#include "model/texture/buffer_projection.h"
#include "platform/core/log.h"
#include "platform/gl/gles.h"

namespace quilt {

std::shared_ptr<GLView> GLView::initWithFrameRetina(const gfx::Rect& frame, bool retina,
                                                    std::optional<gl::SetupStep> simulatedFailure) {
  auto surface = makeSurface(frame, retina, simulatedFailure);
  if (!surface) {
    core::log("GLView: no OpenGL ES surface (%s): %s", gl::setupStepName(surface.error().step),
              surface.error().message.c_str());
    return nullptr;
  }
  return std::shared_ptr<GLView>(new GLView(frame, std::move(*surface)));
}

std::future<GLView::SurfaceResult> GLView::makeSurfaceOnWorker(
    const gfx::Rect& frame, bool retina, std::function<void(const gl::Renderer&)> ready) {
  const std::thread::id owner = std::this_thread::get_id();
  return std::async(std::launch::async, [frame, retina, ready = std::move(ready), owner]() -> SurfaceResult {
    auto surface = makeSurface(frame, retina, std::nullopt);
    if (!surface) return surface;
    if (ready) ready((*surface)->renderer());
    (*surface)->prepareReadBack();
    (*surface)->handOverTo(owner);
    return surface;
  });
}

std::shared_ptr<GLView> GLView::initWithFrameSurface(const gfx::Rect& frame,
                                                     std::unique_ptr<gl::Surface> surface) {
  // Current here from now on, as a surface made on this thread is.
  if (!surface->context()->makeCurrent()) {
    core::log("GLView: the surface made on a worker cannot be made current on this thread");
    return nullptr;
  }
  return std::shared_ptr<GLView>(new GLView(frame, std::move(surface)));
}

std::shared_ptr<GLView> GLView::initWithFrame(const gfx::Rect& frame) {
  auto view = initWithFrameRetina(frame, false);
  if (!view) return nullptr;
  gl::CurrentContext current(*view->context());
  if (!current.ok()) return view;
  const gl::Renderer& renderer = view->renderer();
  loadBufferProjection(renderer);
  return view;
}

bool GLView::drawInRect(const gfx::Rect& rect) {
  gl::CurrentContext current(*context());
  if (!current.ok()) {
    core::log("GLView: the context could not be made current");
    return false;
  }
  if (auto delegate = delegate_.lock())
    delegate->eaglViewRequestDrawInRectWithRenderer(*this, rect, renderer());
  return presentRenderbuffer();
}

}  // namespace quilt
