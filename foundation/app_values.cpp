/*
 * Turns the installed AppState and fixed tables into the values the rest of the application asks
 * for. Per-device limits index four-entry tables by deviceMemoryLevel, which installAppState keeps
 * between 0 and 3. Per-photo-type limits, names and defaults come from enum-indexed tables or
 * switches. The file also serves pattern resource paths, effect and sub-effect names, cell
 * colours, guide-text keys and sound playback. Lookups that take an index or enum from a caller
 * check its range first and answer a neutral value (0, empty, null), mostly with a log line.
 * Nothing here changes state; each call reads the installed AppState or a setting anew.
 */
#include "foundation/app_values.h"

#include <algorithm>
#include <cmath>

#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/name_lookup.h"
#include "platform/core/log.h"

namespace quilt {

namespace {

// ---- Per-level tables ----
constexpr std::array<int, 4> kPhotosPerPick = {12, 20, 30, 30};
// Each per-level table has one entry per memory level, 0 to 3, in that order; deviceMemoryLevel()
// stays in that range, so the lookups below index these tables directly.
constexpr std::array<int, 4> kPixelsPerPick = {80000000, 100000000, 160000000, 160000000};
constexpr std::array<int, 4> kPendingAlbumSaves = {3, 4, 4, 4};
constexpr std::array<int, 4> kGridWorkingEdge = {800, 1024, 1280, 1440};
// kWorkingEdge serves both album saves and the working size of every photo type but Grid.
constexpr std::array<int, 4> kWorkingEdge = {1920, 2400, 3072, 3264};

// ---- Per-photo-type tables ----
constexpr EnumArray<PhotoType, int> kMaxPhotoCount = {12, 4, 12, 30, 12, 4, 2, 6};

// The caller's name goes into the log, so an out-of-range photo type can be traced; the callers
// check with it before indexing a per-photo-type table.
bool checkPhotoType(PhotoType photoType, const char* caller) {
  if (isEnumValue(photoType)) return true;
  core::log("%s: photo type %d out of range", caller, enumIndex(photoType));
  return false;
}

// instantPatternName picks entries by position, so inserting or reordering a path shifts every
// entry after it.
constexpr std::array<const char*, 62> kInstantPatterns = {
    "PAT/Paper/01.pat",    "PAT/Paper/02.pat",     "PAT/Paper/03.pat",    "PAT/Paper/04.pat",
    "PAT/Paper/05.pat",    "PAT/Paper/08.pat",     "PAT/Paper/33.pat",    "PAT/Paper/34.pat",
    "PAT/Paper/36.pat",    "PAT/Paper/37.pat",     "PAT/Paper/40.pat",    "PAT/Paper/41.pat",
    "PAT/Paper/43.pat",    "PAT/Abstract/001.pat", "PAT/Abstract/01.pat", "PAT/Abstract/08.pat",
    "PAT/Abstract/24.pat", "PAT/Abstract/30.pat",  "PAT/Abstract/37.pat", "PAT/Abstract/38.pat",
    "PAT/Abstract/57.pat", "PAT/Abstract/62.pat",  "PAT/Abstract/64.pat", "PAT/Abstract/68.pat",
    "PAT/Black/01.pat",    "PAT/Black/02.pat",     "PAT/Black/03.pat",    "PAT/Black/09.pat",
    "PAT/Black/10.pat",    "PAT/Black/11.pat",     "PAT/Dots/002.pat",    "PAT/Dots/64.pat",
    "PAT/Floral/15.pat",   "PAT/Floral/19.pat",    "PAT/Floral/20.pat",   "PAT/Heart/03.pat",
    "PAT/Leather/04.pat",  "PAT/Leather/07.pat",   "PAT/Leather/08.pat",  "PAT/Lines/17.pat",
    "PAT/Notes/01.pat",    "PAT/Notes/07.pat",     "PAT/Plaid/05.pat",    "PAT/Plaid/10.pat",
    "PAT/Plaid/12.pat",    "PAT/Plaid/35.pat",     "PAT/Plaid/36.pat",    "PAT/Square/001.pat",
    "PAT/Square/002.pat",  "PAT/Square/003.pat",   "PAT/Square/05.pat",   "PAT/Square/06.pat",
    "PAT/Square/07.pat",   "PAT/Square/08.pat",    "PAT/Star/02.pat",     "PAT/Star/03.pat",
    "PAT/Star/04.pat",     "PAT/Star/08.pat",      "PAT/Star/10.pat",     "PAT/Star/12.pat",
    "PAT/Star/14.pat",     "PAT/Star/15.pat"};

// Entry 0 is "no pattern".
constexpr std::array<const char*, 78> kExtremePatterns = {nullptr,
                                                          "PATT/Wood/02.pat",
                                                          "PATT/Wood/03.pat",
                                                          "PATT/Wood/07.pat",
                                                          "PATT/Wood/08.pat",
                                                          "PATT/Heart/01.pat",
                                                          "PATT/Heart/03.pat",
                                                          "PATT/Heart/05.pat",
                                                          "PATT/Heart/08.pat",
                                                          "PATT/Leather/03.pat",
                                                          "PATT/Leather/04.pat",
                                                          "PATT/Leather/06.pat",
                                                          "PATT/Star/02.pat",
                                                          "PATT/Star/03.pat",
                                                          "PATT/Star/04.pat",
                                                          "PATT/Star/10.pat",
                                                          "PATT/Star/11.pat",
                                                          "PATT/Star/12.pat",
                                                          "PATT/Star/14.pat",
                                                          "PATT/Star/15.pat",
                                                          "PATT/Square/001.pat",
                                                          "PATT/Square/002.pat",
                                                          "PATT/Square/003.pat",
                                                          "PATT/Square/004.pat",
                                                          "PATT/Square/05.pat",
                                                          "PATT/Square/06.pat",
                                                          "PATT/Square/07.pat",
                                                          "PATT/Square/08.pat",
                                                          "PATT/Abstract/01.pat",
                                                          "PATT/Abstract/05.pat",
                                                          "PATT/Abstract/12.pat",
                                                          "PATT/Abstract/19.pat",
                                                          "PATT/Abstract/24.pat",
                                                          "PATT/Abstract/37.pat",
                                                          "PATT/Abstract/38.pat",
                                                          "PATT/Abstract/58.pat",
                                                          "PATT/Abstract/62.pat",
                                                          "PATT/Abstract/68.pat",
                                                          "PATT/Floral/02.pat",
                                                          "PATT/Floral/06.pat",
                                                          "PATT/Floral/10.pat",
                                                          "PATT/Floral/14.pat",
                                                          "PATT/Floral/16.pat",
                                                          "PATT/Floral/19.pat",
                                                          "PATT/Floral/20.pat",
                                                          "PATT/Dots/01.pat",
                                                          "PATT/Dots/05.pat",
                                                          "PATT/Dots/09.pat",
                                                          "PATT/Dots/23.pat",
                                                          "PATT/Dots/25.pat",
                                                          "PATT/Dots/29.pat",
                                                          "PATT/Dots/33.pat",
                                                          "PATT/Dots/49.pat",
                                                          "PATT/Dots/63.pat",
                                                          "PATT/Dots/66.pat",
                                                          "PATT/Lines/17.pat",
                                                          "PATT/Lines/19.pat",
                                                          "PATT/Lines/23.pat",
                                                          "PATT/Notes/01.pat",
                                                          "PATT/Notes/07.pat",
                                                          "PATT/Notes/08.pat",
                                                          "PATT/Paper/01.pat",
                                                          "PATT/Paper/03.pat",
                                                          "PATT/Paper/04.pat",
                                                          "PATT/Paper/07.pat",
                                                          "PATT/Paper/08.pat",
                                                          "PATT/Paper/20.pat",
                                                          "PATT/Paper/27.pat",
                                                          "PATT/Paper/28.pat",
                                                          "PATT/Paper/29.pat",
                                                          "PATT/Paper/30.pat",
                                                          "PATT/Black/02.pat",
                                                          "PATT/Black/10.pat",
                                                          "PATT/Black/11.pat",
                                                          "PATT/Black/12.pat",
                                                          "PATT/Black/16.pat",
                                                          "PATT/Plaid/a02.png",
                                                          "PATT/Plaid/a28.png"};

// Maps an editor tool tag to the strings-table key of its guide text.
struct GuideEntry {
  uint32_t tag;
  const char* key;
};
// The three "GUDIE_" keys are spelled as the strings tables hold them.
constexpr std::array<GuideEntry, 32> kGuideKeys = {{
    {0x01010000, "GUIDE_SHAKE"},
    {0x01020000, "GUIDE_EDIT"},
    {0x01040000, "GUIDE_SHARE"},
    {0x01120000, "Shake or Click Edit."},
    {0x02020100, "GUIDE_EDIT_FRAME"},
    {0x02020200, "GUIDE_EDIT_PHOTO"},
    {0x02020400, "GUIDE_EDIT_BALLOON"},
    {0x02020800, "GUIDE_EDIT_STICKER"},
    {0x04020101, "GUIDE_FRAME_HANDLE"},
    {0x04020102, "GUIDE_FRAME_PINKING"},
    {0x04020104, "GUIDE_FRAME_CORNER"},
    {0x04020108, "GUDIE_FRAME_BORDER"},
    {0x04020110, "GUDIE_FRAME_FG_COLOR"},
    {0x04020120, "GUDIE_FRAME_PATTERN"},
    {0x04020140, "GUIDE_FRAME_SHADOW"},
    {0x04020201, "GUIDE_PHOTO_CHANGE"},
    {0x04020202, "GUIDE_PHOTO_FLIP"},
    {0x04020204, "GUIDE_PHOTO_HIDE"},
    {0x04020208, "GUIDE_PHOTO_FILL"},
    {0x04020210, "GUIDE_PHOTO_ENHANCE"},
    {0x04020220, "GUIDE_PHOTO_EFFECT"},
    {0x04020240, "GUIDE_PHOTO_GRADIENT"},
    {0x04020401, "GUIDE_BALLOON_ADD"},
    {0x04020404, "GUIDE_BALLOON_ALPHA"},
    {0x04020408, "GUIDE_BALLOON_SHADOW"},
    {0x04020410, "GUIDE_BALLOON_COLOR"},
    {0x04020440, "GUIDE_BALLOON_TEXT_SHADOW"},
    {0x04020480, "GUIDE_BALLOON_FONT_SIZE"},
    {0x04020801, "GUIDE_STICKER_ADD"},
    {0x04020802, "GUIDE_STICKER_ALPHA"},
    {0x04020804, "GUIDE_STICKER_SHADOW"},
    {0x04020808, "GUIDE_STICKER_COLOR"},
}};

}  // namespace

// Each entry is packed as 0xAARRGGBB, the layout cellColorAtIndex unpacks; indexes wrap around the
// table.
const std::array<uint32_t, kCellColorCount> kCellColors = {
    0xFF000000, 0xFF333333, 0xFF666666, 0xFF999999, 0xFFCCCCCC, 0xFFFFFFFF, 0xFFFAD1BB, 0xFF9FBCDD,
    0xFFBFB9DA, 0xFFEFC5D7, 0xFFFFAEAF, 0xFFCF92C4, 0xFFDE7CBB, 0xFFFDC693, 0xFFF97399, 0xFFFF7384,
    0xFFF7E294, 0xFFFAD49A, 0xFFDBE793, 0xFFACDB97, 0xFFFBD958, 0xFF6CDABA, 0xFFFBD958, 0xFFE1E57C,
    0xFF00CFB6, 0xFFB5D1E4, 0xFFF683AE, 0xFF64ADD5, 0xFF6C96CA, 0xFFDDE04B, 0xFFF9E43F, 0xFF3FC759,
    0xFF00C16C, 0xFF5B58AA, 0xFF485BB4, 0xFF0099D6, 0xFF5B58AA, 0xFF58498D, 0xFFF8514E, 0xFFF14771,
    0xFFEF538A, 0xFFCF5C4A, 0xFFD66548, 0xFFF1454E, 0xFFF8514E, 0xFFB37543, 0xFFB8557A, 0xFFA44858,
    0xFFB28546, 0xFFB16F70, 0xFFA7575E, 0xFFD2AD6D, 0xFFC79C59, 0xFF7A654C, 0xFF79674A, 0xFF5B825D,
    0xFF578362, 0xFF7A8F7A, 0xFF68856C, 0xFF445876, 0xFF494F6A, 0xFFBDC5B6, 0xFF6D75A9, 0xFFA85F99,
    0xFFAA607B, 0xFF807482, 0xFF7E6A8E, 0xFF625D59, 0xFFB09F84, 0xFFDB3691, 0xFFE12C6B, 0xFFE8404D,
    0xFFFD593C, 0xFFFF802C, 0xFFFFCA00, 0xFFFBE300, 0xFFFEE100, 0xFFF6E740, 0xFF00A856, 0xFF009AC1,
    0xFF0076A5, 0xFF0068B3, 0xFF613682, 0xFFEFEBE8, 0xFFFF70C5, 0xFFFF64CB, 0xFFFF75AD, 0xFFFF799A,
    0xFFFF9A88, 0xFFFFBA81, 0xFFFFD472, 0xFFF4F860, 0xFF61D55F, 0xFFDD318B, 0xFFFF5954};

// ---- Process-wide values ----

int deviceMemoryLevel() {
  // Read from the installed state on every call, so tests that install a ScopedAppState see their
  // own level.
  return appState().deviceMemoryLevel;
}

bool isRetinaDisplay() {
  return appState().retinaDisplay;
}
gfx::Size scaledSizeForDisplay(double width, double height) {
  // Retina doubles both sides, e.g. 100×50 becomes 200×100.
  if (isRetinaDisplay()) return {width * 2, height * 2};
  return {width, height};
}
double scaledValueForDisplay(double value) {
  return isRetinaDisplay() ? value * 2 : value;
}

bool needsPIPChangeNotice() {
  return appState().needsPIPChangeNotice;
}

gfx::ImagePtr handleImageAtIndex(int index) {
  // Only two handle images exist, at indexes 0 and 1; any other index is logged and answers null.
  if (index < 0 || index > 1) {
    core::log("handleImageAtIndex: index %d out of range", index);
    return nullptr;
  }
  return appState().handleImages[index];
}

// ---- Per-device limits ----

int maxPickPhotoCount() {
  // For example, level 2 allows 30 photos and 160000000 pixels per pick.
  return kPhotosPerPick[deviceMemoryLevel()];
}
int maxPickPixels() {
  return kPixelsPerPick[deviceMemoryLevel()];
}
int maxPendingAlbumSaves() {
  return kPendingAlbumSaves[deviceMemoryLevel()];
}

// Answers the level's edge only when a side exceeds it, else 0 for no resizing. At level 0,
// 2000×1000 gives 1920, while 1920×1080 gives 0 because neither side is greater.
int albumSaveSizeLimit(double width, double height) {
  const int edge = kWorkingEdge[deviceMemoryLevel()];
  return (width > edge || height > edge) ? edge : 0;
}

int workingSizeLimitForPhotoType(PhotoType photoType, double width, double height) {
  const int level = deviceMemoryLevel();
  // Grid takes the smaller edge table, e.g. level 1 with 1200×800 gives 1024, where another type
  // would give 0.
  const int edge = photoType == PhotoType::Grid ? kGridWorkingEdge[level] : kWorkingEdge[level];
  return (width > edge || height > edge) ? edge : 0;
}

// ---- Per-photo-type limits and defaults ----

int maxPhotoCountForPhotoType(PhotoType photoType) {
  // kMaxPhotoCount has one entry per PhotoType, in enumeration order; a value outside the
  // enumeration answers 0.
  if (!checkPhotoType(photoType, "maxPhotoCountForPhotoType")) return 0;
  return kMaxPhotoCount[photoType];
}

int pickImageEdgeForPhotoType(PhotoType photoType) {
  // Single and Instant get 1024, Grid 256, and any other type 512.
  switch (photoType) {
    case PhotoType::Single:
    case PhotoType::Instant:
      return 1024;
    case PhotoType::Grid:
      return 256;
    default:
      return 512;
  }
}

int maxOutFrameThickness(int photoCount) {
  // Under 9 photos the outer frame may be 20 thick, otherwise 10; for example, 9 photos gives 10.
  return photoCount < 9 ? 20 : 10;
}
int maxInFrameThickness(int photoCount) {
  return photoCount < 9 ? 10 : 5;
}
int maxBottomFrameThickness() {
  return 60;
}

bool isSinglePhotoType(PhotoType photoType) {
  return photoType == PhotoType::Single || photoType == PhotoType::Instant;
}
bool isSinglePhotoTypeForEditor(PhotoType photoType) {
  return isSinglePhotoType(photoType);
}

bool photoTypeHasFrameTools(PhotoType photoType) {
  // Single, Instant and PIP have no frame tools, and cell tools follow the same rule.
  return photoType != PhotoType::Single && photoType != PhotoType::Instant && photoType != PhotoType::PIP;
}
bool photoTypeHasCellTools(PhotoType photoType) {
  return photoTypeHasFrameTools(photoType);
}

bool photoTypeHasFrameHandles(PhotoType photoType) {
  // Grid has no frame handles even though it has frame tools.
  switch (photoType) {
    case PhotoType::Single:
    case PhotoType::Grid:
    case PhotoType::Instant:
    case PhotoType::PIP:
      return false;
    default:  // Wide and Wallpaper, Multi and VozoraRadad
      return true;
  }
}

bool isPIPPhotoType(PhotoType photoType) {
  return photoType == PhotoType::PIP;
}

std::string themeNameForPhotoType(PhotoType photoType) {
  if (!checkPhotoType(photoType, "themeNameForPhotoType")) return {};
  // kPhotoThemeNames is indexed only after the range check.
  return kPhotoThemeNames[photoType];
}

std::string paperNameForPhotoType(PhotoType photoType, PaperType paperType,
                                  WallpaperSubType wallpaperSubType) {
  // A wallpaper is named by its sub-type, any other type by its paper type. A missing name is
  // logged with all three indexes and answers empty.
  const char* name = photoType == PhotoType::Wallpaper ? enumName(wallpaperSubType) : enumName(paperType);
  if (!name) {
    core::log("paperNameForPhotoType: no name for photo type %d, paper type %d, sub-type %d",
              enumIndex(photoType), enumIndex(paperType), enumIndex(wallpaperSubType));
    return {};
  }
  return name;
}

PaperType defaultPaperTypeForPhotoType(PhotoType photoType) {
  // Wide defaults to Vertical, Wallpaper to Portrait and any other type to Square.
  switch (photoType) {
    case PhotoType::Wide:
      return PaperType::Vertical;
    case PhotoType::Wallpaper:
      return PaperType::Portrait;
    default:
      return PaperType::Square;
  }
}

// ---- Patterns ----

int instantPatternCount() {
  return static_cast<int>(kInstantPatterns.size());
}
std::optional<std::string> instantPatternName(int index) {
  // nameAtIndex answers null for an index outside the table, which is logged here and answers
  // nothing.
  const char* name = nameAtIndex(kInstantPatterns, index);
  if (!name) {
    core::log("instantPatternName: index %d out of range", index);
    return std::nullopt;
  }
  return name;
}

int extremePatternCount() {
  return static_cast<int>(kExtremePatterns.size());
}
std::optional<std::string> extremePatternName(int index) {
  // The range is checked before entry 0 is read; that entry is "no pattern" and answers nothing
  // without a log, so only the log tells it apart from a bad index.
  if (index < 0 || index >= extremePatternCount()) {
    core::log("extremePatternName: index %d out of range", index);
    return std::nullopt;
  }
  if (!kExtremePatterns[index]) return std::nullopt;
  return kExtremePatterns[index];
}

// ---- Effects ----

int subEffectCount(PhotoEffect effect) {
  // An effect outside the enumeration has 0 sub-effects.
  if (!isEnumValue(effect)) return 0;
  return kSubEffectNames[effect].count;
}
bool hasSubEffects(PhotoEffect effect) {
  // A single sub-effect does not count as having sub-effects.
  return subEffectCount(effect) > 1;
}

int nextSubEffectIndex(PhotoEffect effect, int current) {
  const int count = subEffectCount(effect);
  // With fewer than two sub-effects the index stays at 0. With 3, current 1 steps to 2 and current
  // 2 wraps to 0.
  if (count < 2) return 0;
  // A negative current index steps to 0 instead of to a negative remainder.
  return current < 0 ? 0 : (current + 1) % count;
}

const char* effectName(PhotoEffect effect) {
  return enumName(effect);
}

const char* subEffectName(PhotoEffect effect, int subEffect) {
  if (!isEnumValue(effect)) return nullptr;
  const SubEffectNames& subs = kSubEffectNames[effect];
  // The table covers only the effect's count entries, so a sub-effect outside them gets null from
  // nameAtIndex.
  return nameAtIndex(NameTable(subs.names, subs.count), subEffect);
}

EffectChoice effectFromNames(std::optional<std::string_view> effectName,
                             std::optional<std::string_view> subEffectName) {
  EffectChoice choice;
  // Without a sub-effect name the choice stays as constructed, even when the effect name is known.
  if (!subEffectName) return choice;
  const std::optional<PhotoEffect> effect = enumFromName<PhotoEffect>(effectName);
  if (!effect) return choice;
  choice.effect = *effect;
  const SubEffectNames& subs = kSubEffectNames[*effect];
  const int sub = indexOfName(subEffectName, NameTable(subs.names, subs.count));
  // An unknown sub-effect name keeps the effect and leaves subEffect as constructed.
  if (sub >= 0) choice.subEffect = sub;
  return choice;
}

// ---- Cell colours ----

gfx::Color cellColorAtIndex(int index) {
  // The index is cast to unsigned before the modulo, so a negative index still lands inside the
  // table. Alpha is scaled to 0–1, e.g. 0xFF gives 1.0.
  const uint32_t argb = kCellColors[static_cast<unsigned>(index) % kCellColorCount];
  return gfx::Color::fromRGB255((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF,
                                ((argb >> 24) & 0xFF) / 255.0);
}

// ---- Guide texts ----

const char* guideMessageKeyForId(uint32_t tag) {
  // A linear search that answers the first matching tag, or null for a tag with no guide.
  for (const GuideEntry& entry : kGuideKeys) {
    if (entry.tag == tag) return entry.key;
  }
  return nullptr;
}

// ---- Sound effects ----

SoundId soundEffectId(SoundEffect sound) {
  // 0 is the "no sound" id, returned for a value outside the enumeration.
  if (!isEnumValue(sound)) return 0;
  return appState().soundIds[sound];
}

void playSoundEffect(SoundEffect sound) {
  if (!isEnumValue(sound)) {
    core::log("playSoundEffect: sound %d out of range", enumIndex(sound));
    return;
  }
  // The sound setting is read on every call, so switching it off takes effect at once; without a
  // player nothing plays.
  if (!boolDefault(kSoundEffectsKey)) return;
  if (const SoundEffectPlayer& player = appState().soundPlayer) player(soundEffectId(sound));
}

}  // namespace quilt
