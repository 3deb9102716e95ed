/*
 * Drives CCTexture2D end to end on a kSide-square offscreen GL surface. Pictures with known pixels
 * become textures, are drawn through the fixture's y-up projection, read back top row first and
 * compared pixel by pixel. The tests cover padding to powers of two and the covered fraction
 * (maxS, maxT), scaling down to the maximum side, every pixel format, raw texel uploads, filtering
 * and the description string. They also cover which context and thread delete the GL name. The
 * default alpha pixel format is process-wide state, so TearDown puts RGBA8888 back after every
 * test.
 */
#include "model/texture/cc_texture2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

#include "tests/model/texture/texture_test_support.h"

namespace quilt {
namespace {

using testing::imageOf;
using testing::opaquePattern;
using testing::pixelOf;
using testing::Rgba;
using testing::translucentPattern;

class TextureTest : public testing::SurfaceTest {
 protected:
  // A test that stops early, for example on a failed ASSERT inside the format loop, would
  // otherwise leave its default format to every texture the later tests make.
  void TearDown() override { CCTexture2D::setDefaultAlphaPixelFormat(TexturePixelFormat::RGBA8888); }

  // Records the reason as a failure when no texture can be made and answers null, so callers need
  // only ASSERT_TRUE on the result; the default maximum of 4096 is larger than every picture made
  // here.
  TexturePtr textureOf(const gfx::ImagePtr& image, int maxTextureSize = 4096) {
    TextureResult texture = CCTexture2D::createWithImage(image, maxTextureSize);
    EXPECT_TRUE(texture.has_value()) << (texture ? "" : texture.error());
    return texture.value_or(nullptr);
  }

