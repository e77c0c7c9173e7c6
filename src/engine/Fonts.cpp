/*
 * Opens fonts on demand and caches them by role, size and weight, failures included. Get starts
 * SDL_ttf itself if Init has not run, and the cache keeps ownership of the fonts it returns, so
 * those pointers die with Shutdown.
 */
#include "engine/Fonts.h"

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace eng {
namespace {

std::map<std::tuple<int, int, bool>, TTF_Font*> g_fonts;
std::set<std::string> g_missing;  // each missing file complains once
bool g_ttf = false;

const char* FileOf(FontRole role, bool bold) {
  switch (role) {
    case FontRole::Persian: return bold ? "Fonts/NotoSansArabic-Bold.ttf" : "Fonts/NotoSansArabic-Regular.ttf";
    case FontRole::Latin: return bold ? "Fonts/DejaVuSans-Bold.ttf" : "Fonts/DejaVuSans.ttf";
    case FontRole::Emoji: return "Fonts/NotoColorEmoji.ttf";
  }
  return "";
}

}  // namespace

bool Fonts::Init() {
  if (g_ttf) return true;
  if (TTF_Init() != 0) {
    Log::Error(std::string("SDL_ttf failed to start: ") + TTF_GetError());
    return false;
  }
  g_ttf = true;
  return true;
}

// Fonts must be closed before TTF_Quit. Clearing both tables lets a later start try missing files
// again.
void Fonts::Shutdown() {
  for (auto& [key, font] : g_fonts)
    if (font) TTF_CloseFont(font);
  g_fonts.clear();
  g_missing.clear();
  if (g_ttf) TTF_Quit();
  g_ttf = false;
}

TTF_Font* Fonts::Get(FontRole role, int size, bool bold) {
  if (!g_ttf && !Init()) return nullptr;
  // Fixed before the key is built, so all emoji requests share one entry.
  if (role == FontRole::Emoji) {
    size = kEmojiStrike;
    bold = false;
  }
  if (size < 1) size = 1;
  auto key = std::make_tuple(int(role), size, bold);
  // A hit may be a stored nullptr, which spares reopening a missing file.
  if (auto it = g_fonts.find(key); it != g_fonts.end()) return it->second;
  std::string file = Resources::FilePath(FileOf(role, bold));
  TTF_Font* font = TTF_OpenFont(file.c_str(), size);
  if (!font) {
    // Keyed by path, so other sizes of the same missing file fail without another log line.
    if (g_missing.insert(file).second) Log::Error("Font not found: " + file + " (" + TTF_GetError() + ")");
    g_fonts[key] = nullptr;  // asked again every frame otherwise
    return nullptr;
  }
  // Texts arrive shaped and in visual order: lay glyphs out left to right exactly as stored.
  TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
  g_fonts[key] = font;
  return font;
}

}  // namespace eng
