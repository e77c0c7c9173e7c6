// The parallax layers and the character's wind posture, on small objects of their own.
#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "story/Story_Camera.h"
#include "story/Story_CharacterMove.h"
#include "support/EngineFixture.h"

namespace {

class Parallax : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The objects are made inside the load callback, so target and holder are set only once
    // LoadSceneNow has run. The holder stands at x 10 to make local and world positions differ.
    eng::SceneManager::Register("P", [this](eng::Scene&) {
      target = eng::GameObject::Create("Target");
      holder = eng::GameObject::Create("Holder");
      holder->transform.localPosition = {10, 0};
    });
    eng::SceneManager::LoadSceneNow("P");
  }
  // The frame after the move lets the layers follow the target before a test reads them.
  void MoveTarget(float x) {
    target->SetPosition({x, 0});
    Step();
  }
  eng::GameObject* target = nullptr;
  eng::GameObject* holder = nullptr;
};

TEST_F(Parallax, FixPlacesAgainstTheTargetWithinItsClamp) {
  // The wanted x is startX + (startX - targetX) * ratio, then clamped. With the target at -30 it
  // is 2 + 32 * 0.5 = 18, cut to 10; in the second case 0 is raised to 1.
  struct Case {
    float startX, ratio, targetX, minX, maxX, want;
  } cases[] = {
      {2, 0.5f, 6, -10, 10, 0},     // 2 + (2 - 6) * 0.5
      {2, 0.5f, 6, 1, 10, 1},       // clamped at MinX
      {2, 0.5f, -30, -10, 10, 10},  // clamped at MaxX
  };
  for (const Case& c : cases) {
    auto* g = eng::GameObject::Create("Layer");
    g->transform.localPosition = {c.startX, 0};
    auto* p = g->AddComponent<PerspectiveObj_Fix>();
    p->Target = target;
    p->Ratio = c.ratio;
    p->MinX = c.minX;
    p->MaxX = c.maxX;
    MoveTarget(c.targetX);
    EXPECT_FLOAT_EQ(g->position().x, c.want) << c.startX << " " << c.targetX;
    // The old layer goes and the target returns to 0, so the next case starts from the same state.
    eng::GameObject::Destroy(g);
    MoveTarget(0);
  }
}

TEST_F(Parallax, FixLocalWorksInItsParentsSpace) {
  auto* g = eng::GameObject::Create("Layer", holder);
  g->transform.localPosition = {2, 0};
  auto* p = g->AddComponent<PerspectiveObj_FixLocal>();
  p->Target = target;
  p->Ratio = 0.5f;
  MoveTarget(6);
  // In local space 2 + (2 - 6) * 0.5 = 0, which is world 10 under the holder. Reckoned from the
  // world start of 12 it would have ended at 15.
  EXPECT_FLOAT_EQ(g->transform.localPosition.x, 0);
  EXPECT_FLOAT_EQ(g->position().x, 10);
}

// Small motions gather until they pass the threshold, so a slow camera still moves the layer.
TEST_F(Parallax, SmallMotionsGatherUntilTheyCount) {
  auto* g = eng::GameObject::Create("Layer");
  auto* p = g->AddComponent<PerspectiveObj>();
  p->Target = target;
  p->Ratio = 0.5f;
  // This frame lets the layer take the target's place at 0 as its starting point before the small
  // moves begin.
  Step();
  MoveTarget(0.003f);
  EXPECT_FLOAT_EQ(g->position().x, 0);
  // The first 0.003 was held back, not lost: the whole 0.006 now counts, times -0.5.
  MoveTarget(0.006f);
  EXPECT_NEAR(g->position().x, -0.003f, 1e-6f);
  // From 0.006 to -1 is a motion of -1.006, which shifts the layer by another 0.503.
  MoveTarget(-1);
  EXPECT_NEAR(g->position().x, -0.003f + 0.503f, 1e-5f);
}

TEST_F(Parallax, WindSetsThePostureAndWalkingTurnsTheFront) {
  auto controller = eng::AnimatorController::Load("Animations/StoryCharacter");
  ASSERT_TRUE(controller);
  auto* root = eng::GameObject::Create("C");
  auto* driver = root->AddComponent<CharacterBase>();
  auto* body = eng::GameObject::Create("Body", root);
  driver->MyTransform = body;
  auto* animator = body->AddComponent<eng::Animator>(controller);
  driver->Avatars.push_back({body, animator});
  auto* move = root->AddComponent<Story_CharacterMove>();
  move->MyDriver = driver;
  move->limitMinX = -100;
  move->limitMaxX = 100;
  // The wind reaches the animator within the call, while the walking buttons below need a Step to
  // show.
  move->SetWind(1);  // right
  EXPECT_TRUE(animator->GetBool("Wind"));
  EXPECT_TRUE(animator->GetBool("FrontIsLeft"));
  move->SetWind(0);
  EXPECT_FALSE(animator->GetBool("Wind"));
  EXPECT_TRUE(animator->GetBool("FrontIsLeft")) << "none keeps the side";
  move->OnClickLeft_Down();
  Step();
  EXPECT_FALSE(animator->GetBool("FrontIsLeft"));
  // Left is let go before right is pressed, so only one direction is held at a time.
  move->OnClickLeft_Up();
  move->OnClickRight_Down();
  Step();
  EXPECT_TRUE(animator->GetBool("FrontIsLeft"));
  // The right button is still down, so walking alone would keep FrontIsLeft true; a blowing wind
  // decides the side instead.
  move->SetWind(2);  // left
  Step();
  EXPECT_FALSE(animator->GetBool("FrontIsLeft")) << "walking right into a left wind";
}

}  // namespace