  // The largest difference, over the picture's pixels and the given channels, between what was drawn
  // with the picture's lower-left corner at (left, bottom) and what expected gives.
  int largestDifference(const gfx::PixelBuffer& drawn, int left, int bottom, int width, int height,
                        const std::function<Rgba(int, int)>& expected,
                        std::vector<int> channels = {0, 1, 2, 3}) {
    int largest = 0;
    // drawnPixels lists rows top first while the projection puts y = 0 at the bottom, so the
    // picture's top row is flipped: for bottom 9 and height 23 it is row 128 - 9 - 23 = 96.
    const int top = kSide - bottom - height;  // row of the picture's top row in the drawn pixels
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const Rgba got = pixelOf(drawn, left + x, top + y), want = expected(x, y);
        for (int c : channels) largest = std::max(largest, std::abs(got[c] - want[c]));
      }
    return largest;
  }
};

TEST_F(TextureTest, DrawsTheImagePixelsBackIntoARect) {
  // Both patterns go through the same checks; only the translucent one is expected to come out
  // marked premultiplied.
  for (auto pattern : {opaquePattern, translucentPattern}) {
    auto texture = textureOf(imageOf(37, 23, pattern));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->hasPremultipliedAlpha(), pattern == translucentPattern);
    clear();
    // A rect the picture's own size draws it unscaled with its lower-left corner at (5, 9), so
    // each texel should land on one pixel within a rounding step of 1.
    ASSERT_TRUE(texture->drawInRect(gfx::Rect(5, 9, 37, 23)));
    const gfx::PixelBuffer drawn = drawnPixels();
    EXPECT_LE(largestDifference(drawn, 5, 9, 37, 23, pattern), 1);
    // Nothing outside the rect.
    EXPECT_EQ(pixelOf(drawn, 4, kSide - 9 - 1), (Rgba{0, 0, 0, 0}));
    // Row kSide - 9 - 1 is the picture's bottom row: column 4 left of it, row kSide - 9 just below
    // the rect, and column 42 = 5 + 37 just right of it must all hold the clear colour.
    EXPECT_EQ(pixelOf(drawn, 5, kSide - 9), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(pixelOf(drawn, 42, kSide - 9 - 1), (Rgba{0, 0, 0, 0}));

    clear();
    // drawAtPoint uses the content size for the rect, so it must give the same pixels as the
    // explicit rect above.
    ASSERT_TRUE(texture->drawAtPoint(gfx::Point{5, 9}));
    EXPECT_LE(largestDifference(drawnPixels(), 5, 9, 37, 23, pattern), 1);
  }
}

TEST_F(TextureTest, StretchesThePictureOverTheRect) {
  // Two columns, red and blue: drawn twice as wide each colour covers its half.
  auto texture = textureOf(imageOf(2, 1, [](int x, int) {
    return x == 0 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
  }));
  ASSERT_TRUE(texture);
  // Alias parameters keep each texel solid when enlarged, so the halves meet sharply between
  // columns 19 and 20 of the 40-pixel rect instead of blending.
  ASSERT_TRUE(texture->setAliasTexParameters());
  clear();
  ASSERT_TRUE(texture->drawInRect(gfx::Rect(0, 0, 40, 10)));
  const gfx::PixelBuffer drawn = drawnPixels();
  EXPECT_EQ(pixelOf(drawn, 0, kSide - 1), (Rgba{255, 0, 0, 255}));
  // Rows kSide - 1 and kSide - 10 are the bottom and top rows of the 10-high rect, so both ends of
  // each half are checked.
  EXPECT_EQ(pixelOf(drawn, 19, kSide - 10), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(pixelOf(drawn, 20, kSide - 1), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(pixelOf(drawn, 39, kSide - 10), (Rgba{0, 0, 255, 255}));
  // Column 40 is the first one past the rect.
  EXPECT_EQ(pixelOf(drawn, 40, kSide - 1), (Rgba{0, 0, 0, 0}));
}

// One picture size and maximum with the padded texture size, the content size and, from those, the
// expected maxS and maxT.
struct SizeCase {
  int width, height, maxTextureSize;
  unsigned pixelsWide, pixelsHigh;
  double contentWidth, contentHeight;
};

TEST_F(TextureTest, PadsToPowersOfTwoAndRecordsTheCoveredFraction) {
  // 300 x 200 pads to 512 x 256; 257 needs 512 and 3 needs 4; 3 x 1024 under a 1024 maximum fits
  // exactly; a maximum of 1 << 30 still gives plain padding for 20 x 10.
  const SizeCase cases[] = {
      {300, 200, 4096, 512, 256, 300, 200}, {1, 1, 4096, 1, 1, 1, 1},
      {256, 256, 4096, 256, 256, 256, 256}, {257, 3, 4096, 512, 4, 257, 3},
      {3, 1024, 1024, 4, 1024, 3, 1024},    {20, 10, 1 << 30, 32, 16, 20, 10},  // above what GL takes
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << " max " << c.maxTextureSize);
    auto texture = textureOf(imageOf(c.width, c.height, opaquePattern), c.maxTextureSize);
    ASSERT_TRUE(texture);
    EXPECT_NE(texture->name(), 0u);
    EXPECT_EQ(texture->pixelsWide(), c.pixelsWide);
    EXPECT_EQ(texture->pixelsHigh(), c.pixelsHigh);
    EXPECT_EQ(texture->contentSize(), (gfx::Size{c.contentWidth, c.contentHeight}));
    // maxS and maxT are the share of the padded texture the picture covers, content over padded
    // size, for example 300 / 512.
    EXPECT_FLOAT_EQ(texture->maxS(), static_cast<float>(c.contentWidth / c.pixelsWide));
    EXPECT_FLOAT_EQ(texture->maxT(), static_cast<float>(c.contentHeight / c.pixelsHigh));
    EXPECT_EQ(texture->pixelFormat(), TexturePixelFormat::RGBA8888);
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
  }
  auto texture = textureOf(imageOf(300, 200, opaquePattern));
  ASSERT_TRUE(texture);
  // Worked numbers for 300 x 200: 300 / 512 = 0.5859375 and 200 / 256 = 0.78125, both exact in
  // float.
  EXPECT_FLOAT_EQ(texture->maxS(), 0.5859375f);
  EXPECT_FLOAT_EQ(texture->maxT(), 0.78125f);
}

TEST_F(TextureTest, ScalesDownAPictureLargerThanTheMaximumSide) {
  const Rgba colour{40, 160, 200, 255};
  const auto solid = [&](int, int) { return colour; };
  // The maximum is taken down to a power of two: 100 allows 64.
  for (int maxTextureSize : {64, 100}) {
    auto texture = textureOf(imageOf(100, 40, solid), maxTextureSize);
    ASSERT_TRUE(texture);
    // 100 x 40 under a 64 maximum is scaled by 64 / 100: width 64 and height 40 * 0.64 = 25.6,
    // padded to the next power of two, 32; the height is compared within 1 as it is not whole.
    EXPECT_EQ(texture->pixelsWide(), 64u);
    EXPECT_EQ(texture->pixelsHigh(), 32u);
    EXPECT_EQ(texture->contentSize().width, 64);
    EXPECT_NEAR(texture->contentSize().height, 25.6, 1);
    clear();
    ASSERT_TRUE(texture->drawInRect(gfx::Rect(0, 0, 100, 40)));
    // Enlarged back, the edge texels blend with the clear padding beyond the picture: the inside is exact.
    EXPECT_LE(largestDifference(drawnPixels(), 2, 2, 96, 36, solid), 1);
  }
  // One column over a 1024 maximum forces scaling, so the width comes down to 1024 itself rather
  // than being padded to 2048.
  auto wide = textureOf(imageOf(1025, 2, solid), 1024);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->pixelsWide(), 1024u);
  EXPECT_EQ(wide->contentSize().width, 1024);
}

TEST_F(TextureTest, MakesEveryPixelFormat) {
  struct FormatCase {
    TexturePixelFormat format;
    std::function<Rgba(int, int)> pattern;
    std::function<Rgba(int, int)> expected;  // what the texels hold once drawn
    int tolerance;                           // what the format's bits lose
    bool premultiplied;
  };
  // RGB565 keeps no alpha, so the texture draws opaque; with premultiplied colours that shows the
  // translucent pattern with its alpha raised to 255.
  const auto onBlack = [](int x, int y) {  // the translucent picture composited on black
    Rgba p = translucentPattern(x, y);
    p[3] = 255;
    return p;
  };
  // Tolerances follow the bits kept: 5 bits per channel lose up to 7 steps, so 8; 4 bits lose up
  // to 15, so 17; RGB5A1 gets the opaque pattern, as one alpha bit cannot hold the translucent
  // levels.
  const FormatCase cases[] = {
      {TexturePixelFormat::RGBA8888, translucentPattern, translucentPattern, 1, true},
      {TexturePixelFormat::RGB565, translucentPattern, onBlack, 8, false},
      {TexturePixelFormat::RGBA4444, translucentPattern, translucentPattern, 17, true},
      {TexturePixelFormat::RGB5A1, opaquePattern, opaquePattern, 8, false},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.format));
    // The default format is read when the texture is made, so it must be set before textureOf.
    CCTexture2D::setDefaultAlphaPixelFormat(c.format);
    auto texture = textureOf(imageOf(19, 13, c.pattern));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->pixelFormat(), c.format);
    EXPECT_EQ(texture->hasPremultipliedAlpha(), c.premultiplied);
    clear();
    ASSERT_TRUE(texture->drawInRect(gfx::Rect(0, 0, 19, 13)));
    EXPECT_LE(largestDifference(drawnPixels(), 0, 0, 19, 13, c.expected), c.tolerance);
  }

  // Alpha masks give alpha-only textures, whatever the default: drawn in white they show their alpha.
  CCTexture2D::setDefaultAlphaPixelFormat(TexturePixelFormat::RGBA8888);
  gfx::PixelBuffer mask{gfx::PixelFormat::Alpha8, 9, 5, {}};
  // 9 x 5 Alpha8 pixels take 45 bytes, one each, holding 0, 5, ... up to 220, all within a byte.
  for (int i = 0; i < 45; ++i) mask.bytes.push_back(static_cast<uint8_t>(i * 5));
  auto texture = textureOf(gfx::imageFromPixels(mask));
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->pixelFormat(), TexturePixelFormat::A8);
  EXPECT_FALSE(texture->hasPremultipliedAlpha());
  clear();
  ASSERT_TRUE(texture->drawInRect(gfx::Rect(0, 0, 9, 5)));
  EXPECT_LE(largestDifference(drawnPixels(), 0, 0, 9, 5,
                              [](int x, int y) {
                                // Pixel (x, y) came from byte y * 9 + x, so its alpha is five
                                // times that index; drawn in white and read back premultiplied,
                                // every channel equals that alpha.
                                const int a = (y * 9 + x) * 5;
                                return Rgba{a, a, a, a};
                              }),
            1);
}

