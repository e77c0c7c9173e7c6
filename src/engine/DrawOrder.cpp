#include "engine/DrawOrder.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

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
  int canvasDepth = 0;

  void Visit(GameObject* g) {
    if (g->IsDestroyed() || !g->activeSelf()) return;
    bool rootCanvas = false;
    for (auto& c : g->components()) {
      Component* comp = c.get();
      if (!comp->isActiveAndEnabled()) continue;
      if (wantSprites)
        if (auto* sr = dynamic_cast<SpriteRenderer*>(comp)) out->sprites.push_back(sr);
      if (canvasDepth == 0 && !rootCanvas)
        if (auto* cv = dynamic_cast<Canvas*>(comp)) {
          out->canvases.push_back(cv);
          rootCanvas = true;
        }
    }
    if (rootCanvas) ++canvasDepth;
    for (GameObject* k : g->children()) Visit(k);
    if (rootCanvas) --canvasDepth;
  }
};

void Collect(DrawLists& out, bool wantSprites) {
  out.sprites.clear();
  out.canvases.clear();
  Collector c{&out, wantSprites};
  for (Scene* s : SceneManager::LoadedScenes())
    for (auto& r : s->roots()) c.Visit(r.get());
  // Stable sorts keep tree order among equals.
  std::stable_sort(out.sprites.begin(), out.sprites.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
    if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
    return a->sortingOrder < b->sortingOrder;
  });
  std::stable_sort(out.canvases.begin(), out.canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
}

}  // namespace

void ForEachActiveObject(const std::function<void(GameObject*)>& fn) {
  for (Scene* s : SceneManager::LoadedScenes())
    for (auto& r : s->roots()) Walk(r.get(), fn);
}

void CollectDrawLists(DrawLists& out) { Collect(out, true); }

void CollectRootCanvases(std::vector<Canvas*>& out) {
  DrawLists lists;
  Collect(lists, false);
  out = std::move(lists.canvases);
}

}  // namespace eng
