#include "platform/crypto/random_bytes.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(RandomBytes, GivesTheCountAskedAndDifferentBytesEachTime) {
  EXPECT_TRUE(crypto::randomBytes(0).empty());
  std::set<std::vector<uint8_t>> seen;
  for (int i = 0; i < 50; ++i) {
    const auto bytes = crypto::randomBytes(16);
    ASSERT_EQ(bytes.size(), 16u);
    seen.insert(bytes);
  }
  EXPECT_EQ(seen.size(), 50u);
}

}  // namespace
