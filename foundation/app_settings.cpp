/*
 * Reads user settings through the defaults accessors and turns them into numbers and values:
 * output image edges chosen by a quality name, the direct-camera switch and theme, and custom
 * colours stored as archived objects under keys built per slot. Wallpapers never consult a quality
 * setting; they take their edge from the device sub-type. A setting that is missing or holds an
 * unknown name falls back to the custom size or the Multi theme.
 */
#include "foundation/app_settings.h"

#include <cstdio>
#include <string>

#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/device_checks.h"
#include "foundation/enum_names.h"
#include "platform/core/log.h"

namespace quilt {

namespace {

// Only IPad and IPhone4G have their own edge; every other sub-type gets 480.
int wallpaperEdge(WallpaperSubType wallpaperSubType) {
  switch (wallpaperSubType) {
    case WallpaperSubType::IPad:
      return 1024;
    case WallpaperSubType::IPhone4G:
      return 960;
    default:
      return 480;
  }
}

// The quality setting under the key; nothing for a missing setting or one that is none of the four names.
std::optional<OutputQuality> qualitySetting(const char* key) {
  // An unrecognised string gives nothing, just like a missing setting, so in both cases the
  // callers take the Custom branch.
  const std::optional<std::string> value = stringDefault(key);
  if (!value) return std::nullopt;
  return enumFromNameQuiet<OutputQuality>(*value);
}

std::string customColorKey(int slot) {
  char key[32];
  // The slot number is formatted into kCustomColorKeyFormat; snprintf cuts the key at 31
  // characters and still ends it with a terminator.
  std::snprintf(key, sizeof key, kCustomColorKeyFormat, slot);
  return key;
}

}  // namespace

int uploadImageEdge(PhotoType photoType, WallpaperSubType wallpaperSubType, int shareTarget) {
  if (photoType == PhotoType::Wallpaper) return wallpaperEdge(wallpaperSubType);
  switch (qualitySetting(kUploadQualityKey).value_or(OutputQuality::Custom)) {
    case OutputQuality::Small:
      return 320;
    case OutputQuality::Middle:
      return 500;
    case OutputQuality::Large:
      // Large is the only quality whose edge depends on the share target.
      return shareTarget == kShareTargetFacebook ? 720 : 800;
    default:  // "Custom", and a missing or unknown setting
      // The stored custom size is narrowed to int; a missing one gives 0, as the header states.
      return static_cast<int>(intDefault(kUploadCustomSizeKey));
  }
}

int saveImageEdge(PhotoType photoType, WallpaperSubType wallpaperSubType) {
  if (photoType == PhotoType::Wallpaper) return wallpaperEdge(wallpaperSubType);
  switch (qualitySetting(kSaveQualityKey).value_or(OutputQuality::Custom)) {
    case OutputQuality::Small:
      return 320;
    case OutputQuality::Middle:
      return 640;
    case OutputQuality::Large:
      return 1024;
    default:  // "Custom", and a missing or unknown setting
      return static_cast<int>(intDefault(kSaveCustomQualityKey));
  }
}

bool directCameraEnabled() {
  return isCameraAvailable() && boolDefault(kDirectCameraKey);
}

PhotoType directCameraTheme() {
  const std::optional<std::string> theme = stringDefault(kDirectCameraThemeKey);
  // A missing setting is an empty optional, which compares unequal to both names, so it falls
  // through to Multi.
  if (theme == kThemeGridPhotoValue) return PhotoType::Grid;
  if (theme == kThemeWidePhotoValue) return PhotoType::Wide;
  return PhotoType::Multi;
}

std::optional<gfx::Color> loadCustomColor(int slot) {
  return archivedObjectDefault(customColorKey(slot));
}

void saveCustomColor(int slot, const std::optional<gfx::Color>& color) {
  const std::string key = customColorKey(slot);
  // An empty colour removes the stored object rather than archiving anything.
  if (!color) {
    setObjectDefault(key, std::nullopt);
    return;
  }
  auto data = archivedColorData(*color);
  // If the colour cannot be archived, the failure is logged and the slot keeps whatever it held
  // before.
  if (!data) {
    core::log("saveCustomColor %d: %s", slot, data.error().c_str());
    return;
  }
  setObjectDefault(key, core::Value(std::move(*data)));
}

}  // namespace quilt
