// decode_jobs: one decoding job per call, for timing beside other tools (see bench/compare_decode.sh).
//   decode_jobs make-photo <photo.jpg>           writes the 12-megapixel test photo
//   decode_jobs working <photo.jpg> <out.jpg>    longer edge 3264, upright, JPEG 0.95
//   decode_jobs thumbnail <photo.jpg> <out.jpg>  150 points at scale 2 (300 pixels), JPEG 0.9
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/decode/decode_jobs.h"
#include "bench/decode/test_photo.h"

namespace {

bool writeFile(const char* path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

int usage() {
  std::fprintf(stderr,
               "usage: decode_jobs make-photo <photo.jpg> | working|thumbnail <photo.jpg> <out.jpg>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string job = argv[1];
  if (job == "make-photo") return writeFile(argv[2], bench_photo::makeCameraPhoto()) ? 0 : 1;
  if (argc != 4 || (job != "working" && job != "thumbnail")) return usage();
  std::ifstream in(argv[2], std::ios::binary);
  const std::vector<uint8_t> photo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto out = job == "working" ? bench_jobs::workingImage(photo) : bench_jobs::thumbnail(photo);
  if (!out) {
    std::fprintf(stderr, "decode_jobs: %s\n", out.error().c_str());
    return 1;
  }
  return writeFile(argv[3], *out) ? 0 : 1;
}
