// The template catalogue: which layouts exist for a photo type, paper type and number of photos, and the
// template of layout number i of them.
//
// It holds, per paper type and for the PIP and VozoraRadad photo types, ordered lists of template numbers
// by photo count, builds the chosen one with the template factory (or, for the Grid photo type, with its
// own grid builder) and stamps it with the paper's height-to-width ratio and its cell count. The start-up
// routine builds it once and the shut-down routine releases it. Main thread only.
#pragma once

#include "foundation/enum_names.h"
#include "model/template/template_result.h"

namespace quilt {

void buildTemplateCatalogue();
void releaseTemplateCatalogue();

// Number of layouts offered; 0 when the arguments name none (a photo count below 1, a paper type the
// catalogue has no lists for, or no catalogue built). The Grid photo type always has its one grid on the
// Square, Portrait and Landscape papers.
int templateCountForPhotoType(PhotoType photoType, PaperType paperType, int photoCount);

// The template number of layout `templateIndex` (0 to the count minus 1; the Instant photo type has its
// one layout whatever the index). The Grid photo type has no numbered layouts and answers
// TemplateError::OutOfRange.
[[nodiscard]] tl::expected<int, TemplateError> templateNumberForPhotoType(PhotoType photoType,
                                                                          PaperType paperType, int photoCount,
                                                                          int templateIndex);

// A new template for layout `templateIndex`, with paperRatio and numPhoto set. A photo count above the
// largest the photo type's lists serve is capped (the page then shows a subset of the photos). The
// wallpaper sub-type chooses the page ratio of the Wallpaper photo type.
[[nodiscard]] TemplateResult makeTemplateForPhotoType(PhotoType photoType, PaperType paperType,
                                                      WallpaperSubType wallpaperSubType, int photoCount,
                                                      int templateIndex);

// The regular grid of the Grid photo type on the Square, Portrait and Landscape papers: the first of the
// paper's four grids with at least `photoCount` cells, else the largest. No vertex is a handle. numPhoto is
// the number of cells, which may exceed the photo count.
[[nodiscard]] TemplateResult makeGridTemplate(PaperType paperType, int photoCount);

}  // namespace quilt
