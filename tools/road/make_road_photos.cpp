// Fills a Pictures folder for scripts/road: two albums of landscape photos drawn from the sample works'
// scene recipes, and one extra photo (outside the albums) for the clipboard step.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/files.h"
#include "platform/graphics/image_codecs.h"
#include "tools/sample_works/sample_photos.h"

namespace fs = std::filesystem;
using sample_works::Scene;

namespace {

bool writeScene(const fs::path& file, Scene scene, unsigned seed, bool png) {
  auto image = sample_works::drawScene(scene, seed, 1200, 900);
  auto bytes = png ? gfx::encodePNG(*image) : gfx::encodeJPEG(*image, 0.9);
  const core::IoStatus written = bytes ? core::writeFileAtomically(file.string(), *bytes)
                                       : core::IoStatus(tl::make_unexpected(bytes.error()));
  if (!written) std::fprintf(stderr, "make_road_photos: %s: %s\n", file.c_str(), written.error().c_str());
  return written.has_value();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_road_photos PICTURES_DIR CLIPBOARD_PNG\n");
    return 2;
  }
  const fs::path pictures = argv[1];
  struct Photo {
    const char* album;
    const char* name;
    Scene scene;
  };
  const Photo photos[] = {
      {"Holidays", "seaside.jpg", Scene::Seaside}, {"Holidays", "mountains.jpg", Scene::Mountains},
      {"Holidays", "sunset.jpg", Scene::Sunset},   {"Holidays", "city.jpg", Scene::City},
      {"Garden", "meadow.jpg", Scene::Meadow},     {"Garden", "garden.jpg", Scene::Garden},
  };
  unsigned seed = 11;
  for (const Photo& photo : photos) {
    fs::create_directories(pictures / photo.album);
    if (!writeScene(pictures / photo.album / photo.name, photo.scene, seed += 17, false)) return 1;
  }
  return writeScene(argv[2], Scene::Garden, 5, true) ? 0 : 1;
}
