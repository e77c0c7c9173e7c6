#include "engine/Renderer.h"

#include <SDL.h>
#include "engine/ImageCodec.h"

#include <algorithm>
#include <cmath>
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
#include "engine/Time.h"
#include "engine/Object.h"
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
gfx::DrawList g_recorded;   // this frame's draws as the scene asks for them
gfx::DrawList g_frame;      // what is drawn: culled, static bottom replaced by its picture
gfx::DrawList g_presented;  // the last frame in the window
gfx::DrawList g_previous;   // the last frame recorded, culled (what stays the same goes into a picture)
SDL_Color g_previousClear{};
unsigned g_previousEpoch = 0;
std::vector<SDL_Rect> g_covers;
std::vector<char> g_keep;

// What else decides the picture besides the draw list.
struct FrameState {
  SDL_Color clear{};
  unsigned texEpoch = 0;
  int bakes = 0;
  bool operator==(const FrameState& o) const {
    return clear.r == o.clear.r && clear.g == o.clear.g && clear.b == o.clear.b && texEpoch == o.texEpoch &&
           bakes == o.bakes;
  }
};
FrameState g_presentedState;
bool g_invalid = true;  // the window needs a picture whatever the scene does
bool g_skipUnchanged = false;
long g_framesSkipped = 0;
int g_trace = 0;  // SAFFRON_TRACE_FRAME: 1 a line per drawn frame, 2 also a line per draw
int g_culled = 0;
int g_fromPictures = 0;

SDL_Color ClearColor() { return gfx::ToSdl(Camera::Main() ? Camera::Main()->backgroundColor : g_clear); }

// The sprites one camera draws: the first camera over the whole frame showing every layer takes the
// scene's lists as they are (its static bottom from the cached picture); any other camera draws its
// layers' sprites one by one inside its viewport, after filling it with its background.
void RecordCamera(Camera& cam, bool first) {
  Rect px = cam.PixelRect();
  bool whole = px.x <= 0 && px.y <= 0 && px.x + px.w >= float(g_w) && px.y + px.h >= float(g_h);
  if (first && whole && cam.cullingMask == 0xFFFFFFFFu) {
    // The scenery at the bottom comes from the static layer's one picture; the rest one by one.
    size_t from = staticlayer::Draw(g_lists, cam, ClearColor());
    g_fromPictures += int(from);
    for (size_t i = from; i < g_lists.sprites.size(); ++i) {
      gfx::SetDrawer(g_lists.sprites[i], false);
      g_lists.sprites[i]->Draw(cam);
    }
    return;
  }
  SDL_Rect clip{int(std::lround(px.x)), int(std::lround(px.y)), int(std::lround(px.w)), int(std::lround(px.h))};
  gfx::SetDrawer(&cam, false);
  if (!whole) gfx::SetClip(&clip);
  if (!first && cam.clearBackground) gfx::FillRect(clip, gfx::ToSdl(cam.backgroundColor));
  for (SpriteRenderer* sr : g_lists.sprites)
    if (cam.Draws(sr->gameObject())) {
      gfx::SetDrawer(sr, false);
      sr->Draw(cam);
    }
  gfx::SetClip(nullptr);
}

void Record() {
  gfx::BeginRecord(g_recorded);
  CollectDrawLists(g_lists);
  g_fromPictures = 0;
  static std::vector<Camera*> cams;  // reused: a steady frame allocates nothing
  cams = Camera::All();
  for (size_t i = 0; i < cams.size(); ++i) RecordCamera(*cams[i], i == 0);
  CollectUI(g_lists.canvases, g_ui);
  for (const UIItem& it : g_ui) {
    gfx::SetDrawer(it.graphic, it.isStatic);
    if (it.clipped) {
      SDL_Rect clip{int(std::floor(it.clip.x)), int(std::floor(it.clip.y)), int(std::ceil(it.clip.w)),
                    int(std::ceil(it.clip.h))};
      gfx::SetClip(&clip);
    }
    it.graphic->Draw(it.space, it.alpha);
    if (it.clipped) gfx::SetClip(nullptr);
  }
  gfx::EndRecord();
}

// SDL's whole-pixel rectangle for a fill or copy at `r` (it truncates).
SDL_Rect Covered(const SDL_FRect& r) {
  int x = int(r.x), y = int(r.y);
  return {x, y, int(r.w), int(r.h)};
}

