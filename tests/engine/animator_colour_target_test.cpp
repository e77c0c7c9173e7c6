// A colour curve keeps writing to whichever colour target its object has now: the one it found
// first while that lives, the next one once it is gone.
#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "support/AnimatableDoubles.h"
#include "support/EngineFixture.h"

namespace {

class AnimatorColourTarget : public testsupport::EngineTest {};

TEST_F(AnimatorColourTarget, ACurveFollowsAReplacedColourTarget) {
  eng::SceneManager::Register("T", [](eng::Scene&) {});
  eng::SceneManager::LoadSceneNow("T");
  auto c = std::make_shared<eng::AnimatorController>();
  c->AddClip("Fade", 1, true).AddCurve("Page", "alpha", {{0, 0}, {1, 1}});
  c->AddState("Play", "Fade");
  auto* g = eng::GameObject::Create("Root");
  auto* page = eng::GameObject::Create("Page", g);
  auto* first = page->AddComponent<testsupport::Tint>();
  g->AddComponent<eng::Animator>(c);
  Step(15);
  EXPECT_NEAR(first->color.a, 0.5f, 0.05f);
  eng::GameObject::Destroy(first);
  Step();  // gone at the end of the frame
  auto* second = page->AddComponent<testsupport::Tint>();
  Step(6);
  EXPECT_NEAR(second->color.a, 0.7f, 0.05f);
  Step(3);
  EXPECT_NEAR(second->color.a, 0.8f, 0.05f) << "still written every frame";
}

}  // namespace
