// library_picker_open make FOLDER COUNT   writes COUNT camera-like JPEGs (1600 x 1200, EXIF-free, grain
//                                         and shapes) named P0000.jpg ... into FOLDER, oldest first
// library_picker_open make-camera FOLDER COUNT [progressive]
//                                         writes COUNT 12-megapixel camera photos (the decode benches'
//                                         scene and texture photos in turn, EXIF orientation 6; progressive:
//                                         the same coefficients in progressive scans), oldest first
// library_picker_open open FOLDER         opens FOLDER's album in the library picker on the headless screen
//                                         (scale 2, 480 points) and prints two lines of seconds:
//                                           first <time until every thumbnail on the first screen shows>
//                                           first_at <that moment, in nanoseconds of the system clock,
//                                                     for a whole-process time from outside>
//                                           all   <time until every thumbnail has shown, scrolling a
//                                                  screen at a time once the one before is complete>
// FOLDER's parent is the library, FOLDER one of its albums.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>

#include "bench/decode/test_photo.h"
#include "foundation/app_state.h"
#include "platform/core/run_loop.h"
#include "platform/graphics/image_codecs.h"
#include "platform/host/headless/headless_host.h"
#include "platform/media/photo_library.h"
#include "platform/ui/window.h"
#include "tray/sources/asset_photo_picker_controller.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int makePhotos(const fs::path& folder, int count) {
  fs::create_directories(folder);
  const auto base = fs::file_time_type::clock::now() - std::chrono::hours(24 * 30);
  for (int i = 0; i < count; ++i) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1600, 1200);
    cairo_t* cr = cairo_create(surface);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 1200);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.3 + 0.5 * ((i * 37) % 100) / 100.0, 0.6, 0.9);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.2, 0.5 + 0.4 * ((i * 53) % 100) / 100.0, 0.3);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    for (int shape = 0; shape < 12; ++shape) {
      cairo_set_source_rgba(cr, ((i + shape) * 29 % 100) / 100.0, (shape * 71 % 100) / 100.0, 0.4, 0.7);
      cairo_arc(cr, (i * 97 + shape * 311) % 1600, (i * 41 + shape * 173) % 1200, 60 + shape * 15, 0,
                2 * M_PI);
      cairo_fill(cr);
    }
    cairo_destroy(cr);
    // Sensor-like grain, so the files are as costly to decode as photos.
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned seed = static_cast<unsigned>(i) * 2654435761u + 1;
    for (int y = 0; y < 1200; ++y)
      for (int x = 0; x < 1600 * 4; ++x) {
        if (x % 4 == 3) continue;
        seed = seed * 1103515245u + 12345u;
        const int v = pixels[y * stride + x] + static_cast<int>((seed >> 16) % 17) - 8;
        pixels[y * stride + x] = static_cast<unsigned char>(std::clamp(v, 0, 255));
      }
    cairo_surface_mark_dirty(surface);
    auto image = gfx::Image::fromSurface(surface, 1, gfx::Orientation::Up);
    cairo_surface_destroy(surface);
    auto bytes = gfx::encodeJPEG(*image, 0.9);
    if (!bytes) return 1;
    char name[32];
    std::snprintf(name, sizeof name, "P%04d.jpg", i);
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    fs::last_write_time(path, base + std::chrono::minutes(i));
  }
  return 0;
}

int makeCameraPhotos(const fs::path& folder, int count, bool progressive) {
  fs::create_directories(folder);
  const auto base = fs::file_time_type::clock::now() - std::chrono::hours(24 * 30);
  std::vector<uint8_t> photos[2] = {bench_photo::makeCameraPhoto(bench_photo::Kind::Scene),
                                    bench_photo::makeCameraPhoto(bench_photo::Kind::Texture)};
  if (progressive)
    for (auto& photo : photos) photo = bench_photo::progressiveCopy(photo);
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "P%04d.jpg", i);
    const fs::path path = folder / name;
    const auto& bytes = photos[i % 2];
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    fs::last_write_time(path, base + std::chrono::minutes(i));
  }
  return 0;
}

// Whether every thumbnail of the rows on screen shows.
bool screenComplete(const quilt::AssetPhotoSelectController& grid) {
  for (const auto& cell : grid.tableView()->visibleCells())
    if (auto row = std::dynamic_pointer_cast<quilt::AssetCell>(cell))
      for (const auto& button : row->buttons())
        if (!button->imageForState(ui::ControlStateNormal)) return false;
  return true;
}

int openAlbum(const fs::path& folder) {
  host::HeadlessHost host(2, 480);
  quilt::AppState state;
  state.deviceMemoryLevel = 3;
  state.retinaDisplay = true;
  quilt::ScopedAppState installed(state);
  auto window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
  window->makeKeyAndVisible();
  auto root = std::make_shared<ui::ViewController>();
  window->setRootViewController(root);
  host.runPending();

  const Clock::time_point start = Clock::now();
  auto picker = quilt::AssetPhotoPickerController::init();
  picker->setLibrary(std::make_shared<media::PhotoLibrary>(folder.parent_path().string(), "none"));
  picker->setInitialAndLastAlbumPID(folder.filename().string());
  root->presentViewController(picker, false);
  auto grid = [&] {
    return std::dynamic_pointer_cast<quilt::AssetPhotoSelectController>(picker->topViewController());
  };
  auto& loop = core::RunLoop::main();
  if (!loop.runUntil([&] { return grid() && grid()->reloadCount() > 0 && screenComplete(*grid()); }, 120))
    return 1;
  const double first = std::chrono::duration<double>(Clock::now() - start).count();
  const auto firstAt = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::system_clock::now().time_since_epoch());

  // The album opens at its end; scroll up a screen at a time once the screen on view is complete.
  auto table = grid()->tableView();
  for (double offset = table->contentOffset().y; offset > 0;) {
    offset = std::max(0.0, offset - table->bounds().height());
    table->setContentOffset({0, offset});
    if (!loop.runUntil([&] { return screenComplete(*grid()); }, 120)) return 1;
  }
  const double all = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("first %.4f\nfirst_at %lld\nall %.4f\nphotos %zu\n", first,
              static_cast<long long>(firstAt.count()), all, grid()->assets().size());
  root->dismissViewController(false);
  host.runPending();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "make") return makePhotos(argv[2], std::atoi(argv[3]));
  if ((argc == 4 || argc == 5) && std::string(argv[1]) == "make-camera")
    return makeCameraPhotos(argv[2], std::atoi(argv[3]), argc == 5 && std::string(argv[4]) == "progressive");
  if (argc == 3 && std::string(argv[1]) == "open") return openAlbum(fs::absolute(argv[2]));
  std::fprintf(stderr,
               "usage: library_picker_open make FOLDER COUNT | make-camera FOLDER COUNT [progressive] | open "
               "FOLDER\n");
  return 2;
}
