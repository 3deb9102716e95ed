/*
 * Answers per-type geometry and defaults for page items from tables and ranges of BalloonBodyType.
 * Types before Question are the text box and balloons, indexed straight into the 14-entry
 * text-area and tail tables; Question and later are stickers. Sticker view boxes come from fixed
 * sizes, a per-type table for Mouse to Cloud, or a shared 156 x 156. Lookups rely on enum order,
 * and static_asserts tie the table lengths to enum positions.
 */
#include "model/balloon/item_types.h"

#include <array>

#include "foundation/enum_names.h"
#include "model/balloon/item_outlines.h"

namespace quilt {

namespace {

// Stickers "Mouse" to "Cloud" each have their own view box, in type order; the other stickers share
// 156 x 156.
constexpr BalloonBodyType kFirstSymbol = BalloonBodyType::Mouse;
constexpr BalloonBodyType kLastSymbol = BalloonBodyType::Cloud;
constexpr std::array<gfx::Size, 36> kSymbolViewBoxes = {{
    {156.695, 131.857}, {156.695, 156.631}, {156.695, 151.871}, {156.695, 130.372}, {156.695, 156.861},
    {177.768, 157.973}, {176.189, 157.973}, {156.695, 149.023}, {228.889, 157.973}, {104.197, 157.973},
    {93.545, 157.973},  {131.562, 130.372}, {156.695, 157.973}, {156.695, 157.973}, {109.193, 157.973},
    {109.193, 157.973}, {125.875, 130.372}, {192.115, 157.973}, {79.257, 130.372},  {91.543, 130.372},
    {183.924, 130.372}, {153.424, 130.372}, {363.761, 157.973}, {315.211, 157.973}, {168.79, 157.973},
    {160.792, 130.372}, {186.396, 130.372}, {108.013, 130.372}, {100.957, 157.973}, {77.591, 157.973},
    {369.165, 157.973}, {176.416, 157.973}, {105.852, 130.372}, {86.594, 130.372},  {102.884, 130.372},
    {199.538, 130.372},
}};
// Fails to build if the span from Mouse to Cloud changes length, so a type added in that span
// needs its size here at the same position.
static_assert(kSymbolViewBoxes.size() == enumIndex(kLastSymbol) - enumIndex(kFirstSymbol) + 1);

// Text areas of the text box and the balloons ("Text" to "Notice").
constexpr std::array<gfx::Rect, 14> kBalloonTextAreas = {{
    {5, 5, 147, 107},
    {18, 23, 121, 71},
    {18, 23, 121, 71},
    {20, 23, 119, 71},
    {18, 23, 121, 71},
    {30, 35, 102, 47},
    {5, 10, 147, 97},
    {5, 5, 147, 107},
    {10, 28, 90, 92},
    {26, 21, 82, 75},
    {26, 26, 82, 82},
    {32, 31, 68, 70},
    {10, 8, 117, 80},
    {5, 30, 147, 82},
}};

using Tail = BalloonTailType;
constexpr std::array<BalloonTailType, 14> kBalloonDefaultTails = {
    Tail::None,     Tail::Curved,         Tail::SmoothStraight, Tail::Circle,   Tail::Straight,
    Tail::Straight, Tail::SmoothStraight, Tail::None,           Tail::Curved,   Tail::None,
    Tail::Straight, Tail::None,           Tail::None,           Tail::Straight,
};
// Both balloon tables are indexed by enumIndex, so their length must equal Question's index.
static_assert(kBalloonTextAreas.size() == enumIndex(BalloonBodyType::Question) &&
              kBalloonDefaultTails.size() == enumIndex(BalloonBodyType::Question));

// Depends on Question being the first sticker in enum order; isEnumValue keeps values outside the
// enumeration out of both groups.
bool isBalloonOrText(BalloonBodyType bodyType) {
  return isEnumValue(bodyType) && bodyType < BalloonBodyType::Question;
}

bool isSticker(BalloonBodyType bodyType) {
  return isEnumValue(bodyType) && bodyType >= BalloonBodyType::Question;
}

}  // namespace

// Checks run in order and the first match wins: Cartoon, then Comma to Upset, then the
// Mouse-to-Cloud table, then other stickers, then the text box size.
gfx::Size itemViewBox(BalloonBodyType bodyType) {
  if (bodyType == BalloonBodyType::Cartoon) return {110, 140};
  if (bodyType >= BalloonBodyType::Comma && bodyType <= BalloonBodyType::Upset) return {134, 134};
  // Example: Mouse is offset 0 and answers 156.695 x 131.857; the type after it answers the second
  // entry.
  if (bodyType >= kFirstSymbol && bodyType <= kLastSymbol)
    return kSymbolViewBoxes[static_cast<size_t>(enumIndex(bodyType) - enumIndex(kFirstSymbol))];
  if (isSticker(bodyType)) return {156, 156};
  return {157, 117};
}

gfx::Rect itemTextArea(BalloonBodyType bodyType) {
  if (isSticker(bodyType)) return {0, 0, 100, 100};
  // Values outside the enumeration land here and answer the text box's area, entry 0.
  if (!isBalloonOrText(bodyType)) return kBalloonTextAreas[0];
  return kBalloonTextAreas[static_cast<size_t>(enumIndex(bodyType))];
}

BalloonTailType itemDefaultTailType(BalloonBodyType bodyType) {
  if (!isBalloonOrText(bodyType)) return BalloonTailType::None;
  return kBalloonDefaultTails[static_cast<size_t>(enumIndex(bodyType))];
}

BalloonEdgeType itemDefaultEdgeType(BalloonBodyType bodyType) {
  return bodyType == BalloonBodyType::Whisper ? BalloonEdgeType::Dash : BalloonEdgeType::Line;
}

const char* itemOutline(BalloonBodyType bodyType) {
  // The guard keeps the index inside kItemOutlines.
  if (!isEnumValue(bodyType)) return "";
  return kItemOutlines[enumIndex(bodyType)];
}

}  // namespace quilt
