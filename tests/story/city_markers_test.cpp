// What the street's screen shows around the points: the edge arrows for markers out of view, the
// marker's own animation, the task board and the car locator, in the real scene.
#include <gtest/gtest.h>

#include "city_fixture.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "narrative/ConversationSystem.h"
#include "narrative/StoryData.h"
#include "story/AdditiveBase.h"
#include "story/AdditiveSystem.h"
#include "story/Story_CarLocator.h"
#include "story/Story_IPManager.h"
#include "story/Story_ItemArrows.h"
#include "story/Story_TaskBoard.h"

using namespace citytest;

namespace {

class CityScreenTest : public CityTest {
 protected:
  // A tap point of the street at world x, with one custom job (or a shift, for the gold tint).
  InteractivePoint* AddPoint(const std::string& name, float x, bool shift = false) {
    auto* g = eng::GameObject::Create(name, Find("City/Env0/Points"));
    g->SetActive(false);
    g->transform.localPosition = {x, -2.2f};
    auto* p = g->AddComponent<InteractivePoint>();
    InteractivePoint::Job job;
    job.Type = shift ? InteractivePoint::JobType::GoMarketGamePlay : InteractivePoint::JobType::Custom;
    p->Jobs = {job};
    g->SetActive(true);
    Step(2);
    return p;
  }
  Story_ItemArrow* ArrowOf(InteractivePoint* p) { return p->Visual ? p->Visual->_arrow.get() : nullptr; }
};

}  // namespace

TEST(ItemArrowScale, BigNearSmallFar) {
  struct Case { float dx, want; } cases[] = {{0, 4}, {7.5f, 3.5f}, {15, 3}, {-15, 3}, {30, 2}, {90, 2}};
  for (auto c : cases) EXPECT_FLOAT_EQ(Story_ItemArrow::ScaleFor(c.dx, 30), c.want) << "dx " << c.dx;
}

TEST_F(CityScreenTest, AMarkerOutOfViewGetsAnArrowOnItsSideTurnedTowardIt) {
  OpenCity();
  InteractivePoint* right = AddPoint("FarRight", X() + 20, true);
  InteractivePoint* left = AddPoint("FarLeft", X() - 14);
  ASSERT_NE(right->Visual, nullptr);
  ASSERT_NE(left->Visual, nullptr);
  Story_ItemArrow* r = ArrowOf(right);
  Story_ItemArrow* l = ArrowOf(left);
  ASSERT_NE(r, nullptr) << "an off-screen marker borrows an arrow";
  ASSERT_NE(l, nullptr);
  EXPECT_TRUE(r->gameObject()->activeInHierarchy());
  // Right: on the right edge, pointing right and a little up (the marker is above the head).
  EXPECT_EQ(r->_myRect->anchorMin, (eng::Vec2{1, 0.5f}));
  EXPECT_FLOAT_EQ(r->_myRect->anchoredPosition().x, -Story_ItemArrow::kEdgeInset);
  EXPECT_GT(r->angle, 0);
  EXPECT_LT(r->angle, 20);
  EXPECT_EQ(r->_images[0]->color, r->GamePlayColor) << "a shift point's arrow is gold";
  // Left: on the left edge, turned to point left, and bigger: it is nearer.
  EXPECT_EQ(l->_myRect->anchorMin, (eng::Vec2{0, 0.5f}));
  EXPECT_FLOAT_EQ(l->_myRect->anchoredPosition().x, Story_ItemArrow::kEdgeInset);
  EXPECT_GT(std::fabs(l->angle), 160);
  EXPECT_EQ(l->_images[0]->color, l->NormalColor);
  EXPECT_GT(l->scale, r->scale);
  EXPECT_FLOAT_EQ(l->_visualRect->transform.localScale.x, l->scale);
  // Brought into view, the marker gives its arrow back.
  right->gameObject()->transform.localPosition.x = X() + 1;
  Step(2);
  EXPECT_EQ(ArrowOf(right), nullptr);
  EXPECT_FALSE(r->gameObject()->activeSelf());
  EXPECT_FALSE(Story_ItemArrows::Instance()->_activeArrow.contains(r));
  // A released point's marker gives its arrow back too.
  left->gameObject()->SetActive(false);
  Step();
  EXPECT_FALSE(l->gameObject()->activeSelf());
  EXPECT_FALSE(Story_ItemArrows::Instance()->_activeArrow.contains(l));  // the story's own points keep theirs
}

