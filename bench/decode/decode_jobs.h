// The jobs a picked photo goes through, each starting from the file as the application reads it (in one
// go) and taking the quickest path the graphics layer offers (decodeImageFitted):
//   working:   upright, longer edge at most 3264 pixels, written back as JPEG 0.95 (the tray's copy)
//   thumbnail: upright, fitted into 300 x 300 pixels (150 x 150 points at scale 2), JPEG 0.9
//   import:    the tray's whole import from one read: the working copy as above, then from it the
//              editor's working image (longer edge 1024) and a thumbnail filling 150 x 150 points at
//              scale 2
#pragma once

#include <tl/expected.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/image.h"

namespace bench_jobs {

inline constexpr int kWorkingEdge = 3264;
inline constexpr int kEditorEdge = 1024;
inline constexpr int kThumbnailPoints = 150;

tl::expected<std::vector<uint8_t>, std::string> workingImage(const std::string& photoPath);
tl::expected<std::vector<uint8_t>, std::string> thumbnail(const std::string& photoPath);

struct Imported {
  std::vector<uint8_t> workingJpeg;
  gfx::ImagePtr editorImage;
  gfx::ImagePtr thumbnail;
};
tl::expected<Imported, std::string> import(const std::string& photoPath);

}  // namespace bench_jobs
