// The wallet in the whole game: built by the real Core scene, told by the scene flow, surviving a
// restart, and a reward flight cut short by a scene change.
#include <gtest/gtest.h>

#include "core/Scenes.h"
#include "economy/CoinSystem.h"
#include "economy/CoinVisualizer.h"
#include "engine/Text.h"
#include "platform/Analytics.h"
#include "support/GameFixture.h"

using State = CoinSystem::VisibilityState;

namespace {

// Carries nothing but the scene it answers for. MyScene is set in the constructor, so the value is
// there before the component runs any of its own callbacks.
class StubController : public SceneController {
 public:
  explicit StubController(SceneEnum s) { MyScene = s; }
};

class WalletGameTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // SetBackend takes ownership and recorder_ only borrows the pointer, so it must not be read
    // once TearDown has set the backend to null.
    recorder_ = static_cast<platform::AnalyticsRecorder*>(
        platform::Analytics::SetBackend(std::make_unique<platform::AnalyticsRecorder>()));
  }
  void TearDown() override {
    platform::Analytics::SetBackend(nullptr);
    GameTest::TearDown();
  }
  void RegisterStubs() {
    for (SceneEnum s : {SceneEnum::Menu, SceneEnum::Market, SceneEnum::Story_City})
      eng::SceneManager::Register(Scenes::GetSceneName(s), [s](eng::Scene&) {
        // The builder runs later, when the scene loads, so it captures s by value; a reference to
        // the loop variable would be dead by then.
        eng::GameObject::Create("Controller")->AddComponent<StubController>(s);
      });
  }
  bool Reach(SceneEnum s) {
    // Waits for both conditions, because the current scene may already be s while another load is
    // still queued.
    return StepUntil([&] { return Scenes::CurrentScene() == s && !eng::SceneManager::HasPendingLoads(); }, 5);
  }
  platform::AnalyticsRecorder* recorder_ = nullptr;
};

}  // namespace

TEST_F(WalletGameTest, SceneFlowShowsTheWalletEverywhereButTheShift) {
  RegisterStubs();
  Boot("Core");
  ASSERT_TRUE(Reach(SceneEnum::Menu));
  CoinSystem* w = CoinSystem::Instance();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->CurrentState(), State::IsShowen);
  EXPECT_EQ(w->CoinText->text, "1,000");
  EXPECT_EQ(w->GemText->text, "0");

  Scenes::Load(SceneEnum::Market, true);
  ASSERT_TRUE(Reach(SceneEnum::Market));
  EXPECT_EQ(w->CurrentState(), State::IsHidden);
  EXPECT_EQ(CoinSystem::Instance(), w) << "the wallet outlives the change";

  Scenes::Load(SceneEnum::Story_City, true);
  ASSERT_TRUE(Reach(SceneEnum::Story_City));
  EXPECT_EQ(w->CurrentState(), State::IsShowen);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// The flight gets 0.2 s before the scene changes, so its callback has to survive the change. The
// callback itself credits the wallet: run once it gives 1000 + 275 = 1275, run twice it would give
// 1550, and dropped it would leave 1000.
TEST_F(WalletGameTest, ShiftRewardCutShortByAChangeOfScenePaysOnceAndSurvivesARestart) {
  RegisterStubs();
  Boot("Core");
  ASSERT_TRUE(Reach(SceneEnum::Menu));
  StepSeconds(1);
  int paid = 0;
  CoinVisualizer::Instance()->ShowCoinFromUI("reward", {640, 500}, CoinSystem::Instance()->CoinPos, 5, [&] {
    ++paid;
    CoinSystem::Instance()->AddCoin(275, false);
  });
  StepSeconds(0.2f);
  Scenes::Load(SceneEnum::Story_City, true);
  ASSERT_TRUE(Reach(SceneEnum::Story_City));
  StepSeconds(2);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(CoinSystem::Instance()->Coin(), 1275);
  EXPECT_EQ(recorder_->OfKind("resource").size(), 1u);

  Restart();
  // The stubs are registered again for the second boot, before Core loads and the flow moves on to
  // Menu.
  RegisterStubs();
  Boot("Core");
  ASSERT_TRUE(Reach(SceneEnum::Menu));
  EXPECT_EQ(CoinSystem::Instance()->Coin(), 1275);
  EXPECT_EQ(CoinSystem::Instance()->CoinText->text, "1,275");
}
