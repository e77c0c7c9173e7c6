#include "engine/Gestures.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/UIEvents.h"

namespace eng {

Signal<const FingerUpdate&> Gestures::onFingerDown;
Signal<const FingerUpdate&> Gestures::onFingerUpdate;
Signal<const FingerUpdate&> Gestures::onFingerUp;

namespace {

std::vector<long long> g_overUI;  // fingers on the glass that went down on a UI control
Vec2 g_oneFinger;

bool StartedOverUI(long long id) { return std::find(g_overUI.begin(), g_overUI.end(), id) != g_overUI.end(); }

class GestureSystem : public FrameSystem {
 public:
  void DispatchPointer() override {
    g_oneFinger = {};
    // Listeners may change the scene; a copy of this frame's fingers stays put while they run.
    const std::vector<Finger> fingers = Input::Fingers();
    std::erase_if(g_overUI, [&](long long id) {
      return std::none_of(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.id == id; });
    });
    for (size_t i = 0; i < fingers.size(); ++i) {
      const Finger& f = fingers[i];
      if (f.down && UIEvents::Raycast(f.position)) g_overUI.push_back(f.id);
      FingerUpdate u{f, StartedOverUI(f.id), i == 0};
      if (u.primary && !u.startedOverUI) g_oneFinger = f.ScaledDelta();
      if (f.down) Gestures::onFingerDown.Invoke(u);
      Gestures::onFingerUpdate.Invoke(u);
      if (f.up) Gestures::onFingerUp.Invoke(u);
    }
  }
};

GestureSystem g_system;

}  // namespace

Vec2 Gestures::OneFingerDelta() { return g_oneFinger; }

void Gestures::Init() { Engine::AddSystem(&g_system); }
void Gestures::Shutdown() {
  Engine::RemoveSystem(&g_system);
  Reset();
}
void Gestures::Reset() {
  g_overUI.clear();
  g_oneFinger = {};
}

}  // namespace eng
