// One page of the online photo grid against a slow photo server:
//   photo_grid_page serve    serves 20 thumbnails (75 x 75 JPEGs, /t/0.jpg ... /t/19.jpg), each answered
//                            100 ms after its request arrived; prints its address, then serves until its
//                            standard input closes
//   photo_grid_page grid     the same server in this process, and the grid showing its 20 photos; prints
//                            "grid SECONDS" (from the page asked for until every cell has its thumbnail) and
//                            "turn SECONDS" (the longest turn of the main loop meanwhile)
//   photo_grid_page serve-big photo|plain
//                            a host that serves a whole 6000 x 4000 picture as each of the 20 thumbnails,
//                            answered at once: a photo-like JPEG (several megabytes) or a plain one (a sky,
//                            a few hundred kilobytes); prints its address, then serves until its standard
//                            input closes
//   photo_grid_page big ADDRESS
//                            the grid showing the 20 photos of such a host (in a process of its own, so that
//                            only the grid's memory and turns are counted); prints "grid SECONDS" (until
//                            every cell has ended its load, shown or not), "turn SECONDS", "shown N" (cells
//                            holding a picture), "resident MB" before the page and "peak MB" (the resident
//                            peak while it loads)
#include <cairo.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/loop_turns.h"
#include "platform/core/memory_stats.h"
#include "platform/core/run_loop.h"
#include "platform/core/thread.h"
#include "platform/graphics/image_codecs.h"
#include "platform/host/headless/headless_host.h"
#include "platform/net/loopback_http_server.h"
#include "platform/ui/window.h"
#include "share/photohosts/online_photo_grid.h"
#include "share/photohosts/photo_list_pages.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPhotos = 20;
constexpr double kAnswerDelay = 0.1;

std::vector<uint8_t> thumbnailBytes() {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 75, 75);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.2, 0.5, 0.8);
  cairo_paint(cr);
  cairo_destroy(cr);
  const auto image = gfx::Image::fromSurface(surface);
  cairo_surface_destroy(surface);
  auto bytes = gfx::encodeJPEG(*image, 0.9);
  return bytes ? *bytes : std::vector<uint8_t>{};
}

// Answers every request 100 ms after it arrived (in real time, whatever clock the loop keeps).
std::unique_ptr<net::LoopbackHttpServer> slowServer() {
  const auto body = std::make_shared<std::vector<uint8_t>>(thumbnailBytes());
  return net::LoopbackHttpServer::start(
      [body](const net::HttpServerRequest&, net::LoopbackHttpServer::Responder respond) {
        core::detachThread("slow answer", [body, respond] {
          std::this_thread::sleep_for(std::chrono::duration<double>(kAnswerDelay));
          core::RunLoop::main().post([body, respond] {
            net::HttpServerResponse response;
            response.headers.emplace_back("Content-Type", "image/jpeg");
            response.body = *body;
            respond(response);
          });
        });
      });
}

// The grid of the server's 20 photos on screen, its first page not yet asked for.
std::shared_ptr<quilt::OnlinePhotoGrid> gridOnScreen(host::HeadlessHost& host, ui::Window& window,
                                                     const std::string& baseURL) {
  std::vector<quilt::OnlinePhoto> photos;
  for (int i = 0; i < kPhotos; ++i) {
    const std::string url = baseURL + "/t/" + std::to_string(i) + ".jpg";
    photos.push_back({url, url});
  }
  auto page = quilt::OnlinePhotoGrid::create(std::make_shared<quilt::PhotoListPages>(photos), "ALBUM");
  window.addSubview(page->view());
  host.runPending();
  return page;
}

