// svg2png: rasterises SVGs into name.png (1x) and name@2x.png each, in an output directory.
//   svg2png <output directory> <art.svg>...
#include <cstdio>

#include "tools/svg2png/svg_raster.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: svg2png <output directory> <art.svg>...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    auto written = art::writeBundlePngs(argv[i], argv[1]);
    if (!written) {
      std::fprintf(stderr, "svg2png: %s: %s\n", argv[i], written.error().c_str());
      return 1;
    }
  }
  return 0;
}