// Drops what cannot show: draws wholly outside the frame, and draws wholly under an opaque
// unrotated one above them. Then takes the static UI bottom from its picture.
void Prepare() {
  const auto& in = g_recorded.commands;
  g_keep.assign(in.size(), 1);
  g_covers.clear();
  g_culled = 0;
  const float W = float(g_w), H = float(g_h);
  for (size_t k = in.size(); k-- > 0;) {
    const gfx::DrawCommand& c = in[k];
    SDL_FRect b = gfx::Bounds(c);
    if (b.x >= W || b.y >= H || b.x + b.w <= 0 || b.y + b.h <= 0 || b.w <= 0 || b.h <= 0) {
      g_keep[k] = 0;
      ++g_culled;
      continue;
    }
    // The pixels it may touch, a pixel more each side, inside the frame.
    int x0 = std::max(0, int(std::floor(b.x)) - 1), y0 = std::max(0, int(std::floor(b.y)) - 1);
    int x1 = std::min(g_w, int(std::ceil(b.x + b.w)) + 1), y1 = std::min(g_h, int(std::ceil(b.y + b.h)) + 1);
    for (const SDL_Rect& o : g_covers)
      if (x0 >= o.x && y0 >= o.y && x1 <= o.x + o.w && y1 <= o.y + o.h) {
        g_keep[k] = 0;
        ++g_culled;
        break;
      }
    if (g_keep[k] && c.opaque && !c.hasClip && c.kind != gfx::DrawCommand::Kind::Geometry && c.angle == 0 &&
        c.flip == SDL_FLIP_NONE) {
      SDL_Rect o = Covered(c.dst);
      if (o.w > 0 && o.h > 0) g_covers.push_back(o);
    }
  }
  // Kept draws, in order.
  g_frame.clear();
  for (size_t k = 0; k < in.size(); ++k)
    if (g_keep[k]) {
      gfx::DrawCommand c = in[k];
      if (c.kind == gfx::DrawCommand::Kind::Geometry) {
        c.firstVertex = int(g_frame.vertices.size());
        g_frame.vertices.insert(g_frame.vertices.end(), g_recorded.vertices.begin() + in[k].firstVertex,
                                g_recorded.vertices.begin() + in[k].firstVertex + c.vertexCount);
      }
      g_frame.commands.push_back(c);
    }
  gfx::DrawCommand picture;
  SDL_Color clear = ClearColor();
  bool comparable = g_previousEpoch == Textures::Epoch() && g_previousClear.r == clear.r &&
                    g_previousClear.g == clear.g && g_previousClear.b == clear.b;
  size_t n = staticlayer::DrawScreenRun(g_frame, comparable ? &g_previous : nullptr, clear, g_w, g_h, picture);
  g_previous = g_frame;
  g_previousClear = clear;
  g_previousEpoch = Textures::Epoch();
  if (n > 0) {
    g_fromPictures += int(n);
    g_frame.commands.erase(g_frame.commands.begin(), g_frame.commands.begin() + long(n));
    g_frame.commands.insert(g_frame.commands.begin(), picture);
  }
}

FrameState CurrentState() { return {ClearColor(), Textures::Epoch(), staticlayer::Bakes()}; }

bool SameAsPresented() {
  if (g_invalid || !(CurrentState() == g_presentedState)) return false;
  const auto &a = g_frame.commands, &b = g_presented.commands;
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!gfx::SameDraw(a[i], g_frame.vertices, b[i], g_presented.vertices)) return false;
  return true;
}

void Play() {
  gfx::ResetDrawCalls();
  SDL_Color bg = ClearColor();
  SDL_SetRenderDrawColor(g_renderer, bg.r, bg.g, bg.b, 255);
  const auto& cmds = g_frame.commands;
  bool covered = false;  // the first draw is an opaque picture of the whole frame: no clear needed
  if (!cmds.empty() && cmds[0].opaque && !cmds[0].hasClip && cmds[0].kind == gfx::DrawCommand::Kind::Copy &&
      cmds[0].angle == 0) {
    SDL_Rect r = Covered(cmds[0].dst);
    int ow = 0, oh = 0;  // a letterboxed window has bars outside the frame that only the clear paints
    SDL_GetRendererOutputSize(g_renderer, &ow, &oh);
    covered = ow == g_w && oh == g_h && r.x <= 0 && r.y <= 0 && r.x + r.w >= g_w && r.y + r.h >= g_h;
  }
  if (!covered) SDL_RenderClear(g_renderer);
  for (const gfx::DrawCommand& c : cmds) gfx::Execute(g_frame, c);
}

