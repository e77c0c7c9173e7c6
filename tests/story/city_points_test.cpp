// The street's interactive points: markers, the tap protocol and the jobs, in the real scene.
#include <gtest/gtest.h>

#include "city_fixture.h"
#include "narrative/ConversationSystem.h"
#include "narrative/EventManager.h"
#include "story/Story_IPManager.h"

using namespace citytest;
using State = Story_GamePlay::CharacterState;

TEST_F(CityTest, TappingTheGrocersMarkerWalksTalksAndFreesTheCharacter) {
  OpenCity();
  auto* holder = Find("City/Env0/Points/GrocerPoint");
  InteractivePoint* point = holder ? holder->GetComponent<InteractivePoint>() : nullptr;
  ASSERT_NE(point, nullptr);
  ASSERT_NE(point->Visual, nullptr) << "an active tap point has a marker";
  eng::GameObject* marker = point->Visual->gameObject();
  EXPECT_TRUE(marker->activeInHierarchy());
  // Walk away so the tap has to walk back.
  HoldKey("Left", 1.5f);
  const float before = X();
  ASSERT_LT(before, point->GetPos().x - 1.5f);
  Tap("CityCanvas/Markers/" + marker->name());
  auto* convo = Conversation::ConversationSystem::Instance();
  ASSERT_TRUE(StepUntil([&] { return convo->IsPlaying; }, 10)) << "the greeting starts after the walk";
  EXPECT_NEAR(X(), point->GetPos().x - 1.5f, 0.35f) << "stops at the edge of the reach band";
  EXPECT_EQ(Game()->CurrentChracterState, State::Freeze);
  EXPECT_TRUE(point->Visual->isOpen);
  Tap("CityCanvas/Markers/" + marker->name());  // an open marker ignores taps
  convo->Skip();
  ASSERT_TRUE(StepUntil([&] { return !convo->IsPlaying && Game()->CurrentChracterState == State::Free; }, 10));
  EXPECT_FALSE(point->Visual->isOpen);
  EXPECT_EQ(Game()->CurrentPoint, nullptr);
  EXPECT_TRUE(GameEvents::EventManager::Instance()->IsExistEvent("Shop_Greeting_End"));
}