TEST_F(TextureTest, MakesTexturesFromRawTexels) {
  const uint16_t texels[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};  // red, green, blue, white in 5-6-5
  // Four texels make a 2 x 2 texture whose content is only 2 x 1, so maxS = 2 / 2 = 1 and maxT = 1
  // / 2 = 0.5.
  auto made = CCTexture2D::createWithData(texels, TexturePixelFormat::RGB565, 2, 2, gfx::Size{2, 1});
  ASSERT_TRUE(made.has_value()) << made.error();
  const TexturePtr& texture = *made;
  EXPECT_EQ(texture->pixelFormat(), TexturePixelFormat::RGB565);
  EXPECT_FLOAT_EQ(texture->maxS(), 1.0f);
  EXPECT_FLOAT_EQ(texture->maxT(), 0.5f);
  EXPECT_FALSE(texture->hasPremultipliedAlpha());
  // Alias parameters keep the two texels of the first row from blending, so each drawn pixel can
  // be compared exactly.
  ASSERT_TRUE(texture->setAliasTexParameters());
  clear();
  ASSERT_TRUE(texture->drawInRect(gfx::Rect(0, 0, 2, 1)));  // the first row only
  const gfx::PixelBuffer drawn = drawnPixels();
  EXPECT_EQ(pixelOf(drawn, 0, kSide - 1), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(pixelOf(drawn, 1, kSide - 1), (Rgba{0, 255, 0, 255}));

  const uint8_t byte = 0;
  struct BadCase {
    const char* what;
    const void* data;
    TexturePixelFormat format;
    unsigned width, height;
  };
  // Each case breaks one precondition: an unknown format value, format 0, null data, zero width,
  // or a width far above any GL maximum; the last passes a single byte, so it must be refused
  // before reading.
  const BadCase bad[] = {
      {"unknown format", &byte, static_cast<TexturePixelFormat>(7), 1, 1},
      {"format 0", &byte, static_cast<TexturePixelFormat>(0), 1, 1},
      {"no data", nullptr, TexturePixelFormat::A8, 1, 1},
      {"no width", &byte, TexturePixelFormat::A8, 0, 1},
      {"wider than GL takes", &byte, TexturePixelFormat::A8, 1u << 20, 1},  // refused before reading
  };
  for (const BadCase& c : bad) {
    auto refused = CCTexture2D::createWithData(c.data, c.format, c.width, c.height, gfx::Size{1, 1});
    EXPECT_FALSE(refused.has_value()) << c.what;
  }
}

TEST_F(TextureTest, FiltersWithMipmapsWhenShrinkingAndLinearlyWhenEnlarging) {
  // One-pixel checks: shrunk by a non-whole factor, plain filtering hits single black or white texels,
  // mipmaps give their average.
  const auto checks = [](int x, int y) {
    return (x + y) % 2 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255};
  };
  auto texture = textureOf(imageOf(64, 64, checks));
  ASSERT_TRUE(texture);
  const auto spreadFromGrey = [&] {
    clear();
    EXPECT_TRUE(texture->drawInRect(gfx::Rect(0, 0, 7, 7)));
    // Only the red channel is compared; a grey of 128 is the average of black and white texels.
    return largestDifference(drawnPixels(), 0, 0, 7, 7,
                             [](int, int) {
                               return Rgba{128, 128, 128, 255};
                             },
                             {0});
  };
  // Without mipmaps, shrinking 64 texels to 7 pixels samples single texels, so some pixel lands
  // far from grey.
  EXPECT_GT(spreadFromGrey(), 64);
  ASSERT_TRUE(texture->generateMipmap());
  ASSERT_TRUE(texture->setAntiAliasMipmapTexParameters());
  // With mipmaps and the trilinear parameters each pixel averages many texels and stays within 16
  // of grey.
  EXPECT_LE(spreadFromGrey(), 16);
  // These queries read whichever texture is bound to GL_TEXTURE_2D, so they check the parameters
  // just set only while nothing else has been bound since.
  GLint minFilter = 0, magFilter = 0, wrapS = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
  EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
  EXPECT_EQ(magFilter, GL_LINEAR);
  EXPECT_EQ(wrapS, GL_CLAMP_TO_EDGE);

  // Enlarged, a black and a white texel blend into greys between them.
  auto pair = textureOf(imageOf(2, 1, [](int x, int) {
    return x ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255};
  }));
  ASSERT_TRUE(pair);
  ASSERT_TRUE(pair->generateMipmap());
  ASSERT_TRUE(pair->setAntiAliasMipmapTexParameters());
  clear();
  ASSERT_TRUE(pair->drawInRect(gfx::Rect(0, 0, 64, 1)));
  // Texel centres fall on drawn columns 16 and 48, so column 32 lies midway; the bounds 64 and 192
  // rule out either raw texel and ask for a blend.
  const int middle = pixelOf(drawnPixels(), 32, kSide - 1)[0];
  EXPECT_GT(middle, 64);
  EXPECT_LT(middle, 192);
}

