/*
 * Turns drawing calls into DrawCommands and plays them on SDL. Each call fills in one command,
 * which either joins the list being recorded or sits on a local scratch list and is executed at
 * once. The owner, static flag, content number and clip are file-level state stamped on a command
 * when it is added, so they must be set before the draw they describe. Execute also keeps
 * stretched copies of pictures drawn repeatedly at one size, and a generation number tells whether
 * those copies still belong to the live renderer.
 */
#include "engine/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/Textures.h"

namespace eng::gfx {
namespace {
SDL_Renderer* g_sdl = nullptr;
unsigned g_generation = 1;
unsigned g_content = 0;
DrawStats g_stats;
DrawList* g_record = nullptr;
const Component* g_owner = nullptr;
bool g_static = false;
bool g_hasClip = false;
SDL_Rect g_clip{};

// Area of the part inside the configured frame, 0 when nothing is inside. A 30x10 rectangle at x
// -10, y 0 counts 20 * 10 = 200.
long VisibleArea(const SDL_FRect& r) {
  const EngineConfig& cfg = Engine::Config();
  float x0 = std::max(r.x, 0.f), y0 = std::max(r.y, 0.f);
  float x1 = std::min(r.x + r.w, float(cfg.width)), y1 = std::min(r.y + r.h, float(cfg.height));
  return x1 > x0 && y1 > y0 ? long((x1 - x0) * (y1 - y0)) : 0;
}

// Needs g_record to be set. The returned reference points into the list's vector, so it must be
// filled in before another command is added there.
DrawCommand& Add(DrawCommand::Kind kind) {
  DrawCommand& c = g_record->commands.emplace_back();
  c.kind = kind;
  c.isStatic = g_static;
  c.owner = g_owner;
  c.content = g_content;
  c.hasClip = g_hasClip;
  c.clip = g_clip;
  return c;
}

// The command goes on the list being recorded, or on `scratch` when drawing straight away (the
// caller then executes it at once).
DrawCommand& AddHere(DrawList& scratch, DrawCommand::Kind kind) {
  DrawList* saved = g_record;
  // Add writes to g_record, so the scratch list stands in for it briefly; putting the saved value
  // back keeps a direct draw from looking like a recording.
  g_record = saved ? saved : &scratch;
  DrawCommand& c = Add(kind);
  g_record = saved;
  return c;
}

// Works from Bounds, so a rotated copy counts the square around its circle, which is more than the
// pixels it really touches.
void Count(const DrawCommand& c) {
  ++g_stats.calls;
  long a = VisibleArea(Bounds(c));
  (c.opaque ? g_stats.pixelsCopied : g_stats.pixelsBlended) += a;
}

// ---- Pictures drawn at a fixed size, scaled once ----
// SDL's software renderer scales a blended copy by stretching the source into a temporary picture
// of the destination's size and blending that, every call. A picture drawn at the same size frame
// after frame keeps that stretched copy instead, made by the same stretch, so the pixels are the same.
struct ScaledKey {
  SDL_Texture* tex;
  // Tells apart pictures remade inside the same texture; without it a changed text would keep
  // showing its old stretched copy.
  unsigned content;
  int sx, sy, sw, sh, w, h;
  bool operator==(const ScaledKey&) const = default;
};
struct ScaledHash {
  size_t operator()(const ScaledKey& k) const {
    size_t h = std::hash<const void*>()(k.tex) ^ (size_t(k.content) << 1);
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h}) h = h * 1000003u ^ size_t(v);
    return h;
  }
};
struct Scaled {
  // Null while the picture has only been seen and has not earned a copy; bytes is then 0 too.
  SDL_Texture* pic = nullptr;
  long lastFrame = 0;
  size_t bytes = 0;
};
constexpr size_t kScaledBudget = size_t(48) << 20;  // bytes of stretched copies kept at most
constexpr long kScaledIdleFrames = 90;              // a copy unused this long is dropped
bool g_prescale = false;
long g_frameNo = 0;
// The generation the copies in g_scaled were made in.
unsigned g_scaledGeneration = 0;
size_t g_scaledBytes = 0;
std::unordered_map<ScaledKey, Scaled, ScaledHash> g_scaled;

// Copies from an earlier generation were freed with their renderer, so they are only forgotten,
// while those of the current one are destroyed first.
void DropScaled() {
  if (g_scaledGeneration == g_generation)
    for (auto& [k, v] : g_scaled)
      if (v.pic) SDL_DestroyTexture(v.pic);
  g_scaled.clear();
  g_scaledBytes = 0;
  g_scaledGeneration = g_generation;
}

