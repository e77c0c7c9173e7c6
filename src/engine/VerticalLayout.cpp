/*
 * Stacks a group's children by writing their anchors, pivots and positions. PreferredHeight
 * measures and Layout places through the same EachChild filter, so hidden, destroyed or
 * RectTransform-less children take no room in either.
 */
#include "engine/VerticalLayout.h"

#include "engine/RectTransform.h"

namespace eng {

namespace {

template <class F>
void EachChild(const GameObject* g, F f) {
  for (GameObject* c : g->children())
    if (c->activeSelf() && !c->IsDestroyed())
      if (auto* rt = c->GetComponent<RectTransform>()) f(rt);
}

}  // namespace

float VerticalLayoutGroup::PreferredHeight() const {
  float h = 0;
  int n = 0;
  EachChild(gameObject(), [&](RectTransform* rt) {
    h += rt->sizeDelta.y * rt->gameObject()->transform.localScale.y;
    ++n;
  });
  // Gaps lie only between children: three of height 50 with spacing 10 and paddings of 5 give 10 +
  // 150 + 20 = 180.
  return paddingTop + paddingBottom + h + spacing * float(n > 0 ? n - 1 : 0);
}

void VerticalLayoutGroup::Layout() {
  auto* self = gameObject()->GetComponent<RectTransform>();
  if (!self) return;
  float content = PreferredHeight();
  if (fitHeight) self->sizeDelta.y = content;
  Rect r;
  float height = self->sizeDelta.y;
  if (self->anchorMin.y != self->anchorMax.y && self->ScreenRect(r)) height = r.h;  // stretched: its real height
  // Content taller than the group leaves no free space, so it starts at paddingTop and runs over
  // the bottom.
  float free = std::max(0.0f, height - content);
  float y = paddingTop + (childAlignment == Alignment::MiddleCenter  ? free / 2
                          : childAlignment == Alignment::LowerCenter ? free
                                                                     : 0);
  // Children are centred, so uneven paddings move the centre by half their difference: left 30 and
  // right 10 shift it by 10.
  float shift = (paddingLeft - paddingRight) / 2;
  float innerWidth = self->sizeDelta.x - paddingLeft - paddingRight;
  if (self->anchorMin.x != self->anchorMax.x && self->ScreenRect(r)) innerWidth = r.w - paddingLeft - paddingRight;
  EachChild(gameObject(), [&](RectTransform* rt) {
    rt->anchorMin = rt->anchorMax = {0.5f, 0};
    rt->pivot = {0.5f, 0};
    if (controlChildWidth) rt->sizeDelta.x = innerWidth;
    rt->SetAnchoredPosition({shift, y});
    y += rt->sizeDelta.y * rt->gameObject()->transform.localScale.y + spacing;
  });
}

}  // namespace eng
