#include "engine/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/DrawOrder.h"
#include "engine/SpriteRenderer.h"

namespace eng {

Vec2 BoxCollider2D::EffectiveSize() const {
  if (size.x > 0 && size.y > 0) return size;
  if (auto* sr = gameObject()->GetComponent<SpriteRenderer>()) {
    Vec2 s = sr->LocalSize();
    if (s.x > 0 && s.y > 0) return s;
  }
  return {1, 1};
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
  Vec2 p = gameObject()->WorldToLocal(world) - offset;
  Vec2 s = EffectiveSize();
  return std::abs(p.x) <= s.x / 2 && std::abs(p.y) <= s.y / 2;
}

bool CircleCollider2D::OverlapPoint(Vec2 world) const {
  const GameObject* g = gameObject();
  Vec2 centre = g->LocalToWorld(offset);
  Vec2 sc = g->lossyScale();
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

}  // namespace eng
