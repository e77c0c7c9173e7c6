/*
 * Works out where UI objects lie on the screen and flattens canvases into a back-to-front list of
 * graphics. CollectUI starts Visit at each root canvas with the whole frame as its space, and
 * Visit goes down the tree, deriving a child's space from its parent's with ChildSpace. SpaceOf
 * takes the same steps for one object along its chain of parents, so the two agree on its
 * rectangle. No result is kept between calls: spaces follow the transforms as they stand at the
 * time.
 */
#include "engine/UILayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ScrollView.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/StaticBatch.h"

namespace eng {

namespace {
constexpr float kDeg = 3.14159265f / 180.f;
Vec2 Turn(Vec2 v, float deg) {
  float c = std::cos(deg * kDeg), s = std::sin(deg * kDeg);
  return {v.x * c - v.y * s, v.x * s + v.y * c};  // clockwise on a y-down screen
}
}  // namespace

Vec2 UISpace::ToScreen(Vec2 l) const {
  Vec2 v{scale.x * l.x, scale.y * l.y};
  if (angle == 0) return {offset.x + v.x, offset.y + v.y};
  return offset + Turn(v, angle);
}

// A negative scale swaps the two corners, so the smaller one becomes the origin: with offset 100,
// scale -2 and local x from -10 to 10 the corners fall at 120 and 80, which gives x 80 and width
// 40.
Rect UISpace::Upright() const {
  Vec2 a{offset.x + scale.x * local.x, offset.y + scale.y * local.y};
  Vec2 b{offset.x + scale.x * (local.x + local.w), offset.y + scale.y * (local.y + local.h)};
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Rect UISpace::Screen() const {
  if (angle == 0) return Upright();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (Vec2 l : {Vec2{local.x, local.y}, Vec2{local.x + local.w, local.y}, Vec2{local.x, local.y + local.h},
                 Vec2{local.x + local.w, local.y + local.h}}) {
    Vec2 p = ToScreen(l);
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool UISpace::Contains(Vec2 screen) const {
  if (angle == 0) return Upright().Contains(screen);
  if (scale.x == 0 || scale.y == 0) return false;
  // Undoes ToScreen in reverse order: offset, turn, then scale. The zero test above keeps the
  // division defined.
  Vec2 v = Turn(screen - offset, -angle);
  Vec2 l{v.x / scale.x, v.y / scale.y};
  return l.x >= local.x && l.x < local.x + local.w && l.y >= local.y && l.y < local.y + local.h;
}

UISpace CanvasSpace() {
  const EngineConfig& c = Engine::Config();
  return {{0, 0}, {1, 1}, {0, 0, float(c.width), float(c.height)}};
}

UISpace ChildSpace(const UISpace& parent, const GameObject* child) {
  const RectTransform* rt = child->GetComponent<RectTransform>();
  Vec2 amin = rt ? rt->anchorMin : Vec2{0, 0};
  Vec2 amax = rt ? rt->anchorMax : Vec2{1, 1};
  Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
  Vec2 delta = rt ? rt->sizeDelta : Vec2{0, 0};
  Vec2 extra = rt ? rt->feedbackScale : Vec2{1, 1};
  Vec2 pos = child->transform.localPosition;
  Vec2 sc = child->transform.localScale;
  const Rect& P = parent.local;
  float ax0 = P.x + amin.x * P.w, ax1 = P.x + amax.x * P.w;
  float ay0 = P.y + amin.y * P.h, ay1 = P.y + amax.y * P.h;
  float w = (ax1 - ax0) + delta.x, h = (ay1 - ay0) + delta.y;
  // localPosition is measured from the pivot's place within the anchor span. In an 800 by 600
  // canvas, anchors and pivot at 0.5, sizeDelta 200 by 100 and position (10, 20) put the pivot at
  // (410, 320); unscaled, the rectangle covers x 310 to 510 and y 270 to 370.
  Vec2 at{ax0 + (ax1 - ax0) * pivot.x + pos.x, ay0 + (ay1 - ay0) * pivot.y + pos.y};
  UISpace s;
  s.offset = parent.ToScreen(at);
  s.scale = {parent.scale.x * sc.x * extra.x, parent.scale.y * sc.y * extra.y};
  s.angle = parent.angle - child->transform.localRotation;
  s.local = {-pivot.x * w, -pivot.y * h, w, h};
  return s;
}

bool SpaceOf(const GameObject* g, UISpace& out) {
  Canvas* root = Canvas::RootOf(g);
  if (!root) return false;
  const GameObject* top = root->gameObject();
  std::vector<const GameObject*> chain;
  for (const GameObject* o = g; o && o != top; o = o->parent()) chain.push_back(o);
  UISpace s = CanvasSpace();
  // The chain was gathered from the object upwards, so it is read backwards: a space can be made
  // only once its parent's is known. The root canvas is not in the chain, as its own space is the
  // frame.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) s = ChildSpace(s, *it);
  out = s;
  return true;
}

namespace {

// The part of a and b both cover (empty when they do not meet).
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Goes over the components twice, so that a mask, group or static batch affects the graphics of
// its own object whatever their order in the list. The state is passed by value and thus reaches
// the children but not the siblings.
void Visit(const GameObject* g, const UISpace& space, CanvasGroup::State st, bool isStatic, const Rect* clip,
           std::vector<UIItem>& out) {
  Rect masked;
  for (auto& c : g->components()) {
    Component* comp = c.get();
    if (!comp->isActiveAndEnabled()) continue;
    if (dynamic_cast<StaticBatch*>(comp)) isStatic = true;
    if (dynamic_cast<RectMask2D*>(comp)) {
      // Nested masks narrow each other. The clip is the bounding box on screen, so a turned mask
      // clips to that box. `masked` outlives the visits to the children, which hold a pointer to
      // it.
      masked = clip ? Intersect(*clip, space.Screen()) : space.Screen();
      clip = &masked;
    }
    if (auto* grp = dynamic_cast<CanvasGroup*>(comp)) {
      if (grp->ignoreParentGroups) st = {};
      st.alpha *= grp->alpha;
      st.interactable = st.interactable && grp->interactable;
      st.blocksRaycasts = st.blocksRaycasts && grp->blocksRaycasts;
    }
  }
  for (auto& c : g->components()) {
    Component* comp = c.get();
    if (!comp->isActiveAndEnabled()) continue;
    if (auto* gr = dynamic_cast<Graphic*>(comp)) {
      // A clipped graphic moves with its scroll view: never from the cached picture.
      UIItem item{gr, space, st.alpha, gr->raycastTarget && st.blocksRaycasts, isStatic && !clip, false, {}};
      if (clip) {
        item.clipped = true;
        item.clip = *clip;
      }
      out.push_back(item);
    }
  }
  for (const GameObject* k : g->children()) {
    // Leaving out an inactive child leaves out its whole subtree.
    if (k->IsDestroyed() || !k->activeSelf()) continue;
    Visit(k, ChildSpace(space, k), st, isStatic, clip, out);
  }
}

}  // namespace

void CollectUI(const std::vector<Canvas*>& rootCanvases, std::vector<UIItem>& out) {
  out.clear();
  for (Canvas* cv : rootCanvases) {
    const GameObject* g = cv->gameObject();
    Visit(g, CanvasSpace(), CanvasGroup::Combined(g->parent()), false, nullptr, out);
  }
}

}  // namespace eng
