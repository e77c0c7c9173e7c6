/*
 * Finds the colliders under a point and tells components when trigger pairs start and stop
 * touching. Point queries walk the active objects and sort the hits; contacts work from
 * g_colliders, which OnEnable and OnDisable maintain. UpdateTriggers turns each collider into a
 * world-space Shape, tests pairs with Touch and keeps the touching ones in g_contacts between
 * passes, so the difference between two passes gives the enters and exits that Tell delivers.
 * IsTouching reads that list, while Overlap computes afresh.
 */
#include "engine/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/DrawOrder.h"
#include "engine/SpriteRenderer.h"

namespace eng {

// Both axes must be positive for a size to count: {2, 0} is dropped whole for the sprite's size,
// not completed from it.
Vec2 BoxCollider2D::EffectiveSize() const {
  if (size.x > 0 && size.y > 0) return size;
  if (auto* sr = gameObject()->GetComponent<SpriteRenderer>()) {
    Vec2 s = sr->LocalSize();
    if (s.x > 0 && s.y > 0) return s;
  }
  return {1, 1};
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
  // Testing in local space lets a plain half-size comparison cover a rotated or scaled box.
  Vec2 p = gameObject()->WorldToLocal(world) - offset;
  Vec2 s = EffectiveSize();
  return std::abs(p.x) <= s.x / 2 && std::abs(p.y) <= s.y / 2;
}

bool CircleCollider2D::OverlapPoint(Vec2 world) const {
  const GameObject* g = gameObject();
  Vec2 centre = g->LocalToWorld(offset);
  Vec2 sc = g->lossyScale();
  // The shape stays a circle under uneven scale: radius 0.5 at scale (2, -3) gives 1.5.
  float r = radius * std::max(std::abs(sc.x), std::abs(sc.y));
  return Vec2::Distance(world, centre) <= r;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 world) {
  struct Hit {
    Collider2D* c;
    int layer, order, seq;
  };
  std::vector<Hit> hits;
  int seq = 0;
  ForEachActiveObject([&](GameObject* g) {
    // Counted per object, so colliders on one object tie and the stable sort leaves them in
    // component order.
    ++seq;
    for (auto& comp : g->components()) {
      auto* col = dynamic_cast<Collider2D*>(comp.get());
      if (!col || !col->isActiveAndEnabled() || !col->OverlapPoint(world)) continue;
      const SpriteRenderer* sr = g->GetComponentInParent<SpriteRenderer>();
      hits.push_back({col, sr ? sr->sortingLayer : 0, sr ? sr->sortingOrder : 0, seq});
    }
  });
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.layer != b.layer) return a.layer > b.layer;
    if (a.order != b.order) return a.order > b.order;
    return a.seq > b.seq;
  });
  std::vector<Collider2D*> out;
  out.reserve(hits.size());
  for (auto& h : hits) out.push_back(h.c);
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vec2 world) {
  auto all = OverlapPointAll(world);
  return all.empty() ? nullptr : all.front();
}

