// svg2png: rasterises one SVG into name.png (1x) and name@2x.png in an output directory.
//   svg2png <art.svg> <output directory>
#include <cstdio>

#include "platform/core/sanitizers.h"
#include "tools/svg2png/svg_raster.h"

#if defined(QUILT_ADDRESS_SANITIZER)
// Art with text is laid out by fontconfig, whose caches live until the process ends and are never freed
// (as in the text layer of the application, platform/graphics/text_layout.cpp).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: svg2png <art.svg> <output directory>\n");
    return 2;
  }
  auto written = art::writeBundlePngs(argv[1], argv[2]);
  if (!written) {
    std::fprintf(stderr, "svg2png: %s\n", written.error().c_str());
    return 1;
  }
  return 0;
}