// A 6000 x 4000 picture as a camera writes it: texture at several scales and grain everywhere (several
// megabytes), or a plain sky fading from blue to white (a few hundred kilobytes).
std::vector<uint8_t> bigPicture(bool photoLike) {
  constexpr int kWidth = 6000, kHeight = 4000;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  uint32_t noise = 12345;
  for (int y = 0; y < kHeight; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    const double sky = static_cast<double>(y) / kHeight;
    for (int x = 0; x < kWidth; ++x) {
      double texture = 0;
      if (photoLike) {
        noise = noise * 1664525u + 1013904223u;
        texture = 40 * std::sin(x * 0.013) * std::cos(y * 0.017) + 25 * std::sin((x + y) * 0.11) +
                  static_cast<double>(noise >> 27) - 16;
      }
      const auto channel = [&](double base) {
        return static_cast<uint32_t>(std::clamp(base + texture, 0.0, 255.0));
      };
      row[x] = channel(90 + 160 * sky) << 16 | channel(140 + 110 * sky) << 8 | channel(230 + 25 * sky);
    }
  }
  cairo_surface_mark_dirty(surface);
  const auto image = gfx::Image::fromSurface(surface);
  cairo_surface_destroy(surface);
  auto bytes = gfx::encodeJPEG(*image, 0.9);
  return bytes ? *bytes : std::vector<uint8_t>{};
}

// Serves until the standard input closes.
int serveUntilInputCloses(const net::LoopbackHttpServer& server) {
  std::printf("%s\n", server.baseURL().c_str());
  std::fflush(stdout);
  bool open = true;
  core::detachThread("stdin watch", [&open] {
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    core::RunLoop::main().post([&open] { open = false; });
  });
  core::RunLoop::main().runUntil([&] { return !open; }, 3600);
  return 0;
}

int serveBig(bool photoLike) {
  const auto body = std::make_shared<std::vector<uint8_t>>(bigPicture(photoLike));
  auto server = net::LoopbackHttpServer::start(
      [body](const net::HttpServerRequest&, net::LoopbackHttpServer::Responder respond) {
        net::HttpServerResponse response;
        response.headers.emplace_back("Content-Type", "image/jpeg");
        response.body = *body;
        respond(response);
      });
  if (!server || body->empty()) return 1;
  return serveUntilInputCloses(*server);
}

int big(const std::string& baseURL) {
  host::HeadlessHost host(2, 480);
  auto window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
  window->makeKeyAndVisible();
  const auto page = gridOnScreen(host, *window, baseURL);
  malloc_trim(0);
  core::restartResidentPeak();
  const auto before = core::readProcessMemory();

  core::resetLongestMainLoopTurn();
  const Clock::time_point start = Clock::now();
  page->searchPhoto();
  const auto ended = [&] {
    if (page->loading()) return false;
    return std::none_of(page->cells().begin(), page->cells().end(),
                        [](const auto& cell) { return cell->isLoading(); });
  };
  if (!core::RunLoop::main().runUntil(ended, 600)) return 1;
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double turn = core::longestMainLoopTurnSeconds();
  const auto after = core::readProcessMemory();
  const auto shown = std::count_if(page->cells().begin(), page->cells().end(),
                                   [](const auto& cell) { return cell->_imgView()->image() != nullptr; });
  std::printf("grid %.4f\nturn %.4f\nshown %td\n", seconds, turn, shown);
  if (before && after)
    std::printf("resident %.1f\npeak %.1f\n", before->resident / 1048576.0, after->residentPeak / 1048576.0);
  return 0;
}

int serve() {
  auto server = slowServer();
  if (!server) return 1;
  return serveUntilInputCloses(*server);
}

int grid() {
  host::HeadlessHost host(2, 480);
  auto window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
  window->makeKeyAndVisible();
  auto server = slowServer();
  if (!server) return 1;
  const auto page = gridOnScreen(host, *window, server->baseURL());

  core::resetLongestMainLoopTurn();
  const Clock::time_point start = Clock::now();
  page->searchPhoto();
  const auto shown = [&] {
    if (page->loading()) return false;
    for (const auto& cell : page->cells())
      if (!cell->_imgView()->image()) return false;
    return true;
  };
  if (!core::RunLoop::main().runUntil(shown, 60)) return 1;
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("grid %.4f\nturn %.4f\n", seconds, core::longestMainLoopTurnSeconds());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 2 ? argv[1] : "";
  if (mode == "serve") return serve();
  if (mode == "grid") return grid();
  if (argc == 3 && std::string(argv[1]) == "serve-big") return serveBig(std::string(argv[2]) == "photo");
  if (argc == 3 && std::string(argv[1]) == "big") return big(argv[2]);
  std::fprintf(stderr, "usage: photo_grid_page serve | grid | serve-big photo|plain | big ADDRESS\n");
  return 2;
}
