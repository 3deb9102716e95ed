// The keys of the application's settings, one table that every module uses instead of literal keys.
// The settings screen reads its section titles (entries 0-6) and its help-image keys (entries 37-41)
// from the table by entry.
#pragma once

#include <array>

namespace quilt {

// Entries 0-6 of kUserDefaultsKeys are read by position as the settings screen's section titles,
// so these seven must stay first and in this order.
inline constexpr const char* kSettingImageKey = "SETTING_IMAGE";
inline constexpr const char* kSettingCameraKey = "SETTING_CAMERA";
inline constexpr const char* kSettingBgColorKey = "SETTING_BG_COLOR";
inline constexpr const char* kSettingFgColorKey = "SETTING_FG_COLOR";
inline constexpr const char* kSettingOtherKey = "SETTING_OTHER";
inline constexpr const char* kSettingProductKey = "SETTING_PRODUCT";
inline constexpr const char* kSettingGalleryKey = "SETTING_GALLERY";
// Changing the string of any key here makes the value already stored under the old string
// unreachable; only the constant names can be renamed freely.
inline constexpr const char* kNewVersionUsedCountKey =
    "NewVersionUsedCountKey";  // launches of this version, up to 20
inline constexpr const char* kLastUsedVersionKey = "LastUsedVersionKey";  // version of the last launch
inline constexpr const char* kRateCountKey = "RateCountKey";              // launch counter modulo 10
inline constexpr const char* kPrefSpotGuideShakeKey = "PrefSpotGuideShakeKey";
inline constexpr const char* kAppStoreRatedKey = "AppStoreRatedKey";
// The stored string lacks the "Key" suffix of its constant name; the string, not the name, is what
// finds the stored flag.
inline constexpr const char* kNotifiedChangeToPIPKey = "NotifiedChangeToPIP";
inline constexpr const char* kUploadQualityKey = "UploadQuality";          // one of the quality names
inline constexpr const char* kUploadCustomSizeKey = "UploadCustomSize";    // edge for "Custom"
inline constexpr const char* kSaveQualityKey = "SaveQuality";              // one of the quality names
inline constexpr const char* kSaveCustomQualityKey = "SaveCustomQuality";  // edge for "Custom"
inline constexpr const char* kAutoSaveInCameraKey = "AutoSaveInCamera";
inline constexpr const char* kAutoSaveInCameraWithWIFIKey = "AutoSaveInCameraWithWIFI";
inline constexpr const char* kDirectCameraKey = "DirectCamera";
inline constexpr const char* kDirectCameraThemeKey = "DirectCameraTheme";
// Both colour keys hold keyed-archive data, read back through archivedObjectDefault, not plain
// numbers.
inline constexpr const char* kBackgroundColorKey = "BackgroundColor";    // archived colour
inline constexpr const char* kFrameBorderColorKey = "FrameBorderColor";  // archived colour
inline constexpr const char* kGuideMessageKey = "GuideMessage";
// A bool setting, so reading it through boolDefault treats an absent key as off.
inline constexpr const char* kSoundEffectsKey = "SoundEffects";
inline constexpr const char* kLanguageSettingKey = "LanguageSetting";
inline constexpr const char* kEnableZoomCanvasKey = "EnableZoomCanvas";
inline constexpr const char* kOutlineSymbolKey = "OutlineSymbol";
inline constexpr const char* kAlbumControllerXKey = "AlbumControllerX";
inline constexpr const char* kLastUsedFontNameKey = "LastUsedFontName";
// These four are values written under kUploadQualityKey and kSaveQualityKey, not keys; the
// custom-size keys matter only when the stored value is kQualityCustomValue.
inline constexpr const char* kQualitySmallValue = "Small";
inline constexpr const char* kQualityMiddleValue = "Middle";
inline constexpr const char* kQualityLargeValue = "Large";
inline constexpr const char* kQualityCustomValue = "Custom";
// Theme values, not keys, kept in the table as entries 34-36.
inline constexpr const char* kThemeMultiPhotoValue = "MultiPhoto";
inline constexpr const char* kThemeWidePhotoValue = "WidePhoto";
inline constexpr const char* kThemeGridPhotoValue = "GridPhoto";
// Entries 37-41 are read by position as the settings screen's help-image keys, so these five must
// keep their order and stay last.
inline constexpr const char* kInfoHomeImageKey = "INFO_HOME_IMAGE";
inline constexpr const char* kInfoShakeImageKey = "INFO_SHAKE_IMAGE";
inline constexpr const char* kInfoEditImageKey = "INFO_EDIT_IMAGE";
inline constexpr const char* kInfoShareImageKey = "INFO_SHARE_IMAGE";
inline constexpr const char* kInfoSettingImageKey = "INFO_SETTING_IMAGE";

// The array size is fixed at 42: one initializer too many fails to compile, while one too few
// leaves a trailing nullptr entry, so the size and the position-read ranges 0-6 and 37-41 must
// move together.
inline constexpr std::array<const char*, 42> kUserDefaultsKeys = {
    kSettingImageKey,        kSettingCameraKey,    kSettingBgColorKey,           kSettingFgColorKey,
    kSettingOtherKey,        kSettingProductKey,   kSettingGalleryKey,           kNewVersionUsedCountKey,
    kLastUsedVersionKey,     kRateCountKey,        kPrefSpotGuideShakeKey,       kAppStoreRatedKey,
    kNotifiedChangeToPIPKey, kUploadQualityKey,    kUploadCustomSizeKey,         kSaveQualityKey,
    kSaveCustomQualityKey,   kAutoSaveInCameraKey, kAutoSaveInCameraWithWIFIKey, kDirectCameraKey,
    kDirectCameraThemeKey,   kBackgroundColorKey,  kFrameBorderColorKey,         kGuideMessageKey,
    kSoundEffectsKey,        kLanguageSettingKey,  kEnableZoomCanvasKey,         kOutlineSymbolKey,
    kAlbumControllerXKey,    kLastUsedFontNameKey, kQualitySmallValue,           kQualityMiddleValue,
    kQualityLargeValue,      kQualityCustomValue,  kThemeMultiPhotoValue,        kThemeWidePhotoValue,
    kThemeGridPhotoValue,    kInfoHomeImageKey,    kInfoShakeImageKey,           kInfoEditImageKey,
    kInfoShareImageKey,      kInfoSettingImageKey};

// Each custom colour slot n is kept under "customColor_<n>".
inline constexpr const char* kCustomColorKeyFormat = "customColor_%d";

}  // namespace quilt
