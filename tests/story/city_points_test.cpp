// The street's interactive points: markers, the tap protocol and the jobs, in the real scene.
#include <gtest/gtest.h>

#include "city_fixture.h"
#include "narrative/ConversationSystem.h"
#include "narrative/EventManager.h"
#include "story/Story_IPManager.h"
#include "core/MessageBox.h"
#include "engine/Physics2D.h"
#include "narrative/StoryData.h"
#include "story/Story_ShopPage.h"

using namespace citytest;
using State = Story_GamePlay::CharacterState;

// These tests run the street's points through the engine frame by frame. One point is started by a
// tap on its marker, one by walking into its collider, and the jobs tests start a point directly
// with SetCurrentZone. A started point works through its job list, and the results are read from
// shared places: the event registry, the story's checkpoint and the character's state. Those are
// singletons filled as the test goes on, so each block depends on what the blocks before it left
// there. The reach test needs no street, because GetNearPos works from positions alone.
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
  // The character has to stand left of the reach band, or the tap would need no walk and the stop
  // checked below would prove nothing.
  ASSERT_LT(before, point->GetPos().x - 1.5f);
  Tap("CityCanvas/Markers/" + marker->name());
  auto* convo = Conversation::ConversationSystem::Instance();
  ASSERT_TRUE(StepUntil([&] { return convo->IsPlaying; }, 10)) << "the greeting starts after the walk";
  EXPECT_NEAR(X(), point->GetPos().x - 1.5f, 0.35f) << "stops at the edge of the reach band";
  EXPECT_EQ(Game()->CurrentChracterState, State::Freeze);
  EXPECT_TRUE(point->Visual->isOpen);
  // The marker is still open because the greeting is playing, so this tap has to leave the running
  // conversation and the frozen character as they are.
  Tap("CityCanvas/Markers/" + marker->name());  // an open marker ignores taps
  convo->Skip();
  // Both conditions are awaited together: the end of the talk alone does not show that the point
  // has also given the character back.
  ASSERT_TRUE(StepUntil([&] { return !convo->IsPlaying && Game()->CurrentChracterState == State::Free; }, 10));
  EXPECT_FALSE(point->Visual->isOpen);
  EXPECT_EQ(Game()->CurrentPoint, nullptr);
  // Skipping counts as finishing the talk, so its end event must be recorded just as if it had
  // been played through.
  EXPECT_TRUE(GameEvents::EventManager::Instance()->IsExistEvent("Shop_Greeting_End"));
}

TEST(InteractivePointReach, NearPosWalksToTheEdgeOfTheBandOnItsOwnSide) {
  auto* g = eng::GameObject::Create("Reach");
  g->transform.localPosition = {10, 0};
  auto* p = g->AddComponent<InteractivePoint>();
  p->NearPos = {-1.5f, 0};  // only the size of x counts
  // With the point at x = 10 and a reach of 1.5 the band runs from 8.5 to 11.5. Starting at 4
  // stops at 8.5 and starting at 15 stops at 11.5, while 9, 10 and 11 are already inside and stay
  // put.
  struct Case { float from, want; } cases[] = {{4, 8.5f}, {9, 9}, {11, 11}, {15, 11.5f}, {10, 10}};
  for (auto c : cases) EXPECT_FLOAT_EQ(p->GetNearPos({c.from, 0}).x, c.want) << "from " << c.from;
  eng::GameObject::Destroy(g);
}

