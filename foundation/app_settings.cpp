#include "foundation/app_settings.h"

#include <cstdio>
#include <string>

#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/device_checks.h"
#include "foundation/enum_names.h"
#include "foundation/name_lookup.h"
#include "platform/core/log.h"

namespace quilt {

namespace {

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

// Index of the quality setting among the four quality names; -1 for anything else.
int qualitySetting(const char* key) {
  const std::optional<std::string> value = stringDefault(key);
  if (!value) return -1;
  return indexOfNameQuiet(*value, kQualityNames);
}

std::string customColorKey(int slot) {
  char key[32];
  std::snprintf(key, sizeof key, kCustomColorKeyFormat, slot);
  return key;
}

}  // namespace

int uploadImageEdge(PhotoType photoType, WallpaperSubType wallpaperSubType, int shareTarget) {
  if (photoType == PhotoType::Wallpaper) return wallpaperEdge(wallpaperSubType);
  switch (qualitySetting(kUploadQualityKey)) {
    case kQualitySmall:
      return 320;
    case kQualityMiddle:
      return 500;
    case kQualityLarge:
      return shareTarget == kShareTargetFacebook ? 720 : 800;
    default:
      return static_cast<int>(intDefault(kUploadCustomSizeKey));
  }
}

int saveImageEdge(PhotoType photoType, WallpaperSubType wallpaperSubType) {
  if (photoType == PhotoType::Wallpaper) return wallpaperEdge(wallpaperSubType);
  switch (qualitySetting(kSaveQualityKey)) {
    case kQualitySmall:
      return 320;
    case kQualityMiddle:
      return 640;
    case kQualityLarge:
      return 1024;
    default:
      return static_cast<int>(intDefault(kSaveCustomQualityKey));
  }
}

bool directCameraEnabled() {
  return isCameraAvailable() && boolDefault(kDirectCameraKey);
}

PhotoType directCameraTheme() {
  const std::optional<std::string> theme = stringDefault(kDirectCameraThemeKey);
  if (theme == kThemeGridPhotoValue) return PhotoType::Grid;
  if (theme == kThemeWidePhotoValue) return PhotoType::Wide;
  return PhotoType::Multi;
}

std::optional<gfx::Color> loadCustomColor(int slot) {
  return archivedObjectDefault(customColorKey(slot));
}

void saveCustomColor(int slot, const std::optional<gfx::Color>& color) {
  const std::string key = customColorKey(slot);
  if (!color) {
    setObjectDefault(key, std::nullopt);
    return;
  }
  auto data = archivedColorData(*color);
  if (!data) {
    core::log("saveCustomColor %d: %s", slot, data.error().c_str());
    return;
  }
  setObjectDefault(key, core::Value(std::move(*data)));
}

}  // namespace quilt
