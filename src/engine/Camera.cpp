#include "engine/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"

namespace eng {
namespace {
std::vector<Camera*> g_cameras;  // enabled ones, in enabling order

float FrameW() { return float(Engine::Config().width); }
float FrameH() { return float(Engine::Config().height); }
}  // namespace

Camera* Camera::Main() { return g_cameras.empty() ? nullptr : g_cameras.front(); }

void Camera::OnEnable() { g_cameras.push_back(this); }
void Camera::OnDisable() { std::erase(g_cameras, this); }

float Camera::PixelsPerUnit() const {
  float size = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
  return FrameH() * 0.5f / size;
}

float Camera::Aspect() const { return FrameW() / FrameH(); }

Vec2 Camera::WorldToScreen(Vec2 world) const {
  Vec2 c = gameObject()->position();
  float ppu = PixelsPerUnit();
  return {FrameW() * 0.5f + (world.x - c.x) * ppu, FrameH() * 0.5f - (world.y - c.y) * ppu};
}

Vec2 Camera::ScreenToWorld(Vec2 screen) const {
  Vec2 c = gameObject()->position();
  float ppu = PixelsPerUnit();
  return {c.x + (screen.x - FrameW() * 0.5f) / ppu, c.y - (screen.y - FrameH() * 0.5f) / ppu};
}

Rect Camera::WorldView() const {
  Vec2 c = gameObject()->position();
  float h = orthographicSize * 2, w = h * Aspect();
  return {c.x - w / 2, c.y - h / 2, w, h};
}

}  // namespace eng
