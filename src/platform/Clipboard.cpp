/*
 * Copies the clipboard text out of SDL, unless a fixed text stands in for it.
 */
#include "platform/Clipboard.h"

#include <SDL.h>

namespace platform {
namespace {
std::optional<std::string> g_fixed;
}

std::string GetClipboardText() {
  if (g_fixed) return *g_fixed;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText()) return {};
  char* text = SDL_GetClipboardText();
  if (!text) return {};
  std::string out(text);
  // SDL allocated the text, so SDL has to free it.
  SDL_free(text);
  return out;
}

void SetClipboardTextForTests(std::optional<std::string> text) { g_fixed = std::move(text); }

}  // namespace platform
