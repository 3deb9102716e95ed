/*
 * Builds the GL-backed view in two stages. makeSurface turns the frame into a pixel-sized
 * offscreen surface. initWithFrameRetina turns a failed setup into a logged null, so the
 * constructor only ever receives a working surface. presentRenderbuffer copies that surface's
 * pixels into the view's content.
 */
#include "editor/eagl_view.h"

#include <cmath>

#include "platform/core/log.h"

namespace quilt {

EAGLView::EAGLView(const gfx::Rect& frame, std::unique_ptr<gl::Surface> surface)
    : ui::View(frame), surface_(std::move(surface)) {
  // The content scale comes from the surface's own renderer flag, so it agrees with the pixel size
  // makeSurface chose.
  setContentScaleFactor(surface_->renderer().retina ? 2.0 : 1.0);
  setBackgroundColor(gfx::Color::black());
  setShowsContentsOnly();
}

EAGLView::~EAGLView() = default;

tl::expected<std::unique_ptr<gl::Surface>, gl::SetupError> EAGLView::makeSurface(
    const gfx::Rect& frame, bool retina, std::optional<gl::SetupStep> simulatedFailure) {
  const double scale = retina ? 2.0 : 1.0;
  // Points times scale are rounded to whole pixels and clamped to at least 1, so an empty frame
  // still gets a 1x1 surface; 160.3 points on retina gives lround(320.6) = 321.
  const int width = std::max(1, static_cast<int>(std::lround(frame.size.width * scale)));
  const int height = std::max(1, static_cast<int>(std::lround(frame.size.height * scale)));
  return gl::Surface::create(gl::SurfaceOptions{width, height, retina, simulatedFailure});
}

std::shared_ptr<EAGLView> EAGLView::initWithFrameRetina(const gfx::Rect& frame, bool retina,
                                                        std::optional<gl::SetupStep> simulatedFailure) {
  auto surface = makeSurface(frame, retina, simulatedFailure);
  if (!surface) {
    core::log("EAGLView: no OpenGL ES surface (%s): %s", gl::setupStepName(surface.error().step),
              surface.error().message.c_str());
    return nullptr;
  }
  return std::shared_ptr<EAGLView>(new EAGLView(frame, std::move(*surface)));
}

bool EAGLView::presentRenderbuffer() {
  auto image = surface_->makeImage();
  if (!image) {
    core::log("EAGLView: the drawing could not be read back: %s", image.error().c_str());
    return false;
  }
  setContents(std::move(*image));
  return true;
}

}  // namespace quilt