TEST_F(TextureTest, DescribesItself) {
  auto texture = textureOf(imageOf(300, 200, opaquePattern));
  ASSERT_TRUE(texture);
  const std::string text = texture->description();
  const std::string prefix = "<CCTexture2D = ";
  const size_t rest = text.find(" | Name");
  ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
  ASSERT_NE(rest, std::string::npos) << text;
  // The address between the prefix and " | Name" differs each run, so only its form is checked: at
  // least 8 upper-case hex digits.
  const std::string address = text.substr(prefix.size(), rest - prefix.size());
  EXPECT_GE(address.size(), 8u) << text;
  EXPECT_EQ(address.find_first_not_of("0123456789ABCDEF"), std::string::npos) << text;
  // Coordinates print maxS and maxT to two places: 0.5859375 shows as 0.59 and 0.78125 as 0.78.
  EXPECT_EQ(text.substr(rest), " | Name = " + std::to_string(texture->name()) +
                                   " | Dimensions = 512x256 | Coordinates = (0.59, 0.78)>");
}

TEST_F(TextureTest, IsDeletedFromItsOwnContextWhicheverIsCurrent) {
  auto texture = textureOf(imageOf(4, 4, opaquePattern));
  ASSERT_TRUE(texture);
  const GLuint name = texture->name();
  auto other = gl::Surface::create(gl::SurfaceOptions{8, 8, false, std::nullopt});
  ASSERT_TRUE(other.has_value());
  // Making a second surface makes its context current, so the texture is released while a context
  // other than its own is current.
  ASSERT_TRUE((*other)->context()->isCurrent());
  // Dropping the last reference must delete the name in the owning context and then restore the
  // other one.
  texture.reset();
  EXPECT_TRUE((*other)->context()->isCurrent());  // put back after the deletion
  // glIsTexture answers for the current context, so the owner's context is made current before
  // checking that the name is gone.
  gl::CurrentContext owner(*surface_->context());
  ASSERT_TRUE(owner.ok());
  EXPECT_FALSE(glIsTexture(name));
}

