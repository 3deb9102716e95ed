// One page of the online photo grid against a slow photo server:
//   photo_grid_page serve    serves 20 thumbnails (75 x 75 JPEGs, /t/0.jpg ... /t/19.jpg), each answered
//                            100 ms after its request arrived; prints its address, then serves until its
//                            standard input closes
//   photo_grid_page grid     the same server in this process, and the grid showing its 20 photos; prints
//                            "grid SECONDS" (from the page asked for until every cell has its thumbnail) and
//                            "turn SECONDS" (the longest turn of the main loop meanwhile)
#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/loop_turns.h"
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

int serve() {
  auto server = slowServer();
  if (!server) return 1;
  std::printf("%s\n", server->baseURL().c_str());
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

int grid() {
  host::HeadlessHost host(2, 480);
  auto window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
  window->makeKeyAndVisible();
  auto server = slowServer();
  if (!server) return 1;
  std::vector<quilt::OnlinePhoto> photos;
  for (int i = 0; i < kPhotos; ++i) {
    const std::string url = server->baseURL() + "/t/" + std::to_string(i) + ".jpg";
    photos.push_back({url, url});
  }
  auto page = quilt::OnlinePhotoGrid::create(std::make_shared<quilt::PhotoListPages>(photos), "ALBUM");
  window->addSubview(page->view());
  host.runPending();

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
  std::fprintf(stderr, "usage: photo_grid_page serve | grid\n");
  return 2;
}
