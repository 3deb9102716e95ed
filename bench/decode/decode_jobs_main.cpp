// decode_jobs: one decoding job per call, for timing beside other tools (see bench/compare_decode.sh).
//   decode_jobs make-photo scene|texture <photo.jpg> [progressive]
//                                                       writes a 12-megapixel test photo (progressive:
//                                                       the same coefficients in progressive scans)
//   decode_jobs working <photo.jpg> <out.jpg>           longer edge 3264, upright, JPEG 0.95
//   decode_jobs thumbnail <photo.jpg> <out.jpg>         150 points at scale 2 (300 pixels), JPEG 0.9
//   decode_jobs import <photo.jpg> <out.jpg> <thumb.png>  the tray's import: working copy and thumbnail
//   decode_jobs --time <job> ...                        the job, then "ms <time>": the job alone, timed
//                                                       inside the process (reading the file to writing)
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/decode/decode_jobs.h"
#include "bench/decode/test_photo.h"
#include "platform/graphics/image_codecs.h"

namespace {

// Written as the other tools write theirs: no flush to the disk, which would time the disk.
bool write(const char* path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "decode_jobs: cannot write %s\n", path);
    return false;
  }
  return true;
}

int usage() {
  std::fprintf(stderr,
               "usage: decode_jobs make-photo scene|texture <photo.jpg> [progressive]\n"
               "       decode_jobs [--time] working|thumbnail <photo.jpg> <out.jpg>\n"
               "       decode_jobs [--time] import <photo.jpg> <out.jpg> <thumbnail.png>\n");
  return 2;
}

int fail(const std::string& error) {
  std::fprintf(stderr, "decode_jobs: %s\n", error.c_str());
  return 1;
}

int runJob(int argc, char** argv) {
  if (argc < 4) return usage();
  const std::string job = argv[1];
  if (job == "make-photo") {
    const std::string kind = argv[2];
    const bool progressive = argc == 5 && std::string(argv[4]) == "progressive";
    if ((kind != "scene" && kind != "texture") || (argc == 5 && !progressive) || argc > 5) return usage();
    std::vector<uint8_t> photo =
        bench_photo::makeCameraPhoto(kind == "scene" ? bench_photo::Kind::Scene : bench_photo::Kind::Texture);
    if (progressive) photo = bench_photo::progressiveCopy(photo);
    return write(argv[3], photo) ? 0 : 1;
  }
  if (job == "import" && argc == 5) {
    auto imported = bench_jobs::import(argv[2]);
    if (!imported) return fail(imported.error());
    auto thumbnail = gfx::encodePNG(*imported->thumbnail);
    if (!thumbnail) return fail(thumbnail.error());
    return write(argv[3], imported->workingJpeg) && write(argv[4], *thumbnail) ? 0 : 1;
  }
  if (argc != 4 || (job != "working" && job != "thumbnail")) return usage();
  auto out = job == "working" ? bench_jobs::workingImage(argv[2]) : bench_jobs::thumbnail(argv[2]);
  if (!out) return fail(out.error());
  return write(argv[3], *out) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--time") {
    const auto start = std::chrono::steady_clock::now();
    const int rc = runJob(argc - 1, argv + 1);
    std::printf("ms %.3f\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    return rc;
  }
  return runJob(argc, argv);
}
