/*
 * Holds one balloon or sticker item of a page: its body, tail, edge and shadow kinds, its
 * geometry, colours and text, and the body outline and tail as cached paths. The constructor and
 * changeTypeOutlined take their defaults from the item tables and rebuild the paths.
 * copyWithoutView copies the fields into an empty balloon, and encode and decode store them by
 * key, with the paths rebuilt on load. Each mutator touches stamp_, and a geometry change moves or
 * rotates the item view.
 */
#include "model/balloon/balloon.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "foundation/defaults_access.h"
#include "foundation/enum_names.h"
#include "foundation/svg_path.h"
#include "foundation/tail_paths.h"
#include "model/balloon/item_types.h"
#include "model/page_archive_values.h"
#include "platform/core/log.h"
#include "platform/graphics/archive_values.h"

namespace quilt {

namespace {

// This is the text alignment index; decode accepts 0 to 2 and falls back to this value.
constexpr int kAlignCentre = 1;

// Picks the default tail offset: a body taller than it is wide gets y 90 instead of 60.
bool tallerThanWide(BalloonBodyType type) {
  const gfx::Size box = itemViewBox(type);
  return box.height > box.width;
}

}  // namespace

Balloon::Balloon(BalloonBodyType type, bool outlined) {
  if (!isEnumValue(type)) throw std::out_of_range("Balloon: no item type " + std::to_string(enumIndex(type)));
  bodyType_ = type;
  tailType_ = itemDefaultTailType(type);
  edgeType_ = itemDefaultEdgeType(type);
  shadowType_ = ShadowType::Grow;
  textShadowType_ = TextShadowType::None;
  edgeVisible_ = type == BalloonBodyType::Whisper;
  tailOffset_ = tallerThanWide(type) ? gfx::Point{-40, 90} : gfx::Point{-40, 60};
  fontName_ = stringDefault("LastUsedFontName").value_or("");
  fontSize_ = kNewItemFontSize;
  align_ = kAlignCentre;
  textSizeRatio_ = kNewItemTextSizeRatio;
  // Only stickers can be outlined, and an outlined sticker swaps the Grow shadow for Copy.
  outlined_ = isSticker() && outlined;
  if (outlined_) shadowType_ = ShadowType::Copy;
  // The path and the tail are derived from the type and the offset, so they are rebuilt only after
  // both are set.
  updatePath();
  updateTail();
}

std::shared_ptr<Balloon> Balloon::create(BalloonBodyType type, bool outlined) {
  return std::make_shared<Balloon>(type, outlined);
}

Balloon::~Balloon() {
  removeItemView();
}

void Balloon::copyFieldsFrom(const Balloon& o) {
  // The stamp is touched before the fields are overwritten. Neither the stamp nor any item view is
  // copied from the other balloon.
  stamp_.touch();
  bodyType_ = o.bodyType_;
  tailType_ = o.tailType_;
  edgeType_ = o.edgeType_;
  shadowType_ = o.shadowType_;
  textShadowType_ = o.textShadowType_;
  pathRef_ = o.pathRef_;
  tailRef_ = o.tailRef_;
  transform_ = o.transform_;
  bodyRect_ = o.bodyRect_;
  tailOffset_ = o.tailOffset_;
  edgeVisible_ = o.edgeVisible_;
  outlined_ = o.outlined_;
  bodyColor_ = o.bodyColor_;
  edgeColor_ = o.edgeColor_;
  textColor_ = o.textColor_;
  alpha_ = o.alpha_;
  text_ = o.text_;
  fontName_ = o.fontName_;
  fontSize_ = o.fontSize_;
  align_ = o.align_;
  textSizeRatio_ = o.textSizeRatio_;
  font_ = o.font_;  // fonts are immutable
  textRect_ = o.textRect_;
  angle_ = o.angle_;
}

std::shared_ptr<Balloon> Balloon::copyWithoutView() const {
  // EmptyTag builds a balloon with no defaults and no paths; copyFieldsFrom then supplies every
  // field, including the cached paths.
  auto copy = std::shared_ptr<Balloon>(new Balloon(EmptyTag{}));
  copy->copyFieldsFrom(*this);
  return copy;
}

bool Balloon::changeTypeOutlined(BalloonBodyType type, bool outlined) {
  // The stamp is touched even when the type is unknown or unchanged, and an unchanged type and
  // outline still reports success.
  stamp_.touch();
  if (!isEnumValue(type)) return false;
  if (type == bodyType_ && outlined == outlined_) return true;
  // Keeps the longer side and fits the new view box inside a square of that side. A 200×100 body
  // changing to a 100×150 box gives side 200 and scale min(2, 1.33) = 1.33, so the new size is
  // 133×200.
  const double side = std::max(bodyRect_.size.width, bodyRect_.size.height);
  const gfx::Size box = itemViewBox(type);
  const double scale = std::min(side / box.width, side / box.height);
  bodyRect_.size = {box.width * scale, box.height * scale};
  bodyType_ = type;
  // Tail and edge go back to the new type's defaults, and the old choices are lost; the tail
  // offset and the colours are kept.
  tailType_ = itemDefaultTailType(type);
  edgeType_ = itemDefaultEdgeType(type);
  outlined_ = isSticker() && outlined;
  updatePath();
  updateTail();
  updateText();
  return true;
}

// This static gives the height at the type's aspect ratio, truncated toward zero: width 100 on a
// 200×150 box gives 75.
int Balloon::getHeightForWidth(int width, BalloonBodyType type) {
  const gfx::Size box = itemViewBox(type);
  return static_cast<int>(width * box.height / box.width);
}

double Balloon::sizeRatioForWidth() const {
  const gfx::Size box = itemViewBox(bodyType_);
  return box.width / box.height;
}

double Balloon::sizeRatioForHeight() const {
  const gfx::Size box = itemViewBox(bodyType_);
  return box.height / box.width;
}

void Balloon::setBodyRect(const gfx::Rect& rect) {
  stamp_.touch();
  bodyRect_ = rect;
  moveItemView(true);
}

void Balloon::move(const gfx::Rect& rect) {
  stamp_.touch();
  bodyRect_ = rect;
  moveItemView(false);
}

void Balloon::rotate(double angle) {
  stamp_.touch();
  angle_ = angle;
  rotateItemView();
}

void Balloon::setTailOffset(gfx::Point offset) {
  stamp_.touch();
  tailOffset_ = offset;
  // The tail is rebuilt from the new offset before the view is moved, so the new tail is already
  // in place.
  updateTail();
  moveItemView(true);
}

void Balloon::updatePath() {
  const gfx::Size box = itemViewBox(bodyType_);
  // The outline is scaled into a unit square: a 200×100 view box scales x by 0.005 and y by 0.01.
  const auto toUnit = gfx::AffineTransform::scaling(1 / box.width, 1 / box.height);
  pathRef_ = createPathFromSvg(&toUnit, itemOutline(bodyType_));
}

void Balloon::updateTail() {
  // Each tail is built from the origin towards tailOffset_. A tail type with no case of its own,
  // None included, gets an empty path.
  const gfx::Point centre{0, 0};
  switch (tailType_) {
    case BalloonTailType::Straight:
      tailRef_ = createTriangleTailPath(nullptr, centre, tailOffset_, 20);
      break;
    case BalloonTailType::SmoothStraight:
      tailRef_ = createCurvedTailPath(nullptr, centre, tailOffset_, 25);
      break;
    case BalloonTailType::Curved:
      tailRef_ = createBentTailPath(nullptr, centre, tailOffset_, 20);
      break;
    case BalloonTailType::Circle:
      tailRef_ = createBubbleTrailPath(nullptr, centre, tailOffset_, 25);
      break;
    default:
      tailRef_ = gfx::Path();
      break;
  }
}

void Balloon::encode(core::KeyedArchiver& archiver) const {
  encodeName(archiver, "balloonBodyType", bodyType_);
  encodeName(archiver, "balloonTailType", tailType_);
  encodeName(archiver, "balloonEdgeType", edgeType_);
  encodeName(archiver, "balloonShadowType", shadowType_);
  encodeName(archiver, "balloonTextShadowType", textShadowType_);
  gfx::encodeTransform(archiver, "transform", transform_);
  archiver.encodeBool("edgeVisible", edgeVisible_);
  archiver.encodeBool("outlined", outlined_);
  encodeOptionalColor(archiver, "bodyColor", bodyColor_);
  encodeOptionalColor(archiver, "textColor", textColor_);
  encodeOptionalColor(archiver, "edgeColor", edgeColor_);
  archiver.encodeDouble("alpha", alpha_);
  archiver.encodeDouble("angle", angle_);
  gfx::encodeRect(archiver, "bodyRect", bodyRect_);
  gfx::encodePoint(archiver, "tailOffset", tailOffset_);
  gfx::encodeRect(archiver, "textRect", textRect_);
  // A balloon without text writes no text key.
  if (text_) archiver.encodeString("text", *text_);
  archiver.encodeString("fontName", fontName_);
  archiver.encodeDouble("fontSize", fontSize_);
  archiver.encodeInt("textAlign", align_);
  archiver.encodeDouble("textSizeRatio", textSizeRatio_);
  // The index is stored beside the name because two body types share one name; decodeBodyType uses
  // the index only when it agrees with that name.
  archiver.encodeInt("balloonBodyTypeNumber", enumIndex(bodyType_));
}

namespace {

// The body type: the archived number when it names the archived name (the only way to tell the two
// "Idea" types apart), else the name's first entry.
core::ArchiveResult<BalloonBodyType> decodeBodyType(const core::KeyedUnarchiver& u) {
  // A missing or unknown type reads as the text box, which every table has a row for.
  auto byName = decodeNamed(u, "balloonBodyType", BalloonBodyType::Text, BalloonBodyType::Text);
  if (!byName) return byName;
  auto number = decodeIntOr(u, "balloonBodyTypeNumber", -1, INT_MIN, INT_MAX);
  if (!number) return tl::unexpected(number.error());
  const std::optional<BalloonBodyType> numbered = enumFromIndex<BalloonBodyType>(*number);
  // Suppose two types are named Idea: the name alone yields the first of them, and a stored number
  // naming the second picks the second. A number whose type has a different name is ignored.
  if (numbered && std::string_view(enumName(*numbered)) == enumName(*byName)) return *numbered;
  return byName;
}

}  // namespace

core::ArchiveResult<std::shared_ptr<Balloon>> Balloon::decode(const core::KeyedUnarchiver& u) {
  // Starts from an empty balloon and decodes each field in turn; the first archive error is
  // returned and no balloon is built.
  auto b = std::shared_ptr<Balloon>(new Balloon(EmptyTag{}));

  auto body = decodeBodyType(u);
  if (!body) return tl::unexpected(body.error());
  b->bodyType_ = *body;
  // An unknown tail or shadow draws none; an unknown edge draws a solid line.
  auto tail = decodeNamed(u, "balloonTailType", BalloonTailType::None, BalloonTailType::None);
  if (!tail) return tl::unexpected(tail.error());
  b->tailType_ = *tail;
  auto edge = decodeNamed(u, "balloonEdgeType", BalloonEdgeType::Line, BalloonEdgeType::Line);
  if (!edge) return tl::unexpected(edge.error());
  b->edgeType_ = *edge;
  auto shadow = decodeNamed(u, "balloonShadowType", ShadowType::None, ShadowType::None);
  if (!shadow) return tl::unexpected(shadow.error());
  b->shadowType_ = *shadow;
  auto textShadow = decodeNamed(u, "balloonTextShadowType", TextShadowType::None, TextShadowType::None);
  if (!textShadow) return tl::unexpected(textShadow.error());
  b->textShadowType_ = *textShadow;

  auto transform = decodeTransformOr(u, "transform", gfx::AffineTransform::identity());
  if (!transform) return tl::unexpected(transform.error());
  b->transform_ = *transform;
  auto edgeVisible = decodeBoolOr(u, "edgeVisible", false);
  if (!edgeVisible) return tl::unexpected(edgeVisible.error());
  b->edgeVisible_ = *edgeVisible;
  auto outlined = decodeBoolOr(u, "outlined", false);
  if (!outlined) return tl::unexpected(outlined.error());
  b->outlined_ = *outlined;

  auto bodyColor = decodeOptionalColor(u, "bodyColor");
  if (!bodyColor) return tl::unexpected(bodyColor.error());
  b->bodyColor_ = *bodyColor;
  auto edgeColor = decodeOptionalColor(u, "edgeColor");
  if (!edgeColor) return tl::unexpected(edgeColor.error());
  b->edgeColor_ = *edgeColor;
  auto textColor = decodeOptionalColor(u, "textColor");
  if (!textColor) return tl::unexpected(textColor.error());
  // When textColor is absent, the text takes the edge colour, so edgeColor has to be decoded
  // before it.
  b->textColor_ = u.containsValueForKey("textColor") ? *textColor : b->edgeColor_;

  auto alpha = decodeFiniteOr(u, "alpha", 0);
  if (!alpha) return tl::unexpected(alpha.error());
  b->alpha_ = *alpha;
  auto angle = decodeFiniteOr(u, "angle", 0);
  if (!angle) return tl::unexpected(angle.error());
  b->angle_ = *angle;
  auto bodyRect = decodeRectOr(u, "bodyRect", gfx::Rect());
  if (!bodyRect) return tl::unexpected(bodyRect.error());
  b->bodyRect_ = *bodyRect;
  auto tailOffset = decodePointOr(u, "tailOffset", gfx::Point());
  if (!tailOffset) return tl::unexpected(tailOffset.error());
  b->tailOffset_ = *tailOffset;
  auto textRect = decodeRectOr(u, "textRect", gfx::Rect());
  if (!textRect) return tl::unexpected(textRect.error());
  b->textRect_ = *textRect;

  auto text = decodeOptionalString(u, "text");
  if (!text) return tl::unexpected(text.error());
  b->text_ = std::move(*text);
  auto fontName = decodeOptionalString(u, "fontName");
  if (!fontName) return tl::unexpected(fontName.error());
  b->fontName_ = fontName->value_or("");
  // Font size and text size ratio are clamped into their allowed ranges, and take the new-item
  // values when they are missing.
  auto fontSize = decodeClampedOr(u, "fontSize", kNewItemFontSize, kMinimumFontSize, kMaximumFontSize);
  if (!fontSize) return tl::unexpected(fontSize.error());
  b->fontSize_ = *fontSize;
  auto align = decodeIntOr(u, "textAlign", 0, INT_MIN, INT_MAX);
  if (!align) return tl::unexpected(align.error());
  // An alignment outside 0 to 2 becomes centre; a missing one reads as 0 and is kept.
  b->align_ = (*align >= 0 && *align <= 2) ? *align : kAlignCentre;
  auto ratio = decodeClampedOr(u, "textSizeRatio", kNewItemTextSizeRatio, kMinimumTextSizeRatio,
                               kMaximumTextSizeRatio);
  if (!ratio) return tl::unexpected(ratio.error());
  b->textSizeRatio_ = *ratio;

  // A font is created only when a name is stored; with an empty name, font_ stays unset.
  if (!b->fontName_.empty()) b->font_ = gfx::Font::named(b->fontName_, b->fontSize_);
  // Paths are not archived, so they are rebuilt last, from the decoded type and offset.
  b->updatePath();
  b->updateTail();
  return b;
}

}  // namespace quilt
