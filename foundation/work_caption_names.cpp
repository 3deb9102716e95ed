/*
 * Turns stored theme and paper names into the words shown, by looking up the name with the
 * CAPTION_ prefix. When localizedText returns the key itself, the name counts as not found and the
 * stored name is shown.
 */
#include "foundation/work_caption_names.h"

#include "foundation/app_values.h"
#include "foundation/localized_text.h"

namespace quilt {

namespace {

// The strings tables hold each name under its stored name with this prefix.
constexpr const char* kCaptionKeyPrefix = "CAPTION_";

}  // namespace

std::string captionNameForStoredName(const std::string& storedName) {
  // An empty name stays empty and is never looked up as the bare prefix.
  if (storedName.empty()) return storedName;
  const std::string key = kCaptionKeyPrefix + storedName;
  const std::string shown = localizedText(key);
  return shown == key ? storedName : shown;
}

std::string captionThemeName(PhotoType photoType) {
  return captionNameForStoredName(themeNameForPhotoType(photoType));
}

std::string captionPaperName(PhotoType photoType, PaperType paperType, WallpaperSubType wallpaperSubType) {
  const std::string name = paperNameForPhotoType(photoType, paperType, wallpaperSubType);
  return photoType == PhotoType::Wallpaper ? name : captionNameForStoredName(name);
}

}  // namespace quilt
