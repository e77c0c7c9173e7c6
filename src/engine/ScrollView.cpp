/*
 * Scrolls a list by rewriting its content's anchored y; no separate offset is stored, so a drag
 * reads the position back, adjusts it and clamps it.
 */
#include "engine/ScrollView.h"

#include <algorithm>

#include "engine/RectTransform.h"

namespace eng {

float ScrollRect::Range() const {
  auto* view = gameObject()->GetComponent<RectTransform>();
  auto* list = content ? content->GetComponent<RectTransform>() : nullptr;
  if (!view || !list) return 0;
  // The floor of zero also keeps SetOffset's clamp bounds in order: a 300-high list in a 500-high
  // view gives 0, not -200.
  return std::max(0.0f, list->sizeDelta.y - view->sizeDelta.y);
}

float ScrollRect::Offset() const {
  auto* list = content ? content->GetComponent<RectTransform>() : nullptr;
  return list ? -list->anchoredPosition().y : 0;
}

void ScrollRect::SetOffset(float offset) {
  auto* list = content ? content->GetComponent<RectTransform>() : nullptr;
  if (!list) return;
  Vec2 p = list->anchoredPosition();
  p.y = -std::clamp(offset, 0.0f, Range());
  list->SetAnchoredPosition(p);
}

// A finger moving up (negative delta, y down) shows what lies further down the list.
void ScrollRect::OnDrag(const PointerEvent& e) { SetOffset(Offset() - e.delta.y); }

}  // namespace eng
