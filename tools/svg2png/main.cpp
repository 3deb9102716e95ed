// svg2png: rasterises one SVG into name.png (1x) and name@2x.png in an output directory.
//   svg2png <art.svg> <output directory>
#include <cstdio>

#include "tools/svg2png/svg_raster.h"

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