// The stretched copy standing for `c`, or nullptr to draw it as it is.
SDL_Texture* ScaledFor(const DrawCommand& c) {
  if (!g_prescale || c.angle != 0 || c.flip != SDL_FLIP_NONE) return nullptr;
  float sx = 1, sy = 1;
  SDL_RenderGetScale(g_sdl, &sx, &sy);
  SDL_Rect vp;
  SDL_RenderGetViewport(g_sdl, &vp);
  if (sx != 1 || sy != 1 || vp.x != 0 || vp.y != 0) return nullptr;  // a scaled window: sizes differ on screen
  Uint32 format = 0;
  int tw = 0, th = 0;
  if (SDL_QueryTexture(c.tex, &format, nullptr, &tw, &th) != 0) return nullptr;
  SDL_Rect src = c.hasSrc ? c.src : SDL_Rect{0, 0, tw, th};
  // Truncated to whole pixels, as Execute does when it draws the copy: a width of 64.8 becomes 64
  // in both places.
  int w = int(c.dst.w), h = int(c.dst.h);
  // A picture already at its drawn size has no stretch to save, and the budget reckons four bytes
  // a pixel.
  if (w <= 0 || h <= 0 || (w == src.w && h == src.h) || SDL_BYTESPERPIXEL(format) != 4) return nullptr;
  // Has to come before the lookup, or a key could find a copy that went away with the previous
  // renderer.
  if (g_scaledGeneration != g_generation) DropScaled();
  ScaledKey key{c.tex, c.content, src.x, src.y, src.w, src.h, w, h};
  auto it = g_scaled.find(key);
  if (it == g_scaled.end()) {  // first seen: drawn as it is; again next frame, it earns a copy
    g_scaled[key].lastFrame = g_frameNo;
    return nullptr;
  }
  Scaled& e = it->second;
  // The earlier frame number is read before it is overwritten, because the test below needs to
  // know when the picture was last drawn.
  long seen = e.lastFrame;
  e.lastFrame = g_frameNo;
  if (e.pic) return e.pic;
  // In frame 42 a picture last seen in 41 gets its copy, one last seen in 40 waits. A 1000x500
  // copy takes 2,000,000 bytes, so about 25 of them fill the budget; past it, pictures are drawn
  // the ordinary way.
  if (seen < g_frameNo - 1 || g_scaledBytes + size_t(w) * size_t(h) * 4 > kScaledBudget) return nullptr;
  SDL_Texture* pic = SDL_CreateTexture(g_sdl, format, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!pic) return nullptr;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  // The source texture's blend mode and tint are changed for the stretch, so they are read here to
  // be put back afterwards.
  SDL_GetTextureBlendMode(c.tex, &mode);
  Uint8 r, g, b, a;
  SDL_GetTextureColorMod(c.tex, &r, &g, &b);
  SDL_GetTextureAlphaMod(c.tex, &a);
  SDL_ScaleMode scale = SDL_ScaleModeLinear;
  SDL_GetTextureScaleMode(c.tex, &scale);
  // The plain stretch SDL makes of it, without tint or blending.
  SDL_SetTextureBlendMode(c.tex, SDL_BLENDMODE_NONE);
  // The tint is not part of the key: the copy is kept untinted and Execute tints it at each draw,
  // so one copy serves every colour.
  SDL_SetTextureColorMod(c.tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(c.tex, 255);
  // Drawing may already be going into a texture, such as the screenshot picture, so that target is
  // restored rather than the window.
  SDL_Texture* previous = SDL_GetRenderTarget(g_sdl);
  bool ok = SDL_SetRenderTarget(g_sdl, pic) == 0;
  if (ok) {
    ok = SDL_RenderCopy(g_sdl, c.tex, &src, nullptr) == 0;
    SDL_SetRenderTarget(g_sdl, previous);
  }
  // Restored before the failure check, so the source texture comes out unchanged either way.
  SDL_SetTextureBlendMode(c.tex, mode);
  SDL_SetTextureColorMod(c.tex, r, g, b);
  SDL_SetTextureAlphaMod(c.tex, a);
  // The entry stays without a copy, so the picture is drawn directly now and a later draw can try
  // again.
  if (!ok) {
    SDL_DestroyTexture(pic);
    return nullptr;
  }
  // Blending was left out of the stretch, so the copy takes over the source's mode and blends when
  // it is drawn.
  SDL_SetTextureBlendMode(pic, mode);
  SDL_SetTextureScaleMode(pic, scale);
  e.pic = pic;
  e.bytes = size_t(w) * size_t(h) * 4;
  g_scaledBytes += e.bytes;
  return pic;
}

}  // namespace

