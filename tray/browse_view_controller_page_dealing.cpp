// Dealing pages for the tray's photos: in catalogue order (the layout picker and the way straight to
// Edit or Share), at random without dealing the same layout twice in a row (the shake screen), and
// dealing the photos of a page anew. Each photo type styles its pages its own way (kPageStyles).
#include <vector>

#include "foundation/app_values.h"
#include "foundation/random_choice.h"
#include "model/template/template_catalogue.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "tray/browse_view_controller.h"

namespace quilt {

namespace {

// The last background patterns chosen at random, for the whole process.
int lastInstantPatternIndex = -1;
int lastExtremePatternIndex = -1;

constexpr int kGridInnerFrameSteps = 2;

// An entry of a pattern list from `first` on, never the one chosen last time, which it then remembers.
int randomPatternIndex(int first, int count, int& last) {
  last = randomIntExcept(first, count - 1, last);
  return last;
}

// The cells photos can go in: the template's photo count, never more than the page has cells.
int cellCount(const Page& page) {
  const int cells = static_cast<int>(page.sections().size());
  return page.tmpl() ? std::min(page.tmpl()->numPhoto(), cells) : 0;
}

Section& cell(Page& page, int index) {
  return *page.sections()[static_cast<size_t>(index)];
}

std::shared_ptr<Page> makePage(PhotoType photoType, PaperType paperType, WallpaperSubType subType,
                               int photoCount, int index) {
  auto tmpl = makeTemplateForPhotoType(photoType, paperType, subType, photoCount, index);
  if (!tmpl) {
    core::log("No template %d for %d photos: %s", index, photoCount, templateErrorText(tmpl.error()));
    return nullptr;
  }
  return Page::initWithTemplate(*tmpl, photoType);
}

// The Instant look: a white first cell with a black vignette, a wide frame.
void styleInstant(Page& page) {
  if (!page.sections().empty()) {
    cell(page, 0).setCellColor(gfx::Color::white());
    cell(page, 0).setOverlayTypeWithColor(CellOverlay::Vignette, gfx::Color::black());
  }
  page.setOutFrameThickness(15.0);
}

// How each photo type styles its pages, for `photoCount` photos: a page dealt in catalogue order, and one
// dealt at random, whose pattern `option` varies (a styler of catalogue pages is given false).
using PageStyler = void (*)(Page& page, int photoCount, bool option);
struct PageStyle {
  PageStyler sequence;
  PageStyler random;
  // With the option, a page dealt at random also gets a random pinking.
  bool randomPinking = true;
};

void plainPage(Page&, int, bool) {}
void shadowedPage(Page& page, int, bool) {
  page.setFrameShadow(ShadowType::Grow);
}
constexpr PageStyle kPlainPages{plainPage, plainPage};

constexpr EnumArray<PhotoType, PageStyle> kPageStyles = {
    kPlainPages,  // Multi
    kPlainPages,  // Single
    kPlainPages,  // Wide
    PageStyle{    // Grid: a thin outer frame and a plain edge, never a random pinking.
              [](Page& page, int, bool) {
                page.setFramePinking(FramePinking::None);
                page.setFrameCorner(FrameCorner::None);
                page.setInFrameThickness(0.0);
                page.setOutFrameThickness(2.0);
              },
              [](Page& page, int, bool) {
                page.setOutFrameThickness(2.0);
                page.setInFrameThickness(static_cast<double>(core::randomInt(kGridInnerFrameSteps)) * 0.5);
              },
              false},
    kPlainPages,  // Wallpaper
    PageStyle{    // Instant: its look and the first pattern of its list, or one at random.
              [](Page& page, int, bool) {
                styleInstant(page);
                page.setPattern(instantPatternName(0));
              },
              [](Page& page, int, bool option) {
                styleInstant(page);
                page.setPattern(BrowseViewController::randomInstantPatternName(option));
              }},
    PageStyle{shadowedPage, shadowedPage},  // PIP: the small photo stands out
    PageStyle{// VozoraRadad: a wide frame round a single photo; in catalogue order no pattern, at random
              // always one.
              [](Page& page, int photoCount, bool) {
                page.setOutFrameThickness(photoCount == 1 ? 12.0 : 4.0);
                page.setInFrameThickness(photoCount == 1 ? 0.0 : 2.0);
                page.setPattern(std::nullopt);
              },
              [](Page& page, int photoCount, bool) {
                if (photoCount == 1) page.setOutFrameThickness(12.0);
                page.setPattern(BrowseViewController::randomExtreamPatternName(true));
              }},
};

// Photos into cells at random. With more photos than cells a random subset shows, each photo once; with
// fewer, every photo shows once and the other cells only a colour (cleared of any photo when `clear`).
void dealPhotos(Page& page, const std::vector<gfx::ImagePtr>& images, bool clear) {
  const int cells = cellCount(page);
  const int photos = static_cast<int>(images.size());
  if (photos > cells) {
    std::vector<int> order(static_cast<size_t>(photos));
    pickDistinctRandoms(0, photos - 1, order);
    for (int i = 0; i < cells; ++i) {
      const int photo = order[static_cast<size_t>(i)];
      cell(page, i).setCellColor(randomCellColor());
      cell(page, i).setImage(images[static_cast<size_t>(photo)]);
      cell(page, i).setImageIndex(photo);
    }
    return;
  }
  std::vector<int> order(static_cast<size_t>(cells));
  pickDistinctRandoms(0, cells - 1, order);
  for (int i = 0; i < cells; ++i) {
    Section& target = cell(page, order[static_cast<size_t>(i)]);
    target.setCellColor(randomCellColor());
    if (i < photos) {
      target.setImage(images[static_cast<size_t>(i)]);
      target.setImageIndex(i);
    } else if (clear) {
      target.setImage(nullptr);
      target.setImageIndex(-1);
    }
  }
}

}  // namespace

int BrowseViewController::templateCount() const {
  if (!browseView_ || !trayContents_->paperType()) return 0;
  return templateCountForPhotoType(photoType(), *trayContents_->paperType(), photoCount());
}

std::shared_ptr<Page> BrowseViewController::requestPageBySequence(int index) {
  if (!browseView_ || index < 0 || index >= templateCount()) return nullptr;
  const PhotoType type = photoType();
  const std::vector<gfx::ImagePtr> images = trayContents_->getImages();
  auto page = makePage(type, *trayContents_->paperType(), trayContents_->paperSubType(),
                       static_cast<int>(images.size()), index);
  if (!page) return nullptr;
  const int cells = static_cast<int>(page->sections().size());
  for (int i = 0; i < cells; ++i) {
    if (i < static_cast<int>(images.size())) {
      cell(*page, i).setImage(images[static_cast<size_t>(i)]);
      cell(*page, i).setImageIndex(i);
    } else {
      cell(*page, i).setCellColor(randomCellColor());
    }
  }
  kPageStyles[type].sequence(*page, static_cast<int>(images.size()), false);
  return page;
}

std::shared_ptr<Page> BrowseViewController::requestPageByRandomRepeat(bool option) {
  const int count = templateCount();
  // No layout for these photos: nothing to deal (the shake screen shows an empty page).
  if (count <= 0) return nullptr;
  const PhotoType type = photoType();
  const std::vector<gfx::ImagePtr> images = trayContents_->getImages();

  int index = static_cast<int>(core::randomInt(count));
  while (count >= 2 && index == lastRandomIndex_) index = static_cast<int>(core::randomInt(count));
  lastRandomIndex_ = index;

  auto page = makePage(type, *trayContents_->paperType(), trayContents_->paperSubType(),
                       static_cast<int>(images.size()), index);
  if (!page) return nullptr;
  dealPhotos(*page, images, false);

  const PageStyle& style = kPageStyles[type];
  style.random(*page, static_cast<int>(images.size()), option);
  if (option && style.randomPinking) {
    const auto styles = allEnumValues<FramePinking>();
    page->setFramePinking(styles[static_cast<size_t>(core::randomInt(static_cast<int64_t>(styles.size())))]);
  }
  return page;
}

void BrowseViewController::requestShufflePhoto(Page& page) {
  if (page.tmpl() && page.tmpl()->numPhoto() == 2) {
    page.randomWithOption(Page::kRandomShuffle);
    return;
  }
  if (!browseView_) return;
  dealPhotos(page, trayContents_->getImages(), true);
  if (photoType() == PhotoType::Instant && !page.sections().empty())
    cell(page, 0).setCellColor(gfx::Color::white());
}

std::optional<std::string> BrowseViewController::randomInstantPatternName(bool random) {
  return instantPatternName(random ? randomPatternIndex(0, instantPatternCount(), lastInstantPatternIndex)
                                   : 0);
}

std::optional<std::string> BrowseViewController::randomExtreamPatternName(bool random) {
  // Entry 0 of the list is "no pattern": a random pattern is always a pattern.
  return extremePatternName(random ? randomPatternIndex(1, extremePatternCount(), lastExtremePatternIndex)
                                   : 0);
}

}  // namespace quilt
