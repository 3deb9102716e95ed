// minimal_window: opens an SDL window of the application's size at scale 2 (640 x 960 pixels), presents
// one frame of a streaming texture as the application's window does, writes "first frame <nanoseconds
// since the epoch>" as `quiltorama --exit-after-first-frame` does, and ends: the floor the application's
// start is measured against.
#include <SDL.h>

#include <cstdio>
#include <ctime>
#include <vector>

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "minimal_window: %s\n", SDL_GetError());
    return 1;
  }
  const int width = 640, height = 960;
  SDL_Window* window =
      SDL_CreateWindow("Quiltorama", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer && window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                      SDL_TEXTUREACCESS_STREAMING, width, height)
                                  : nullptr;
  if (!texture) {
    std::fprintf(stderr, "minimal_window: %s\n", SDL_GetError());
    return 1;
  }
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0xFFFAF7F0u);
  SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::printf("first frame %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