void SetPrescale(bool on) {
  g_prescale = on;
  if (!on) DropScaled();
}

void EndFrame(unsigned textureEpoch) {
  static unsigned epoch = 0;
  if (textureEpoch != epoch) {  // pictures were unloaded: their addresses may come back as others
    DropScaled();
    epoch = textureEpoch;
  }
  ++g_frameNo;
  for (auto it = g_scaled.begin(); it != g_scaled.end();) {
    // At frame 100 an entry last used in frame 9 goes and one from frame 10 stays. Entries that
    // never earned a copy age out the same way.
    if (it->second.lastFrame < g_frameNo - kScaledIdleFrames) {
      if (it->second.pic && g_scaledGeneration == g_generation) SDL_DestroyTexture(it->second.pic);
      g_scaledBytes -= it->second.bytes;
      it = g_scaled.erase(it);
    } else {
      ++it;
    }
  }
}

// Entries merely seen, with no copy made yet, are not counted.
int ScaledCopies() {
  int n = 0;
  for (auto& [k, v] : g_scaled) n += v.pic != nullptr;
  return n;
}

SDL_Renderer* Sdl() { return g_sdl; }
unsigned Generation() { return g_generation; }

void Attach(SDL_Renderer* r) {
  g_sdl = r;
  ++g_generation;
}

// The copies must go before the generation changes, since DropScaled would otherwise take them for
// already freed ones, and before the caller destroys the renderer.
void Detach() {
  DropScaled();
  g_sdl = nullptr;
  ++g_generation;
  g_record = nullptr;
}

void DrawTexture(const Texture& tex, const SDL_Rect* src, const SDL_FRect& dst, Color tint, float angle,
                 const SDL_FPoint* centre, SDL_RendererFlip flip) {
  DrawTexture(tex.sdl, src, dst, tint, angle, centre, flip);
}

// Without a renderer or a texture nothing is drawn or recorded. The source rectangle and centre
// are copied into the command, so the caller's may be temporaries.
void DrawTexture(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& dst, Color tint, float angle,
                 const SDL_FPoint* centre, SDL_RendererFlip flip) {
  if (!g_sdl || !tex) return;
  DrawList scratch;
  const bool direct = !g_record;
  DrawCommand& c = AddHere(scratch, DrawCommand::Kind::Copy);
  c.tex = tex;
  c.hasSrc = src != nullptr;
  if (src) c.src = *src;
  c.dst = dst;
  c.tint = ToSdl(tint);
  c.angle = angle;
  c.hasCentre = centre != nullptr;
  if (centre) c.centre = *centre;
  c.flip = flip;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  // Opacity comes from the texture's blend mode at the time of the call, not from the tint. The
  // renderer relies on it to drop draws lying wholly underneath.
  SDL_GetTextureBlendMode(tex, &mode);
  c.opaque = mode == SDL_BLENDMODE_NONE;
  if (direct) Execute(scratch, c);
}

void FillRect(const SDL_Rect& r, SDL_Color c) {
  FillRect(SDL_FRect{float(r.x), float(r.y), float(r.w), float(r.h)}, c);
}

void FillRect(const SDL_FRect& r, SDL_Color col) {
  if (!g_sdl) return;
  DrawList scratch;
  const bool direct = !g_record;
  DrawCommand& c = AddHere(scratch, DrawCommand::Kind::Fill);
  c.dst = r;
  // Alpha is fixed at 255, so two fills that differ only in the ignored alpha still compare equal
  // in SameDraw.
  c.tint = {col.r, col.g, col.b, 255};
  c.opaque = true;
  if (direct) Execute(scratch, c);
}

void BlendRect(const SDL_FRect& r, SDL_Color col) {
  if (!g_sdl || col.a == 0) return;
  // At full alpha blending changes nothing, and as an opaque fill the rectangle can hide the draws
  // below it.
  if (col.a == 255) return FillRect(r, col);
  DrawList scratch;
  const bool direct = !g_record;
  DrawCommand& c = AddHere(scratch, DrawCommand::Kind::Fill);
  c.dst = r;
  c.tint = col;
  c.opaque = false;
  if (direct) Execute(scratch, c);
}

