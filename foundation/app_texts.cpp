/*
 * Looks up localized texts by photo type, guide tag or effect state, and maps a language code to
 * the group number used to pick regional share services. Lookups that get an out-of-range value
 * answer an empty string.
 */
#include "foundation/app_texts.h"

#include "foundation/app_values.h"
#include "foundation/localized_text.h"
#include "platform/core/log.h"

namespace quilt {

std::string tooManyPhotosMessage(PhotoType photoType) {
  // This guard keeps kTooManyPhotosKeys from being indexed with a value outside the enumeration.
  if (!isEnumValue(photoType)) {
    core::log("tooManyPhotosMessage: photo type %d out of range", enumIndex(photoType));
    return {};
  }
  return localizedText(kTooManyPhotosKeys[photoType]);
}

std::string guideMessageForId(uint32_t tag) {
  const char* key = guideMessageKeyForId(tag);
  // A tag with no guide gives a null key and returns empty without calling localizedText.
  return key ? localizedText(key) : std::string();
}

std::string effectGuideMessage(std::optional<PhotoEffect> effect, int subEffect) {
  if (!effect || subEffect < 0) return localizedText("FX_SELECT_PHOTO_INFORM");
  return "Test";
}

int preferredLanguageGroup() {
  std::string code;
  // The in-app language choice wins; only a language taken from the system is logged.
  if (const std::optional<std::string> chosen = currentLanguageOverride()) {
    code = *chosen;
  } else {
    code = systemPreferredLanguage();
    core::log("language: %s", code.c_str());
  }
  // Codes must match exactly, so for example "ko-KR" or "zh-HK" gives group 0.
  if (code == "ko") return 1;
  if (code == "zh-Hans" || code == "zh-Hant") return 2;
  return 0;
}

}  // namespace quilt
