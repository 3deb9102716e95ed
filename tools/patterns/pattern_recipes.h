// The recipe of each pattern category. A recipe paints the whole tile (kTilePoints square, in points) from
// its random source; anything it draws across an edge must come back in on the opposite edge.
#pragma once

#include "platform/graphics/context.h"
#include "tools/patterns/tile_painting.h"

namespace art::recipes {

// Motifs on a background.
void dots(gfx::Context& context, Random& random);
void lines(gfx::Context& context, Random& random);
void plaid(gfx::Context& context, Random& random);
void squares(gfx::Context& context, Random& random);
void stars(gfx::Context& context, Random& random);
void hearts(gfx::Context& context, Random& random);
void floral(gfx::Context& context, Random& random);
void notes(gfx::Context& context, Random& random);
void abstract(gfx::Context& context, Random& random);
void black(gfx::Context& context, Random& random);

// Materials, painted pixel by pixel at `scale` pixels per point.
void paper(gfx::Context& context, Random& random, double scale);
void leather(gfx::Context& context, Random& random, double scale);
void wood(gfx::Context& context, Random& random, double scale);

}  // namespace art::recipes
