// The photos of the sample works, drawn from small recipes: skies, seas, hills, fields of flowers and
// city lights, each from its own seed, so every build draws the same pictures.
#pragma once

#include "platform/graphics/image.h"

namespace sample_works {

enum class Scene { Seaside, Meadow, Mountains, Sunset, City, Garden };

// A landscape photo of width x height pixels, scale 1.
gfx::ImagePtr drawScene(Scene scene, unsigned seed, int width, int height);

}  // namespace sample_works
