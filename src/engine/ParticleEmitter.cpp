/*
 * Moves, ages, spawns and draws a cloud of particles kept in one vector. Update and a prewarming
 * Start both go through Simulate, where particles move, die and are born through Spawn; Draw and
 * ScreenRect read the result. Awake has to seed random_ before Start prewarms, since Spawn takes
 * its draws from it.
 */
#include "engine/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/RenderDevice.h"
#include "engine/Textures.h"
#include "engine/Time.h"

namespace eng {

void ParticleEmitter::Awake() { random_.Seed(seed ? seed : Random::Next()); }

void ParticleEmitter::Start() {
  if (!prewarm) return;
  float t = std::max(lifetime.x, lifetime.y);
  for (float done = 0; done < t; done += Engine::kHeadlessStep) Simulate(Engine::kHeadlessStep);
}

void ParticleEmitter::Update() { Simulate(Time::deltaTime); }

// The order of the draws is part of what a seeded run repeats: adding or moving one shifts the
// values that follow.
void ParticleEmitter::Spawn() {
  if (int(particles_.size()) >= maxParticles) return;
  Particle p;
  Vec2 c = gameObject()->position() + spawnOffset;
  p.pos = {c.x + random_.Range(-spawnBox.x / 2, spawnBox.x / 2), c.y + random_.Range(-spawnBox.y / 2, spawnBox.y / 2)};
  p.vel = {random_.Range(velocityMin.x, velocityMax.x), random_.Range(velocityMin.y, velocityMax.y)};
  p.life = std::max(0.01f, random_.Range(lifetime.x, lifetime.y));
  p.scale = random_.Range(sizeScale.x, sizeScale.y);
  p.spin = random_.Range(spin.x, spin.y);
  p.angle = random_.Range(0, spin.x != 0 || spin.y != 0 ? 360.f : 0.f);
  particles_.push_back(p);
}

void ParticleEmitter::Simulate(float dt) {
  if (!(dt > 0)) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.vel += gravity * dt;
    p.pos += p.vel * dt;
    p.angle += p.spin * dt;
  }
  // The dead go before spawning, so their places under maxParticles are free for this step's
  // newborns.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  if (!emitting) {
    pending_ = 0;
    return;
  }
  pending_ += std::max(0.f, rate) * dt;
  // pending_ carries the fraction over: at rate 20 and dt 0.02 it grows by 0.4, so the third step
  // reaches 1.2, spawns one and keeps 0.2. A spawn refused at the cap is still spent, so no
  // backlog bursts out later.
  while (pending_ >= 1) {
    pending_ -= 1;
    Spawn();
  }
}

void ParticleEmitter::Draw(const Camera& cam) {
  if (particles_.empty() || color.a <= 0 || sprite.texture.empty()) return;
  const Texture* t = Textures::Get(sprite.texture);
  if (!t || !t->sdl) return;
  Vec2 sz = LocalSize();
  float ppu = cam.PixelsPerUnit();
  Rect view = cam.PixelRect();
  for (const Particle& p : particles_) {
    float w = sz.x * p.scale * ppu, h = sz.y * p.scale * ppu;
    Vec2 s = cam.WorldToScreen(p.pos);
    SDL_FRect dst{s.x - w / 2, s.y - h / 2, w, h};
    // The full longer side is margin enough for any rotation: a 10 by 10 particle reaches about
    // 7.07 px from its centre.
    float r = std::max(w, h);
    if (s.x + r < view.x || s.y + r < view.y || s.x - r > view.x + view.w || s.y - r > view.y + view.h) continue;
    Color c = color;
    float left = p.life - p.age;
    // With fadeOut 0.3 and 0.15 seconds left, alpha is halved.
    if (fadeOut > 0 && left < fadeOut) c.a *= std::max(0.f, left / fadeOut);
    SDL_FPoint centre{w / 2, h / 2};
    gfx::DrawTexture(*t, nullptr, dst, c, -p.angle, &centre);
  }
}

bool ParticleEmitter::ScreenRect(Rect& out) const {
  const Camera* cam = Camera::Main();
  if (!cam || particles_.empty() || !isActiveAndEnabled()) return false;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Particle& p : particles_) {
    Vec2 s = cam->WorldToScreen(p.pos);
    x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
  }
  out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

}  // namespace eng
