/*
 * Tests encodeEffect and decodeEffect, which store an effect and its sub-effect as names under two
 * caller-chosen keys of a keyed archive and read them back. readBack writes raw strings under the
 * keys to mimic archives that were not made by encodeEffect. The cases cover a full round trip,
 * unknown names, a missing key, a value of the wrong type and out-of-range values, which write
 * nothing.
 */
#include "foundation/effect_archive.h"

#include <gtest/gtest.h>

#include "foundation/enum_names.h"
#include "tests/foundation/enum_test_support.h"

namespace {

using namespace quilt;

// Writes the given strings under "fx" and "sub" (either may be left out) and reads the effect back.
std::pair<PhotoEffect, int> readBack(const char* effect, const char* sub) {
  core::KeyedArchiver archiver;
  if (effect) archiver.encodeString("fx", effect);
  if (sub) archiver.encodeString("sub", sub);
  auto data = archiver.archivedData();
  EXPECT_TRUE(data);
  auto unarchiver = core::KeyedUnarchiver::open(*data);
  EXPECT_TRUE(unarchiver);
  // Sentinel values show that decoding sets both outputs, even when it reads nothing.
  PhotoEffect e = static_cast<PhotoEffect>(-7);
  int s = -7;
  decodeEffect(*unarchiver, e, s, "fx", "sub");
  return {e, s};
}

TEST(EffectArchive, RoundTripOfEveryEffect) {
  for (PhotoEffect effect : allEnumValues<PhotoEffect>()) {
    // Sub-effect indexes 0, 1, 6 and 15 fall inside some effects' tables and outside others, so
    // both outcomes are reached.
    for (int sub : {0, 1, 6, 15}) {
      core::KeyedArchiver archiver;
      encodeEffect(archiver, effect, sub, "effectType", "subEffectType");
      auto unarchiver = core::KeyedUnarchiver::open(*archiver.archivedData());
      ASSERT_TRUE(unarchiver);
      PhotoEffect e = static_cast<PhotoEffect>(-1);
      int s = -1;
      testing::internal::CaptureStderr();
      decodeEffect(*unarchiver, e, s, "effectType", "subEffectType");
      testing::internal::GetCapturedStderr();
      // A sub-effect the effect does not have is not written, so the whole effect reads back as none.
      const bool exists = sub < static_cast<int>(kSubEffectNames[effect].count);
      EXPECT_EQ(e, exists ? effect : PhotoEffect::None) << effect << "," << sub;
      EXPECT_EQ(s, exists ? sub : 0) << effect << "," << sub;
    }
  }
}

TEST(EffectArchive, NamesFromOlderOrForeignArchives) {
  EXPECT_EQ(readBack("Sepia", "Expose"), std::make_pair(PhotoEffect::Sepia, 1));
  EXPECT_EQ(readBack("Poster", "Type3"), std::make_pair(PhotoEffect::Poster, 2));
  testing::internal::CaptureStderr();
  EXPECT_EQ(readBack("Blur", "none"), std::make_pair(PhotoEffect::None, 0));
  const std::string log = testing::internal::GetCapturedStderr();
  // The log names the unknown effect and the table size, 31, the number of effects.
  EXPECT_NE(log.find("nameToIndex Blur of 31 failed"), std::string::npos) << log;
  // Without a sub-effect key, even a known effect reads back as none.
  EXPECT_EQ(readBack("Sepia", nullptr), std::make_pair(PhotoEffect::None, 0));
  EXPECT_EQ(readBack(nullptr, nullptr), std::make_pair(PhotoEffect::None, 0));
  testing::internal::CaptureStderr();
  // An unknown sub-effect name keeps the known effect and falls back to sub-effect 0.
  EXPECT_EQ(readBack("Tint", "Orange"), std::make_pair(PhotoEffect::Tint, 0));
  testing::internal::GetCapturedStderr();
}

TEST(EffectArchive, MistypedValuesReadAsMissing) {
  core::KeyedArchiver archiver;
  // An integer where a name is expected reads as a missing key, so the result is none and 0.
  archiver.encodeInt("fx", 28);
  archiver.encodeString("sub", "Expose");
  auto unarchiver = core::KeyedUnarchiver::open(*archiver.archivedData());
  ASSERT_TRUE(unarchiver);
  PhotoEffect e = static_cast<PhotoEffect>(-1);
  int s = -1;
  testing::internal::CaptureStderr();
  decodeEffect(*unarchiver, e, s, "fx", "sub");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(e, PhotoEffect::None);
  EXPECT_EQ(s, 0);
}

TEST(EffectArchive, ValuesWithoutNamesWriteNothing) {
  core::KeyedArchiver archiver;
  // 31 is one past the last effect, and -1 is below the first; neither has a name, so none of the
  // keys is written.
  encodeEffect(archiver, static_cast<PhotoEffect>(31), 0, "fx", "sub");
  encodeEffect(archiver, static_cast<PhotoEffect>(-1), -1, "fx2", "sub2");
  auto unarchiver = core::KeyedUnarchiver::open(*archiver.archivedData());
  ASSERT_TRUE(unarchiver);
  EXPECT_FALSE(unarchiver->containsValueForKey("fx"));
  EXPECT_FALSE(unarchiver->containsValueForKey("sub"));
  EXPECT_FALSE(unarchiver->containsValueForKey("fx2"));
}

}  // namespace
