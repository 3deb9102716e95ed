// The application's enumerations: the values screens, the model and the foundation pass to each other,
// and the names under which archives and settings store them.
//
// The rule for an enumeration that crosses libraries (or that a screen hands to another):
// - It is an `enum class` with `int` underlying type and values 0, 1, 2 ... in the order of its stored
//   table, so that a photo type cannot be passed where a paper type (or a plain int) is expected. Every
//   value the code names gets an enumerator; a long numbered catalogue (the item body types) names only
//   the values the code singles out, and code reaches the others through allEnumValues.
// - When it is stored, an EnumTraits specialisation gives its archive name table (kNames) or, for one
//   stored as a number, its count (kCount). foundation/enum_values.h builds on that: enumCount,
//   allEnumValues (every value, for pickers and tests), EnumArray (a table indexed by the type),
//   enumName / enumFromName (names, with the lookup's log line for an unknown name) and enumIndex /
//   enumFromIndex (stored integers, range checked).
// - Conversions to and from names and numbers happen only where values are stored: archive readers and
//   writers (model/page_archive_values.h: encodeName, decodeNamed) and the settings. Everything between
//   takes and returns the enumeration type. A reader turns an unknown name or an out-of-range number into
//   a chosen value, no value (std::optional) or an error, never into a value outside the enumeration; the
//   one exception is the hide type, whose every stored number has a meaning (see HideType).
// - "No value" is an empty std::optional, not a -1 (a vertex kind read from an unknown name, an item hit
//   outside every item, no effect chosen for the guide text).
// - A number whose meaning depends on another value (a sub-effect, an index into a per-effect list), a
//   set of bit flags, or an index into a list the user builds stays an int.
// An enumeration that only one library uses lives beside its users (ItemHitType in model/page.h,
// UTModalView::AppearType); one that crosses libraries lives here. A new enumeration (an edit mode of the
// canvas, a kind of selection, a kind of colour picker) follows the same pattern: an enum class beside the
// screen that owns it or here, a traits specialisation when it is stored, and conversions only at its
// storage edge.
//
// Name tables are copied letter for letter from the stored data, so stored works survive a change of the
// numbering: odd spellings ("Corss Process", "Salloon", "DollorGlasses") are the names old works carry and
// must stay as they are.
#pragma once

#include <array>

#include "foundation/enum_values.h"