TEST_F(TextureTest, LetGoOnAnotherThreadIsDeletedOnTheContextsOwnThread) {
  auto texture = textureOf(imageOf(4, 4, opaquePattern));
  ASSERT_TRUE(texture);
  const GLuint name = texture->name();
  const std::shared_ptr<gl::Context> context = surface_->context();
  // Another thread gets no GL of this context: it cannot make it current, and letting the texture go
  // there makes no GL call.
  bool madeCurrentElsewhere = true;
  // The texture is moved into the worker so that its last reference is dropped there, not on the
  // test thread.
  std::thread worker([&, texture = std::move(texture)]() mutable {
    madeCurrentElsewhere = gl::CurrentContext(*context).ok();
    texture.reset();
  });
  worker.join();
  EXPECT_FALSE(madeCurrentElsewhere);
  EXPECT_TRUE(glIsTexture(name)) << "deleted off the owner thread";
  // The owner deletes it the next time it makes the context current.
  gl::CurrentContext owner(*context);
  ASSERT_TRUE(owner.ok());
  // Making the context current on its own thread carries out the deletion that was put off, so the
  // name is gone right away.
  EXPECT_FALSE(glIsTexture(name));
}

TEST_F(TextureTest, OutlivingItsSurfaceIsHarmless) {
  auto texture = textureOf(imageOf(4, 4, opaquePattern));
  ASSERT_TRUE(texture);
  // Dropping the surface leaves no context current; the test expects its context and texture names
  // to go with it.
  surface_.reset();
  EXPECT_EQ(gl::Context::current(), nullptr);
  texture.reset();  // the context, and the texture name with it, are gone already
  // Releasing the texture afterwards must not bring any context back.
  EXPECT_EQ(gl::Context::current(), nullptr);
}