void DrawGeometry(SDL_Texture* tex, const SDL_Vertex* vertices, int count) {
  if (!g_sdl || count < 3) return;
  DrawList scratch;
  // The same choice AddHere makes, so the vertices land in the list that holds their command.
  DrawList* list = g_record ? g_record : &scratch;
  const bool direct = !g_record;
  DrawCommand& c = AddHere(scratch, DrawCommand::Kind::Geometry);
  c.tex = tex;
  // An index rather than a pointer, because the vector may move its storage as vertices are added.
  c.firstVertex = int(list->vertices.size());
  c.vertexCount = count;
  // Starts inside out, so the first vertex sets all four limits.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int i = 0; i < count; ++i) {
    list->vertices.push_back(vertices[i]);
    x0 = std::min(x0, vertices[i].position.x);
    y0 = std::min(y0, vertices[i].position.y);
    x1 = std::max(x1, vertices[i].position.x);
    y1 = std::max(y1, vertices[i].position.y);
  }
  c.dst = {x0, y0, x1 - x0, y1 - y0};
  if (direct) Execute(scratch, c);
}

// Compares what decides the pixels, with exact float equality. The owner and static flag are left
// out, as they do not alter the picture.
bool SameDraw(const DrawCommand& a, const std::vector<SDL_Vertex>& va, const DrawCommand& b,
              const std::vector<SDL_Vertex>& vb) {
  auto sameColor = [](SDL_Color x, SDL_Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; };
  if (a.kind != b.kind || a.tex != b.tex || a.content != b.content || a.opaque != b.opaque ||
      !sameColor(a.tint, b.tint) || a.dst.x != b.dst.x || a.dst.y != b.dst.y || a.dst.w != b.dst.w ||
      a.dst.h != b.dst.h)
    return false;
  if (a.hasClip != b.hasClip ||
      (a.hasClip && (a.clip.x != b.clip.x || a.clip.y != b.clip.y || a.clip.w != b.clip.w || a.clip.h != b.clip.h)))
    return false;
  if (a.kind == DrawCommand::Kind::Copy) {
    if (a.hasSrc != b.hasSrc || a.hasCentre != b.hasCentre || a.angle != b.angle || a.flip != b.flip) return false;
    if (a.hasSrc && (a.src.x != b.src.x || a.src.y != b.src.y || a.src.w != b.src.w || a.src.h != b.src.h))
      return false;
    if (a.hasCentre && (a.centre.x != b.centre.x || a.centre.y != b.centre.y)) return false;
  }
  if (a.kind == DrawCommand::Kind::Geometry) {
    if (a.vertexCount != b.vertexCount) return false;
    for (int i = 0; i < a.vertexCount; ++i) {
      // Each side reads from its own start, so equal triangles match even when they begin at
      // vertex 0 in one list and 12 in the other.
      const SDL_Vertex &p = va[size_t(a.firstVertex + i)], &q = vb[size_t(b.firstVertex + i)];
      if (p.position.x != q.position.x || p.position.y != q.position.y || p.tex_coord.x != q.tex_coord.x ||
          p.tex_coord.y != q.tex_coord.y || !sameColor(p.color, q.color))
        return false;
    }
  }
  return true;
}

// The list is held by pointer and must live until EndRecord. It is emptied first, keeping its
// storage for reuse from frame to frame.
void BeginRecord(DrawList& list) {
  list.clear();
  g_record = &list;
  g_owner = nullptr;
  g_static = false;
}

void EndRecord() {
  g_record = nullptr;
  g_owner = nullptr;
  g_static = false;
}

bool IsRecording() { return g_record != nullptr; }

// Puts back whatever list it found, so these can be nested, and one made outside a recording
// leaves none running.
Direct::Direct() : saved_(g_record) { g_record = nullptr; }
Direct::~Direct() { g_record = saved_; }

void SetDrawer(const Component* owner, bool isStatic) {
  g_owner = owner;
  g_static = isStatic;
  // A new drawer starts with no content number, so SetContent has to be called after SetDrawer.
  g_content = 0;
}

void SetContent(unsigned serial) { g_content = serial; }

// The rectangle is copied and stays in force for later draws until the next call, so users clear
// it with nullptr when done.
void SetClip(const SDL_Rect* clip) {
  g_hasClip = clip != nullptr;
  g_clip = clip ? *clip : SDL_Rect{};
}

