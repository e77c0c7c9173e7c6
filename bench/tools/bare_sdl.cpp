// The floors the game is measured against.
//   bare_sdl [--headless]      SDL with the same video driver creates a window and a renderer,
//                              presents one cleared frame and exits (start-up).
//   bare_sdl --loop FPS        a window that clears and presents FPS times a second, paced as the
//                              engine paces itself, on the renderer the game asks for (idle CPU).
#include <SDL.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  bool headless = argc > 1 && std::strcmp(argv[1], "--headless") == 0;
  int loopFps = argc > 2 && std::strcmp(argv[1], "--loop") == 0 ? std::atoi(argv[2]) : 0;
  if (headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // as the game does headless
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  Uint32 windowFlags = headless ? SDL_WINDOW_HIDDEN : loopFps > 0 ? SDL_WINDOW_RESIZABLE : 0;
  SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, windowFlags);
  SDL_Renderer* r = SDL_CreateRenderer(w, -1,
                                       headless      ? SDL_RENDERER_SOFTWARE
                                       : loopFps > 0 ? SDL_RENDERER_ACCELERATED
                                                     : 0);
  if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);  // as the game falls back
  if (loopFps > 0) {
    SDL_RenderSetLogicalSize(r, 1280, 720);
    Uint64 freq = SDL_GetPerformanceFrequency();
    for (bool quit = false; !quit;) {
      Uint64 start = SDL_GetPerformanceCounter();
      SDL_Event ev;
      while (SDL_PollEvent(&ev))
        if (ev.type == SDL_QUIT) quit = true;
      SDL_SetRenderDrawColor(r, 20, 20, 20, 255);
      SDL_RenderClear(r);
      SDL_RenderPresent(r);
      float spent = float(SDL_GetPerformanceCounter() - start) / float(freq), budget = 1.0f / float(loopFps);
      if (budget > spent) SDL_Delay(Uint32((budget - spent) * 1000.f));
    }
  } else {
    SDL_SetRenderDrawColor(r, 20, 20, 20, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
