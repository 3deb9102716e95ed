// The numbered layout templates 0 to 218.
//
// Numbers 0 to 60 are free shapes that need not cover the page (single tilted or hexagonal cells and the
// like), 61 to 195 cut the whole page into cells, 197 to 218 lay small inset cells over a full-page cell
// (picture in picture). Each number is a fixed recipe of vertices, lines and cells on the unit square; only
// the inset family also depends on the paper type, so that its insets come out square on the page.
#pragma once

#include "foundation/enum_names.h"
#include "model/template/template_result.h"

namespace quilt {

// A new template for `number` (the paper type is read by the inset family only), with every position
// computed; paperRatio and numPhoto are left at 0 for the catalogue to set. The numbers that name no
// layout (83, 84, 103, 104, 133, 134, 161, 162, 196, and every number below 0 or above 218) give the plain
// page: four corners, four borders, no cells. A number whose recipe this build does not carry answers
// TemplateError::NoSuchTemplate.
[[nodiscard]] TemplateResult makeTemplateWithNumber(int number, PaperType paperType);

}  // namespace quilt
