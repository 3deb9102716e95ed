/*
 * Turns SVG files into PNGs at 1x and 2x: writeBundlePngs reads the file once, and for each scale
 * rasterizeSvg parses it with librsvg, finds its size in points, renders it onto a Cairo ARGB32
 * surface of that size times the scale and wraps the surface as an image, which is then encoded
 * and written. HandleRef and takeMessage release the librsvg handle and each GError on every
 * return, and each failure comes back as a message in the returned error.
 */
#include "tools/svg2png/svg_raster.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/graphics/image_codecs.h"
#include "platform/graphics/pixel_formats.h"

namespace art {

namespace {

// Owns one reference to the handle and drops it when the scope ends, so every early return
// releases it; a null handle is allowed.
struct HandleRef {
  RsvgHandle* handle = nullptr;
  ~HandleRef() {
    if (handle) g_object_unref(handle);
  }
};

std::string takeMessage(GError* error, const char* fallback) {
  std::string message = error && error->message ? error->message : fallback;
  if (error) g_error_free(error);
  return message;
}

// Size in points: width and height when absolute, else the view box.
bool artSize(RsvgHandle* handle, double* width, double* height) {
  // Absolute width and height come first; when they are relative or missing librsvg cannot report
  // pixels, and the view box is used instead, so width="100%" with viewBox 0 0 40 30 gives 40 x 30
  // points. Zero or negative sizes also fall through to the view box.
  if (rsvg_handle_get_intrinsic_size_in_pixels(handle, width, height) && *width > 0 && *height > 0)
    return true;
  gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
  RsvgLength w, h;
  RsvgRectangle viewBox;
  rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &viewBox);
  if (!hasViewBox || viewBox.width <= 0 || viewBox.height <= 0) return false;
  *width = viewBox.width;
  *height = viewBox.height;
  return true;
}

}  // namespace

tl::expected<gfx::ImagePtr, std::string> rasterizeSvg(const std::vector<uint8_t>& svg, double scale) {
  if (!(scale > 0 && scale <= 8)) return tl::unexpected(std::string("scale out of range"));
  GError* error = nullptr;
  HandleRef svgHandle{rsvg_handle_new_from_data(svg.data(), svg.size(), &error)};
  if (!svgHandle.handle) return tl::unexpected("unreadable SVG: " + takeMessage(error, "no details"));
  // Set before artSize, since converting absolute units into pixels uses this resolution.
  rsvg_handle_set_dpi(svgHandle.handle, 72);  // one CSS pixel per point; "pt" units count as points
  double width = 0, height = 0;
  if (!artSize(svgHandle.handle, &width, &height))
    return tl::unexpected(std::string("SVG has neither an absolute size nor a view box"));
  // Rounded up to whole pixels with a small tolerance: 33.3 points at scale 2 give 67 pixels,
  // while a product meant to be 48 that comes out a hair above still gives 48. The negated test
  // below also rejects NaN.
  const double pixelWidth = std::ceil(width * scale - 1e-6), pixelHeight = std::ceil(height * scale - 1e-6);
  if (!(pixelWidth >= 1 && pixelHeight >= 1 && pixelWidth <= gfx::kMaxDecodeEdge &&
        pixelHeight <= gfx::kMaxDecodeEdge))
    return tl::unexpected("SVG size out of range (" + std::to_string(width) + " x " + std::to_string(height) +
                          ")");
  gfx::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(pixelWidth),
                                                     static_cast<int>(pixelHeight)));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    return tl::unexpected(std::string("out of memory"));
  cairo_t* cr = cairo_create(surface.get());
  // The viewport keeps the unrounded size, so rounding up leaves at most a pixel-wide transparent
  // strip along the right and bottom.
  const RsvgRectangle viewport{0, 0, width * scale, height * scale};
  const bool drawn = rsvg_handle_render_document(svgHandle.handle, cr, &viewport, &error);
  // Destroyed before the result is checked, so the context is freed on both paths.
  cairo_destroy(cr);
  if (!drawn) return tl::unexpected("SVG could not be drawn: " + takeMessage(error, "no details"));
  gfx::ImagePtr image = gfx::Image::fromSurface(surface.get(), scale);
  if (!image) return tl::unexpected(std::string("out of memory"));
  return image;
}

tl::expected<std::vector<std::string>, std::string> writeBundlePngs(const std::string& svgPath,
                                                                    const std::string& outputDirectory) {
  std::ifstream in(svgPath, std::ios::binary);
  if (!in) return tl::unexpected(svgPath + ": cannot be read");
  const std::vector<uint8_t> svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::error_code ec;
  std::filesystem::create_directories(outputDirectory, ec);
  if (ec) return tl::unexpected(outputDirectory + ": " + ec.message());
  const std::string name = std::filesystem::path(svgPath).stem().string();
  std::vector<std::string> written;
  for (int scale : {1, 2}) {
    auto image = rasterizeSvg(svg, scale);
    if (!image) return tl::unexpected(svgPath + ": " + image.error());
    auto png = gfx::encodePNG(**image);
    if (!png) return tl::unexpected(svgPath + ": " + png.error());
    const std::string path =
        (std::filesystem::path(outputDirectory) / (name + (scale == 2 ? "@2x.png" : ".png"))).string();
    // Written under a temporary name and renamed, so that an interrupted build leaves no half file.
    const std::string temporary = path + ".part";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    // Closed before the check so that a failed final flush also counts as a write failure.
    out.close();
    if (!out) return tl::unexpected(temporary + ": cannot be written");
    std::filesystem::rename(temporary, path, ec);
    if (ec) return tl::unexpected(path + ": " + ec.message());
    written.push_back(path);
  }
  return written;
}

}  // namespace art
