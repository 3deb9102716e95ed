/*
 * Exercises the entries of the per-cell texture cache. makeCellTexture answers an entry that
 * either wraps a real texture, reached through textureInCache, or records a failure with its
 * reason, told apart by isFailedTexture. A Section stores the entry through setTex2D, and changing
 * its image clears it so the next draw tries again.
 */
#include "model/texture/cell_texture_cache.h"

#include <gtest/gtest.h>

#include "tests/model/texture/texture_test_support.h"

namespace quilt {
namespace {

using testing::imageOf;
using testing::opaquePattern;

class CellTextureCacheTest : public testing::SurfaceTest {};

TEST_F(CellTextureCacheTest, HoldsTheTextureWhenItCanBeMade) {
  CellTexturePtr entry = makeCellTexture(imageOf(5, 5, opaquePattern), surface_->renderer().maxTextureSize);
  ASSERT_TRUE(entry);
  EXPECT_FALSE(isFailedTexture(entry));
  auto texture = textureInCache(entry);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->contentSize(), (gfx::Size{5, 5}));
}

TEST_F(CellTextureCacheTest, RemembersAFailureUntilTheCellsImageChanges) {
  Section section;
  section.changeImage(imageOf(5, 5, opaquePattern));
  // A null image cannot become a texture, yet an entry is still stored so that the failure itself
  // is cached.
  section.setTex2D(makeCellTexture(nullptr, surface_->renderer().maxTextureSize));
  ASSERT_TRUE(section.tex2D());  // something is cached: the drawing does not try again
  EXPECT_TRUE(isFailedTexture(section.tex2D()));
  EXPECT_FALSE(textureInCache(section.tex2D()));
  EXPECT_EQ(std::dynamic_pointer_cast<const FailedTexture>(section.tex2D())->reason(), "Image is Null");

  section.changeImage(imageOf(6, 6, opaquePattern));
  EXPECT_FALSE(section.tex2D());  // a new photo gets a new attempt
}

TEST(CellTextureCache, EmptyEntriesAreNeitherTexturesNorFailures) {
  // A null entry means nothing has been tried yet, distinct from both outcomes.
  EXPECT_FALSE(isFailedTexture(nullptr));
  EXPECT_FALSE(textureInCache(nullptr));
}

}  // namespace
}  // namespace quilt
