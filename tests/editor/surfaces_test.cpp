#include <gtest/gtest.h>

#include <array>

#include "editor/eagl_view.h"
#include "editor/gl_view.h"
#include "editor/quartz_view.h"
#include "platform/gl/gles.h"
#include "platform/graphics/pixel_formats.h"

namespace quilt {
namespace {

using Rgba = std::array<int, 4>;

Rgba pixelAt(const gfx::ImagePtr& image, int x, int y) {
  const gfx::PixelBuffer pixels = gfx::readPixels(*image, gfx::PixelFormat::PremultipliedRGBA);
  const uint8_t* p = pixels.bytes.data() + pixels.rowBytes() * y + 4 * x;
  return {p[0], p[1], p[2], p[3]};
}

// Clears to blue and fills the 10 x 10 pixels at the buffer's origin with red, in pixel coordinates
// with y up (the projection GLView::initWithFrame sets up).
class SquareDrawer : public GLViewDelegate {
 public:
  void eaglViewRequestDrawInRectWithRenderer(EAGLView&, const gfx::Rect& rect,
                                             const gl::Renderer& renderer) override {
    ++calls;
    lastRect = rect;
    lastRenderer = renderer;
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    const GLfloat square[] = {0, 0, 10, 0, 0, 10, 10, 10};
    glColor4f(1, 0, 0, 1);
    glVertexPointer(2, GL_FLOAT, 0, square);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
  }
  int calls = 0;
  gfx::Rect lastRect;
  gl::Renderer lastRenderer;
};

TEST(GLView, AsksItsDelegateToDrawAndShowsTheResult) {
  auto view = GLView::initWithFrame({0, 0, 40, 30});
  ASSERT_TRUE(view);
  auto delegate = std::make_shared<SquareDrawer>();
  view->setDelegate(delegate);
  ASSERT_TRUE(view->drawInRect({0, 0, 40, 30}));
  EXPECT_EQ(delegate->calls, 1);
  EXPECT_EQ(delegate->lastRect, gfx::Rect(0, 0, 40, 30));
  EXPECT_EQ(delegate->lastRenderer.bufferWidth, 40);
  EXPECT_EQ(delegate->lastRenderer.bufferHeight, 30);
  EXPECT_GT(delegate->lastRenderer.maxTextureSize, 0);
  const gfx::ImagePtr shown = view->contents();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->size(), (gfx::Size{40, 30}));
  EXPECT_EQ(pixelAt(shown, 2, 27), (Rgba{255, 0, 0, 255})) << "the buffer's origin is the lower left";
  EXPECT_EQ(pixelAt(shown, 2, 2), (Rgba{0, 0, 255, 255}));
}

TEST(GLView, RetinaSurfacesHaveTwoPixelsPerPoint) {
  auto view = GLView::initWithFrameRetina({0, 0, 40, 30}, true);
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->renderer().retina);
  EXPECT_EQ(view->renderer().bufferWidth, 80);
  EXPECT_EQ(view->renderer().bufferHeight, 60);
  auto delegate = std::make_shared<SquareDrawer>();
  view->setDelegate(delegate);
  ASSERT_TRUE(view->drawInRect(view->bounds()));
  ASSERT_TRUE(view->contents());
  EXPECT_EQ(view->contents()->size(), (gfx::Size{40, 30}));
  EXPECT_EQ(view->contents()->scale(), 2);
}

TEST(GLView, TheDelegateIsNotRetained) {
  auto view = GLView::initWithFrame({0, 0, 20, 20});
  ASSERT_TRUE(view);
  auto delegate = std::make_shared<SquareDrawer>();
  view->setDelegate(delegate);
  std::weak_ptr<SquareDrawer> watch = delegate;
  delegate.reset();
  EXPECT_TRUE(watch.expired());
  EXPECT_FALSE(view->delegate());
  EXPECT_TRUE(view->drawInRect({0, 0, 20, 20}));  // draws nothing, presents what the buffer holds
}

TEST(EAGLView, NoViewWhenTheContextCannotBeMade) {
  for (gl::SetupStep step : {gl::SetupStep::Display, gl::SetupStep::Context, gl::SetupStep::MakeCurrent}) {
    EXPECT_FALSE(EAGLView::initWithFrameRetina({0, 0, 20, 20}, false, step)) << gl::setupStepName(step);
    EXPECT_FALSE(GLView::initWithFrameRetina({0, 0, 20, 20}, true, step)) << gl::setupStepName(step);
  }
  EXPECT_TRUE(EAGLView::initWithFrameRetina({0, 0, 20, 20}, false));
}

class DotDrawer : public QuartzViewDelegate {
 public:
  void quartzViewRequestDrawWithContext(QuartzView&, gfx::Context& context) override {
    ++calls;
    context.setFillColor(gfx::Color{0, 1, 0, 1});
    context.fillRect({5, 5, 4, 4});
  }
  int calls = 0;
};

TEST(QuartzView, IsClearAndDrawsThroughItsDelegate) {
  auto view = QuartzView::initWithFrame({0, 0, 30, 30});
  EXPECT_EQ(view->backgroundColor(), gfx::Color::clear());
  auto delegate = std::make_shared<DotDrawer>();
  view->setDelegate(delegate);
  gfx::ImageContext bitmap({30, 30}, 1);
  view->draw(bitmap.context(), view->bounds());
  EXPECT_EQ(delegate->calls, 1);
  const gfx::ImagePtr drawn = bitmap.makeImage();
  EXPECT_EQ(pixelAt(drawn, 6, 6), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(pixelAt(drawn, 20, 20), (Rgba{0, 0, 0, 0}));

  delegate.reset();
  gfx::ImageContext empty({30, 30}, 1);
  view->draw(empty.context(), view->bounds());  // no delegate: nothing drawn, nothing fails
  EXPECT_EQ(pixelAt(empty.makeImage(), 6, 6), (Rgba{0, 0, 0, 0}));
}

}  // namespace
}  // namespace quilt
