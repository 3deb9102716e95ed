#include "foundation/paper_styles.h"

#include <array>
#include <span>

#include "foundation/device_checks.h"
#include "foundation/enum_names.h"
#include "foundation/name_lookup.h"
#include "platform/core/log.h"

namespace quilt {

namespace {

constexpr std::array<const char*, 5> kMultiStyles = {"format_ms.png", "format_mp34.png", "format_ml43.png",
                                                     "format_mp.png", "format_ml.png"};
constexpr std::array<const char*, 5> kSingleStyles = {"format_ss.png", "format_sp34.png", "format_sl43.png",
                                                      "format_sp.png", "format_sl.png"};
constexpr std::array<const char*, 5> kPIPStyles = {"format_is.png", "format_ip34.png", "format_il43.png",
                                                   "format_ip.png", "format_il.png"};
constexpr std::array<const char*, 3> kInstantStyles = {"format_is.png", "format_ip.png", "format_il.png"};
constexpr std::array<const char*, 3> kGridStyles = {"format_gs.png", "format_gp.png", "format_gl.png"};
constexpr std::array<const char*, 3> kVozoraRadadStyles = {"format_ms.png", "format_mp.png", "format_ml.png"};
constexpr std::array<const char*, 4> kWideStyles = {"format_whl.png", "format_wvl.png", "format_wh.png",
                                                    "format_wv.png"};
constexpr std::array<const char*, 3> kWallpaperStyles = {"format_ipad.png", "format_4g.png", "format_3g.png"};

// Entry of a five-entry table: paper types 0-2 take entries 0-2, 7 and 8 take 3 and 4.
int fivePaperEntry(int paperType) {
  if (paperType >= kPaperSquare && paperType <= kPaperLandscape) return paperType;
  if (paperType == kPaperPortrait23 || paperType == kPaperLandscape32) return paperType - 4;
  return -1;
}

}  // namespace

int defaultWallpaperSubType(int photoType) {
  if (photoType != kPhotoTypeWallpaper) return 0;
  return isRetina() ? kWallpaperIPhone4G : kWallpaperIPhone3G;
}

std::optional<std::string> paperStyleImageName(int photoType, int paperType) {
  NameTable table;
  int entry = -1;
  switch (photoType) {
    case kPhotoTypeMulti:
    case kPhotoTypeSingle:
    case kPhotoTypePIP:
      table = photoType == kPhotoTypeMulti    ? NameTable(kMultiStyles)
              : photoType == kPhotoTypeSingle ? NameTable(kSingleStyles)
                                              : NameTable(kPIPStyles);
      entry = paperType < 0 ? 0 : fivePaperEntry(paperType);
      break;
    case kPhotoTypeInstant:
    case kPhotoTypeGrid:
    case kPhotoTypeVozoraRadad:
      table = photoType == kPhotoTypeInstant ? NameTable(kInstantStyles)
              : photoType == kPhotoTypeGrid  ? NameTable(kGridStyles)
                                             : NameTable(kVozoraRadadStyles);
      entry = paperType < 0 ? 0 : paperType;
      break;
    case kPhotoTypeWide:
      table = kWideStyles;
      entry = paperType < 0 ? 1 : paperType - kPaperHorizontal;
      break;
    case kPhotoTypeWallpaper:
      table = kWallpaperStyles;
      entry = paperType < 0 ? (isRetina() ? 1 : 2) : paperType;
      break;
    default:
      return std::nullopt;
  }
  const char* name = nameAtIndex(table, entry);
  if (!name) {
    core::log("paperStyleImageName: photo type %d has no paper type %d", photoType, paperType);
    return std::nullopt;
  }
  return std::string(name);
}

}  // namespace quilt
