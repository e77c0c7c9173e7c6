// Side scenes over the real street: the way in and out through the loading page, one at a time,
// and control always handed back (an unknown name, a scene whose root never reports, a second
// end, leaving the street).
#include <gtest/gtest.h>

#include "core/MessageBox.h"
#include "engine/Canvas.h"
#include "engine/Text.h"
#include "story/AdditiveBase.h"
#include "story/AdditiveSystem.h"
#include "story/city_fixture.h"

using StoryAdditive::AdditiveBase;
using StoryAdditive::AdditiveSystem;

namespace {

struct TestSide : AdditiveBase {
  static inline TestSide* last = nullptr;
  void Init() override {
    AdditiveBase::Init();
    last = this;
  }
  void OnDestroy() override {
    if (last == this) last = nullptr;
  }
};

class AdditiveTest : public citytest::CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    TestSide::last = nullptr;
  }
  void OpenWithSideScenes(int episode = 0, int checkpoint = 0) {
    OpenCity(episode, checkpoint);
    eng::SceneManager::Register("T_Side", [](eng::Scene&) {
      eng::GameObject::Create("T_Side")->AddComponent<TestSide>();
    });
    // Loads, but its root has no side-scene component to report.
    eng::SceneManager::Register("T_Mute", [](eng::Scene&) { eng::GameObject::Create("T_Mute"); });
  }
  AdditiveSystem* System() { return AdditiveSystem::Instance(); }
  Story_BlackLoading* Page() { return Game()->BlackLoading.get(); }
  bool PageUp() { return Page()->IsShowing(); }
  bool Loaded(const std::string& name) { return eng::SceneManager::GetSceneByName(name) != nullptr; }
  // Plays a side scene from the street, counting how often its end ran.
  void Play(const std::string& name, int* ends) {
    Game()->PlayAdditive(name, "in", "out", [ends] { ++*ends; });
  }
  bool Settled() { return !PageUp() && Game()->CanMove() && !System()->IsShowing; }
};

TEST_F(AdditiveTest, ASideSceneOpensBehindThePageAndHandsTheStreetBack) {
  OpenWithSideScenes();
  int ends = 0;
  Play("T_Side", &ends);
  EXPECT_FALSE(Game()->CanMove());
  ASSERT_TRUE(PageUp());
  EXPECT_EQ(Page()->LoadingText->text, "in");
  auto* markers = Find("CityCanvas/Markers")->GetComponent<eng::CanvasGroup>();
  ASSERT_NE(markers, nullptr);
  EXPECT_EQ(markers->alpha, 0) << "the street's markers are not drawn over a side scene";

  ASSERT_TRUE(StepUntil([] { return TestSide::last != nullptr; }, 5));
  EXPECT_EQ(System()->CurrentObject.get(), TestSide::last);
  ASSERT_TRUE(StepUntil([&] { return !PageUp(); }, 5)) << "the page lifts over the loaded side scene";
  EXPECT_FALSE(Game()->CanMove()) << "still frozen inside";

  TestSide::last->EndAdditive(true);
  Step();
  ASSERT_TRUE(PageUp());
  EXPECT_EQ(Page()->LoadingText->text, "out");
  ASSERT_TRUE(StepUntil([&] { return Settled(); }, 5));
  EXPECT_FALSE(Loaded("T_Side"));
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(markers->alpha, 1);
  EXPECT_TRUE(ControlsOnScreen() || StepUntil([&] { return ControlsOnScreen(); }, 2));
}

TEST_F(AdditiveTest, ASecondShowIsDroppedAndItsCallbackNeverRuns) {
  OpenWithSideScenes();
  int first = 0, second = 0;
  System()->Show("T_Side", "", [&](bool) { ++first; });
  System()->Show("T_Side", "", [&](bool) { ++second; });
  ASSERT_TRUE(StepUntil([] { return TestSide::last != nullptr; }, 5));
  TestSide::last->EndAdditive();
  ASSERT_TRUE(StepUntil([&] { return !System()->IsShowing; }, 5));
  StepSeconds(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(eng::SceneManager::LoadedScenes().size(), 2u) << "the street and the persistent scene only";
}

// Every way a side scene can fail to play still unfreezes the street and lifts the page, once,
// and tells the player.
class AdditiveFailTest : public AdditiveTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AdditiveFailTest, ControlComesBackWithAMessage) {
  OpenWithSideScenes();
  int ends = 0;
  Play(GetParam(), &ends);
  ASSERT_TRUE(StepUntil([&] { return Settled() && ends > 0; }, 8));
  StepSeconds(1);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(Loaded(GetParam()));
  EXPECT_TRUE(MessageBox::Instance()->IsShowing());
  EXPECT_FALSE(errors_.empty()) << "and the log says why";
}

// An unknown name, and a scene whose root never reports.
INSTANTIATE_TEST_SUITE_P(Broken, AdditiveFailTest, ::testing::Values("Story_Add_Nowhere", "T_Mute"));

TEST_F(AdditiveTest, ASecondEndLeavesNoCoverBehind) {
  OpenWithSideScenes();
  int ends = 0;
  Play("T_Side", &ends);
  ASSERT_TRUE(StepUntil([&] { return TestSide::last && !PageUp(); }, 5));
  AdditiveBase* side = TestSide::last;
  side->EndAdditive();
  side->EndAdditive(true);
  Step();
  System()->Hide(nullptr, false);  // and once more after it has started closing
  ASSERT_TRUE(StepUntil([&] { return Settled(); }, 5));
  System()->Hide(nullptr, false);  // and after it has gone
  StepSeconds(1.5f);
  EXPECT_TRUE(Settled()) << "no page left up";
  EXPECT_EQ(ends, 1);
}

TEST_F(AdditiveTest, LeavingTheStreetTakesTheSideSceneAwayWithoutItsEnd) {
  OpenWithSideScenes();
  int ends = 0;
  Play("T_Side", &ends);
  ASSERT_TRUE(StepUntil([&] { return TestSide::last && !PageUp(); }, 5));
  Game()->_pause->OnMenuClick();
  EXPECT_FALSE(System()->IsShowing);
  ASSERT_TRUE(StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }, 5));
  EXPECT_FALSE(Loaded("T_Side"));
  EXPECT_EQ(ends, 0);
}

}  // namespace
