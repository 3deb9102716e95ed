#include "shell/user_defaults_registry.h"

#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/enum_names.h"
#include "platform/core/log.h"
#include "platform/core/user_defaults.h"

namespace quilt {

namespace {

// The keyed archive of opaque white, the colour of a new page's background and frame.
core::Value archivedWhite() {
  const auto data = archivedColorData(gfx::Color::white());
  if (!data) {
    core::log("initializePreferences: white cannot be archived: %s", data.error().c_str());
    return {};
  }
  return core::Value(*data);
}

}  // namespace

const std::vector<RegisteredDefault>& registeredDefaults() {
  static const std::vector<RegisteredDefault> table = {
      {kPrefSpotGuideShakeKey, true},
      {kAppStoreRatedKey, false},
      {kRateCountKey, 0},
      {kNewVersionUsedCountKey, 0},
      {kNotifiedChangeToPIPKey, false},
      {kUploadQualityKey, kQualityMiddleValue},
      {kUploadCustomSizeKey, 500},
      {kSaveQualityKey, kQualityMiddleValue},
      {kSaveCustomQualityKey, 640},
      {kAutoSaveInCameraKey, false},
      {kAutoSaveInCameraWithWIFIKey, false},
      {kOutlineSymbolKey, false},
      {kDirectCameraKey, false},
      {kDirectCameraThemeKey, kThemeMultiPhotoValue},
      {kBackgroundColorKey, archivedWhite()},
      {kFrameBorderColorKey, archivedWhite()},
      {kGuideMessageKey, true},
      {kSoundEffectsKey, true},
      {kLanguageSettingKey, kLanguageSettingNames[0]},
      {kAlbumControllerXKey, 0},
      {kLastUsedFontNameKey, "MarkerFelt-Thin"},
      {kEnableZoomCanvasKey, true},
  };
  return table;
}

bool initializePreferences() {
  core::UserDefaults& defaults = core::UserDefaults::standard();
  for (const RegisteredDefault& entry : registeredDefaults()) {
    if (!defaults.hasStoredValue(entry.key) && !entry.value.isNull()) defaults.set(entry.key, entry.value);
  }
  const auto saved = defaults.synchronize();
  if (!saved) core::log("initializePreferences: the settings were not saved: %s", saved.error().c_str());
  return saved.has_value();
}

}  // namespace quilt
