// The values the whole application agrees on: per-device and per-photo-type limits, photo-type defaults,
// background patterns, effects with their sub-effects, cell colours, guide keys, and the process-wide
// values the start-up routine sets once.
//
// Photo types, paper types, sub-types and effects are the enumeration types of foundation/enum_names.h; a
// value outside its enumeration (only a cast can make one) is a caller error, logged and answered with a
// neutral value (0, an empty name), never by reading outside a table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/app_state.h"
#include "foundation/enum_names.h"
#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/image.h"

namespace quilt {

// ---- Process-wide values: readers of the installed AppState (foundation/app_state.h) ----

// Device memory level 0-3, measured at start-up; 0 until then.
int deviceMemoryLevel();

// The retina flag: the screen's answer at start-up, not asked again.
bool isRetinaDisplay();
gfx::Size scaledSizeForDisplay(double width, double height);  // doubled on a retina display
double scaledValueForDisplay(double value);                   // doubled on a retina display

// Raised at start-up for a user of an earlier version not yet told of the change of the PIP photo type.
bool needsPIPChangeNotice();

// The selection-handle images: index 0 the close handle ("closeHandler.png"), 1 the rotate handle
// ("rotateHandler.png").
inline constexpr std::array<const char*, 2> kHandleImageNames = {"closeHandler.png", "rotateHandler.png"};
// Null for an index other than 0 or 1, or before the images are installed.
gfx::ImagePtr handleImageAtIndex(int index);

// ---- Per-device limits (safe from any thread: they read constant tables and the level) ----

int maxPickPhotoCount();     // photos waiting in the tray's pick queue
int maxPickPixels();         // width x height summed over one pick
int maxPendingAlbumSaves();  // pending photo-library saves before a new one waits
// The level's working edge (the "other" column) when width or height exceeds it, else 0.
int albumSaveSizeLimit(double width, double height);
// The level's working edge for the photo type (Grid has its own column) when width or height exceeds it,
// else 0.
int workingSizeLimitForPhotoType(PhotoType photoType, double width, double height);

// ---- Per-photo-type limits and defaults ----

int maxPhotoCountForPhotoType(PhotoType photoType);
int pickImageEdgeForPhotoType(PhotoType photoType);
int maxOutFrameThickness(int photoCount);
int maxInFrameThickness(int photoCount);
int maxBottomFrameThickness();

bool isSinglePhotoType(PhotoType photoType);
bool isSinglePhotoTypeForEditor(PhotoType photoType);
bool photoTypeHasFrameTools(PhotoType photoType);
bool photoTypeHasCellTools(PhotoType photoType);
bool photoTypeHasFrameHandles(PhotoType photoType);
bool isPIPPhotoType(PhotoType photoType);

// The theme name ("WallPaper", "ThumbPhoto", ...).
std::string themeNameForPhotoType(PhotoType photoType);
// For Wallpaper the sub-type's name, else the paper type's name; empty when that value has no name.
std::string paperNameForPhotoType(PhotoType photoType, PaperType paperType,
                                  WallpaperSubType wallpaperSubType);
PaperType defaultPaperTypeForPhotoType(PhotoType photoType);

// ---- Background patterns (bundle paths) ----

int instantPatternCount();                                 // 62
std::optional<std::string> instantPatternName(int index);  // nullopt outside the table
int extremePatternCount();                                 // 78
// Entry 0 is "no pattern" and answers nullopt, as does an index outside the table.
std::optional<std::string> extremePatternName(int index);

// ---- Effects ----

int subEffectCount(PhotoEffect effect);  // 0 for a value outside the enumeration
bool hasSubEffects(PhotoEffect effect);
int nextSubEffectIndex(PhotoEffect effect, int current);
// Archive names; nullptr when the effect, or the sub-effect of that effect, has none.
const char* effectName(PhotoEffect effect);
const char* subEffectName(PhotoEffect effect, int subEffect);
// Effect and sub-effect read back from their archived names (either may be absent). Both stay 0 when the
// sub-effect name is absent or the effect name is unknown (one log line); an unknown sub-effect name
// leaves the sub-effect 0. An unknown effect reads back as "None".
struct EffectChoice {
  PhotoEffect effect = PhotoEffect::None;
  int subEffect = 0;
  friend bool operator==(const EffectChoice&, const EffectChoice&) = default;
};
EffectChoice effectFromNames(std::optional<std::string_view> effectName,
                             std::optional<std::string_view> subEffectName);

// ---- Cell colours ----

// 95 ARGB words with alpha 255; three colours stand twice and are therefore drawn twice as often.
inline constexpr int kCellColorCount = 95;
extern const std::array<uint32_t, kCellColorCount> kCellColors;
gfx::Color cellColorAtIndex(int index);  // index taken modulo the table size

// ---- Guide texts ----

// The localization key of an editor tool tag's guide text; nullptr for a tag with no guide.
const char* guideMessageKeyForId(uint32_t tag);

// ---- Sound effects ----

// The id of the loaded sound effect; 0 for none and for a value outside the enumeration.
SoundId soundEffectId(SoundEffect sound);
// Plays the sound effect with the installed player when the "SoundEffects" setting is on.
void playSoundEffect(SoundEffect sound);

}  // namespace quilt
