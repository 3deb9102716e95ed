// Templates with known geometry, synthetic photos and pages for the page drawing tests.
#pragma once

#include <cairo.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/page.h"
#include "model/template/qm_template.h"
#include "platform/graphics/image.h"
#include "platform/graphics/pixel_formats.h"

namespace quilt::testing {

using Rgba = std::array<int, 4>;

// The premultiplied R, G, B, A of the image's pixel at (x, y), counted from the top left.
inline Rgba pixelAt(const gfx::ImagePtr& image, int x, int y) {
  const gfx::PixelBuffer pixels = gfx::readPixels(*image, gfx::PixelFormat::PremultipliedRGBA);
  const uint8_t* p = pixels.bytes.data() + pixels.rowBytes() * y + 4 * x;
  return {p[0], p[1], p[2], p[3]};
}

// The page split into a left and a right half at x = 0.5 (vertices 4 top and 5 bottom of the split).
inline std::shared_ptr<QMTemplate> halvesTemplate(float paperRatio = 1) {
  auto tmpl = std::make_shared<QMTemplate>();
  tmpl->addVertex(QMVertex::vertexTypeDummyAtPosition({0.5, 0}));
  tmpl->addVertex(QMVertex::vertexTypeDummyAtPosition({0.5, 1}));
  tmpl->addSection(QMVertexIndexList({0, 4, 5, 3}));
  tmpl->addSection(QMVertexIndexList({4, 1, 2, 5}));
  tmpl->setNumPhoto(2);
  tmpl->setPaperRatio(paperRatio);
  return tmpl;
}

// A full-page cell with two inset cells over it, as a PIP page has.
inline std::shared_ptr<QMTemplate> insetTemplate() {
  auto tmpl = std::make_shared<QMTemplate>();
  const gfx::Point corners[8] = {{0.1, 0.1},   {0.4, 0.1},  {0.4, 0.4}, {0.1, 0.4},
                                 {0.55, 0.55}, {0.9, 0.55}, {0.9, 0.9}, {0.55, 0.9}};
  for (gfx::Point p : corners) tmpl->addVertex(QMVertex::vertexTypeDummyAtPosition(p));
  tmpl->addSection(QMVertexIndexList({0, 1, 2, 3}));
  tmpl->addSection(QMVertexIndexList({4, 5, 6, 7}));
  tmpl->addSection(QMVertexIndexList({8, 9, 10, 11}));
  tmpl->setNumPhoto(3);
  tmpl->setPaperRatio(1);
  return tmpl;
}

// A synthetic photo: a diagonal colour ramp with a dark disc, so that placement, flips and scaling show.
inline gfx::ImagePtr syntheticPhoto(int width, int height, double hue = 0) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, width, height);
  cairo_pattern_add_color_stop_rgb(ramp, 0, 0.9, 0.6 + 0.3 * std::sin(hue), 0.2);
  cairo_pattern_add_color_stop_rgb(ramp, 1, 0.1, 0.4, 0.6 + 0.3 * std::cos(hue));
  cairo_set_source(cr, ramp);
  cairo_paint(cr);
  cairo_pattern_destroy(ramp);
  cairo_set_source_rgb(cr, 0.15, 0.1, 0.3);
  cairo_arc(cr, width * 0.3, height * 0.35, std::min(width, height) * 0.18, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_destroy(cr);
  gfx::ImagePtr image = gfx::Image::fromSurface(surface);
  cairo_surface_destroy(surface);
  return image;
}

// Every cell gets its own synthetic photo (imageIndex = cell number).
inline void fillWithPhotos(Page& page, int width = 120, int height = 90) {
  int index = 0;
  for (const auto& section : page.sections()) {
    section->changeImage(syntheticPhoto(width, height, index * 0.9));
    section->setImageIndex(index++);
  }
}

inline std::shared_ptr<Page> pageOf(std::shared_ptr<QMTemplate> tmpl,
                                    PhotoType photoType = PhotoType::Multi) {
  auto page = Page::initWithTemplate(std::move(tmpl), photoType, {320, 393});
  page->setBgColor(gfx::Color::fromRGB255(218, 218, 218));
  page->setFrameColor(gfx::Color::white());
  return page;
}

// A contact sheet: the images side by side in rows of `perRow`, each in a cell of the largest size.
inline gfx::ImagePtr contactSheet(const std::vector<gfx::ImagePtr>& images, int perRow) {
  double cellWidth = 1, cellHeight = 1;
  for (const auto& image : images)
    if (image)
      cellWidth = std::max(cellWidth, image->size().width),
      cellHeight = std::max(cellHeight, image->size().height);
  const int rows = (static_cast<int>(images.size()) + perRow - 1) / perRow;
  gfx::ImageContext sheet({cellWidth * perRow, cellHeight * rows}, 1);
  sheet.context().setFillColor(gfx::Color::fromRGB255(60, 60, 60));
  sheet.context().fillRect({0, 0, cellWidth * perRow, cellHeight * rows});
  for (size_t i = 0; i < images.size(); ++i) {
    if (!images[i]) continue;
    const double x = cellWidth * static_cast<double>(i % perRow),
                 y = cellHeight * static_cast<double>(i / perRow);
    sheet.context().drawImage(images[i], gfx::Rect({x, y}, images[i]->size()));
  }
  return sheet.makeImage();
}

}  // namespace quilt::testing
