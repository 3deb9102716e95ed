/*
 * Maps a photo type, paper type, photo count and layout index to a template number, then to a
 * built template stamped with a page ratio and photo count. The static TemplateSet tables hold the
 * numbers, and buildTemplateCatalogue points gCatalogue at them by paper type. While gCatalogue is
 * null, every path except the Grid type fails or counts 0. setFor picks the set, effectiveCount
 * caps the photo count to the set's list count, and pageRatio picks the height-to-width ratio;
 * Instant and Wallpaper have ratios of their own. The Grid type skips the tables and
 * makeGridTemplate builds a regular grid instead.
 */
#include "model/template/template_catalogue.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "foundation/enum_names.h"
#include "model/template/template_factory.h"
#include "platform/core/log.h"

namespace quilt {

namespace {

// List k of a set holds the template numbers for k + 1 photos, in layout order.
using TemplateList = std::vector<int>;
using TemplateSet = std::vector<TemplateList>;

// Eight lists, so these papers serve up to eight photos; list 2 holds the ten layouts for three
// photos.
const TemplateSet kSquareLists = {
    {61},
    {63, 64, 65, 66, 67, 68, 69, 70},
    {73, 76, 85, 87, 86, 88, 89, 91, 90, 92},
    {105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116},
    {147, 148, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146},
    {165, 163, 166, 164, 175, 176, 167, 169, 171, 172, 173, 174},
    {183, 184, 186, 187, 185, 188},
    {189, 190, 191, 192, 193, 194, 195},
};

// Portrait and Portrait 2:3.
const TemplateSet kPortraitLists = {
    {61},
    {66, 67, 68, 63, 70, 69},
    {76, 77, 78, 85, 87, 86, 88, 89, 90},
    {105, 106, 107, 108, 117, 118, 119, 109, 110, 111, 112, 113, 114, 115, 116},
    {150, 149, 151, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146},
    {165, 163, 166, 175, 176, 177, 178, 179, 167, 171, 172, 173, 174},
    {183, 184, 186, 187, 185, 188},
    {189, 190, 191, 192, 193, 194, 195},
};

// Landscape and Landscape 3:2.
const TemplateSet kLandscapeLists = {
    {61},
    {63, 64, 65, 66, 69, 70},
    {73, 74, 75, 89, 91, 90, 92, 85, 86},
    {105, 106, 107, 108, 121, 122, 120, 109, 110, 111, 112, 113, 114, 115, 116},
    {153, 152, 154, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146},
    {165, 164, 166, 180, 181, 182, 169, 171, 172, 173, 174},
    {183, 184, 186, 187, 185, 188},
    {189, 190, 191, 192, 193, 194, 195},
};

// Horizontal and HorizontalS.
const TemplateSet kHorizontalLists = {
    {61},
    {63, 64, 65, 69},
    {73, 74, 75, 80, 79},
    {121, 122, 120, 93, 94, 95, 100, 99},
    {153, 152, 154, 123, 124, 125, 130, 129},
    {166, 180, 181, 182, 155, 158, 157},
};

// Vertical and VerticalS.
const TemplateSet kVerticalLists = {
    {61},
    {66, 67, 68, 70},
    {76, 77, 78, 81, 82},
    {117, 118, 119, 96, 97, 98, 102, 101},
    {150, 149, 151, 126, 127, 128, 132, 131},
    {165, 177, 178, 179, 156, 160, 159},
};

// PIP ignores the paper type and serves at most two photos; its two-photo layouts are all numbers
// from 197 up, which the factory builds as insets.
const TemplateSet kPIPLists = {
    {61},
    {200, 201, 199, 198, 202, 203, 204, 205},
};

// VozoraRadad also ignores the paper type; its numbers all lie below 61, and its six lists serve
// one to six photos.
const TemplateSet kVozoraRadadLists = {
    {12, 0, 2, 1, 3, 5, 7, 8, 9, 10, 6, 11},
    {26, 20, 21, 22, 14, 16, 15, 17, 18, 23, 19, 13},
    {27, 28, 29, 30, 33, 34, 36, 31, 35, 32},
    {39, 40, 43, 41, 44, 42, 45, 37, 38},
    {50, 48, 51, 52, 47, 49, 53},
    {54, 55, 58, 56, 57, 59, 60},
};

// Page height over page width, by paper type.
constexpr EnumArray<PaperType, float> kPaperRatios = {1.0f, 4.0f / 3.0f, 0.75f, 0.4f,       2.5f,
                                                      0.5f, 2.0f,        1.5f,  2.0f / 3.0f};
// The Instant photo type comes on the first three papers only (Square, Portrait, Landscape).
constexpr std::array<float, 3> kInstantRatios = {1.05f, 1.25f, 0.8f};
// Returned for every Instant request in place of a list entry.
constexpr int kInstantTemplateNumber = 62;

// In every entry below, cells equals columns times rows; Portrait grids have one more row than
// column, and Landscape grids one more column than row.
struct GridSize {
  int cells;  // the most photos this grid is chosen for
  int columns;
  int rows;
};
// The Grid photo type comes on the first three papers only (Square, Portrait, Landscape); four grids
// each, smallest first.
constexpr std::array<std::array<GridSize, 4>, 3> kGridSizes = {{
    {{{9, 3, 3}, {16, 4, 4}, {25, 5, 5}, {36, 6, 6}}},
    {{{12, 3, 4}, {20, 4, 5}, {30, 5, 6}, {42, 6, 7}}},
    {{{12, 4, 3}, {20, 5, 4}, {30, 6, 5}, {42, 7, 6}}},
}};

struct Catalogue {
  // Points into the static tables rather than holding copies; it is indexed by PaperType, so its
  // entries must follow the enum's order.
  EnumArray<PaperType, const TemplateSet*> byPaper;
  const TemplateSet* pip;
  const TemplateSet* vozoraRadad;
};
// Null until buildTemplateCatalogue runs, and null again after releaseTemplateCatalogue.
std::unique_ptr<const Catalogue> gCatalogue;

// The entry of a table that serves only the first papers (Square, Portrait, Landscape, in that order);
// nothing for another paper.
template <typename Table>
const auto* firstPapersEntry(const Table& table, PaperType paperType) {
  // Example: with the three-entry kInstantRatios, Landscape yields a pointer to 0.8f, while a
  // negative index or any index of 3 or more yields nullptr.
  const int index = enumIndex(paperType);
  return index >= 0 && index < static_cast<int>(table.size()) ? &table[static_cast<size_t>(index)] : nullptr;
}

// The set a photo type and paper type choose; nullptr when there is none.
const TemplateSet* setFor(PhotoType photoType, PaperType paperType) {
  if (!gCatalogue) return nullptr;
  // PIP and VozoraRadad are handled before the paper check, so they answer for any paper value,
  // even one outside the enum.
  if (photoType == PhotoType::VozoraRadad) return gCatalogue->vozoraRadad;
  if (photoType == PhotoType::PIP) return gCatalogue->pip;
  if (!isEnumValue(paperType)) return nullptr;
  return gCatalogue->byPaper[paperType];
}

// Photo count the layouts are chosen for: 1 for the one-photo types, capped at the set's largest count.
int effectiveCount(PhotoType photoType, int photoCount, const TemplateSet& set) {
  // Example: 10 photos on a paper with six lists give 6. A count of 0 or less stays below 1, and
  // callers treat that as no layout.
  const int count = (photoType == PhotoType::Single || photoType == PhotoType::Instant) ? 1 : photoCount;
  return std::min(count, static_cast<int>(set.size()));
}

tl::expected<float, TemplateError> pageRatio(PhotoType photoType, PaperType paperType,
                                             WallpaperSubType wallpaperSubType) {
  if (photoType == PhotoType::Instant) {
    // Instant exists only on the first three papers and uses its own ratios, not the paper's.
    const float* ratio = firstPapersEntry(kInstantRatios, paperType);
    if (!ratio) return tl::make_unexpected(TemplateError::OutOfRange);
    return *ratio;
  }
  // Wallpaper ignores the paper type entirely.
  if (photoType == PhotoType::Wallpaper)
    return wallpaperSubType == WallpaperSubType::IPad ? 4.0f / 3.0f : 1.5f;
  if (!isEnumValue(paperType)) return tl::make_unexpected(TemplateError::OutOfRange);
  return kPaperRatios[paperType];
}

}  // namespace

void buildTemplateCatalogue() {
  // Replaces any earlier catalogue. The nine byPaper entries follow PaperType order, and the
  // Horizontal, Vertical, Portrait and Landscape sets each serve two papers.
  gCatalogue = std::make_unique<const Catalogue>(
      Catalogue{{&kSquareLists, &kPortraitLists, &kLandscapeLists, &kHorizontalLists, &kVerticalLists,
                 &kHorizontalLists, &kVerticalLists, &kPortraitLists, &kLandscapeLists},
                &kPIPLists,
                &kVozoraRadadLists});
}

void releaseTemplateCatalogue() {
  gCatalogue.reset();
}

int templateCountForPhotoType(PhotoType photoType, PaperType paperType, int photoCount) {
  // Grid needs no catalogue and counts exactly one layout on the papers kGridSizes covers.
  if (photoType == PhotoType::Grid) return firstPapersEntry(kGridSizes, paperType) ? 1 : 0;
  const TemplateSet* set = setFor(photoType, paperType);
  if (!set) return 0;
  const int count = effectiveCount(photoType, photoCount, *set);
  if (count < 1) return 0;
  // Example: Square with three photos reads list 2 and answers 10.
  return static_cast<int>((*set)[count - 1].size());
}

tl::expected<int, TemplateError> templateNumberForPhotoType(PhotoType photoType, PaperType paperType,
                                                            int photoCount, int templateIndex) {
  if (photoType == PhotoType::Grid) return tl::make_unexpected(TemplateError::OutOfRange);
  // This check comes after the Grid check, so Grid answers OutOfRange even when no catalogue is
  // built.
  if (!gCatalogue) return tl::make_unexpected(TemplateError::NoCatalogue);
  const TemplateSet* set = setFor(photoType, paperType);
  if (!set) return tl::make_unexpected(TemplateError::OutOfRange);
  const int count = effectiveCount(photoType, photoCount, *set);
  if (count < 1) return tl::make_unexpected(TemplateError::OutOfRange);
  // The Instant page has one layout of its own, whichever index is asked for.
  if (photoType == PhotoType::Instant) return kInstantTemplateNumber;
  const TemplateList& list = (*set)[count - 1];
  if (templateIndex < 0 || templateIndex >= static_cast<int>(list.size())) {
    return tl::make_unexpected(TemplateError::OutOfRange);
  }
  // Example: Square, 3 photos, index 2 picks list 2 and returns 85.
  return list[templateIndex];
}

TemplateResult makeTemplateForPhotoType(PhotoType photoType, PaperType paperType,
                                        WallpaperSubType wallpaperSubType, int photoCount,
                                        int templateIndex) {
  if (photoType == PhotoType::Grid) return makeGridTemplate(paperType, photoCount);

  auto number = templateNumberForPhotoType(photoType, paperType, photoCount, templateIndex);
  auto ratio = pageRatio(photoType, paperType, wallpaperSubType);
  // Both lookups run before either result is checked, and a template-number error is reported in
  // preference to a ratio error.
  if (!number || !ratio) {
    const TemplateError error = !number ? number.error() : ratio.error();
    core::log("no template for photo type %d, paper %d, %d photos, layout %d: %s", enumIndex(photoType),
              enumIndex(paperType), photoCount, templateIndex, templateErrorText(error));
    return tl::make_unexpected(error);
  }
  // Only the inset layouts use the paper type.
  TemplateResult tmpl = makeTemplateWithNumber(*number, paperType);
  // On success, the factory's paper ratio is replaced with pageRatio's and numPhoto with the
  // capped count, so 10 photos on a six-list paper give numPhoto 6. setFor cannot return null
  // here, because the number lookup already found a set.
  if (!tmpl) {
    core::log("template %d: %s", *number, templateErrorText(tmpl.error()));
    return tmpl;
  }
  (*tmpl)->setPaperRatio(*ratio);
  (*tmpl)->setNumPhoto(effectiveCount(photoType, photoCount, *setFor(photoType, paperType)));
  return tmpl;
}

TemplateResult makeGridTemplate(PaperType paperType, int photoCount) {
  const auto* gridSizes = firstPapersEntry(kGridSizes, paperType);
  if (!gridSizes) return tl::make_unexpected(TemplateError::OutOfRange);
  const auto& sizes = *gridSizes;
  // Starts from the largest grid, so a photo count above every grid's cells falls back to it.
  // Example: Portrait with 13 photos picks 4 columns by 5 rows (20 cells); with 50 photos it picks
  // 6 by 7.
  GridSize size = sizes.back();
  for (const GridSize& candidate : sizes) {
    if (candidate.cells >= photoCount) {
      size = candidate;
      break;
    }
  }

  auto tmpl = std::make_shared<QMTemplate>(QMTemplate::createWithEmpty());
  const int columns = size.columns, rows = size.rows;
  // Vertices are added row by row, (rows + 1) times (columns + 1) of them. Vertex i*(columns+1)+j
  // sits at (j/columns, i/rows) in unit page coordinates, so a 3 by 3 grid has 16.
  for (int i = 0; i <= rows; ++i) {
    for (int j = 0; j <= columns; ++j) {
      tmpl->addVertex(QMVertex::vertexTypeDummyAtPosition(
          {static_cast<double>(j) / columns, static_cast<double>(i) / rows}));
    }
  }
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      const int v = i * (columns + 1) + j;
      // Each cell lists its top-left, top-right, bottom-right and bottom-left vertices; with 3
      // columns, cell 0 is {0, 1, 5, 4}.
      tmpl->addSection(QMVertexIndexList({v, v + 1, v + columns + 2, v + columns + 1}));
    }
  }
  // These are the four page corners; in a 3 by 3 grid they are vertices 0, 3, 12 and 15.
  for (int corner : {0, columns, rows * (columns + 1), rows * (columns + 1) + columns}) {
    tmpl->vertexs()[corner].setOnEdge(true);
  }
  // gridSizes was found, so the paper is one of the first three and has an entry in kPaperRatios.
  tmpl->setPaperRatio(kPaperRatios[paperType]);
  // numPhoto counts cells, not photos, so 13 photos on Portrait give 20.
  tmpl->setNumPhoto(columns * rows);
  return tmpl;
}

}  // namespace quilt
