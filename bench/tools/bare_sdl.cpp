// The floor a game's start-up is measured against: SDL with the same video driver creates a
// window and a renderer, presents one cleared frame and exits.
#include <SDL.h>

#include <cstring>

int main(int argc, char** argv) {
  bool headless = argc > 1 && std::strcmp(argv[1], "--headless") == 0;
  if (headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // as the game does headless
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("bare", 0, 0, 1280, 720, headless ? SDL_WINDOW_HIDDEN : 0);
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, headless ? SDL_RENDERER_SOFTWARE : 0);
  SDL_SetRenderDrawColor(r, 20, 20, 20, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
