/*
 * Turns queued events into the input state of one frame. PollInput first drops the last frame's
 * edges, then PollSdl adds SDL's events behind the injected ones, and Drain applies the queue from
 * the front until an event has to wait. The getters only read the resulting globals, so their
 * answers hold until the next PollInput. Key names pass through Normalize on the way in and in
 * each lookup, so both sides agree on spelling.
 */
#include "engine/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <unordered_set>

#include "engine/Engine.h"
#include "engine/Gestures.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/UIEvents.h"

namespace eng {
namespace {

// One struct serves all kinds, so some fields have two uses: key holds a key's name or a Text
// event's characters, and down is a key's state or, for Focus, whether the window has focus.
struct QueuedEvent {
  enum Kind { Pointer, Key, Focus, Text, Touch } kind = Pointer;
  PointerPhase phase = PointerPhase::Move;
  Vec2 pos;
  std::string key;
  bool down = false;
  bool fromTouch = false;  // a pointer event SDL made from a touch: the touch's finger has it already
  long long finger = 0;    // Touch: the finger's id
};

std::deque<QueuedEvent> g_queue;

// held lasts from press to release, while down and up live for one frame. pressPos and pressTime
// survive the release, so the release frame can still report the whole drag and hold.
struct PointerState {
  bool held = false, down = false, up = false;
  Vec2 pos, lastPos, pressPos;
  double pressTime = 0;
  float holdTime = 0;
} g_ptr;

std::vector<Finger> g_fingers;  // on the glass, or lifted this frame
// g_keysHeld carries over between frames; the other two are emptied at the start of each
// PollInput.
std::unordered_set<std::string> g_keysHeld, g_keysDown, g_keysUp;
std::string g_typed;  // this frame's text

// "Esc" becomes "esc" and then "escape". The lambda takes unsigned char because tolower is
// undefined for negative values, which plain char can give for UTF-8 bytes.
std::string Normalize(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (name == "enter") return "return";
  if (name == "esc") return "escape";
  if (name == "spacebar") return "space";
  return name;
}

void Push(QueuedEvent e) { g_queue.push_back(std::move(e)); }
void PushPointer(PointerPhase phase, Vec2 pos, bool fromTouch = false) {
  QueuedEvent e;
  e.kind = QueuedEvent::Pointer;
  e.phase = phase;
  e.pos = pos;
  e.fromTouch = fromTouch;
  Push(std::move(e));
}
void PushFinger(PointerPhase phase, long long id, Vec2 pos) {
  QueuedEvent e;
  e.kind = QueuedEvent::Touch;
  e.phase = phase;
  e.finger = id;
  e.pos = pos;
  Push(std::move(e));
}

// SDL gives a touch as a fraction of its window; the logical frame may be letterboxed in it.
Vec2 TouchToLogical(const SDL_TouchFingerEvent& t) {
  // An event whose window id resolves to nothing falls back to the window under the mouse.
  SDL_Window* w = SDL_GetWindowFromID(t.windowID);
  if (!w) w = SDL_GetMouseFocus();
  SDL_Renderer* r = w ? SDL_GetRenderer(w) : nullptr;
  // With no renderer to ask, the fraction is spread over the logical frame and letterboxing is
  // ignored: x 0.5 of 1280 gives 640.
  if (!r) return {t.x * float(Renderer::LogicalWidth()), t.y * float(Renderer::LogicalHeight())};
  int ww = 0, wh = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  float lx = 0, ly = 0;
  // If a 1280x720 frame sits centred in a 1280x960 window, a touch at (0.5, 0.5) is window pixel
  // (640, 480) and comes out as logical (640, 360), the 120 px bar being taken off.
  SDL_RenderWindowToLogical(r, int(t.x * float(ww)), int(t.y * float(wh)), &lx, &ly);
  return {lx, ly};
}

// Skips lifted fingers, so an id that touches again in its release frame counts as a new press.
// The pointer is good only until g_fingers next grows or shrinks.
Finger* FindFinger(long long id) {
  for (Finger& f : g_fingers)
    if (f.id == id && !f.up) return &f;
  return nullptr;
}

// One finger's event. False when it is a second edge of that finger this frame (it waits).
bool ApplyFinger(long long id, PointerPhase phase, Vec2 pos, std::vector<long long>& edges) {
  Finger* f = FindFinger(id);
  // A Down for a finger already on the glass and an Up for one that is not change no state, so
  // neither uses up the finger's edge for this frame.
  if (phase == PointerPhase::Move || (phase == PointerPhase::Down) == (f != nullptr)) {
    if (f) f->position = pos;  // a move, or a stray edge: the position only
    return true;
  }
  // Nothing has been changed at this point, so the caller can leave the event queued and apply it
  // whole next frame.
  if (std::find(edges.begin(), edges.end(), id) != edges.end()) return false;
  edges.push_back(id);
  if (phase == PointerPhase::Down) {
    Finger n;
    n.id = id;
    n.down = true;
    n.position = n.lastPosition = n.startPosition = pos;  // a touch is not a movement
    g_fingers.push_back(n);
  } else {
    f->position = pos;
    // The lifted finger stays in the list for the rest of this frame, so readers can see its
    // release; the next PollInput erases it.
    f->up = true;
  }
  return true;
}
void PushKey(std::string name, bool down) {
  QueuedEvent e;
  e.kind = QueuedEvent::Key;
  e.key = std::move(name);
  e.down = down;
  Push(std::move(e));
}

// SDL's events: window ones are handled at once, input ones join the queue.
void PollSdl() {
  // Without SDL video there are no events to fetch, but Drain still runs on the injected ones.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT: Engine::Quit(); break;
      case SDL_WINDOWEVENT:
        if (Engine::IsHeadless()) break;
        Renderer::Invalidate();  // exposed, resized, shown, focus: the window wants a fresh picture  // a hidden
                                 // window's focus means nothing
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST || ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
          Engine::SetFocused(false);
        else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || ev.window.event == SDL_WINDOWEVENT_RESTORED)
          Engine::SetFocused(true);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Other mouse buttons never reach the queue.
        if (ev.button.button != SDL_BUTTON_LEFT) break;
        PushPointer(ev.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                    {float(ev.button.x), float(ev.button.y)}, ev.button.which == SDL_TOUCH_MOUSEID);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        PushFinger(ev.type == SDL_FINGERDOWN ? PointerPhase::Down
                   : ev.type == SDL_FINGERUP ? PointerPhase::Up
                                             : PointerPhase::Move,
                   (long long)ev.tfinger.fingerId, TouchToLogical(ev.tfinger));
        break;
      case SDL_TEXTINPUT: {
        QueuedEvent e;
        e.kind = QueuedEvent::Text;
        e.key = ev.text.text;
        Push(std::move(e));
        break;
      }
      case SDL_MOUSEMOTION:
        PushPointer(PointerPhase::Move, {float(ev.motion.x), float(ev.motion.y)}, ev.motion.which == SDL_TOUCH_MOUSEID);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // The system's auto-repeat is dropped here. Repeated injected presses do get queued, and
        // Drain ignores them because the key is already held.
        if (ev.key.repeat) break;
        PushKey(Normalize(SDL_GetKeyName(ev.key.keysym.sym)), ev.type == SDL_KEYDOWN);
        break;
      default: break;
    }
  }
}

