// The canvas's photo surface: an EAGLView that asks its delegate to draw with GL and then shows the
// result. It draws nothing itself. Main thread only.
#pragma once

#include <functional>
#include <future>
#include <memory>

#include "editor/eagl_view.h"

namespace quilt {

class GLViewDelegate {
 public:
  virtual ~GLViewDelegate() = default;
  // Draw with GL into the view's framebuffer (its context is current) for the rect, with the surface's
  // renderer record.
  virtual void eaglViewRequestDrawInRectWithRenderer(EAGLView& view, const gfx::Rect& rect,
                                                     const gl::Renderer& renderer) = 0;
};

class GLView : public EAGLView {
 public:
  static std::shared_ptr<GLView> initWithFrameRetina(const gfx::Rect& frame, bool retina,
                                                     std::optional<gl::SetupStep> simulatedFailure = {});
  // The surface for a view of `frame`, made on a worker thread so that the window goes on meanwhile:
  // `ready` runs there with the surface's context current (to draw once, say, so that a software
  // renderer makes its drawing programs there) and the bitmaps it is read back into are made there too,
  // then the surface is handed over to the calling thread.
  using SurfaceResult = tl::expected<std::unique_ptr<gl::Surface>, gl::SetupError>;
  static std::future<SurfaceResult> makeSurfaceOnWorker(const gfx::Rect& frame, bool retina,
                                                        std::function<void(const gl::Renderer&)> ready);
  // A view of `frame` showing a surface made for it and owned by the calling thread; null (logged) when
  // the surface's context cannot be made current on this thread.
  static std::shared_ptr<GLView> initWithFrameSurface(const gfx::Rect& frame,
                                                      std::unique_ptr<gl::Surface> surface);
  // A non-retina view set up for 2D drawing in pixels: an orthographic projection over the buffer with
  // the origin at the lower left, identity model-view, viewport over the whole buffer.
  static std::shared_ptr<GLView> initWithFrame(const gfx::Rect& frame);

  // The delegate is not retained.
  void setDelegate(const std::shared_ptr<GLViewDelegate>& delegate) { delegate_ = delegate; }
  std::shared_ptr<GLViewDelegate> delegate() const { return delegate_.lock(); }

  // Makes the context current, lets the delegate draw and shows the result. False when the context
  // cannot be made current or the drawing cannot be read back; nothing changes on screen then.
  bool drawInRect(const gfx::Rect& rect);

 private:
  using EAGLView::EAGLView;
  std::weak_ptr<GLViewDelegate> delegate_;
};

}  // namespace quilt
