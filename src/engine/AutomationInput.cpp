/*
 * Fills the hooks with captureless lambdas that forward to Input, Renderer and the main Camera, so
 * they hold no state and look the camera up afresh on each call.
 */
#include "engine/AutomationInput.h"

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Renderer.h"

namespace eng {

AutomationHooks PresentationAutomationHooks() {
  AutomationHooks h;
  h.pointer = [](int kind, float x, float y) {
    // Kind 0 is a press and 1 a move; any other number counts as a release.
    Input::InjectPointer(kind == 0 ? PointerPhase::Down : kind == 1 ? PointerPhase::Move : PointerPhase::Up, x, y);
  };
  h.key = [](const std::string& key, bool down) { Input::InjectKey(key, down); };
  h.text = [](const std::string& text) { Input::InjectText(text); };
  h.screenshot = [](const std::string& file) { return Renderer::SaveScreenshot(file); };
  h.worldToScreen = [](GameObject* g) -> std::optional<Vec2> {
    Camera* cam = Camera::Main();
    if (!cam || !g) return std::nullopt;
    return cam->WorldToScreen(g->position());
  };
  return h;
}

}  // namespace eng
