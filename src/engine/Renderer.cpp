#include "engine/Renderer.h"

#include <SDL.h>
#include "engine/ImageCodec.h"

#include <cstdlib>
#include <cstring>

#include "engine/Camera.h"
#include "engine/DrawOrder.h"
#include "engine/Engine.h"
#include "engine/Fonts.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RenderDevice.h"
#include "engine/SpriteRenderer.h"
#include "engine/StaticLayer.h"
#include "engine/Textures.h"
#include "engine/UILayout.h"

namespace eng {
namespace {

SDL_Window* g_window = nullptr;
SDL_Renderer* g_renderer = nullptr;
int g_w = 1280, g_h = 720;
bool g_headless = false;
bool g_fullscreen = false;
int g_vsync = 0;
Color g_clear{0, 0, 0, 1};
std::vector<std::string> g_screenshotQueue;
bool g_captureNext = false;
FramePixels g_lastFrame;
int g_lastDrawCalls = 0;
long g_framesDrawn = 0;
int g_screenshotFailures = 0;

// Reused between frames so a steady frame allocates nothing.
DrawLists g_lists;
std::vector<UIItem> g_ui;

void DrawFrame() {
  gfx::ResetDrawCalls();
  Camera* cam = Camera::Main();
  SDL_Color bg = gfx::ToSdl(cam ? cam->backgroundColor : g_clear);
  SDL_SetRenderDrawColor(g_renderer, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(g_renderer);
  CollectDrawLists(g_lists);
  if (cam) {
    // The scenery at the bottom comes from the static layer's one picture; the rest one by one.
    size_t first = staticlayer::Draw(g_lists, *cam, bg);
    for (size_t i = first; i < g_lists.sprites.size(); ++i) g_lists.sprites[i]->Draw(*cam);
  }
  CollectUI(g_lists.canvases, g_ui);
  for (const UIItem& it : g_ui) it.graphic->Draw(it.space, it.alpha);
}

// Draws a frame into an offscreen picture of exactly the logical size and reads it back, so the
// result does not depend on the window's size or letterboxing. Leaves the picture in g_captureTarget.
SDL_Texture* g_captureTarget = nullptr;

bool DrawAndReadBack(FramePixels& out) {
  if (!g_captureTarget)
    g_captureTarget = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, g_w, g_h);
  if (!g_captureTarget || SDL_SetRenderTarget(g_renderer, g_captureTarget) != 0) {
    Log::Error(std::string("Cannot draw for a screenshot: ") + SDL_GetError());
    DrawFrame();
    return false;
  }
  DrawFrame();
  out.width = g_w;
  out.height = g_h;
  out.rgba.resize(size_t(g_w) * size_t(g_h) * 4);
  bool ok = SDL_RenderReadPixels(g_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), g_w * 4) == 0;
  SDL_SetRenderTarget(g_renderer, nullptr);
  if (!ok) {
    Log::Error(std::string("Reading the frame back failed: ") + SDL_GetError());
    out = {};
    return false;
  }
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

bool SavePng(const FramePixels& px, const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(px.rgba.data()), px.width, px.height, 32,
                                                      px.width * 4, SDL_PIXELFORMAT_RGBA32);
  bool ok = s && image::SavePNG(s, path);
  if (!ok) {
    ++g_screenshotFailures;
    Log::Error("Cannot save screenshot '" + path + "': " + SDL_GetError());
  }
  SDL_FreeSurface(s);
  return ok;
}

class RenderSystem : public FrameSystem {
 public:
  void Render() override {
    if (!g_renderer) return;
    if (!g_headless && Engine::VSyncCount() != g_vsync) {  // the game may change it after start-up
      g_vsync = Engine::VSyncCount();
      SDL_RenderSetVSync(g_renderer, g_vsync > 0 ? 1 : 0);
    }
    if (g_captureNext || !g_screenshotQueue.empty()) {
      if (DrawAndReadBack(g_lastFrame)) {
        for (auto& path : g_screenshotQueue)
          if (SavePng(g_lastFrame, path)) Log::Info("Screenshot saved: " + path);
        // Show the same picture in the window.
        SDL_RenderCopy(g_renderer, g_captureTarget, nullptr, nullptr);
      } else {
        g_screenshotFailures += int(g_screenshotQueue.size());
      }
      g_screenshotQueue.clear();
      g_captureNext = false;
    } else {
      DrawFrame();
    }
    SDL_RenderPresent(g_renderer);
    g_lastDrawCalls = gfx::DrawCalls();
    ++g_framesDrawn;
  }
};

RenderSystem g_system;

}  // namespace

