#include "platform/media/printing.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <utility>

#include "platform/core/log.h"
#include "platform/graphics/image_codecs.h"
#include "platform/graphics/image_ops.h"
#include "platform/media/installed_service.h"

namespace media {

namespace {

InstalledService<PrintService> installed;

constexpr double kMargin = 18;  // a quarter inch: inside what printers can reach
constexpr double kJpegQuality = 0.95;

void releaseBytes(void* data) {
  delete static_cast<std::vector<uint8_t>*>(data);
}

}  // namespace

PrintService::~PrintService() = default;

std::shared_ptr<PrintService> PrintService::shared() {
  return installed.get<CupsPrintService>();
}

void PrintService::setShared(std::shared_ptr<PrintService> service) {
  installed.set(std::move(service));
}

core::IoStatus writePrintPdf(const std::string& path, const gfx::ImagePtr& image, PaperSize paper) {
  if (!(paper.width > 2 * kMargin) || !(paper.height > 2 * kMargin))  // NaN too
    return tl::unexpected("paper too small: " + std::to_string(paper.width) + " x " +
                          std::to_string(paper.height));
  if (!image) return tl::unexpected(std::string("no picture"));
  const gfx::ImagePtr upright = gfx::uprightImage(image);
  const double pixelsWide = upright->pixelWidth(), pixelsHigh = upright->pixelHeight();
  if (pixelsWide < 1 || pixelsHigh < 1) return tl::unexpected(std::string("empty picture"));
  auto jpeg = gfx::encodeJPEG(*upright, kJpegQuality);
  if (!jpeg) return tl::unexpected(jpeg.error());

  const double scale =
      std::min((paper.width - 2 * kMargin) / pixelsWide, (paper.height - 2 * kMargin) / pixelsHigh);
  const double w = pixelsWide * scale, h = pixelsHigh * scale;
  cairo_surface_t* pdf = cairo_pdf_surface_create(path.c_str(), paper.width, paper.height);
  cairo_t* cr = cairo_create(pdf);
  // The page carries the JPEG bytes themselves rather than the decoded pixels.
  cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(pixelsWide),
                                                     static_cast<int>(pixelsHigh));
  cairo_t* copier = cairo_create(copy);
  cairo_set_source_rgb(copier, 1, 1, 1);  // what is transparent prints as paper
  cairo_paint(copier);
  cairo_set_source_surface(copier, upright->surface(), 0, 0);
  cairo_paint(copier);
  cairo_destroy(copier);
  auto* bytes = new std::vector<uint8_t>(std::move(*jpeg));
  cairo_surface_set_mime_data(copy, CAIRO_MIME_TYPE_JPEG, bytes->data(), bytes->size(), releaseBytes, bytes);

  cairo_translate(cr, (paper.width - w) / 2, (paper.height - h) / 2);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, copy, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(copy);
  cairo_surface_finish(pdf);
  const cairo_status_t status = cairo_surface_status(pdf);
  cairo_surface_destroy(pdf);
  if (status != CAIRO_STATUS_SUCCESS) return tl::unexpected(path + ": " + cairo_status_to_string(status));
  return {};
}

}  // namespace media
