#pragma once
// A small particle emitter (rain, falling leaves). Particles live in world space: they are born
// at a random point of `spawnBox` around the object (its position plus `spawnOffset`), with a
// random lifetime, velocity and spin in the given ranges, fall by `gravity` and fade over their
// last `fadeOut` seconds. They are drawn with the inherited sprite, colour, size (one particle's
// size, scaled by a random factor in `sizeScale`) and sorting layer and order, through every camera
// that draws the object's layer, each one a draw of its own, so the renderer sees them move.
// Driven by scaled time in Update: a paused game freezes them. Draws come from a generator of the
// emitter's own, seeded from the engine's one at Awake (or `seed` when set), so a seeded run
// repeats exactly. `prewarm` fills the air at Start as if it had run for a whole lifetime.
#include <cstdint>
#include <vector>

#include "engine/Random.h"
#include "engine/SpriteRenderer.h"

namespace eng {

class ParticleEmitter : public SpriteRenderer {
 public:
  ParticleEmitter() = default;
  explicit ParticleEmitter(Sprite s) : SpriteRenderer(std::move(s)) {}

  bool emitting = true;
  float rate = 20;  // particles per second
  int maxParticles = 300;
  Vec2 lifetime{2, 3};                          // seconds, min..max
  Vec2 velocityMin{0, -5}, velocityMax{0, -5};  // world units per second, per axis
  Vec2 gravity{0, 0};
  Vec2 spin{0, 0};       // degrees per second, min..max
  Vec2 sizeScale{1, 1};  // min..max factor on `size`
  Vec2 spawnBox{10, 0};  // width, height around the spawn point
  Vec2 spawnOffset;
  float fadeOut = 0.3f;
  bool prewarm = false;
  uint64_t seed = 0;  // 0: seeded from Random at Awake

  struct Particle {
    Vec2 pos, vel;
    float age = 0, life = 1, scale = 1, angle = 0, spin = 0;
  };
  const std::vector<Particle>& particles() const { return particles_; }
  void Clear() { particles_.clear(); }
  // Advances by dt seconds (Update does this with the frame's time).
  void Simulate(float dt);

  void Awake() override;
  void Start() override;
  void Update() override;
  void Draw(const Camera& cam) override;
  bool CanBeStatic() const override { return false; }
  bool ScreenRect(Rect& out) const override;

 private:
  void Spawn();
  std::vector<Particle> particles_;
  RandomStream random_;
  float pending_ = 0;
};

}  // namespace eng
