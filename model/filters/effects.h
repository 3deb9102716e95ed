// The photo effects: fixed chains of pixel operations, and the table that picks the chain for an
// effect number, sub-effect and enhance level.
//
// Every chain comes down to one pass over the pixels: its per-channel curves are composed into one set of
// tables that runs in the same pass as the step after them (grey, sepia, colorize, tint, posterize), and
// auto levels read their histograms first. The result is that of running the operations one after the
// other.
#pragma once

#include <span>
#include <string>

#include <tl/expected.hpp>

#include "foundation/enum_names.h"
#include "model/filters/filter_bitmap.h"

namespace quilt {

// Runs the chain of one effect on the bitmap in place. The sub-effect picks the variant of effects that
// have several (Poster 7, Segmentation 16, Tint 4, BW 2, Sepia 2); one outside its effect's range is
// taken as 0. A value outside the enumeration gets the enhance curve alone.
void applyEffectChain(FilterBitmap& bitmap, PhotoEffect effect, int subEffect, EnhanceLevel enhance);

// The photo with the chain applied: a new opaque, upright image of the photo's upright pixel size at its
// scale (transparent parts as if laid over black). Where the photo is stored in the bitmap layout, the
// pass reads its pixels straight from it into the new image's, with no conversion on either side. A
// missing or empty photo, or one whose pixels cannot be held, gives an error.
tl::expected<gfx::ImagePtr, std::string> filteredImage(const gfx::ImagePtr& photo, PhotoEffect effect,
                                                       int subEffect, EnhanceLevel enhance);

// Two of the chains on their own.
void applyAutoLevelsEffect(FilterBitmap& bitmap, EnhanceLevel enhance);
// Reduces the photo to the given colour stops by luma bands (at most 8 stops are used; none leaves the
// auto-levelled and enhanced photo). With `sortStops` the stops are first ordered darkest first.
void applyPosterizeEffect(FilterBitmap& bitmap, std::span<const ColorWord> stops, bool sortStops,
                          EnhanceLevel enhance);

}  // namespace quilt