TEST_F(CityScreenTest, WithEveryArrowTakenAMarkerWaitsAndGetsTheFirstFreed) {
  OpenCity();
  Story_ItemArrows* pool = Story_ItemArrows::Instance();
  ASSERT_NE(pool, nullptr);
  std::vector<Story_ItemArrow*> taken;
  while (Story_ItemArrow* a = pool->GetArrow()) taken.push_back(a);
  ASSERT_FALSE(taken.empty());
  InteractivePoint* far = AddPoint("Far", X() + 25);
  ASSERT_NE(far->Visual, nullptr);
  EXPECT_EQ(ArrowOf(far), nullptr) << "no arrow left";
  pool->ReleaseArrow(taken[1]);
  Step();
  EXPECT_EQ(ArrowOf(far), taken[1]) << "the freed arrow goes to the waiting marker";
  EXPECT_TRUE(taken[1]->gameObject()->activeSelf());
}

// A side scene hides the arrows; a conversation fades every guide (and their taps) until it ends,
// without bringing back arrows a side scene hid.
TEST_F(CityScreenTest, GuidesHideForSideScenesAndConversations) {
  OpenCity();
  Story_ItemArrows* pool = Story_ItemArrows::Instance();
  eng::GameObject* marker = AddPoint("Far", X() + 25)->Visual->gameObject();
  eng::GameObject* arrow = Find("CityCanvas/Arrows/Arrow0");
  eng::GameObject* board = Find("CityCanvas/TaskBoard");
  ASSERT_TRUE(arrow && marker && board);
  auto alpha = [](eng::GameObject* g) { return eng::CanvasGroup::Combined(g).alpha; };
  EXPECT_FLOAT_EQ(alpha(arrow), 1);
  pool->SetVisibily(false);
  EXPECT_FLOAT_EQ(alpha(arrow), 0);
  StepSeconds(0.4f);
  EXPECT_FLOAT_EQ(alpha(board), 0) << "the board goes with the arrows under a side scene";
  pool->SetVisibily(true);
  StepSeconds(0.4f);
  EXPECT_FLOAT_EQ(alpha(board), 1);

  auto* talk = Conversation::ConversationSystem::Instance();
  talk->PlayConversation("DataBases/Conversations/Shop_Greeting", [](bool) {});
  StepSeconds(0.6f);
  ASSERT_TRUE(talk->IsPlaying);
  EXPECT_FLOAT_EQ(alpha(marker), 0);
  EXPECT_FLOAT_EQ(alpha(board), 0);
  EXPECT_FALSE(eng::CanvasGroup::Combined(marker).blocksRaycasts);
  talk->Skip();
  ASSERT_TRUE(StepUntil([&] { return !talk->IsPlaying; }));
  StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(alpha(marker), 1);
  EXPECT_FLOAT_EQ(alpha(board), 1);
  EXPECT_TRUE(eng::CanvasGroup::Combined(marker).blocksRaycasts);
  EXPECT_FLOAT_EQ(alpha(arrow), 1);
  // A conversation inside a side scene does not bring the arrows back when it ends.
  pool->SetVisibily(false);
  talk->PlayConversation("DataBases/Conversations/Shop_Greeting", [](bool) {});
  StepSeconds(0.6f);
  talk->Skip();
  ASSERT_TRUE(StepUntil([&] { return !talk->IsPlaying; }));
  StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(alpha(arrow), 0);
  EXPECT_FLOAT_EQ(alpha(board), 0);
}

// The marker's animator: dims while open, shrinks away and switches off on release; a release
// whose animation never ends still frees the marker after 2 seconds.
TEST_F(CityScreenTest, MarkerOpensDimsAndReleasesThroughItsAnimation) {
  OpenCity();
  InteractivePoint* p = AddPoint("Near", X() + 2);
  Story_IPVisual* v = p->Visual;
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->MyAnimator, nullptr);
  StepSeconds(0.5f);
  EXPECT_TRUE(v->MyAnimator->IsInState("Idle"));
  v->SetOpen(true);
  StepSeconds(0.4f);
  EXPECT_TRUE(v->MyAnimator->IsInState("Opened"));
  EXPECT_LT(eng::CanvasGroup::Combined(v->gameObject()->Find("Visual")).alpha, 0.5f);
  EXPECT_FALSE(v->Button->interactable);
  v->SetOpen(false);
  p->gameObject()->SetActive(false);
  Step(2);
  EXPECT_TRUE(v->MyAnimator->IsInState("Release"));
  EXPECT_TRUE(v->gameObject()->activeSelf()) << "still shrinking";
  StepSeconds(0.4f);
  EXPECT_FALSE(v->gameObject()->activeSelf()) << "the animation's end switches it off";

  // The same with the animation stopped: the fallback.
  p->gameObject()->SetActive(true);
  Step(2);
  ASSERT_EQ(p->Visual, v);
  v->MyAnimator->speed = 0;
  p->gameObject()->SetActive(false);
  StepSeconds(1.5f);
  EXPECT_TRUE(v->gameObject()->activeSelf());
  StepSeconds(0.7f);
  EXPECT_FALSE(v->gameObject()->activeSelf());
}

