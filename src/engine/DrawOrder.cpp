/*
 * Walks the object trees of the loaded scenes, parents before children, to visit active objects or
 * build sorted draw lists. Collect sends a Collector through each scene root, gathering sprites
 * with a static flag and root canvases, and then sorts both. A destroyed or inactive object hides
 * its whole subtree from either walk.
 */
#include "engine/DrawOrder.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/StaticBatch.h"

namespace eng {
namespace {

void Walk(GameObject* g, const std::function<void(GameObject*)>& fn) {
  if (g->IsDestroyed() || !g->activeSelf()) return;
  fn(g);
  for (GameObject* k : g->children()) Walk(k, fn);
}

struct Collector {
  DrawLists* out;
  bool wantSprites;
  std::vector<std::pair<SpriteRenderer*, char>>* sprites;
  // Both depths count enclosing objects: Visit raises them before going into the children and
  // lowers them after, so siblings are not affected.
  int canvasDepth = 0;
  int staticDepth = 0;

  void Visit(GameObject* g) {
    if (g->IsDestroyed() || !g->activeSelf()) return;
    bool rootCanvas = false;
    bool batch = false;
    if (wantSprites)
      for (auto& c : g->components())
        if (c->enabled() && dynamic_cast<StaticBatch*>(c.get())) batch = true;
    // Raised before the component pass, so sprites on the batch's own object count as static even
    // when they come before the StaticBatch in the component list.
    if (batch) ++staticDepth;
    for (auto& c : g->components()) {
      Component* comp = c.get();
      if (!comp->isActiveAndEnabled()) continue;
      // A batch above or on the object, or the sprite's own flag, asks for static; CanBeStatic can
      // still refuse.
      if (wantSprites)
        if (auto* sr = dynamic_cast<SpriteRenderer*>(comp))
          sprites->emplace_back(sr, char((staticDepth > 0 || sr->isStatic) && sr->CanBeStatic()));
      // Takes one canvas per object and none below another root canvas, so a nested canvas gets no
      // entry of its own.
      if (canvasDepth == 0 && !rootCanvas)
        if (auto* cv = dynamic_cast<Canvas*>(comp)) {
          out->canvases.push_back(cv);
          rootCanvas = true;
        }
    }
    if (rootCanvas) ++canvasDepth;
    for (GameObject* k : g->children()) Visit(k);
    if (rootCanvas) --canvasDepth;
    if (batch) --staticDepth;
  }
};

void Collect(DrawLists& out, bool wantSprites) {
  // The buffer is shared between calls, so Collect must not run on two threads at once.
  static std::vector<std::pair<SpriteRenderer*, char>> found;  // reused: a steady frame allocates nothing
  found.clear();
  out.sprites.clear();
  out.isStatic.clear();
  out.canvases.clear();
  Collector c{&out, wantSprites, &found};
  for (Scene* s : SceneManager::LoadedScenes())
    for (auto& r : s->roots()) c.Visit(r.get());
  // Stable sorts keep tree order among equals.
  std::stable_sort(found.begin(), found.end(), [](const auto& pa, const auto& pb) {
    const SpriteRenderer *a = pa.first, *b = pb.first;
    if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
    return a->sortingOrder < b->sortingOrder;
  });
  // Sprite and flag are split only after sorting, which keeps isStatic[i] matched to sprites[i].
  for (auto& [sr, st] : found) {
    out.sprites.push_back(sr);
    out.isStatic.push_back(st);
  }
  std::stable_sort(out.canvases.begin(), out.canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
}

}  // namespace

void ForEachActiveObject(const std::function<void(GameObject*)>& fn) {
  for (Scene* s : SceneManager::LoadedScenes())
    for (auto& r : s->roots()) Walk(r.get(), fn);
}

void CollectDrawLists(DrawLists& out) { Collect(out, true); }

// Skips sprite gathering and the StaticBatch search, and replaces the contents of `out` rather
// than adding to them.
void CollectRootCanvases(std::vector<Canvas*>& out) {
  DrawLists lists;
  Collect(lists, false);
  out = std::move(lists.canvases);
}

}  // namespace eng