void DrawFrame() {
  Record();
  Prepare();
  Play();
}

const char* KindName(gfx::DrawCommand::Kind k) {
  return k == gfx::DrawCommand::Kind::Fill ? "fill" : k == gfx::DrawCommand::Kind::Geometry ? "geometry" : "copy";
}

void Trace(double drawMs) {
  const gfx::DrawStats& st = gfx::Stats();
  Log::Info("frame " + std::to_string(Time::frameCount) + ": " + std::to_string(st.calls) + " draws (" +
            std::to_string(g_recorded.commands.size()) + " asked, " + std::to_string(g_culled) + " culled, " +
            std::to_string(g_fromPictures) + " from static pictures), blended " + std::to_string(st.pixelsBlended) +
            " px, copied " + std::to_string(st.pixelsCopied) + " px; " + std::to_string(drawMs) + " ms");
  if (g_trace < 2) return;
  for (const gfx::DrawCommand& c : g_presented.commands) {
    const GameObject* g = c.owner ? c.owner->gameObject() : nullptr;
    SDL_FRect b = gfx::Bounds(c);
    Log::Info(std::string("  ") + KindName(c.kind) + (c.opaque ? " copied " : " blended ") + std::to_string(int(b.w)) +
              "x" + std::to_string(int(b.h)) + " at " + std::to_string(int(b.x)) + "," + std::to_string(int(b.y)) +
              (c.angle != 0 ? " rotated" : "") + " " +
              (g            ? g->name()
               : c.isStatic ? std::string("[static picture]")
                            : std::string("[static sprites]")));
  }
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
    Uint64 t0 = SDL_GetPerformanceCounter();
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
      Record();
      Prepare();
      if (g_skipUnchanged && SameAsPresented()) {
        ++g_framesSkipped;  // nothing new to show: the window keeps its picture
        return;
      }
      Play();
    }
    SDL_RenderPresent(g_renderer);  // the software renderer does its drawing here
    Uint64 t1 = SDL_GetPerformanceCounter();
    std::swap(g_presented, g_frame);
    g_presentedState = CurrentState();
    g_invalid = false;
    gfx::EndFrame(Textures::Epoch());
    g_lastDrawCalls = gfx::DrawCalls();
    ++g_framesDrawn;
    if (g_trace) Trace(double(t1 - t0) * 1000.0 / double(SDL_GetPerformanceFrequency()));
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
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(g_renderer, &info);
  gfx::SetPrescale((info.flags & SDL_RENDERER_SOFTWARE) != 0);
  if (!g_headless) Log::Info(std::string("Drawing with SDL's ") + (info.name ? info.name : "?") + " renderer");
  g_fullscreen = false;
  g_lastFrame = {};
  g_screenshotQueue.clear();
  g_captureNext = false;
  g_framesDrawn = 0;
  g_framesSkipped = 0;
  g_invalid = true;
  g_presented.clear();
  g_previous.clear();
  g_skipUnchanged = !g_headless;
  const char* trace = std::getenv("SAFFRON_TRACE_FRAME");
  g_trace = trace ? std::atoi(trace) : 0;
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
  g_invalid = true;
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

bool Renderer::CaptureNow() { return g_renderer && DrawAndReadBack(g_lastFrame); }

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
long Renderer::FramesSkipped() { return g_framesSkipped; }
void Renderer::Invalidate() { g_invalid = true; }
void Renderer::SetSkipUnchangedFrames(bool skip) { g_skipUnchanged = skip; }
bool Renderer::SkipsUnchangedFrames() { return g_skipUnchanged; }
int Renderer::ScreenshotFailures() { return g_screenshotFailures; }

}  // namespace eng

namespace eng::gfx {
const DrawList& RecordedFrame() { return g_recorded; }
}  // namespace eng::gfx
