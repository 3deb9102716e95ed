// The OpenGL ES 1.1 drawing surface of the canvas: a view whose content is what was drawn with GL.
//
// The view owns an offscreen GL surface (colour and depth buffers) of its own size in pixels, two pixels
// per point on a retina screen. GL drawing lands in that framebuffer; presenting reads it back and shows
// it as the view's content, so the view composites like any other. Main thread only.
#pragma once

#include <memory>
#include <optional>

#include "platform/gl/surface.h"
#include "platform/ui/view.h"

namespace quilt {

class EAGLView : public ui::View {
 public:
  // A view of `frame` with a surface of its size (doubled with `retina`): its context current, the
  // framebuffer bound, vertex and texture-coordinate arrays, depth testing and 2D texturing enabled.
  // Null (logged) when no context can be made or made current; simulatedFailure makes a step fail for
  // tests of that path.
  static std::shared_ptr<EAGLView> initWithFrameRetina(const gfx::Rect& frame, bool retina,
                                                       std::optional<gl::SetupStep> simulatedFailure = {});
  ~EAGLView() override;

  const gl::Renderer& renderer() const { return surface_->renderer(); }
  const std::shared_ptr<gl::Context>& context() const { return surface_->context(); }

 protected:
  EAGLView(const gfx::Rect& frame, std::unique_ptr<gl::Surface> surface);
  // Makes the surface's pixels the view's content; false (logged) when they cannot be read.
  bool presentRenderbuffer();
  static tl::expected<std::unique_ptr<gl::Surface>, gl::SetupError> makeSurface(
      const gfx::Rect& frame, bool retina, std::optional<gl::SetupStep> simulatedFailure);

 private:
  std::unique_ptr<gl::Surface> surface_;
};

}  // namespace quilt
