/*
 * Turns the pointer's down, held and up states into calls on UI components. A press raycasts and
 * remembers the nearest pointer handler and drag handler up the hierarchy; later frames send to
 * those two, whatever lies under the pointer by then. Moving past the threshold starts a drag and
 * cancels the press of a different component. The press is shared file-wide through weak
 * references, because callbacks may destroy their own objects.
 */
#include "engine/UIEvents.h"

#include "engine/DrawOrder.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/PointerEvents.h"
#include "engine/Time.h"

namespace eng {
namespace {

struct Press {
  Weak<Component> handler;  // PointerHandler
  Weak<Component> dragger;  // DragHandler
  bool dragging = false;
} g_press;

Weak<GameObject> g_lastObject;  // the last press's object, kept through its release frame
// -1 matches no frame, so the first query after a reset does its own raycast.
long g_overFrame = -1;
bool g_over = false;

// Searches the object itself, then its parents, so pressing a label inside a button finds the
// button. Inactive or disabled components are passed over.
template <class I>
Component* NearestUp(GameObject* g) {
  for (; g; g = g->parent())
    for (auto& c : g->components())
      if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return c.get();
  return nullptr;
}

PointerEvent Event() {
  return {Input::PointerPosition(), Input::PressPosition(), Input::PointerDelta(), Input::HoldTime()};
}

void TestOver() {
  g_over = UIEvents::Raycast(Input::PointerPosition()) != nullptr;
  g_overFrame = Time::frameCount;
}

void BeginDragIfMoved() {
  Component* d = g_press.dragger.get();
  if (!d || g_press.dragging) return;
  if (Vec2::Distance(Input::PointerPosition(), Input::PressPosition()) <= kDragThreshold) return;
  g_press.dragging = true;
  // Dragging something else than the pressed control cancels the press.
  if (Component* h = g_press.handler.get(); h && h != d) {
    // Cleared so that the release sends no second pointer up and no click.
    g_press.handler = nullptr;
    dynamic_cast<PointerHandler*>(h)->OnPointerUp(Event());
  }
  // Fetched again, since OnPointerUp may have destroyed the dragger.
  if (auto* dh = g_press.dragger.get()) dynamic_cast<DragHandler*>(dh)->OnBeginDrag(Event());
}

class UISystem : public FrameSystem {
 public:
  void DispatchPointer() override {
    if (Input::GetPointerDown()) {
      Graphic* hit = UIEvents::Raycast(Input::PointerPosition());
      g_over = hit != nullptr;
      g_overFrame = Time::frameCount;
      g_press = {};
      g_lastObject = nullptr;
      if (!hit) return;
      GameObject* g = hit->gameObject();
      g_lastObject = g;
      g_press.handler = NearestUp<PointerHandler>(g);
      g_press.dragger = NearestUp<DragHandler>(g);
      if (Component* h = g_press.handler.get()) dynamic_cast<PointerHandler*>(h)->OnPointerDown(Event());
      return;
    }
    if (Input::GetPointer()) {
      TestOver();
      BeginDragIfMoved();
      if (g_press.dragging && (Input::PointerDelta().x != 0 || Input::PointerDelta().y != 0))
        if (Component* d = g_press.dragger.get()) dynamic_cast<DragHandler*>(d)->OnDrag(Event());
      return;
    }
    if (Input::GetPointerUp()) {
      TestOver();
      // A pointer that jumps past the threshold in its release frame still gets a full drag, begun
      // here and ended below.
      BeginDragIfMoved();
      Press p = g_press;
      g_press = {};
      if (p.dragging)
        if (Component* d = p.dragger.get()) {
          auto* dh = dynamic_cast<DragHandler*>(d);
          if (Input::PointerDelta().x != 0 || Input::PointerDelta().y != 0) dh->OnDrag(Event());
          dh->OnEndDrag(Event());
        }
      Component* h = p.handler.get();
      if (!h) return;
      dynamic_cast<PointerHandler*>(h)->OnPointerUp(Event());
      // h is a raw pointer, so the weak reference is asked first whether OnPointerUp destroyed it.
      if (!p.handler.get() || !h->isActiveAndEnabled()) return;
      Graphic* hit = UIEvents::Raycast(Input::PointerPosition());
      // Compares handlers, not graphics: releasing over another graphic of the same button still
      // clicks.
      if (hit && NearestUp<PointerHandler>(hit->gameObject()) == h)
        dynamic_cast<PointerHandler*>(h)->OnPointerClick(Event());
    }
  }
};

UISystem g_system;

}  // namespace

Graphic* UIEvents::Raycast(Vec2 screen) {
  std::vector<Canvas*> canvases;
  CollectRootCanvases(canvases);
  std::vector<UIItem> items;
  CollectUI(canvases, items);
  // Goes from the last item back, so the later of two overlapping ones takes the hit.
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->raycastable && it->space.Contains(screen) && (!it->clipped || it->clip.Contains(screen)))
      return it->graphic;
  return nullptr;
}

bool UIEvents::IsPointerOverUI() {
  if (g_overFrame != Time::frameCount) TestOver();
  return g_over;
}

GameObject* UIEvents::PressedObject() {
  return Input::GetPointer() || Input::GetPointerUp() ? g_lastObject.get() : nullptr;
}

void UIEvents::Init() { Engine::AddSystem(&g_system); }
void UIEvents::Shutdown() { Engine::RemoveSystem(&g_system); }
void UIEvents::Reset() {
  g_press = {};
  g_lastObject = nullptr;
  g_overFrame = -1;
  g_over = false;
}

}  // namespace eng