// The command must come from this very list, because a Geometry command's firstVertex indexes the
// list's vertices.
void Execute(const DrawList& list, const DrawCommand& c) {
  if (!g_sdl) return;
  // A prescaled picture may be made now by drawing into a texture, which drops the clip: ask for
  // it before the clip is set.
  SDL_Texture* pic = c.kind == DrawCommand::Kind::Copy ? ScaledFor(c) : nullptr;
  if (c.hasClip) SDL_RenderSetClipRect(g_sdl, &c.clip);
  switch (c.kind) {
    case DrawCommand::Kind::Copy:
      if (pic) {
        // Set at every draw, since the copy is shared by draws of the same picture in other tints.
        SDL_SetTextureColorMod(pic, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetTextureAlphaMod(pic, c.tint.a);
        // The size is cut to the copy's own whole pixels, so SDL has nothing to stretch; the
        // position keeps its fraction.
        SDL_FRect at{c.dst.x, c.dst.y, float(int(c.dst.w)), float(int(c.dst.h))};
        SDL_RenderCopyF(g_sdl, pic, nullptr, &at);
        break;
      }
      SDL_SetTextureColorMod(c.tex, c.tint.r, c.tint.g, c.tint.b);
      SDL_SetTextureAlphaMod(c.tex, c.tint.a);
      if (c.angle == 0 && c.flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(g_sdl, c.tex, c.hasSrc ? &c.src : nullptr, &c.dst);
      else
        SDL_RenderCopyExF(g_sdl, c.tex, c.hasSrc ? &c.src : nullptr, &c.dst, double(c.angle),
                          c.hasCentre ? &c.centre : nullptr, c.flip);
      break;
    case DrawCommand::Kind::Fill:
      if (c.opaque) {
        SDL_SetRenderDrawBlendMode(g_sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(g_sdl, c.tint.r, c.tint.g, c.tint.b, 255);
        SDL_RenderFillRectF(g_sdl, &c.dst);
        // The blended branch does not set a mode and counts on finding BLEND here, as
        // Renderer::Init left it.
        SDL_SetRenderDrawBlendMode(g_sdl, SDL_BLENDMODE_BLEND);
      } else {
        SDL_SetRenderDrawColor(g_sdl, c.tint.r, c.tint.g, c.tint.b, c.tint.a);
        SDL_RenderFillRectF(g_sdl, &c.dst);
      }
      break;
    case DrawCommand::Kind::Geometry:
      SDL_RenderGeometry(g_sdl, c.tex, list.vertices.data() + c.firstVertex, c.vertexCount, nullptr, 0);
      break;
  }
  // Removed after each command, or the next unclipped one would be cut to this rectangle.
  if (c.hasClip) SDL_RenderSetClipRect(g_sdl, nullptr);
  Count(c);
}

namespace {
// Fills and geometry are never turned, so dst is exact for them. Whole turns such as 360 or -720
// degrees also leave a copy where it was.
SDL_FRect UnclippedBounds(const DrawCommand& c) {
  if (c.kind != DrawCommand::Kind::Copy || std::fmod(std::abs(c.angle), 360.f) < 1e-3f) return c.dst;
  // Rotated: the circle about the turning point that holds every corner.
  float cx = c.dst.x + (c.hasCentre ? c.centre.x : c.dst.w / 2),
        cy = c.dst.y + (c.hasCentre ? c.centre.y : c.dst.h / 2);
  // A 60x80 copy at 0,0 turning about its middle has corners hypot(30, 40) = 50 away, giving
  // bounds of 100x100 at -20,-10 whatever the angle.
  float r = 0;
  for (float x : {c.dst.x, c.dst.x + c.dst.w})
    for (float y : {c.dst.y, c.dst.y + c.dst.h}) r = std::max(r, std::hypot(x - cx, y - cy));
  return {cx - r, cy - r, 2 * r, 2 * r};
}
}  // namespace

// What a draw may touch: its rectangle (a rotated one's circle), cut to its clip.
SDL_FRect Bounds(const DrawCommand& c) {
  SDL_FRect b = UnclippedBounds(c);
  if (!c.hasClip) return b;
  float x0 = std::max(b.x, float(c.clip.x)), y0 = std::max(b.y, float(c.clip.y));
  float x1 = std::min(b.x + b.w, float(c.clip.x + c.clip.w)), y1 = std::min(b.y + b.h, float(c.clip.y + c.clip.h));
  // A draw wholly outside its clip gets a width or height of 0 instead of a negative one, which
  // the renderer culls and VisibleArea counts as nothing.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

int DrawCalls() { return g_stats.calls; }
const DrawStats& Stats() { return g_stats; }
// Clears the pixel totals along with the call count. Direct draws are counted as well, so whatever
// runs after this adds to the same figures.
void ResetDrawCalls() { g_stats = {}; }

}  // namespace eng::gfx
