// The entry points that screens call with photo types, paper types and the other enumerations take them
// only as their own types: a plain int, arguments in the wrong order, or one enumeration for another do
// not compile. Checked at compile time; the test below only marks the file in the test list.
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "foundation/app_settings.h"
#include "foundation/app_texts.h"
#include "foundation/app_values.h"
#include "foundation/effect_archive.h"
#include "foundation/enum_names.h"
#include "foundation/paper_styles.h"
#include "foundation/ui/modal_view.h"
#include "model/balloon/balloon.h"
#include "model/balloon/item_types.h"
#include "model/filters/effects.h"
#include "model/page.h"
#include "model/pinking.h"
#include "model/section.h"
#include "model/template/qm_vertex.h"
#include "model/template/template_catalogue.h"
#include "model/template/template_factory.h"

namespace quilt {
namespace {

using TemplatePtr = std::shared_ptr<QMTemplate>;

// ---- No implicit conversions between the enumerations and int ----
static_assert(!std::is_convertible_v<int, PhotoType>);
// The enumerations are scoped in both directions: neither int nor another enumeration converts to
// them implicitly, and they do not convert back to int.
static_assert(!std::is_convertible_v<PhotoType, int>);
static_assert(!std::is_convertible_v<PaperType, PhotoType>);
static_assert(!std::is_convertible_v<PhotoType, PaperType>);
static_assert(!std::is_convertible_v<WallpaperSubType, PaperType>);
static_assert(!std::is_convertible_v<PaperType, WallpaperSubType>);
static_assert(!std::is_convertible_v<EditorStage, PhotoType>);

// ---- Catalogue look-ups by (photo type, paper type, count, index) ----
static_assert(std::is_invocable_v<decltype(&templateCountForPhotoType), PhotoType, PaperType, int>);
static_assert(!std::is_invocable_v<decltype(&templateCountForPhotoType), PaperType, PhotoType, int>);
static_assert(!std::is_invocable_v<decltype(&templateCountForPhotoType), int, int, int>);
static_assert(std::is_invocable_v<decltype(&templateNumberForPhotoType), PhotoType, PaperType, int, int>);
static_assert(!std::is_invocable_v<decltype(&templateNumberForPhotoType), PaperType, PhotoType, int, int>);
static_assert(!std::is_invocable_v<decltype(&templateNumberForPhotoType), PhotoType, int, int, int>);
// The wallpaper sub-type goes third, after the paper type; moving it, or passing an int in its
// place, is refused.
static_assert(std::is_invocable_v<decltype(&makeTemplateForPhotoType), PhotoType, PaperType, WallpaperSubType,
                                  int, int>);
static_assert(!std::is_invocable_v<decltype(&makeTemplateForPhotoType), PhotoType, WallpaperSubType,
                                   PaperType, int, int>);
static_assert(!std::is_invocable_v<decltype(&makeTemplateForPhotoType), PhotoType, PaperType, int, int, int>);
static_assert(!std::is_invocable_v<decltype(&makeTemplateForPhotoType), int, int, int, int, int>);
// The grid and numbered template makers refuse a plain int or the wrong enumeration in their first
// place.
static_assert(!std::is_invocable_v<decltype(&makeGridTemplate), int, int>);
static_assert(!std::is_invocable_v<decltype(&makeGridTemplate), PhotoType, int>);
static_assert(!std::is_invocable_v<decltype(&makeTemplateWithNumber), int, int>);
static_assert(!std::is_invocable_v<decltype(&makeTemplateWithNumber), PaperType, int>);

// ---- The page ----
static_assert(std::is_invocable_v<decltype(&Page::initWithTemplate), TemplatePtr, PhotoType, gfx::Size>);
static_assert(!std::is_invocable_v<decltype(&Page::initWithTemplate), TemplatePtr, int, gfx::Size>);
static_assert(!std::is_invocable_v<decltype(&Page::initWithTemplate), TemplatePtr, PaperType, gfx::Size>);
// photoType must return exactly PhotoType, so callers cannot receive it as an int.
static_assert(std::is_same_v<decltype(std::declval<const Page&>().photoType()), PhotoType>);
static_assert(!std::is_invocable_v<decltype(&Page::setPhotoType), Page&, int>);

// ---- Photo-type limits and defaults ----
static_assert(!std::is_invocable_v<decltype(&maxPhotoCountForPhotoType), int>);
static_assert(!std::is_invocable_v<decltype(&maxPhotoCountForPhotoType), PaperType>);
static_assert(!std::is_invocable_v<decltype(&workingSizeLimitForPhotoType), int, double, double>);
static_assert(!std::is_invocable_v<decltype(&isPIPPhotoType), int>);
// Default look-ups must return their own enumeration types, not ints.
static_assert(
    std::is_same_v<std::invoke_result_t<decltype(&defaultPaperTypeForPhotoType), PhotoType>, PaperType>);
static_assert(!std::is_invocable_v<decltype(&defaultPaperTypeForPhotoType), PaperType>);
static_assert(
    std::is_same_v<std::invoke_result_t<decltype(&defaultWallpaperSubType), PhotoType>, WallpaperSubType>);
// The paper name look-up refuses its enumerations in the wrong order, and refuses plain ints.
static_assert(!std::is_invocable_v<decltype(&paperNameForPhotoType), PhotoType, WallpaperSubType, PaperType>);
static_assert(!std::is_invocable_v<decltype(&paperNameForPhotoType), int, int, int>);
static_assert(!std::is_invocable_v<decltype(&paperStyleImageName), PaperType, PhotoType>);
static_assert(!std::is_invocable_v<decltype(&paperStyleImageName), PhotoType, int>);
static_assert(!std::is_invocable_v<decltype(&tooManyPhotosMessage), int>);
static_assert(!std::is_invocable_v<decltype(&uploadImageEdge), WallpaperSubType, PhotoType, int>);
static_assert(!std::is_invocable_v<decltype(&saveImageEdge), PhotoType, int>);
// directCameraTheme takes no arguments and yields a PhotoType.
static_assert(std::is_same_v<std::invoke_result_t<decltype(&directCameraTheme)>, PhotoType>);

// ---- Effects, enhance levels, overlays and hide types of a cell ----
static_assert(!std::is_convertible_v<int, PhotoEffect>);
static_assert(!std::is_convertible_v<EnhanceLevel, PhotoEffect>);
static_assert(!std::is_convertible_v<CellOverlay, HideType>);
// loadEffect accepts only PhotoEffect; an int or an EnhanceLevel in its place does not compile.
static_assert(std::is_invocable_v<decltype(&Section::loadEffect), Section&, PhotoEffect>);
static_assert(!std::is_invocable_v<decltype(&Section::loadEffect), Section&, int>);
static_assert(!std::is_invocable_v<decltype(&Section::loadEffect), Section&, EnhanceLevel>);
static_assert(!std::is_invocable_v<decltype(&Section::loadEffectWithSubEffect), Section&, int, int>);
static_assert(!std::is_invocable_v<decltype(&Section::changeEnhance), Section&, int>);
static_assert(!std::is_invocable_v<decltype(&Section::changeEnhance), Section&, PhotoEffect>);
static_assert(!std::is_invocable_v<decltype(&Section::setOverlayType), Section&, int>);
static_assert(!std::is_invocable_v<decltype(&Section::setHideType), Section&, int>);
static_assert(!std::is_invocable_v<decltype(&Section::setHideType), Section&, CellOverlay>);
// The filter entry is static, taking effect, sub-effect, enhance level and photo in that order;
// swapping effect and enhance does not compile.
static_assert(std::is_invocable_v<decltype(&Section::applyEffectSubEffectEnhanceToImage), PhotoEffect, int,
                                  EnhanceLevel, gfx::ImagePtr>);
static_assert(!std::is_invocable_v<decltype(&Section::applyEffectSubEffectEnhanceToImage), EnhanceLevel, int,
                                   PhotoEffect, gfx::ImagePtr>);
// The filter chain refuses plain ints and refuses enhance and effect in swapped places.
static_assert(!std::is_invocable_v<decltype(&applyEffectChain), FilterBitmap&, int, int, int>);
static_assert(
    !std::is_invocable_v<decltype(&applyEffectChain), FilterBitmap&, EnhanceLevel, int, PhotoEffect>);
// Encoding an effect with ints and strings alone does not compile.
static_assert(
    !std::is_invocable_v<decltype(&encodeEffect), core::KeyedArchiver&, int, int, std::string, std::string>);
static_assert(!std::is_invocable_v<decltype(&subEffectCount), int>);
static_assert(!std::is_invocable_v<decltype(&effectGuideMessage), int, int>);

// ---- Frame styles of the page ----
static_assert(!std::is_invocable_v<decltype(&Page::setFramePinking), Page&, int>);
static_assert(!std::is_invocable_v<decltype(&Page::setFramePinking), Page&, FrameCorner>);
static_assert(!std::is_invocable_v<decltype(&Page::setFrameCorner), Page&, int>);
static_assert(!std::is_invocable_v<decltype(&Page::setFrameCorner), Page&, FramePinking>);
static_assert(!std::is_invocable_v<decltype(&Page::setFrameShadow), Page&, int>);
static_assert(!std::is_invocable_v<decltype(&Page::setFrameShadow), Page&, TextShadowType>);
// A plain int among the pinking path's numeric arguments is refused.
static_assert(!std::is_invocable_v<decltype(&makePinkingPath), double, double, double, double, int, double>);
static_assert(!std::is_invocable_v<decltype(&pinkingStyle), FrameCorner>);

// ---- Items: body, tail, edge and shadows ----
static_assert(std::is_invocable_v<decltype(&Balloon::create), BalloonBodyType, bool>);
static_assert(!std::is_invocable_v<decltype(&Balloon::create), int, bool>);
static_assert(!std::is_invocable_v<decltype(&Balloon::changeTypeOutlined), Balloon&, int, bool>);
static_assert(!std::is_invocable_v<decltype(&Balloon::getHeightForWidth), BalloonBodyType, int>);
// Tail, edge, shadow and text-shadow setters each refuse the similar-looking enumeration of
// another setter.
static_assert(!std::is_invocable_v<decltype(&Balloon::setTailType), Balloon&, BalloonEdgeType>);
static_assert(!std::is_invocable_v<decltype(&Balloon::setEdgeType), Balloon&, BalloonTailType>);
static_assert(!std::is_invocable_v<decltype(&Balloon::setShadowType), Balloon&, TextShadowType>);
static_assert(!std::is_invocable_v<decltype(&Balloon::setTextShadowType), Balloon&, ShadowType>);
static_assert(!std::is_invocable_v<decltype(&Balloon::setTextShadowType), Balloon&, int>);
static_assert(!std::is_invocable_v<decltype(&itemViewBox), int>);
// The default tail for a body type comes back as BalloonTailType.
static_assert(
    std::is_same_v<std::invoke_result_t<decltype(&itemDefaultTailType), BalloonBodyType>, BalloonTailType>);

// ---- Template vertices ----
static_assert(!std::is_constructible_v<QMVertex, int>);
static_assert(std::is_constructible_v<QMVertex, VertexType>);
static_assert(!std::is_invocable_v<decltype(&QMVertex::setType), QMVertex&, int>);

// ---- Sounds, item hits and modal entrances ----
static_assert(std::is_invocable_v<decltype(&playSoundEffect), SoundEffect>);
static_assert(!std::is_invocable_v<decltype(&playSoundEffect), int>);
static_assert(!std::is_invocable_v<decltype(&soundEffectId), int>);
static_assert(!std::is_convertible_v<int, ItemHitType>);
// A hit test yields its type wrapped in std::optional, not as a plain int.
static_assert(std::is_same_v<std::invoke_result_t<decltype(&Page::testBalloonForPointPageSizeDetail),
                                                  const Balloon&, gfx::Point, gfx::Size, bool>,
                             std::optional<ItemHitType>>);
static_assert(!std::is_invocable_v<decltype(&Page::drawSelectionPageSizeBalloonHitTypeMoving), Page&,
                                   gfx::Context&, gfx::Size, int, int, bool>);
static_assert(!std::is_invocable_v<decltype(&UTModalView::setAppearType), UTModalView&, int>);

// ---- Tables indexed by an enumeration take only that enumeration ----
template <typename Table, typename Index>
concept IndexableBy = requires(const Table& table, Index index) {
  table[index];
};
static_assert(IndexableBy<EnumArray<PhotoType, int>, PhotoType>);
static_assert(!IndexableBy<EnumArray<PhotoType, int>, int>);
static_assert(!IndexableBy<EnumArray<PhotoType, int>, PaperType>);
// The theme-name table cannot be indexed with a raw size_t either.
static_assert(!IndexableBy<decltype(kPhotoThemeNames), size_t>);

TEST(StrongTypes, CheckedAtCompileTime) {
  SUCCEED();
}

}  // namespace
}  // namespace quilt
