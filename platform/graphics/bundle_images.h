// Images from the application bundle by file name ("closeButton.png", "PATT/dots1.png").
//
// At screen scale 2 the "@2x" file is used when the bundle has one (the image then has scale 2 and the
// same size in points). Loaded images are kept, so asking again for the same name at the same scale
// gives the same image without reading the file. Safe to call from any thread.
#pragma once

#include <string>

#include "platform/core/bundle.h"
#include "platform/graphics/image.h"

namespace gfx {

// From the application's bundle. Null (and logged) when the file is missing or cannot be decoded.
ImagePtr bundleImage(const std::string& fileName, double screenScale);
// From the given bundle.
ImagePtr bundleImage(const core::Bundle& bundle, const std::string& fileName, double screenScale);

// Read from the application's bundle each time and not kept: for large images that are used for a
// while and then dropped. Null (and logged) as above.
ImagePtr readBundleImage(const std::string& fileName, double screenScale);
ImagePtr readBundleImage(const core::Bundle& bundle, const std::string& fileName, double screenScale);

// Forgets every kept image (they live on while still in use elsewhere).
void clearBundleImageCache();

}  // namespace gfx