namespace quilt {

// Editor stages.
enum class EditorStage : int { Shake, Edit, Share };
inline constexpr std::array<const char*, 3> kEditorStageNames = {"Shake", "Edit", "Share"};
template <>
struct EnumTraits<EditorStage> {
  static constexpr NameTable kNames = kEditorStageNames;
};

// Photo types (the theme of a work).
enum class PhotoType : int { Multi, Single, Wide, Grid, Wallpaper, Instant, PIP, VozoraRadad };
// Archive names ("Wallpaper") and theme names of the settings and the gallery ("WallPaper").
inline constexpr std::array<const char*, 8> kPhotoTypeNames = {"Multi",     "Single",  "Wide", "Grid",
                                                               "Wallpaper", "Instant", "PIP",  "VozoraRadad"};
template <>
struct EnumTraits<PhotoType> {
  static constexpr NameTable kNames = kPhotoTypeNames;
};
inline constexpr EnumArray<PhotoType, const char*> kPhotoThemeNames = {
    "MultiPhoto", "SinglePhoto",  "WidePhoto",  "GridPhoto",
    "WallPaper",  "InstantPhoto", "ThumbPhoto", "VozoraRadad"};

// Paper types (page proportions).
enum class PaperType : int {
  Square,
  Portrait,
  Landscape,
  Horizontal,
  Vertical,
  HorizontalS,
  VerticalS,
  Portrait23,
  Landscape32
};
inline constexpr std::array<const char*, 9> kPaperTypeNames = {"Square",     "Portrait",     "Landscape",
                                                               "Horizontal", "Vertical",     "HorizontalS",
                                                               "VerticalS",  "Portrait 2:3", "Landscape 3:2"};
template <>
struct EnumTraits<PaperType> {
  static constexpr NameTable kNames = kPaperTypeNames;
};

// Wallpaper sub-types: the device a wallpaper is made for.
enum class WallpaperSubType : int { IPad, IPhone4G, IPhone3G };
inline constexpr std::array<const char*, 3> kWallpaperSubTypeNames = {"iPad", "iPhone4G", "iPhone3G"};
template <>
struct EnumTraits<WallpaperSubType> {
  static constexpr NameTable kNames = kWallpaperSubTypeNames;
};

// Image effects, archived by name. Each has one or more sub-effects (variants), archived by name from the
// effect's own list; a sub-effect is an index into that list and stays an int.
enum class PhotoEffect : int {
  None,
  BW2,
  Sepia2,
  CrossProcess,
  Vintage,
  Faded,
  Sunny,
  Winter,
  Cream,
  Country,
  Olive,
  Cherry,
  Burn,
  Hollywood,
  Dream,
  Cocktail,
  Cold,
  Kelvin,
  Brannan,
  Hefe,
  Cyan,
  Yellow,
  Magenta,
  Poster,
  Random,
  Antique,
  Autocolor,
  BW,
  Sepia,
  Tint,
  Segmentation
};
inline constexpr std::array<const char*, 31> kEffectNames = {
    "None",    "BW2",   "Sepia2", "Corss Process", "Vintage",   "Faded",  "Sunny",    "Winter",  "Cream",
    "Country", "Olive", "Cherry", "Burn",          "Hollywood", "Dream",  "Cocktail", "Cold",    "Kelvin",
    "Brannan", "Hefe",  "Cyan",   "Yellow",        "Magenta",   "Poster", "Random",   "Antique", "Autocolor",
    "BW",      "Sepia", "Tint",   "Segmentation"};
template <>
struct EnumTraits<PhotoEffect> {
  static constexpr NameTable kNames = kEffectNames;
};
// The sub-effects of one effect: `count` names in order.
struct SubEffectNames {
  const char* const* names;
  int count;
};
namespace detail {
inline constexpr std::array<const char*, 1> kNoSubEffect = {"none"};
inline constexpr std::array<const char*, 7> kPosterSubEffects = {"none",  "Type2", "Type3", "Type4",
                                                                 "Type5", "Type6", "Type7"};
inline constexpr std::array<const char*, 2> kExposeSubEffects = {"Normal", "Expose"};
inline constexpr std::array<const char*, 4> kTintSubEffects = {"Green", "Blue", "Purple", "Red"};
inline constexpr std::array<const char*, 16> kSegmentationSubEffects = {
    "Type1", "Type2",  "Type3",  "Type4",  "Type5",  "Type6",  "Type7",  "Type8",
    "Type9", "Type10", "Type11", "Type12", "Type13", "Type14", "Type15", "Type16"};
inline constexpr SubEffectNames kNone{kNoSubEffect.data(), 1};
}  // namespace detail
inline constexpr EnumArray<PhotoEffect, SubEffectNames> kSubEffectNames = {
    detail::kNone,
    detail::kNone,
    detail::kNone,
    detail::kNone,
    detail::kNone,
    detail::kNone,
    detail::kNone,
    detail::kNone,
    detail::kNone,
    detail::kNone,
    detail::kNone,
    detail::kNone,
    detail::kNone,
    detail::kNone,
    detail::kNone,
    detail::kNone,
    detail::kNone,
    detail::kNone,
    detail::kNone,
    detail::kNone,
    detail::kNone,
    detail::kNone,
    detail::kNone,
    SubEffectNames{detail::kPosterSubEffects.data(), 7},  // Poster
    detail::kNone,
    detail::kNone,
    detail::kNone,
    SubEffectNames{detail::kExposeSubEffects.data(), 2},         // BW
    SubEffectNames{detail::kExposeSubEffects.data(), 2},         // Sepia
    SubEffectNames{detail::kTintSubEffects.data(), 4},           // Tint
    SubEffectNames{detail::kSegmentationSubEffects.data(), 16},  // Segmentation
};

// Enhance levels of a photo cell. "Contrast2" has a name but no curve: it draws as "None", and a stored
// "Contrast2" reads back as itself.
enum class EnhanceLevel : int { None, Bright1, Bright2, Contrast1, Contrast2 };
inline constexpr std::array<const char*, 5> kEnhanceNames = {"None", "Bright1", "Bright2", "Contrast1",
                                                             "Contrast2"};
template <>
struct EnumTraits<EnhanceLevel> {
  static constexpr NameTable kNames = kEnhanceNames;
};

// Cell overlay.
enum class CellOverlay : int { None, Vignette };
inline constexpr std::array<const char*, 2> kCellOverlayNames = {"none", "vignette"};
template <>
struct EnumTraits<CellOverlay> {
  static constexpr NameTable kNames = kCellOverlayNames;
};

// How a cell hides its photo, archived as a number. Shown draws the photo; any other value draws only the
// cell colour, and HiddenFromFrame also takes the cell out of the frame's holes. An archived number
// outside these three is kept as it is (it hides the photo, like Hidden) so that the cell is written
// back unchanged.
enum class HideType : int { Shown, Hidden, HiddenFromFrame };
template <>
struct EnumTraits<HideType> {
  static constexpr int kCount = 3;
};
// The hide type an archived number stands for: every number, as said above.
constexpr HideType hideTypeFromStored(int stored) {
  return static_cast<HideType>(stored);
}

// Frame pinking (the decorative outer edge of a page).
enum class FramePinking : int {
  None,
  Grecian,
  DragonBack,
  Cheese,
  Wave,
  Jigsaw,
  Bubble,
  Cloud,
  Aztec,
  Zipper,
  Roman,
  Salloon,
  Corner,
  Pillow,
  Cushion,
  Knight,
  LongWave
};
inline constexpr std::array<const char*, 17> kFramePinkingNames = {
    "None",   "Grecian", "DragonBack", "Cheese", "Wave",   "Jigsaw",  "Bubble", "Cloud",   "Aztec",
    "Zipper", "Roman",   "Salloon",    "Corner", "Pillow", "Cushion", "Knight", "LongWave"};
template <>
struct EnumTraits<FramePinking> {
  static constexpr NameTable kNames = kFramePinkingNames;
};

// Cell corners.
enum class FrameCorner : int { None, Round, RoundCell, Cutted, CuttedCell };
inline constexpr std::array<const char*, 5> kFrameCornerNames = {"None", "Round", "RoundCell", "Cutted",
                                                                 "CuttedCell"};
template <>
struct EnumTraits<FrameCorner> {
  static constexpr NameTable kNames = kFrameCornerNames;
};

// Shadows of the page frame (PIP) and of items: one type, the same seven names.
enum class ShadowType : int { None, Grow, Side, Copy, InnerGrow, InnerSide, InnerCopy };
inline constexpr std::array<const char*, 7> kFrameShadowNames = {"None",      "Grow",      "Side",     "Copy",
                                                                 "InnerGrow", "InnerSide", "InnerCopy"};
inline constexpr std::array<const char*, 7> kBalloonShadowNames = kFrameShadowNames;
template <>
struct EnumTraits<ShadowType> {
  static constexpr NameTable kNames = kFrameShadowNames;
};

// Item (balloon and sticker) body types: the text box, the balloons Speech to Notice, then the stickers
// from Question on. The 106 types are a numbered catalogue of art; only the types the code singles out are
// named here, the others are reached through allEnumValues or their stored number. "Idea" stands twice
// (the balloon and a sticker); a lookup of the name answers the balloon.
enum class BalloonBodyType : int {
  Text = 0,
  Speech,
  Shout,
  Thought,
  Whisper,
  Exclaim,
  Media,
  Sentence,
  Cartoon,
  Comma,
  Idea,
  Upset,
  Billboard,
  Notice,
  Question,  // the first sticker
  Mouse = 38,
  Cloud = 73,
};
inline constexpr std::array<const char*, 106> kBalloonBodyNames = {
    "Text",         "Speech",         "Shout",        "Thought",   "Whisper",   "Exclaim",    "Media",
    "Sentence",     "Cartoon",        "Comma",        "Idea",      "Upset",     "Billboard",  "Notice",
    "Question",     "Exclamation",    "AtSign",       "Music",     "Music2",    "ZZZ",        "Sweat",
    "Vertigo",      "Angry",          "Lightning",    "Horn",      "Band",      "Rain",       "Tear",
    "Twinkle",      "3Dots",          "Beard",        "3Hearts",   "Dizzy",     "DizzyStars", "DollorGlasses",
    "HeartGlasses", "ConfussGlasses", "AngryGlasses", "Mouse",     "Event",     "Sakura",     "Tulip",
    "Clover",       "Heart",          "Break",        "Star",      "Crown",     "Pin",        "Light",
    "Close",        "RightHand",      "LeftHand",     "RightFoot", "LeftFoot",  "Note",       "Mask",
    "Idea",         "Balloon",        "Slide",        "TV",        "Hearts",    "Rips",       "Butterfly",
    "Crab",         "Fish",           "Urchin",       "iPhone",    "Shake",     "Quiltorama", "Pumpkin",
    "Apple",        "Arrow",          "Lock",         "Cloud",     "Fire",      "Bomb",       "Star2",
    "Cup",          "Pumpkin1",       "Pumpkin2",     "Pumpkin3",  "Pumpkin4",  "RIP",        "WitchCap",
    "Bats",         "HorrorHouse",    "Witch",        "Dracula",   "Reaper",    "Casper",     "SnowMan",
    "SnowCloud",    "SnowCrystal",    "Rudolf",       "XPenguin",  "SantaFace", "Santa",      "XTree",
    "XLeaf",        "XStar",          "XBell",        "XMAS",      "XGift",     "XStaff",     "XCap",
    "XCap2"};

template <>
struct EnumTraits<BalloonBodyType> {
  static constexpr NameTable kNames = kBalloonBodyNames;
};

// Item tails.
enum class BalloonTailType : int { None, Straight, SmoothStraight, Curved, Circle };
inline constexpr std::array<const char*, 5> kBalloonTailNames = {"None", "Straight", "SmoothStraight",
                                                                 "Curved", "Circle"};
template <>
struct EnumTraits<BalloonTailType> {
  static constexpr NameTable kNames = kBalloonTailNames;
};

// Item edges.
enum class BalloonEdgeType : int { None, Line, Dash };
inline constexpr std::array<const char*, 3> kBalloonEdgeNames = {"None", "Line", "Dash"};
template <>
struct EnumTraits<BalloonEdgeType> {
  static constexpr NameTable kNames = kBalloonEdgeNames;
};

// Item text shadows.
enum class TextShadowType : int { None, Grow, Side, Copy, Outline };
inline constexpr std::array<const char*, 5> kBalloonTextShadowNames = {"None", "Grow", "Side", "Copy",
                                                                       "Outline"};
template <>
struct EnumTraits<TextShadowType> {
  static constexpr NameTable kNames = kBalloonTextShadowNames;
};

// Template vertex kinds.
enum class VertexType : int { Open, Attach, Cross, Dummy };
inline constexpr std::array<const char*, 4> kVertexTypeNames = {"Open", "Attach", "Cross", "Dummy"};
template <>
struct EnumTraits<VertexType> {
  static constexpr NameTable kNames = kVertexTypeNames;
};

// Output quality settings ("UploadQuality", "SaveQuality"), stored by name.
enum class OutputQuality : int { Small, Middle, Large, Custom };
inline constexpr std::array<const char*, 4> kQualityNames = {"Small", "Middle", "Large", "Custom"};
template <>
struct EnumTraits<OutputQuality> {
  static constexpr NameTable kNames = kQualityNames;
};

// The in-app language choice ("LanguageSetting", stored by name) and the language code of each choice after
// the first.
enum class LanguageSetting : int {
  AsDeviceSetting,
  English,
  ChineseSimplified,
  ChineseTraditional,
  French,
  German,
  Japanese,
  Korean,
  Spanish,
  Thai
};
inline constexpr std::array<const char*, 10> kLanguageSettingNames = {"As Device Setting",
                                                                      "English",
                                                                      "Chinese Simplified",
                                                                      "Chinese Traditional",
                                                                      "French",
                                                                      "German",
                                                                      "Japanese",
                                                                      "Korean",
                                                                      "Spanish",
                                                                      "Thai"};
template <>
struct EnumTraits<LanguageSetting> {
  static constexpr NameTable kNames = kLanguageSettingNames;
};
inline constexpr std::array<const char*, 9> kLanguageCodes = {"English", "zh-Hans", "zh-Hant", "fr", "de",
                                                              "ja",      "ko",      "es",      "th"};

// Sound effects: the bundle sound file of each is its name with the type "caf".
enum class SoundEffect : int {
  Shake,
  Page,
  Mail,
  PinkingRandom,
  PhotoRandom,
  Error,
  JustComplete,
  SelectTheme
};
inline constexpr std::array<const char*, 8> kSoundEffectNames = {
    "shake", "page", "mail", "pinkingRandom", "photoRandom", "error", "justComplete", "selectTheme"};
template <>
struct EnumTraits<SoundEffect> {
  static constexpr NameTable kNames = kSoundEffectNames;
};
inline constexpr const char* kSoundEffectFileType = "caf";

// Over-full tray messages (localization keys) by photo type.
inline constexpr EnumArray<PhotoType, const char*> kTooManyPhotosKeys = {
    "MANY_PHOTO_MULTI",     "MANY_PHOTO_SINGLE",  "MANY_PHOTO_WIDE", "MANY_PHOTO_GRID",
    "MANY_PHOTO_WALLPAPER", "MANY_PHOTO_INSTANT", "MANY_PHOTO_PIP",  "MANY_PHOTO_EXTREAM"};

}  // namespace quilt