TEST_F(CityScreenTest, TaskBoardDancesToEachNewTaskOnly) {
  OpenCity();
  auto* board = Find("CityCanvas/TaskBoard")->GetComponent<Story_TaskBoard>();
  ASSERT_NE(board, nullptr);
  StoryData* story = StoryData::Instance();
  const std::string first = story->GetCurrentCheckpoint().InGameTask;
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(board->_taskText->text, first);
  EXPECT_TRUE(board->_gradiantObj->activeSelf());
  EXPECT_TRUE(board->_baseAnimator->IsInState("Idle"));

  // A new task: the board folds, then the text changes at the animation's event.
  story->ReachCheckPoint(false);
  const std::string second = story->GetCurrentCheckpoint().InGameTask;
  ASSERT_NE(second, first);
  Step();
  EXPECT_TRUE(board->_baseAnimator->IsInState("Dance"));
  EXPECT_EQ(board->_taskText->text, first) << "the text changes at the fold, not before";
  StepSeconds(1);
  EXPECT_EQ(board->_taskText->text, second);
  EXPECT_TRUE(board->_baseAnimator->IsInState("Idle"));

  // The same task again: no dance.
  board->Refresh();
  Step();
  EXPECT_TRUE(board->_baseAnimator->IsInState("Idle"));

  // An empty task hides the board.
  const int ep = story->CurrentEpisode();
  story->Episodes[ep].CheckPoints[story->CurrentCheckPoint() + 1].InGameTask.clear();
  story->ReachCheckPoint(false);
  StepSeconds(1);
  EXPECT_FALSE(board->_gradiantObj->activeSelf());
  EXPECT_EQ(board->_taskText->text, "");
}

TEST_F(CityScreenTest, CarLocatorSticksToTheNearerEdgeOnlyWhileTheCarIsOutOfView) {
  OpenCity();
  auto* locator = Find("CityCanvas/CarLocator")->GetComponent<Story_CarLocator>();
  ASSERT_NE(locator, nullptr);
  eng::GameObject* car = locator->Car.get();
  ASSERT_NE(car, nullptr) << "the Paykan is in the street";
  const float edge = 640 - locator->Arrow->sizeDelta.x / 2;
  struct Case { float dx; bool hide; float x; } cases[] = {{-20, false, -edge}, {25, false, edge}, {0, true, 0}};
  for (auto c : cases) {
    car->transform.localPosition.x = Cam()->gameObject()->position().x + c.dx;
    Step(2);
    EXPECT_EQ(locator->_animator->GetBool("Hide"), c.hide) << "dx " << c.dx;
    if (!c.hide) {
      EXPECT_FLOAT_EQ(locator->Arrow->anchoredPosition().x, c.x) << "dx " << c.dx;
    }
    EXPECT_FLOAT_EQ(locator->Arrow->anchoredPosition().y, locator->y);
  }
  // Out of view again, but in a place not shown: hidden.
  car->transform.localPosition.x = Cam()->gameObject()->position().x + 20;
  Places()->SetEnv(2);
  StepSeconds(0.5f);
  EXPECT_TRUE(locator->_animator->GetBool("Hide"));
  // No car: nothing moves.
  locator->Car = {};
  locator->Arrow->SetAnchoredPosition({7, 7});
  Step(2);
  EXPECT_EQ(locator->Arrow->anchoredPosition(), (eng::Vec2{7, 7}));
}

// The real way into a side scene hides the arrows (and with them the other guides) and brings
// them back once the street has control again.
TEST_F(CityScreenTest, ASideSceneHidesTheArrowsUntilTheStreetIsBack) {
  OpenCity();
  struct Side : StoryAdditive::AdditiveBase {};
  eng::SceneManager::Register("T_GuideSide", [](eng::Scene&) { eng::GameObject::Create("T_GuideSide")->AddComponent<Side>(); });
  AddPoint("Far", X() + 25);
  eng::GameObject* arrow = Find("CityCanvas/Arrows/Arrow0");
  eng::GameObject* board = Find("CityCanvas/TaskBoard");
  ASSERT_TRUE(arrow && board);
  bool ended = false;
  Game()->PlayAdditive("T_GuideSide", "", "", [&] { ended = true; });
  auto* side = StoryAdditive::AdditiveSystem::Instance();
  ASSERT_TRUE(StepUntil([&] { return side->CurrentObject.get() != nullptr && !Game()->BlackLoading->IsShowing(); }, 5));
  EXPECT_FLOAT_EQ(eng::CanvasGroup::Combined(arrow).alpha, 0);
  EXPECT_FLOAT_EQ(eng::CanvasGroup::Combined(board).alpha, 0);
  side->CurrentObject->EndAdditive(true);
  ASSERT_TRUE(StepUntil([&] { return ended && Game()->CanMove(); }, 5));
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(eng::CanvasGroup::Combined(arrow).alpha, 1);
  EXPECT_FLOAT_EQ(eng::CanvasGroup::Combined(board).alpha, 1);
}
