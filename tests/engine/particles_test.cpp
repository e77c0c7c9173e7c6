// The particle emitter: rate, lifetime, motion, determinism, and its draws.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/ParticleEmitter.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "support/RenderFixture.h"

using namespace eng;

namespace {

class ParticlesTest : public testsupport::RenderTest {
 protected:
  ParticleEmitter* Rain(const char* name, uint64_t seed = 0) {
    auto* g = GameObject::Create(name);
    g->transform.localPosition = {0, 5};
    auto* e = g->AddComponent<ParticleEmitter>(Sprite("shape:rect"));
    e->size = {0.05f, 0.4f};
    e->color = {0.7f, 0.8f, 1, 0.8f};
    e->rate = 30;
    e->lifetime = {1, 1};
    e->velocityMin = {-1, -8};
    e->velocityMax = {1, -6};
    e->spawnBox = {16, 0};
    e->seed = seed;
    return e;
  }
};

TEST_F(ParticlesTest, RateLifetimeAndMotion) {
  ParticleEmitter* e = nullptr;
  LoadScene([&](Scene&) {
    GameObject::Create("Camera")->AddComponent<Camera>();
    e = Rain("Rain", 5);
    e->gravity = {0, -10};
  });
  StepSeconds(0.5f);
  EXPECT_NEAR(int(e->particles().size()), 15, 1);
  for (auto& p : e->particles()) {
    EXPECT_GE(p.pos.x, -8 - 1);
    EXPECT_LE(p.pos.x, 8 + 1);
    EXPECT_LE(p.pos.y, 5);           // falling (a newborn has not moved yet)
    EXPECT_LE(p.vel.y, -6 + 1e-4f);  // gravity only speeds them down
  }
  StepSeconds(3);  // a steady state: one lifetime's worth
  EXPECT_NEAR(int(e->particles().size()), 30, 1);
  // Paused time freezes them; stopping emission lets the air empty.
  Time::timeScale = 0;
  auto frozen = e->particles()[0].pos;
  Step(5);
  EXPECT_EQ(e->particles()[0].pos.y, frozen.y);
  Time::timeScale = 1;
  e->emitting = false;
  StepSeconds(1.1f);
  EXPECT_TRUE(e->particles().empty());
  // The cap holds.
  e->emitting = true;
  e->maxParticles = 10;
  StepSeconds(1);
  EXPECT_EQ(int(e->particles().size()), 10);
}

TEST_F(ParticlesTest, ASeededRunRepeatsAndEmittersDoNotShiftEachOther) {
  auto run = [&](bool withOther) {
    Random::Seed(99);
    ParticleEmitter* e = nullptr;
    LoadScene([&](Scene&) {
      e = Rain("Rain");
      if (withOther) Rain("Other", 1234);  // its own seed: draws nothing from the shared generator
    });
    StepSeconds(1);
    std::vector<float> xs;
    for (auto& p : e->particles()) xs.push_back(p.pos.x);
    return xs;
  };
  auto a = run(false), b = run(true);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
}

TEST_F(ParticlesTest, MovingParticlesAreDrawnEveryFrameAndAnEmptyEmitterLetsTheFrameRest) {
  Renderer::SetSkipUnchangedFrames(true);
  ParticleEmitter* e = nullptr;
  LoadScene([&](Scene&) {
    GameObject::Create("Camera")->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    e = Rain("Rain", 3);
    e->prewarm = true;
  });
  auto frame = [this] {
    Engine::RequestDraw();
    long before = Renderer::FramesDrawn();
    Step();
    return Renderer::FramesDrawn() - before;
  };
  frame();
  EXPECT_GT(int(e->particles().size()), 20);  // prewarmed: the air is full from the start
  EXPECT_EQ(frame(), 1);
  EXPECT_EQ(frame(), 1);
  EXPECT_GT(Renderer::DrawCallsLastFrame(), 10);
  e->emitting = false;
  e->Clear();
  frame();
  EXPECT_EQ(frame(), 0);
  // Drawn where they are: a bright drop over the black.
  e->rate = 1000;
  e->emitting = true;
  e->spawnBox = {0, 0};
  e->velocityMin = e->velocityMax = {0, 0};
  e->size = {1, 1};
  e->gameObject()->transform.localPosition = {0, 0};
  Capture();
  Pixel p = Renderer::ReadPixel(640, 360);
  EXPECT_GT(p.b, 150);
}

}  // namespace