// Jobs run in order; only the last one's result decides the checkpoint.
TEST_F(CityTest, JobOutcomesDeclinedShiftCancelledPurchaseRefusedConversation) {
  OpenCity();
  using Type = InteractivePoint::JobType;
  auto* g = eng::GameObject::Create("JobsPoint", Find("City/Env0/Points"));
  // The point sits at the character's own x, so its jobs can begin without a walk; the checks
  // right after SetCurrentZone step no frames.
  g->transform.localPosition = {X(), -2.2f};
  auto* point = g->AddComponent<InteractivePoint>();
  auto job = [](Type t, const char* end) {
    InteractivePoint::Job j;
    j.Type = t;
    j.EndTrigger = end;
    return j;
  };
  InteractivePoint::Job shift = job(Type::GoMarketGamePlay, "T_Shift");
  InteractivePoint::Job buy = job(Type::Buy, "T_Buy");
  // Only the purchase carries the checkpoint flag here, and it is last in the list, so cancelling
  // it must leave the checkpoint where it is.
  buy.ReachCheckPoint = true;
  int ran = 0;
  InteractivePoint::Job custom = job(Type::Custom, "T_Custom");
  custom.SuccesfullEndEvent.push_back([&] { ++ran; });
  point->Jobs = {shift, buy};
  StoryData* story = StoryData::Instance();
  const int checkpoint = story->CurrentCheckPoint();
  Game()->SetCurrentZone(point, false);
  ASSERT_TRUE(MessageBox::Instance()->IsShowing()) << "the shift is asked first";
  // Declining does not end the list: the next job starts within this call, which is why the page
  // is expected with no frame in between.
  MessageBox::Instance()->OnNoClick();
  ASSERT_TRUE(Game()->ShopPage->IsShowing()) << "then the purchase";
  Game()->ShopPage->OnCancelClick();
  // Frames are run before the negative checks, so an event or checkpoint that arrived late would
  // still be caught.
  StepSeconds(0.5f);
  auto* events = GameEvents::EventManager::Instance();
  EXPECT_FALSE(events->IsExistEvent("T_Shift")) << "a declined shift adds nothing";
  EXPECT_FALSE(events->IsExistEvent("T_Buy")) << "a cancelled purchase adds nothing";
  EXPECT_EQ(story->CurrentCheckPoint(), checkpoint) << "a failed last job reaches no checkpoint";
  EXPECT_EQ(Game()->CurrentChracterState, Story_GamePlay::CharacterState::Free);
  // A cancelled purchase before a custom step still ends with the step's success.
  point->Jobs = {buy, custom};
  // This changes the point's own copy of the job, not the local one. The cancelled purchase
  // carries the flag too, so an advance of exactly one shows that it added nothing.
  point->Jobs[1].ReachCheckPoint = true;
  Game()->SetCurrentZone(point, false);
  Game()->ShopPage->OnCancelClick();
  StepSeconds(0.5f);
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(events->IsExistEvent("T_Custom"));
  EXPECT_EQ(story->CurrentCheckPoint(), checkpoint + 1);
  EXPECT_EQ(Game()->CurrentChracterState, Story_GamePlay::CharacterState::Free);
  // A conversation refused because another is playing counts as done, without its event.
  InteractivePoint::Job talk = job(Type::Conversation, "T_Talk");
  talk.Conversation = "DataBases/Conversations/Shop_Greeting";
  point->Jobs = {talk};
  auto* talker = Conversation::ConversationSystem::Instance();
  // Started outside any point, this talk keeps the system busy so that the point's own
  // conversation is refused.
  talker->PlayConversation("DataBases/Conversations/Shop_Ask_Goods", nullptr);
  ASSERT_TRUE(talker->IsPlaying);
  bool ended = false;
  eng::Connection onEnd = point->AddOnEnd([&] { ended = true; });
  Game()->SetCurrentZone(point, false);
  StepSeconds(0.5f);
  EXPECT_TRUE(ended) << "the point finished";
  EXPECT_FALSE(events->IsExistEvent("T_Talk")) << "a refused conversation adds nothing";
}

TEST_F(CityTest, AMarkerlessPointGetsTheFirstMarkerReleased) {
  OpenCity();
  Story_IPManager* pool = Story_IPManager::Instance();
  ASSERT_NE(pool, nullptr);
  std::vector<InteractivePoint*> points;
  eng::GameObject* parent = Find("City/Env0/Points");
  // Fill the pool, then one more.
  while (pool->GetFreeVisual()) {
    std::string name = "P";
    name += std::to_string(points.size());
    auto* g = eng::GameObject::Create(name, parent);
    points.push_back(g->AddComponent<InteractivePoint>());
    // The new point gets a frame to take its marker before the pool is asked again; the loop ends
    // only when no marker is left.
    Step();
  }
  auto* late = eng::GameObject::Create("Late", parent)->AddComponent<InteractivePoint>();
  Step();
  EXPECT_EQ(late->Visual, nullptr);
  // Switching the object off is what releases its marker. The call to front() relies on the loop
  // above having made at least one point.
  points.front()->gameObject()->SetActive(false);
  Step();
  ASSERT_NE(late->Visual, nullptr) << "the released marker goes to the waiting point";
  // The link is kept on both sides, point to marker and marker to point, and both must change when
  // a marker moves to another owner.
  EXPECT_EQ(late->Visual->MyPoint, late);
  EXPECT_EQ(points.front()->Visual, nullptr);
}

TEST_F(CityTest, WalkingIntoATriggerPointRunsItWithoutAFreeze) {
  OpenCity();
  auto* g = eng::GameObject::Create("Zone", Find("City/Env0/Points"));
  // The object is set up while switched off, so that the point and its collider start with the
  // trigger flags, size and job already in place.
  g->SetActive(false);
  g->transform.localPosition = {X() + 2.5f, -2.2f};
  auto* point = g->AddComponent<InteractivePoint>();
  point->IsTrigger = true;
  auto* zone = g->AddComponent<eng::BoxCollider2D>();
  zone->isTrigger = true;
  // The box is 1 wide around a centre 2.5 ahead, so it begins about 2 units from the character,
  // who has to walk in rather than start inside.
  zone->size = {1, 6};
  InteractivePoint::Job step;
  step.Type = InteractivePoint::JobType::Custom;
  step.EndTrigger = "T_Zone";
  point->Jobs = {step};
  g->SetActive(true);
  EXPECT_EQ(point->Visual, nullptr) << "trigger points have no marker";
  HoldKey("Right", 2.0f);
  EXPECT_TRUE(GameEvents::EventManager::Instance()->IsExistEvent("T_Zone"));
  EXPECT_EQ(Game()->CurrentChracterState, Story_GamePlay::CharacterState::Free);
}
