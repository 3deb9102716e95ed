/*
 * Turns numbered colour-curve presets into lookup tables and applies them to a bitmap. Each preset
 * holds control-point lists for red, green and blue plus an optional master list.
 * curvePresetTables passes them to channelCurveTables, or to channelAndMasterCurveTables when a
 * master list is present. applyCurvePreset hands the result to applyChannelTables. A preset number
 * past the table gives identity tables from curvePresetTables and leaves the bitmap untouched in
 * applyCurvePreset.
 */
#include "model/filters/curve_presets.h"

#include <array>

#include "model/filters/pixel_ops.h"

namespace quilt {

namespace {

// Control points per preset and channel; a preset without master points runs channel curves only.
constexpr CurvePoint kRed0[] = {{0, 0}, {56, 22}, {210, 255}};
// In each list the first coordinates rise strictly and every value lies in 0 to 255; lists run
// from two points (kBlue0, kBlue7) to twelve.
constexpr CurvePoint kGreen0[] = {{0, 0}, {56, 39}, {208, 226}, {255, 255}};
constexpr CurvePoint kBlue0[] = {{0, 20}, {255, 235}};
constexpr CurvePoint kRed1[] = {{0, 0}, {41, 27}, {183, 209}, {255, 255}};
constexpr CurvePoint kGreen1[] = {{0, 0}, {25, 21}, {95, 102}, {181, 208}, {255, 255}};
constexpr CurvePoint kBlue1[] = {{0, 0}, {25, 21}, {122, 153}, {165, 206}, {255, 255}};
constexpr CurvePoint kMaster1[] = {{0, 0}, {128, 118}, {221, 215}, {255, 255}};
constexpr CurvePoint kRed2[] = {{0, 0}, {59, 54}, {202, 210}, {255, 255}};
constexpr CurvePoint kGreen2[] = {{0, 0}, {27, 21}, {196, 207}, {255, 255}};
constexpr CurvePoint kBlue2[] = {{0, 0}, {35, 25}, {205, 227}, {255, 255}};
constexpr CurvePoint kRed3[] = {{0, 0}, {69, 69}, {213, 218}, {255, 255}};
constexpr CurvePoint kGreen3[] = {{0, 0}, {52, 47}, {189, 197}, {255, 255}};
constexpr CurvePoint kBlue3[] = {{0, 0}, {41, 46}, {231, 228}, {255, 255}};
constexpr CurvePoint kMaster3[] = {{0, 0}, {23, 20}, {157, 173}, {255, 255}};
constexpr CurvePoint kRed4[] = {{0, 28}, {107, 130}, {255, 243}};
constexpr CurvePoint kGreen4[] = {{0, 0}, {128, 123}, {255, 255}};
constexpr CurvePoint kBlue4[] = {{0, 54}, {128, 112}, {255, 204}};
constexpr CurvePoint kRed5[] = {{0, 0}, {82, 90}, {98, 124}, {255, 255}};
constexpr CurvePoint kGreen5[] = {{0, 0}, {78, 104}, {88, 124}, {255, 255}};
constexpr CurvePoint kBlue5[] = {{0, 0}, {40, 140}, {60, 166}, {255, 255}};
constexpr CurvePoint kRed6[] = {{0, 0}, {84, 82}, {93, 105}, {255, 255}};
constexpr CurvePoint kGreen6[] = {{0, 0}, {108, 105}, {123, 135}, {255, 255}};
constexpr CurvePoint kBlue6[] = {{0, 0}, {94, 92}, {122, 114}, {255, 255}};
constexpr CurvePoint kRed7[] = {{0, 0}, {47, 36}, {196, 217}, {255, 255}};
constexpr CurvePoint kGreen7[] = {{0, 0}, {31, 42}, {194, 207}, {255, 255}};
constexpr CurvePoint kBlue7[] = {{0, 28}, {255, 193}};
constexpr CurvePoint kRed8[] = {{0, 0}, {78, 76}, {93, 113}, {204, 194}, {255, 255}};
constexpr CurvePoint kGreen8[] = {{0, 0}, {113, 65}, {165, 141}, {255, 255}};
// Not every list starts at 0 or ends at 255 in the first coordinate: kBlue8 starts at 11 and
// kRed10 ends at 239.
constexpr CurvePoint kBlue8[] = {{11, 0}, {140, 137}, {255, 255}};
constexpr CurvePoint kMaster8[] = {{0, 0}, {77, 96}, {255, 255}};
constexpr CurvePoint kRed9[] = {{0, 0}, {102, 93}, {172, 188}, {255, 255}};
constexpr CurvePoint kGreen9[] = {{0, 0}, {56, 43}, {115, 107}, {179, 166}, {255, 255}};
constexpr CurvePoint kBlue9[] = {{0, 0}, {57, 28}, {81, 103}, {156, 151}, {255, 255}};
constexpr CurvePoint kMaster9[] = {{0, 0}, {76, 78}, {156, 165}, {255, 255}};
constexpr CurvePoint kRed10[] = {{0, 12}, {74, 82}, {134, 168}, {188, 222}, {239, 255}};
constexpr CurvePoint kGreen10[] = {{12, 0}, {78, 67}, {138, 140}, {189, 189}, {252, 233}, {255, 233}};
constexpr CurvePoint kBlue10[] = {{0, 8}, {77, 100}, {139, 140}, {202, 186}, {255, 244}};
constexpr CurvePoint kRed11[] = {{0, 0}, {56, 47}, {124, 159}, {255, 255}};
constexpr CurvePoint kGreen11[] = {{16, 0}, {74, 78}, {144, 161}, {224, 255}};
constexpr CurvePoint kBlue11[] = {{0, 33}, {39, 78}, {166, 150}, {255, 255}};
constexpr CurvePoint kMaster11[] = {{0, 31}, {25, 30}, {85, 95}, {160, 177}, {255, 255}};
// Presets 12 and 16 to 19 give many points per channel; of them, only 16 has a master list.
constexpr CurvePoint kRed12[] = {{0, 56},    {29, 56},   {64, 93},   {92, 152},  {128, 202}, {140, 214},
                                 {165, 232}, {192, 245}, {224, 253}, {240, 255}, {255, 255}};
constexpr CurvePoint kGreen12[] = {{0, 38},    {16, 49},   {31, 68},   {64, 111},  {92, 148},  {128, 178},
                                   {140, 188}, {165, 202}, {192, 212}, {224, 219}, {240, 221}, {255, 221}};
constexpr CurvePoint kBlue12[] = {{0, 97},    {16, 106},  {31, 117},  {64, 132},  {92, 144},  {128, 158},
                                  {140, 159}, {165, 165}, {192, 167}, {224, 173}, {240, 175}, {255, 176}};
constexpr CurvePoint kRed13[] = {{0, 29}, {137, 123}, {255, 255}};
constexpr CurvePoint kGreen13[] = {{26, 0}, {150, 164}, {255, 253}};
constexpr CurvePoint kBlue13[] = {{0, 27}, {126, 149}, {255, 206}};
constexpr CurvePoint kMaster13[] = {{9, 0}, {114, 162}, {255, 255}};
constexpr CurvePoint kRed14[] = {{0, 0}, {75, 99}, {146, 179}, {255, 199}};
constexpr CurvePoint kGreen14[] = {{0, 0}, {201, 193}, {239, 255}};
constexpr CurvePoint kBlue14[] = {{0, 34}, {168, 97}, {209, 154}, {255, 166}};
constexpr CurvePoint kMaster14[] = {{0, 53}, {127, 202}, {255, 236}};
constexpr CurvePoint kRed15[] = {{0, 0}, {131, 145}, {220, 186}, {255, 255}};
constexpr CurvePoint kGreen15[] = {{0, 32}, {134, 128}, {211, 212}, {255, 242}};
constexpr CurvePoint kBlue15[] = {{0, 102}, {145, 104}, {255, 255}};
constexpr CurvePoint kMaster15[] = {{0, 37}, {61, 98}, {110, 180}, {255, 255}};
constexpr CurvePoint kRed16[] = {{32, 59},   {64, 80},   {92, 111},  {128, 153}, {140, 169},
                                 {164, 201}, {192, 214}, {224, 215}, {240, 214}, {255, 212}};
constexpr CurvePoint kGreen16[] = {{34, 41},   {64, 51},   {92, 76},   {128, 112}, {140, 124},
                                   {164, 147}, {192, 180}, {224, 216}, {240, 236}, {255, 255}};
constexpr CurvePoint kBlue16[] = {{40, 46},   {64, 55},   {92, 83},   {128, 127}, {140, 144},
                                  {164, 174}, {192, 197}, {224, 199}, {240, 197}, {255, 198}};
constexpr CurvePoint kMaster16[] = {{0, 0}, {42, 59}, {255, 255}};
constexpr CurvePoint kRed17[] = {{0, 43},    {16, 67},   {32, 93},   {64, 149},  {92, 189},
                                 {128, 218}, {140, 226}, {164, 236}, {192, 245}, {255, 254}};
constexpr CurvePoint kGreen17[] = {{0, 36},    {16, 37},   {32, 45},   {64, 79},   {92, 110},
                                   {128, 146}, {140, 157}, {164, 170}, {192, 184}, {255, 195}};
constexpr CurvePoint kBlue17[] = {{0, 69},   {16, 69},   {32, 69},   {64, 70},   {92, 82},
                                  {128, 96}, {140, 102}, {164, 109}, {192, 117}, {255, 124}};
constexpr CurvePoint kRed18[] = {{0, 50},    {16, 51},   {32, 69},   {58, 85},   {92, 120},  {128, 170},
                                 {140, 186}, {167, 225}, {192, 245}, {225, 255}, {244, 255}, {255, 254}};
constexpr CurvePoint kGreen18[] = {{0, 0},     {16, 2},    {32, 18},   {64, 59},   {92, 116}, {128, 182},
                                   {167, 211}, {192, 227}, {224, 240}, {244, 247}, {255, 252}};
constexpr CurvePoint kBlue18[] = {{0, 48},    {16, 50},   {62, 77},   {92, 110},  {128, 144}, {140, 153},
                                  {167, 180}, {192, 192}, {224, 217}, {244, 225}, {255, 225}};
constexpr CurvePoint kRed19[] = {{0, 32},    {16, 33},   {32, 60},   {64, 121},  {92, 167},  {128, 203},
                                 {140, 209}, {164, 221}, {192, 233}, {224, 245}, {240, 252}, {255, 252}};
constexpr CurvePoint kGreen19[] = {{0, 1},     {16, 1},    {32, 15},   {64, 65},   {92, 129},  {128, 191},
                                   {140, 204}, {164, 216}, {192, 228}, {224, 243}, {240, 252}, {255, 252}};
constexpr CurvePoint kBlue19[] = {{0, 2},     {32, 11},   {64, 39},   {92, 91},   {128, 151}, {140, 170},
                                  {164, 197}, {192, 209}, {224, 222}, {240, 228}, {255, 228}};

// One preset's lists; a master left as {} is empty, which curvePresetTables takes as channel
// curves only.
struct CurvePreset {
  CurvePoints red, green, blue, master;
};

// Position in this array is the preset number taken by curvePresetTables and applyCurvePreset;
// presets 1, 3, 8, 9, 11, 13, 14, 15 and 16 have master lists.
const std::array<CurvePreset, kCurvePresetCount> kPresets = {{
    {kRed0, kGreen0, kBlue0, {}},           {kRed1, kGreen1, kBlue1, kMaster1},
    {kRed2, kGreen2, kBlue2, {}},           {kRed3, kGreen3, kBlue3, kMaster3},
    {kRed4, kGreen4, kBlue4, {}},           {kRed5, kGreen5, kBlue5, {}},
    {kRed6, kGreen6, kBlue6, {}},           {kRed7, kGreen7, kBlue7, {}},
    {kRed8, kGreen8, kBlue8, kMaster8},     {kRed9, kGreen9, kBlue9, kMaster9},
    {kRed10, kGreen10, kBlue10, {}},        {kRed11, kGreen11, kBlue11, kMaster11},
    {kRed12, kGreen12, kBlue12, {}},        {kRed13, kGreen13, kBlue13, kMaster13},
    {kRed14, kGreen14, kBlue14, kMaster14}, {kRed15, kGreen15, kBlue15, kMaster15},
    {kRed16, kGreen16, kBlue16, kMaster16}, {kRed17, kGreen17, kBlue17, {}},
    {kRed18, kGreen18, kBlue18, {}},        {kRed19, kGreen19, kBlue19, {}},
}};

}  // namespace

ChannelTables curvePresetTables(unsigned preset) {
  if (preset >= kCurvePresetCount) {
    ChannelTables identity;
    // The identity fill writes 768 entries as three runs of 0 to 255: entry 300 holds 300 % 256 =
    // 44.
    for (int i = 0; i < 768; ++i) identity[i] = static_cast<uint8_t>(i % 256);
    return identity;
  }
  const CurvePreset& p = kPresets[preset];
  // With no master list, only the three channel lists reach the table builder.
  if (p.master.empty()) return channelCurveTables(p.red, p.green, p.blue);
  return channelAndMasterCurveTables(p.red, p.green, p.blue, p.master);
}

void applyCurvePreset(FilterBitmap& bitmap, unsigned preset) {
  // Checked here too, so an out-of-range number builds and applies no tables at all rather than
  // identity tables.
  if (preset >= kCurvePresetCount) return;
  applyChannelTables(bitmap, curvePresetTables(preset));
}

}  // namespace quilt
