#include "model/balloon/item_types.h"

#include <array>

#include "foundation/enum_names.h"
#include "model/balloon/item_outlines.h"

namespace quilt {

namespace {

struct SizedType {
  int type;
  gfx::Size box;
};

// Stickers 38-73 each have their own view box; the other stickers share 156 x 156.
constexpr std::array<SizedType, 36> kSymbolViewBoxes = {{
    {38, {156.695, 131.857}}, {39, {156.695, 156.631}}, {40, {156.695, 151.871}}, {41, {156.695, 130.372}},
    {42, {156.695, 156.861}}, {43, {177.768, 157.973}}, {44, {176.189, 157.973}}, {45, {156.695, 149.023}},
    {46, {228.889, 157.973}}, {47, {104.197, 157.973}}, {48, {93.545, 157.973}},  {49, {131.562, 130.372}},
    {50, {156.695, 157.973}}, {51, {156.695, 157.973}}, {52, {109.193, 157.973}}, {53, {109.193, 157.973}},
    {54, {125.875, 130.372}}, {55, {192.115, 157.973}}, {56, {79.257, 130.372}},  {57, {91.543, 130.372}},
    {58, {183.924, 130.372}}, {59, {153.424, 130.372}}, {60, {363.761, 157.973}}, {61, {315.211, 157.973}},
    {62, {168.79, 157.973}},  {63, {160.792, 130.372}}, {64, {186.396, 130.372}}, {65, {108.013, 130.372}},
    {66, {100.957, 157.973}}, {67, {77.591, 157.973}},  {68, {369.165, 157.973}}, {69, {176.416, 157.973}},
    {70, {105.852, 130.372}}, {71, {86.594, 130.372}},  {72, {102.884, 130.372}}, {73, {199.538, 130.372}},
}};

// Text areas of the text box (0) and the balloons (1-13).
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

constexpr std::array<int, 14> kBalloonDefaultTails = {
    kTailNone,     kTailCurved,         kTailSmoothStraight, kTailCircle,   kTailStraight,
    kTailStraight, kTailSmoothStraight, kTailNone,           kTailCurved,   kTailNone,
    kTailStraight, kTailNone,           kTailNone,           kTailStraight,
};

constexpr int kWhisper = 4;
constexpr int kFirstSticker = 14;

}  // namespace

gfx::Size itemViewBox(int bodyType) {
  if (bodyType == 8) return {110, 140};
  if (bodyType >= 9 && bodyType <= 11) return {134, 134};
  if (bodyType >= 38 && bodyType <= 73) return kSymbolViewBoxes[static_cast<size_t>(bodyType - 38)].box;
  if (bodyType >= kFirstSticker && bodyType < kItemTypeCount) return {156, 156};
  return {157, 117};
}

gfx::Rect itemTextArea(int bodyType) {
  if (bodyType >= kFirstSticker && bodyType < kItemTypeCount) return {0, 0, 100, 100};
  if (bodyType < 0 || bodyType >= kFirstSticker) return kBalloonTextAreas[0];
  return kBalloonTextAreas[static_cast<size_t>(bodyType)];
}

int itemDefaultTailType(int bodyType) {
  if (bodyType < 0 || bodyType >= kFirstSticker) return kTailNone;
  return kBalloonDefaultTails[static_cast<size_t>(bodyType)];
}

int itemDefaultEdgeType(int bodyType) {
  return bodyType == kWhisper ? kEdgeDash : kEdgeLine;
}

const char* itemOutline(int bodyType) {
  if (!isValidItemType(bodyType)) return "";
  return kItemOutlines[bodyType];
}

}  // namespace quilt
