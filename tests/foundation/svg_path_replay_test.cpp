// Replays the path reader's fuzz corpus (hostile and malformed path data) through the fuzz entry point,
// so the GCC build checks the same inputs under the sanitizers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/svg_path_fuzz.cpp"  // NOLINT: the entry point itself, compiled into this test

namespace {

TEST(SvgPathFuzzCorpus, EveryInputFinishes) {
  const std::filesystem::path corpus = std::filesystem::path(QUILT_SOURCE_DIR) / "tests/fuzz/svg_path_corpus";
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    ++replayed;
  }
  EXPECT_GE(replayed, 16);
}

}  // namespace
