/*
 * Tests gl::Surface, a headless OpenGL ES 1.1 context drawing into an offscreen framebuffer. The
 * tests check the state creation leaves behind, read-back top row first and premultiplied, images
 * keeping their pixels while drawing goes on, ownership of the context moving between threads
 * through handOverTo, depth testing, resizing and refused sizes, naming the failed setup step, and
 * gl::CurrentContext putting back whatever was current before. Each test draws with fixed-function
 * GL calls on the current context and reads results back through makeImage and readPixels. The
 * pixelAt, snapshot, useDeviceCoordinates and fillQuad helpers are shared by all of them.
 */
#include "platform/gl/surface.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/gl/gles.h"
#include "platform/graphics/pixel_formats.h"

namespace {

using gl::SetupStep;
using gl::Surface;
using gl::SurfaceOptions;
using Rgba = std::array<int, 4>;

// The fourth option names a setup step made to fail; std::nullopt forces none. A failure is
// recorded as non-fatal with the step's name and message, and null is returned so callers can stop
// with ASSERT_TRUE.
std::unique_ptr<Surface> makeSurface(int width, int height, bool retina = false) {
  auto surface = Surface::create(SurfaceOptions{width, height, retina, std::nullopt});
  if (!surface) {
    ADD_FAILURE() << "no surface: " << gl::setupStepName(surface.error().step) << ": "
                  << surface.error().message;
    return nullptr;
  }
  return std::move(*surface);
}

// Premultiplied R, G, B, A of a pixel of an image, counted from the top-left corner.
Rgba pixelAt(const gfx::Image& image, int x, int y) {
  const gfx::PixelBuffer pixels = gfx::readPixels(image, gfx::PixelFormat::PremultipliedRGBA);
  // Rows are rowBytes apart and pixels 4 bytes wide, so pixel (15, 7) of the 16 x 8 image starts
  // at 7 * rowBytes + 60.
  const uint8_t* p = pixels.bytes.data() + pixels.rowBytes() * y + 4 * x;
  return {p[0], p[1], p[2], p[3]};
}

gfx::ImagePtr snapshot(const Surface& surface) {
  // A failed read-back is recorded as non-fatal with its error text and gives null, which callers
  // check with ASSERT_TRUE.
  auto image = surface.makeImage();
  EXPECT_TRUE(image.has_value()) << (image ? "" : image.error());
  return image.value_or(nullptr);
}

// Identity projection: vertices are in normalised device coordinates and z maps to depth (z + 1) / 2.
void useDeviceCoordinates() {
  // Both matrices are reset so that fillQuad's corners at -1 and 1 cover the whole viewport.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void fillQuad(float depth, float red, float green, float blue) {
  // This inverts the depth mapping: depth 0.5 gives z 0 and depth 0.7 gives z 0.4.
  const float z = depth * 2 - 1;
  const GLfloat vertices[] = {-1, -1, z, 1, -1, z, -1, 1, z, 1, 1, z};
  // The quad has no texture coordinates, so texturing is off while it is drawn. It is turned back
  // on afterwards because the surface starts with both enabled, as the first test checks.
  glDisable(GL_TEXTURE_2D);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glColor4f(red, green, blue, 1);
  glVertexPointer(3, GL_FLOAT, 0, vertices);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnable(GL_TEXTURE_2D);
}

TEST(GlSurface, MakesAHeadlessOpenGLES11ContextWithTheDrawingStateSet) {
  auto surface = makeSurface(64, 32);
  ASSERT_TRUE(surface);
  EXPECT_TRUE(surface->context()->isCurrent());
  EXPECT_EQ(gl::Context::current(), surface->context());

  // rfind with start 0 can only match at position 0, so this is a prefix test on the version
  // string.
  const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  EXPECT_EQ(version.rfind("OpenGL ES-C", 0), 0u) << version;
  EXPECT_NE(version.find(" 1.1"), std::string::npos) << version;

  // The framebuffer must be complete, colour channels 8 bits, depth at least 16 bits, and rows
  // unpacked with no padding.
  EXPECT_EQ(gl::checkFramebufferStatusOES(GL_FRAMEBUFFER_OES),
            static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
  GLint depthBits = 0, redBits = 0, alphaBits = 0, unpack = 0, viewport[4] = {};
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  glGetIntegerv(GL_RED_BITS, &redBits);
  glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_GE(depthBits, 16);
  EXPECT_EQ(redBits, 8);
  EXPECT_EQ(alphaBits, 8);
  EXPECT_EQ(unpack, 1);
  // The viewport must already span the whole 64 x 32 buffer.
  EXPECT_EQ(viewport[2], 64);
  EXPECT_EQ(viewport[3], 32);
  for (GLenum capability : {GL_DEPTH_TEST, GL_TEXTURE_2D, GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY})
    EXPECT_TRUE(glIsEnabled(capability)) << std::hex << capability;

  const gl::Renderer& renderer = surface->renderer();
  EXPECT_GE(renderer.maxTextureSize, 4096);
  GLint contextMax = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &contextMax);
  // The renderer's recorded limit must equal what the context itself reports.
  EXPECT_EQ(renderer.maxTextureSize, contextMax);
  EXPECT_EQ(renderer.bufferWidth, 64);
  EXPECT_EQ(renderer.bufferHeight, 32);
  EXPECT_FALSE(renderer.retina);
}

TEST(GlSurface, ReadsBackWhatWasClearedTopRowFirst) {
  // A retina surface is still 16 x 8 pixels, and its images carry scale 2.
  auto surface = makeSurface(16, 8, /*retina=*/true);
  ASSERT_TRUE(surface);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // GL counts rows from the bottom: paint the bottom two rows red.
  glEnable(GL_SCISSOR_TEST);
  // GL rows 0 and 1 become image rows 6 and 7 once read-back puts the top row first, so rows 0 to
  // 5 must stay blue.
  glScissor(0, 0, 16, 2);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  auto image = snapshot(*surface);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 16);
  EXPECT_EQ(image->pixelHeight(), 8);
  EXPECT_EQ(image->scale(), 2);
  EXPECT_EQ(pixelAt(*image, 0, 0), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(pixelAt(*image, 15, 5), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(pixelAt(*image, 0, 6), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(pixelAt(*image, 15, 7), (Rgba{255, 0, 0, 255}));
}

TEST(GlSurface, ReadsBackTranslucentColourAsPremultiplied) {
  auto surface = makeSurface(4, 4);
  ASSERT_TRUE(surface);
  glClearColor(0.4f, 0.2f, 0, 0.5f);  // already premultiplied: colour at or below alpha
  glClear(GL_COLOR_BUFFER_BIT);
  auto image = snapshot(*surface);
  ASSERT_TRUE(image);
  const Rgba pixel = pixelAt(*image, 2, 2);
  // 0.4 * 255 = 102 and 0.2 * 255 = 51 come back unchanged. Multiplying by alpha again would give
  // 51 and 25. Alpha 0.5 * 255 = 127.5 rounds to 128.
  EXPECT_NEAR(pixel[0], 102, 1);
  EXPECT_NEAR(pixel[1], 51, 1);
  EXPECT_EQ(pixel[2], 0);
  EXPECT_NEAR(pixel[3], 128, 1);
}

void clearTo(float red, float green, float blue) {
  glClearColor(red, green, blue, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

TEST(GlSurface, AnImageReadBackKeepsItsPixelsWhileLaterDrawingsAreRead) {
  auto surface = makeSurface(8, 5);
  ASSERT_TRUE(surface);
  clearTo(1, 0, 0);
  auto red = snapshot(*surface);
  clearTo(0, 1, 0);
  auto green = snapshot(*surface);
  clearTo(0, 0, 1);
  auto blue = snapshot(*surface);  // both earlier images still held
  ASSERT_TRUE(red && green && blue);
  EXPECT_EQ(pixelAt(*red, 7, 4), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(pixelAt(*green, 7, 4), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(pixelAt(*blue, 7, 4), (Rgba{0, 0, 255, 255}));

  // Once no image of an earlier drawing is left, its bitmap takes the next one; held images stay.
  red.reset();
  green.reset();
  // With red and green freed but blue still held, every new image must get a bitmap other than
  // blue's.
  for (const float level : {1.0f, 0.0f, 1.0f}) {
    clearTo(level, level, level);
    auto next = snapshot(*surface);
    ASSERT_TRUE(next);
    const int value = level > 0 ? 255 : 0;
    EXPECT_EQ(pixelAt(*next, 0, 0), (Rgba{value, value, value, 255}));
    EXPECT_NE(next->surface(), blue->surface());
  }
  EXPECT_EQ(pixelAt(*blue, 0, 0), (Rgba{0, 0, 255, 255}));
}

// The read-back bitmaps made and written on the worker (and made anew for a new buffer size) take the first
// drawings read on the thread the surface is handed to, each image keeping its own pixels.
TEST(GlSurface, ReadBackBitmapsPreparedOnAWorkerTakeTheFirstDrawingsReadAfterwards) {
  const std::thread::id here = std::this_thread::get_id();
  std::unique_ptr<Surface> surface;
  std::thread worker([&] {
    surface = makeSurface(8, 5);
    if (!surface) return;
    surface->prepareReadBack();
    // The resize falls between the two prepareReadBack calls, so the second call makes bitmaps of
    // the new 6 x 4 size.
    ASSERT_TRUE(surface->resize(6, 4).has_value());
    surface->prepareReadBack();
    // Without this, the main thread could not make the context current for the clears below.
    surface->handOverTo(here);
  });
  worker.join();
  ASSERT_TRUE(surface);
  std::vector<gfx::ImagePtr> held;
  for (const Rgba colour : {Rgba{255, 0, 0, 255}, Rgba{0, 255, 0, 255}, Rgba{0, 0, 255, 255}}) {
    {
      // The guard makes the context current here only for the clear; snapshot is called after the
      // guard has ended.
      gl::CurrentContext current(*surface->context());
      ASSERT_TRUE(current.ok());
      clearTo(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f);
    }
    held.push_back(snapshot(*surface));
    ASSERT_TRUE(held.back());
    EXPECT_EQ(held.back()->pixelWidth(), 6);
    EXPECT_EQ(held.back()->pixelHeight(), 4);
  }
  // Each held image is checked at a different pixel, and all three stay held until the end.
  EXPECT_EQ(pixelAt(*held[0], 5, 3), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(pixelAt(*held[1], 0, 0), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(pixelAt(*held[2], 2, 1), (Rgba{0, 0, 255, 255}));
}

TEST(GlSurface, AContextMadeOnAWorkerIsDrawnWithByTheThreadItIsHandedTo) {
  const std::thread::id here = std::this_thread::get_id();
  std::unique_ptr<Surface> surface;
  // Both flags start true, so the checks below pass only if the worker really set them false.
  bool currentThereAfter = true, madeCurrentThereAfter = true;
  std::thread worker([&] {
    surface = makeSurface(8, 8);
    if (!surface) return;
    clearTo(0, 1, 0);
    // After handing over, the worker's context is no longer current and cannot be made current
    // there again.
    EXPECT_TRUE(surface->handOverTo(here));
    currentThereAfter = surface->context()->isCurrent();
    madeCurrentThereAfter = surface->context()->makeCurrent();
  });
  worker.join();
  ASSERT_TRUE(surface);
  EXPECT_FALSE(currentThereAfter);
  EXPECT_FALSE(madeCurrentThereAfter) << "the worker no longer owns the context";
  EXPECT_TRUE(surface->context()->isOwnedByCallingThread());

  // What the worker drew is read here, and drawing goes on here.
  auto drawnThere = snapshot(*surface);
  ASSERT_TRUE(drawnThere);
  EXPECT_EQ(pixelAt(*drawnThere, 3, 3), (Rgba{0, 255, 0, 255}));
  {
    gl::CurrentContext current(*surface->context());
    ASSERT_TRUE(current.ok());
    clearTo(1, 0, 0);
  }
  auto drawnHere = snapshot(*surface);
  ASSERT_TRUE(drawnHere);
  EXPECT_EQ(pixelAt(*drawnHere, 3, 3), (Rgba{255, 0, 0, 255}));

  // Only the owner hands it on.
  bool handedByOther = true;
  // A thread that does not own the context asks to take it; the request is refused and the main
  // thread stays the owner.
  std::thread other([&] { handedByOther = surface->handOverTo(std::this_thread::get_id()); });
  other.join();
  EXPECT_FALSE(handedByOther);
  EXPECT_TRUE(surface->context()->isOwnedByCallingThread());
}

TEST(GlSurface, DepthBufferHidesWhatLiesBehind) {
  auto surface = makeSurface(8, 8);
  ASSERT_TRUE(surface);
  useDeviceCoordinates();
  glClearColor(0, 0, 0, 1);
  // The depth buffer is cleared to the far value 1. With GL_LESS a fragment is drawn only when it
  // is nearer than the stored depth.
  glClearDepthf(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDepthFunc(GL_LESS);

  fillQuad(0.5f, 1, 0, 0);  // red at 0.5
  // Red at 0.5 passed against 1; green at 0.7 fails against the 0.5 now stored.
  fillQuad(0.7f, 0, 1, 0);  // green behind it: hidden
  auto image = snapshot(*surface);
  ASSERT_TRUE(image);
  EXPECT_EQ(pixelAt(*image, 4, 4), (Rgba{255, 0, 0, 255}));

  // 0.3 is below the 0.5 stored by red, so blue replaces it.
  fillQuad(0.3f, 0, 0, 1);  // blue in front: shown
  image = snapshot(*surface);
  ASSERT_TRUE(image);
  EXPECT_EQ(pixelAt(*image, 4, 4), (Rgba{0, 0, 255, 255}));
}

TEST(GlSurface, ResizesItsBuffersAndKeepsThemWhenASizeIsRefused) {
  auto surface = makeSurface(32, 32);
  ASSERT_TRUE(surface);
  ASSERT_TRUE(surface->resize(20, 10).has_value());
  EXPECT_EQ(surface->renderer().bufferWidth, 20);
  EXPECT_EQ(surface->renderer().bufferHeight, 10);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  auto image = snapshot(*surface);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 20);
  EXPECT_EQ(image->pixelHeight(), 10);
  EXPECT_EQ(pixelAt(*image, 19, 9), (Rgba{0, 255, 0, 255}));

  // A zero width, a negative height and a 1 << 20 pixel width must each be refused with a message.
  // Each refusal must leave the 20 x 10 buffers in place and the framebuffer complete.
  for (auto [width, height] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{1 << 20, 4}}) {
    auto resized = surface->resize(width, height);
    ASSERT_FALSE(resized.has_value()) << width << " x " << height;
    EXPECT_FALSE(resized.error().empty());
    EXPECT_EQ(surface->renderer().bufferWidth, 20);
    EXPECT_EQ(surface->renderer().bufferHeight, 10);
    EXPECT_EQ(gl::checkFramebufferStatusOES(GL_FRAMEBUFFER_OES),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
  }
  // Read-back still works on the kept buffers after the refusals.
  image = snapshot(*surface);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 20);
}

TEST(GlSurface, SaysWhichStepFailedWhenNoContextCanBeMade) {
  for (SetupStep step : {SetupStep::Display, SetupStep::Initialize, SetupStep::Config, SetupStep::Context,
                         SetupStep::MakeCurrent, SetupStep::Framebuffer}) {
    SCOPED_TRACE(gl::setupStepName(step));
    // Each listed step is forced to fail in turn through the fourth option.
    auto surface = Surface::create(SurfaceOptions{32, 32, false, step});
    ASSERT_FALSE(surface.has_value());
    EXPECT_EQ(surface.error().step, step);
    EXPECT_NE(surface.error().message.find(gl::setupStepName(step)), std::string::npos)
        << surface.error().message;
    EXPECT_EQ(gl::Context::current(), nullptr);  // nothing half-made is left current
  }
  // A real refusal: a buffer of no pixels.
  auto empty = Surface::create(SurfaceOptions{0, 0, false, std::nullopt});
  // No forced step here: a zero-pixel buffer fails on its own at the Framebuffer step.
  ASSERT_FALSE(empty.has_value());
  EXPECT_EQ(empty.error().step, SetupStep::Framebuffer);
  EXPECT_EQ(gl::Context::current(), nullptr);

  // A failure leaves later surfaces unharmed.
  EXPECT_TRUE(makeSurface(8, 8));
}

TEST(GlSurface, GuardMakesAContextCurrentAndPutsBackThePreviousOne) {
  auto first = makeSurface(8, 8);
  auto second = makeSurface(8, 8);
  ASSERT_TRUE(first && second);
  // The surface made last is the one left current.
  EXPECT_TRUE(second->context()->isCurrent());
  {
    gl::CurrentContext guard(*first->context());
    ASSERT_TRUE(guard.ok());
    EXPECT_TRUE(first->context()->isCurrent());
    EXPECT_FALSE(second->context()->isCurrent());
    {
      // Guarding an already-current context still succeeds. Leaving that guard keeps first
      // current, because first was current when it began.
      gl::CurrentContext nested(*first->context());
      EXPECT_TRUE(nested.ok());
    }
    EXPECT_TRUE(first->context()->isCurrent());
  }
  EXPECT_TRUE(second->context()->isCurrent());

  // Each surface keeps its own pixels, whichever context was current when the other was read.
  glClearColor(1, 0, 0, 1);
  // This clears second, the current context, to red; the guarded clear below paints first blue.
  glClear(GL_COLOR_BUFFER_BIT);
  {
    gl::CurrentContext guard(*first->context());
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  auto firstImage = snapshot(*first);
  auto secondImage = snapshot(*second);
  ASSERT_TRUE(firstImage && secondImage);
  EXPECT_EQ(pixelAt(*firstImage, 1, 1), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(pixelAt(*secondImage, 1, 1), (Rgba{255, 0, 0, 255}));
  EXPECT_TRUE(second->context()->isCurrent());

  // With nothing current before, nothing is current after.
  second.reset();
  // Destroying the current surface's context leaves nothing current.
  EXPECT_EQ(gl::Context::current(), nullptr);
  {
    gl::CurrentContext guard(*first->context());
    EXPECT_TRUE(first->context()->isCurrent());
  }
  EXPECT_EQ(gl::Context::current(), nullptr);
}

}  // namespace