// Applies queued events in order until one would be a second edge of the same kind this frame.
void Drain() {
  // These three remember which edges this call has applied. They are local, so each frame starts
  // with a fresh allowance.
  bool pointerEdge = false;
  std::unordered_set<std::string> keyEdges;
  std::vector<long long> fingerEdges;
  while (!g_queue.empty()) {
    // A reference into the queue: a break leaves the event in front for the next frame, and
    // everything behind it waits too, which keeps the order. Down and Up queued together thus give
    // down and held in the first frame, then up without held in the second.
    QueuedEvent& e = g_queue.front();
    if (e.kind == QueuedEvent::Touch) {
      if (!ApplyFinger(e.finger, e.phase, e.pos, fingerEdges)) break;
    } else if (e.kind == QueuedEvent::Pointer) {
      // The mouse's finger takes the same edges as the pointer; one that has to wait waits for both.
      if (!e.fromTouch && e.phase != PointerPhase::Move && (e.phase == PointerPhase::Down) != g_ptr.held && pointerEdge)
        break;
      // Runs only after the wait test above. Otherwise a postponed mouse edge would change the
      // finger now and meet it again, already changed, next frame.
      if (!e.fromTouch) ApplyFinger(Finger::kMouse, e.phase, e.pos, fingerEdges);
      if (e.phase == PointerPhase::Move) {
        g_ptr.pos = e.pos;
      } else {
        bool isDown = e.phase == PointerPhase::Down;
        if (isDown == g_ptr.held) {  // already in that state: a stray edge, keep the position only
          g_ptr.pos = e.pos;
        } else {
          // Only a pointer event made from a touch can stop here; a mouse edge that must wait has
          // already left the loop.
          if (pointerEdge) break;
          pointerEdge = true;
          g_ptr.pos = e.pos;
          if (isDown) {
            g_ptr.held = g_ptr.down = true;
            g_ptr.pressPos = e.pos;
            g_ptr.pressTime = Time::unscaledTime;
            g_ptr.lastPos = e.pos;  // a press is not a movement
          } else {
            g_ptr.held = false;
            g_ptr.up = true;
          }
        }
      }
    } else if (e.kind == QueuedEvent::Key) {
      bool held = g_keysHeld.count(e.key) > 0;
      if (held != e.down) {
        // Limits are per key: "x" pressed and released in one batch has its release wait, while
        // "x" and "o" can both go down in the same frame.
        if (keyEdges.count(e.key)) break;
        keyEdges.insert(e.key);
        if (e.down) {
          g_keysHeld.insert(e.key);
          g_keysDown.insert(e.key);
          // Sits on the press edge, so holding the key toggles once, and an injected "f11" works
          // as well.
          if (e.key == "f11") Renderer::ToggleFullscreen();
        } else {
          g_keysHeld.erase(e.key);
          g_keysUp.insert(e.key);
        }
      }
    } else if (e.kind == QueuedEvent::Text) {
      // Text has no edge limit; several chunks in one frame are joined in arrival order.
      g_typed += e.key;
    } else {
      Engine::SetFocused(e.down);
    }
    // Reached only by events that were applied. The reference e is dead after this.
    g_queue.pop_front();
  }
}

