// make_patterns: draws every background pattern tile the application names and writes it into a bundle
// folder under its bundle path ("PAT/Dots/002.pat", "PATT/Plaid/a02.png"). The ".pat" files are PNG data.
//   make_patterns <bundle folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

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
  bool ok = true;
  for (const std::string& name : art::patternNames()) ok = writeTile(argv[1], name) && ok;
  return ok ? 0 : 1;
}
