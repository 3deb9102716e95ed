// The pictures of a gallery work: image.png (the collage, shown on its page) and thumb.png (on its panel and
// in the chooser). They are outside input: only PNG files are read, and a file whose header claims more
// pixels than a gallery picture ever has is refused before anything is decoded.
#pragma once

#include <optional>
#include <string>

#include "platform/graphics/geometry.h"
#include "platform/graphics/image.h"

namespace quilt {

inline constexpr const char* kAlbumImageFileName = "image.png";
inline constexpr const char* kAlbumThumbFileName = "thumb.png";
// The editor writes image.png with a longer edge of 520 pixels and thumb.png within 150; these leave room.
inline constexpr int kAlbumImageMaxEdge = 2048;
inline constexpr int kAlbumThumbMaxEdge = 512;

// The pixel size a PNG file's header gives; nothing for a missing, short or non-PNG file, or a zero size.
std::optional<gfx::Size> pngPixelSize(const std::string& path);
// The PNG decoded at scale 1; null (logged) when it is missing, broken or larger than maxEdge on a side.
// Any thread.
gfx::ImagePtr loadAlbumImage(const std::string& path, int maxEdge);

// Where a picture of that pixel size stands when fitted into a box of boxSide points at (x, y): aspect
// kept, the size rounded up to whole points. A missing size gives the whole box.
gfx::Rect albumFittedFrame(const std::optional<gfx::Size>& pixelSize, double boxSide, double x, double y);

}  // namespace quilt