class InputSystem : public FrameSystem {
 public:
  void PollInput() override {
    g_ptr.down = g_ptr.up = false;
    // Must come before Drain moves pos, since PointerDelta is the difference between the two.
    g_ptr.lastPos = g_ptr.pos;
    g_keysDown.clear();
    g_keysUp.clear();
    g_typed.clear();
    std::erase_if(g_fingers, [](const Finger& f) { return f.up; });
    for (Finger& f : g_fingers) {
      f.down = false;
      f.lastPosition = f.position;
      // Ageing happens before Drain, so a finger that lands this frame reports age 0.
      f.age += Time::unscaledDeltaTime;
    }
    PollSdl();
    Drain();
    // Still computed on the release frame: a press at 2.0 s released at 2.5 s reads 0.5. On the
    // press frame it is 0.
    if (g_ptr.held || g_ptr.up) g_ptr.holdTime = Time::unscaledTime - g_ptr.pressTime;
  }
};

InputSystem g_system;
bool g_started = false;

}  // namespace

void Input::InjectPointer(PointerPhase phase, float x, float y) { PushPointer(phase, {x, y}); }
void Input::InjectFinger(PointerPhase phase, long long id, float x, float y) { PushFinger(phase, id, {x, y}); }
// This is the live list, changed by the next PollInput; copy a Finger to keep it longer.
const std::vector<Finger>& Input::Fingers() { return g_fingers; }
void Input::InjectKey(const std::string& name, bool down) { PushKey(Normalize(name), down); }
void Input::InjectFocus(bool focused) {
  QueuedEvent e;
  e.kind = QueuedEvent::Focus;
  e.down = focused;
  Push(std::move(e));
}

bool Input::GetPointerDown() { return g_ptr.down; }
bool Input::GetPointerUp() { return g_ptr.up; }
bool Input::GetPointer() { return g_ptr.held; }
Vec2 Input::PointerPosition() { return g_ptr.pos; }
Vec2 Input::PointerDelta() { return g_ptr.pos - g_ptr.lastPos; }
Vec2 Input::PressPosition() { return g_ptr.pressPos; }
// Zero when the pointer is neither held nor just released, although pressPos still has its old
// value.
Vec2 Input::DragDelta() { return (g_ptr.held || g_ptr.up) ? g_ptr.pos - g_ptr.pressPos : Vec2{}; }
float Input::HoldTime() { return (g_ptr.held || g_ptr.up) ? g_ptr.holdTime : 0.f; }
bool Input::IsPointerOverUI() { return UIEvents::IsPointerOverUI(); }

void Input::InjectText(const std::string& text) {
  if (text.empty()) return;
  QueuedEvent e;
  e.kind = QueuedEvent::Text;
  e.key = text;
  Push(std::move(e));
}
const std::string& Input::InputString() { return g_typed; }

bool Input::GetKeyDown(const std::string& name) { return g_keysDown.count(Normalize(name)) > 0; }
bool Input::GetKey(const std::string& name) { return g_keysHeld.count(Normalize(name)) > 0; }
bool Input::GetKeyUp(const std::string& name) { return g_keysUp.count(Normalize(name)) > 0; }

// A second call does nothing, so the system is not registered twice.
void Input::Init() {
  if (g_started) return;
  g_started = true;
  Reset();
  Engine::AddSystem(&g_system);
  UIEvents::Init();
  Gestures::Init();  // after the UI: a finger's first frame knows whether it landed on a control
}

// Undoes Init in reverse order, and does nothing unless Init has run.
void Input::Shutdown() {
  if (!g_started) return;
  g_started = false;
  Gestures::Shutdown();
  UIEvents::Shutdown();
  Engine::RemoveSystem(&g_system);
  Reset();
}

// Held keys and buttons are forgotten without an up edge, and their real release later counts as
// stray. Init calls this before UIEvents::Init and Gestures::Init, and Shutdown after their
// Shutdown, so both Reset calls must work while those parts are not set up.
void Input::Reset() {
  g_queue.clear();
  g_ptr = {};
  g_fingers.clear();
  g_keysHeld.clear();
  g_keysDown.clear();
  g_keysUp.clear();
  g_typed.clear();
  UIEvents::Reset();
  Gestures::Reset();
}

}  // namespace eng