TEST_F(TextureTest, ANullImageGivesNoTexture) {
  auto texture = CCTexture2D::createWithImage(nullptr, 1024);
  ASSERT_FALSE(texture.has_value());
  // The exact wording is checked, as this is the reason callers are given.
  EXPECT_EQ(texture.error(), "Image is Null");
}

// A plain TEST, not SurfaceTest, so no OpenGL context is current here.
TEST(TextureWithoutContext, IsRefused) {
  // Threadsafe death tests run each death statement in a freshly re-executed copy of the test
  // binary rather than in a fork of this process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const gfx::ImagePtr image = imageOf(4, 4, opaquePattern);
  TextureResult made;
  // Debug builds must abort with this message; in release builds the statement just runs and the
  // refusal is checked below.
  EXPECT_DEBUG_DEATH(made = CCTexture2D::createWithImage(image, 1024), "without a current OpenGL context");
#ifdef NDEBUG
  EXPECT_FALSE(made.has_value());
#endif

  // A texture drawn while another context is current.
  bool drew = true;
  EXPECT_DEBUG_DEATH(
      {
        auto owner = gl::Surface::create(gl::SurfaceOptions{8, 8, false, std::nullopt});
        auto texture = CCTexture2D::createWithImage(image, 1024);
        auto other = gl::Surface::create(gl::SurfaceOptions{8, 8, false, std::nullopt});
        drew = !(owner && texture && other) || (*texture)->drawInRect(gfx::Rect(0, 0, 4, 4));
      },
      "without its OpenGL context current");
#ifdef NDEBUG
  EXPECT_FALSE(drew);
#endif
  (void)drew;
}

}  // namespace
}  // namespace quilt
