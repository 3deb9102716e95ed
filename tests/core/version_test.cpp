/*
 * Checks that version strings compare component by component as numbers, and that swapping the
 * arguments flips the sign of the result.
 */
#include "platform/core/version.h"

#include <gtest/gtest.h>

namespace {

struct VersionCase {
  const char* a;
  const char* b;
  int sign;
};

TEST(Version, ComparesComponentsAsNumbers) {
  const VersionCase cases[] = {
      {"10.0", "4.0", 1}, {"1.10", "1.9", 1}, {"4.0", "4.0", 0},   {"4", "4.0.0", 0},
      {"6.1", "6.0", 1},  {"5.1.1", "6.0", -1}, {"", "0", 0},      {"3.2b", "3.2", 0},
      {"1.0.0.1", "1.0.0.0", 1}, {"99999999999999999999999", "1", 1},
  };
  for (const auto& c : cases) {
    const int got = core::compareVersions(c.a, c.b);
    // Only the sign counts: (got > 0) - (got < 0) maps any result to -1, 0 or 1; e.g. "4" equals
    // "4.0.0", and "3.2b" equals "3.2".
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
    const int back = core::compareVersions(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
  }
}

}  // namespace
