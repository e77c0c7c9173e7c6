/*
 * Answers canvas and group questions by walking from an object up through its parents, passing
 * over disabled components; a null object gives no canvas and a neutral group state.
 */
#include "engine/Canvas.h"

namespace eng {

Canvas* Canvas::Of(const GameObject* g) {
  for (; g; g = g->parent())
    if (auto* c = g->GetComponent<Canvas>(); c && c->enabled()) return c;
  return nullptr;
}

Canvas* Canvas::RootOf(const GameObject* g) {
  // Overwritten by each enabled canvas further up, so the outermost remains.
  Canvas* found = nullptr;
  for (; g; g = g->parent())
    if (auto* c = g->GetComponent<Canvas>(); c && c->enabled()) found = c;
  return found;
}

CanvasGroup::State CanvasGroup::Combined(const GameObject* g) {
  State s;
  for (; g; g = g->parent()) {
    auto* grp = g->GetComponent<CanvasGroup>();
    if (!grp || !grp->enabled()) continue;
    s.alpha *= grp->alpha;
    s.interactable = s.interactable && grp->interactable;
    s.blocksRaycasts = s.blocksRaycasts && grp->blocksRaycasts;
    // The group that sets the flag still counts; only those above it are left out.
    if (grp->ignoreParentGroups) break;
  }
  return s;
}

}  // namespace eng
