/*
 * Picks the style thumbnail name for a photo type and its paper choice. Each photo type selects
 * one fixed table of file names. The choice, a paper type or a wallpaper sub-type held in a
 * variant, becomes an entry through a per-type rule, and a missing choice takes a default entry.
 * nameAtIndex then checks the bounds, so a choice of the wrong kind or an entry past the table
 * gets logged and yields nothing.
 */
#include "foundation/paper_styles.h"

#include <array>
#include <span>
#include <string>

#include "foundation/device_checks.h"
#include "foundation/enum_names.h"
#include "foundation/name_lookup.h"
#include "platform/core/log.h"

namespace quilt {

namespace {

// Multi, Single and PIP share one order: the three base paper types, then the 2:3 and 3:2
// variants, as fivePaperEntry numbers them.
constexpr std::array<const char*, 5> kMultiStyles = {"format_ms.png", "format_mp34.png", "format_ml43.png",
                                                     "format_mp.png", "format_ml.png"};
constexpr std::array<const char*, 5> kSingleStyles = {"format_ss.png", "format_sp34.png", "format_sl43.png",
                                                      "format_sp.png", "format_sl.png"};
constexpr std::array<const char*, 5> kPIPStyles = {"format_is.png", "format_ip34.png", "format_il43.png",
                                                   "format_ip.png", "format_il.png"};
// Three-entry tables are indexed directly by the paper type's enum index.
constexpr std::array<const char*, 3> kInstantStyles = {"format_is.png", "format_ip.png", "format_il.png"};
constexpr std::array<const char*, 3> kGridStyles = {"format_gs.png", "format_gp.png", "format_gl.png"};
constexpr std::array<const char*, 3> kVozoraRadadStyles = {"format_ms.png", "format_mp.png", "format_ml.png"};
constexpr std::array<const char*, 4> kWideStyles = {"format_whl.png", "format_wvl.png", "format_wh.png",
                                                    "format_wv.png"};
constexpr std::array<const char*, 3> kWallpaperStyles = {"format_ipad.png", "format_4g.png", "format_3g.png"};

// Entry of a five-entry table: the first three paper types take entries 0-2, Portrait 2:3 and
// Landscape 3:2 entries 3 and 4.
int fivePaperEntry(PaperType paperType) {
  switch (paperType) {
    case PaperType::Square:
    case PaperType::Portrait:
    case PaperType::Landscape:
      return enumIndex(paperType);
    case PaperType::Portrait23:
      return 3;
    case PaperType::Landscape32:
      return 4;
    // Any other paper type gives -1, which nameAtIndex rejects.
    default:
      return -1;
  }
}

// The table entry of the paper choice for a photo type whose choices are paper types (first) or
// wallpaper sub-types; -1 for a choice of the other kind. No choice takes `defaultEntry`.
template <typename Choice, typename Entry>
int entryFor(const std::optional<PaperChoice>& paper, int defaultEntry, Entry entry) {
  // A choice of the other kind fails get_if and gives -1, for example a wallpaper sub-type passed
  // for a Multi photo.
  if (!paper) return defaultEntry;
  const Choice* choice = std::get_if<Choice>(&*paper);
  return choice ? entry(*choice) : -1;
}

// Used only in the log line, to name the kind of choice that failed and its enum index.
std::string describe(const std::optional<PaperChoice>& paper) {
  if (!paper) return "(default)";
  if (const auto* type = std::get_if<PaperType>(&*paper))
    return "paper type " + std::to_string(enumIndex(*type));
  return "sub-type " + std::to_string(enumIndex(std::get<WallpaperSubType>(*paper)));
}

}  // namespace

WallpaperSubType defaultWallpaperSubType(PhotoType photoType) {
  // Every photo type other than Wallpaper gets IPad; Wallpaper depends on the screen.
  if (photoType != PhotoType::Wallpaper) return WallpaperSubType::IPad;
  return isRetina() ? WallpaperSubType::IPhone4G : WallpaperSubType::IPhone3G;
}

std::optional<std::string> paperStyleImageName(PhotoType photoType, std::optional<PaperChoice> paper) {
  NameTable table;
  int entry = -1;
  switch (photoType) {
    case PhotoType::Multi:
    case PhotoType::Single:
    case PhotoType::PIP:
      table = photoType == PhotoType::Multi    ? NameTable(kMultiStyles)
              : photoType == PhotoType::Single ? NameTable(kSingleStyles)
                                               : NameTable(kPIPStyles);
      // With no choice these types take entry 0.
      entry = entryFor<PaperType>(paper, 0, fivePaperEntry);
      break;
    case PhotoType::Instant:
    case PhotoType::Grid:
    case PhotoType::VozoraRadad:
      table = photoType == PhotoType::Instant ? NameTable(kInstantStyles)
              : photoType == PhotoType::Grid  ? NameTable(kGridStyles)
                                              : NameTable(kVozoraRadadStyles);
      entry = entryFor<PaperType>(paper, 0, [](PaperType type) { return enumIndex(type); });
      break;
    case PhotoType::Wide:
      table = kWideStyles;
      entry = entryFor<PaperType>(
          paper, 1, [](PaperType type) { return enumIndex(type) - enumIndex(PaperType::Horizontal); });
      break;
    case PhotoType::Wallpaper:
      table = kWallpaperStyles;
      // With no choice the entry is 1 on a retina screen and 2 otherwise.
      entry = entryFor<WallpaperSubType>(paper, isRetina() ? 1 : 2,
                                         [](WallpaperSubType subType) { return enumIndex(subType); });
      break;
    default:
      // Photo types without a table return nothing, with no log line.
      return std::nullopt;
  }
  const char* name = nameAtIndex(table, entry);
  // Both a -1 entry and an entry past the end of the table arrive here as null.
  if (!name) {
    core::log("paperStyleImageName: photo type %d has no %s", enumIndex(photoType), describe(paper).c_str());
    return std::nullopt;
  }
  return std::string(name);
}

}  // namespace quilt