bool Renderer::Init(const EngineConfig& config) {
  if (g_renderer) return true;
  g_headless = config.headless;
  g_w = config.width;
  g_h = config.height;
  // The dummy video driver cannot make a renderer; offscreen can, without a display.
  if (g_headless) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Otherwise SDL copies each software frame through an OpenGL texture (Mesa's llvmpipe here),
    // which costs more than the drawing itself and starts a thread per core.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // touches arrive as the one pointer
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("Video start failed: ") + SDL_GetError());
    return false;
  }
  Uint32 flags = g_headless ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  g_window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, g_w, g_h, flags);
  if (!g_window) {
    Log::Error(std::string("Window creation failed: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  if (g_headless) {
    g_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_SOFTWARE);
  } else {
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (Engine::VSyncCount() > 0 ? SDL_RENDERER_PRESENTVSYNC : 0);
    g_renderer = SDL_CreateRenderer(g_window, -1, rflags);
    if (!g_renderer) {
      Log::Error(std::string("No accelerated renderer (") + SDL_GetError() + "), drawing in software");
      g_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  if (!g_renderer) {
    Log::Error(std::string("Renderer creation failed: ") + SDL_GetError());
    SDL_DestroyWindow(g_window);
    g_window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  g_vsync = g_headless ? 0 : Engine::VSyncCount();
  SDL_RenderSetLogicalSize(g_renderer, g_w, g_h);
  SDL_SetRenderDrawBlendMode(g_renderer, SDL_BLENDMODE_BLEND);
  Fonts::Init();
  gfx::Attach(g_renderer);
  g_fullscreen = false;
  g_lastFrame = {};
  g_screenshotQueue.clear();
  g_captureNext = false;
  g_framesDrawn = 0;
  g_screenshotFailures = 0;
  Engine::AddSystem(&g_system);
  Input::Init();
  return true;
}

void Renderer::Shutdown() {
  if (!g_renderer) return;
  Input::Shutdown();
  Engine::RemoveSystem(&g_system);
  Textures::Clear();
  staticlayer::Release();
  Fonts::Shutdown();
  if (g_captureTarget) SDL_DestroyTexture(g_captureTarget);
  g_captureTarget = nullptr;
  gfx::Detach();
  SDL_DestroyRenderer(g_renderer);
  SDL_DestroyWindow(g_window);
  g_renderer = nullptr;
  g_window = nullptr;
  image::Shutdown();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Renderer::IsInitialized() { return g_renderer != nullptr; }

void Renderer::ToggleFullscreen() {
  if (!g_window || g_headless) return;
  g_fullscreen = !g_fullscreen;
  SDL_SetWindowFullscreen(g_window, g_fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Renderer::IsFullscreen() { return g_fullscreen; }
int Renderer::LogicalWidth() { return g_w; }
int Renderer::LogicalHeight() { return g_h; }
void Renderer::SetClearColor(Color c) { g_clear = c; }

void Renderer::RequestScreenshot(const std::string& path) {
  g_screenshotQueue.push_back(path);
  Engine::RequestDraw();
}

void Renderer::RequestCapture() {
  g_captureNext = true;
  Engine::RequestDraw();
}

bool Renderer::SaveScreenshot(const std::string& path) {
  if (!g_renderer) {
    ++g_screenshotFailures;
    Log::Error("Cannot save screenshot '" + path + "': no renderer");
    return false;
  }
  if (!DrawAndReadBack(g_lastFrame)) {
    ++g_screenshotFailures;
    return false;
  }
  if (!SavePng(g_lastFrame, path)) return false;
  Log::Info("Screenshot saved: " + path);
  return true;
}

const FramePixels& Renderer::LastFrame() { return g_lastFrame; }

Pixel Renderer::ReadPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= g_lastFrame.width || y >= g_lastFrame.height) return {};
  const uint8_t* p = &g_lastFrame.rgba[(size_t(y) * size_t(g_lastFrame.width) + size_t(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

int Renderer::DrawCallsLastFrame() { return g_lastDrawCalls; }
int Renderer::StaticLayerBakes() { return staticlayer::Bakes(); }
int Renderer::StaticSpritesLastFrame() { return staticlayer::SpritesLastFrame(); }
long Renderer::FramesDrawn() { return g_framesDrawn; }
int Renderer::ScreenshotFailures() { return g_screenshotFailures; }

}  // namespace eng
