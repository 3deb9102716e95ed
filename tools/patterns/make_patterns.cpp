// make_patterns: draws every background pattern tile the application names and writes it into a bundle
// folder under its bundle path ("PAT/Dots/002.pat", "PATT/Plaid/a02.png"). The ".pat" files are PNG data.
//   make_patterns <bundle folder>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/image_codecs.h"
#include "tools/patterns/pattern_names.h"
#include "tools/patterns/pattern_tiles.h"

namespace {

bool writeTile(const std::filesystem::path& bundle, const std::string& name) {
  auto tile = art::drawPatternTile(name);
  if (!tile) {
    std::fprintf(stderr, "make_patterns: %s\n", tile.error().c_str());
    return false;
  }
  auto png = gfx::encodePNG(**tile);
  if (!png) {
    std::fprintf(stderr, "make_patterns: %s: %s\n", name.c_str(), png.error().c_str());
    return false;
  }
  const std::filesystem::path path = bundle / name;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  if (!out) {
    std::fprintf(stderr, "make_patterns: %s cannot be written\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_patterns <bundle folder>\n");
    return 2;
  }
  // Tiles are large and independent: drawn on every core, each worker taking the next name.
  const std::set<std::string> names = art::patternNames();
  const std::vector<std::string> queue(names.begin(), names.end());
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < workers; ++i)
    threads.emplace_back([&] {
      for (size_t at = next++; at < queue.size(); at = next++)
        if (!writeTile(argv[1], queue[at])) ok = false;
    });
  for (std::thread& thread : threads) thread.join();
  return ok ? 0 : 1;
}
