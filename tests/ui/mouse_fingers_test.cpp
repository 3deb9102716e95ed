// The window's input mapping: the mouse as one finger or as a mirrored pair, and input-method cursors.
#include <gtest/gtest.h>

#include "platform/host/sdl/mouse_fingers.h"
#include "platform/host/sdl/utf8_offsets.h"

namespace {

using gfx::Point;
using host::MouseFingers;

std::string describe(const std::vector<ui::TouchInput>& changes) {
  static const char* phases[] = {"began", "moved", "stationary", "ended", "cancelled"};
  std::string s;
  for (const auto& c : changes) {
    char text[64];
    std::snprintf(text, sizeof text, "%s%d %s %g,%g", s.empty() ? "" : "; ", c.finger,
                  phases[static_cast<int>(c.phase)], c.location.x, c.location.y);
    s += text;
  }
  return s;
}

TEST(MouseFingers, PlainDragIsOneFinger) {
  MouseFingers m;
  EXPECT_EQ(describe(m.move({1, 1})), "");  // no button: nothing
  EXPECT_EQ(describe(m.press({10, 10}, false)), "0 began 10,10");
  EXPECT_EQ(describe(m.press({11, 11}, false)), "");  // already down
  EXPECT_EQ(describe(m.move({30, 10})), "0 moved 30,10");
  EXPECT_EQ(describe(m.release({30, 12})), "0 ended 30,12");
  EXPECT_FALSE(m.isDown());
  EXPECT_EQ(describe(m.release({30, 12})), "");
}

TEST(MouseFingers, ControlDragMirrorsASecondFingerOnceTheyAreApart) {
  MouseFingers m;
  EXPECT_EQ(describe(m.press({100, 100}, true)), "0 began 100,100");
  EXPECT_EQ(describe(m.move({102, 100})), "0 moved 102,100");  // closer than the threshold: alone
  EXPECT_EQ(describe(m.move({110, 100})), "0 moved 110,100; 1 began 90,100");
  EXPECT_EQ(describe(m.move({100, 120})), "0 moved 100,120; 1 moved 100,80");  // turned a quarter
  EXPECT_EQ(describe(m.release({100, 130})), "0 ended 100,130; 1 ended 100,70");
  // A short control-click never brings the second finger down.
  m.press({50, 50}, true);
  EXPECT_EQ(describe(m.release({51, 50})), "0 ended 51,50");
}

}  // namespace

namespace {

TEST(InputMethodCursor, CharacterIndexBecomesByteOffset) {
  const char* text = "a\xC3\xA9 \xE3\x81\x8B!";  // a, e-acute (2 bytes), space, ka (3 bytes), !
  const struct {
    int characters;
    int bytes;
  } cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 7}, {5, 8}, {9, 8}, {-1, 8}};
  for (const auto& c : cases)
    EXPECT_EQ(host::byteOffsetOfCharacter(text, c.characters), c.bytes) << c.characters;
  EXPECT_EQ(host::byteOffsetOfCharacter("", 0), 0);
}

}  // namespace