// ---- shapes ----
namespace {

struct Shape {
  bool circle = false;
  Vec2 c;          // centre
  float r = 0;     // circle
  Vec2 corner[4];  // box, in order around it
};

Shape ShapeOf(const Collider2D& col) {
  const GameObject* g = col.gameObject();
  Shape s;
  if (auto* circle = dynamic_cast<const CircleCollider2D*>(&col)) {
    Vec2 sc = g->lossyScale();
    s.circle = true;
    s.c = g->LocalToWorld(col.offset);
    s.r = circle->radius * std::max(std::abs(sc.x), std::abs(sc.y));
    return s;
  }
  // Whatever is not a circle is taken for a box here, so a further collider type needs its own
  // branch above this cast.
  Vec2 h = static_cast<const BoxCollider2D&>(col).EffectiveSize() * 0.5f;
  Vec2 o = col.offset;
  // The corners must run around the box, because Touch reads 0 to 1 and 1 to 2 as adjacent edges.
  s.corner[0] = g->LocalToWorld({o.x - h.x, o.y - h.y});
  s.corner[1] = g->LocalToWorld({o.x + h.x, o.y - h.y});
  s.corner[2] = g->LocalToWorld({o.x + h.x, o.y + h.y});
  s.corner[3] = g->LocalToWorld({o.x - h.x, o.y + h.y});
  s.c = g->LocalToWorld(o);
  return s;
}

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Separating axes of a box: its two edge normals.
bool SeparatedAlong(Vec2 axis, const Shape& a, const Shape& b) {
  auto range = [&](const Shape& s, float& lo, float& hi) {
    if (s.circle) {
      // The axis is not normalised, so the radius is stretched by its length to match the
      // projected centre. For axis (0, 2), centre (0, 3) and radius 1, the range is 6 - 2 to 6 +
      // 2.
      float len = std::sqrt(Dot(axis, axis));
      float m = Dot(axis, s.c);
      lo = m - s.r * len;
      hi = m + s.r * len;
      return;
    }
    lo = hi = Dot(axis, s.corner[0]);
    for (int i = 1; i < 4; ++i) {
      float d = Dot(axis, s.corner[i]);
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
  };
  float alo, ahi, blo, bhi;
  range(a, alo, ahi);
  range(b, blo, bhi);
  // Strict comparisons make shapes that just share an edge count as touching.
  return ahi < blo || bhi < alo;
}

// Two convex shapes are apart exactly when some candidate axis shows a gap between their
// projections, so one such axis ends the test. Two boxes give four axes, a box and a circle three.
bool Touch(const Shape& a, const Shape& b) {
  if (a.circle && b.circle) return Vec2::Distance(a.c, b.c) <= a.r + b.r;
  Vec2 axes[5];
  int n = 0;
  for (const Shape* s : {&a, &b}) {
    if (s->circle) continue;
    // Opposite edges are parallel, so two of the four give all the normals.
    for (int i = 0; i < 2; ++i) {
      Vec2 e = s->corner[i + 1] - s->corner[i];
      axes[n++] = {-e.y, e.x};
    }
  }
  // A circle against a box also needs the axis from the circle to the box's nearest corner.
  const Shape* circle = a.circle ? &a : b.circle ? &b : nullptr;
  const Shape* box = a.circle ? &b : &a;
  if (circle) {
    Vec2 best = box->corner[0];
    for (const Vec2& p : box->corner)
      if (Vec2::Distance(p, circle->c) < Vec2::Distance(best, circle->c)) best = p;
    axes[n++] = best - circle->c;
  }
  // A zero axis can show no gap and is skipped; it arises when the circle's centre lies on the
  // nearest corner.
  for (int i = 0; i < n; ++i)
    if ((axes[i].x != 0 || axes[i].y != 0) && SeparatedAlong(axes[i], a, b)) return false;
  return true;
}

// ---- contacts ----
std::vector<Collider2D*> g_colliders;  // enabled ones, in enabling order

// One touching pair, kept between passes. ka and kb are compared but never dereferenced; access to
// the colliders goes through the weak a and b. toldA and toldB record which side has heard the
// enter, and so which is owed an exit.
struct Contact {
  Weak<Collider2D> a, b;
  const Collider2D *ka, *kb;  // identities, also once freed
  bool toldA = false, toldB = false;
  bool seen = false;  // still touching in this pass
};
std::vector<Contact> g_contacts;

void Tell(const Weak<Collider2D>& self, Collider2D* other, bool enter) {
  Collider2D* me = self.get();
  if (!me) return;
  GameObject* g = me->gameObject();
  if (g->IsDestroyed()) return;
  // Callbacks may add or destroy components, so the loop runs over weak references taken
  // beforehand and checks each again just before calling it.
  std::vector<Weak<Component>> comps;
  for (auto& c : g->components()) comps.emplace_back(c.get());
  Weak<Collider2D> otherRef(other);
  for (auto& w : comps) {
    Component* c = w.get();
    if (!c || !c->isActiveAndEnabled() || g->IsDestroyed()) continue;
    // Looked up anew for each listener, as the one before may have destroyed the other collider.
    // An enter then stops, but an exit is still delivered with null, which listeners must accept.
    Collider2D* o = otherRef.get();
    if (enter) {
      if (!o) return;
      c->OnTriggerEnter2D(o);
    } else {
      c->OnTriggerExit2D(o);
    }
  }
}

bool Live(const Weak<Collider2D>& w) {
  Collider2D* c = w.get();
  return c && c->isActiveAndEnabled() && !c->gameObject()->IsDestroyed();
}

}  // namespace

void Collider2D::OnEnable() { g_colliders.push_back(this); }
void Collider2D::OnDisable() { std::erase(g_colliders, this); }

bool Physics2D::Overlap(const Collider2D& a, const Collider2D& b) { return Touch(ShapeOf(a), ShapeOf(b)); }

bool Physics2D::IsTouching(const Collider2D& a, const Collider2D& b) {
  for (auto& c : g_contacts)
    if ((c.ka == &a && c.kb == &b) || (c.ka == &b && c.kb == &a)) return c.a && c.b;
  return false;
}

void Physics2D::UpdateTriggers() {
  bool anyTrigger =
      std::any_of(g_colliders.begin(), g_colliders.end(), [](const Collider2D* c) { return c->isTrigger; });
  if (!anyTrigger && g_contacts.empty()) return;  // nothing to tell: the common case costs nothing
  for (auto& c : g_contacts) c.seen = false;
  static std::vector<Collider2D*> live;  // reused: a steady frame allocates nothing
  static std::vector<Shape> shapes;
  live = g_colliders;
  shapes.clear();
  // Shapes are built once per collider, index for index with live, rather than again for each
  // pair.
  for (Collider2D* c : live) shapes.push_back(ShapeOf(*c));
  // Each pair comes up once per pass, so only contacts from earlier passes, the first `before`
  // entries, need searching.
  size_t before = g_contacts.size();
  for (size_t i = 0; i < live.size(); ++i)
    for (size_t j = i + 1; j < live.size(); ++j) {
      if (!live[i]->isTrigger && !live[j]->isTrigger) continue;
      if (!Touch(shapes[i], shapes[j])) continue;
      auto it = std::find_if(g_contacts.begin(), g_contacts.begin() + long(before), [&](const Contact& c) {
        return (c.ka == live[i] && c.kb == live[j]) || (c.ka == live[j] && c.kb == live[i]);
      });
      if (it != g_contacts.begin() + long(before))
        it->seen = true;
      else
        g_contacts.push_back({live[i], live[j], live[i], live[j], false, false, true});
    }
  // Exits: pairs that stopped touching leave the list before anyone is told.
  std::vector<Contact> ended;
  // A disabled collider is no longer in g_colliders, so its pairs stay unseen and end here just
  // like pairs that moved apart.
  for (auto& c : g_contacts)
    if (!c.seen) ended.push_back(c);
  std::erase_if(g_contacts, [](const Contact& c) { return !c.seen; });
  for (auto& c : ended) {
    if (c.toldA && Live(c.a)) Tell(c.a, c.b.get(), false);
    if (c.toldB && Live(c.b)) Tell(c.b, c.a.get(), false);
  }
  // Enters: a side hears it once both are live; one that was not live then hears it later.
  for (size_t i = 0; i < g_contacts.size(); ++i) {
    // If a's callback disables b, b is not told below; the next pass finds the pair gone and sends
    // the exit to a alone.
    if (!g_contacts[i].toldA && Live(g_contacts[i].a) && Live(g_contacts[i].b)) {
      // The flag is set before the call because a callback may empty g_contacts through Reset;
      // that is also why the loop indexes and checks the size again for the second side.
      g_contacts[i].toldA = true;
      Tell(g_contacts[i].a, g_contacts[i].b.get(), true);
    }
    if (i < g_contacts.size() && !g_contacts[i].toldB && Live(g_contacts[i].b) && Live(g_contacts[i].a)) {
      g_contacts[i].toldB = true;
      Tell(g_contacts[i].b, g_contacts[i].a.get(), true);
    }
  }
}

// No exits are sent, and colliders still enabled are not tested again until their next OnEnable.
void Physics2D::Reset() {
  g_contacts.clear();
  g_colliders.clear();
}

}  // namespace eng
