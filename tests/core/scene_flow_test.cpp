// Boot and scene flow over the real Core scene: catching the first scene, changes under the fade
// page, music fades, and the global flags and settings of MainManager.
#include <gtest/gtest.h>

#include "core/Core.h"
#include "app/CoreScene.h"
#include "core/MainManager.h"
#include "core/MainMusic.h"
#include "core/UserData.h"
#include "engine/Animator.h"
#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"
#include "narrative/LanguageHandler.h"
#include "platform/Device.h"
#include "platform/Preferences.h"
#include "support/GameFixture.h"

namespace {

// A stand-in scene controller for scenes whose real content lives elsewhere.
class StubController : public SceneController {
 public:
  // Both values are set on construction, so they are already in place when StartUp runs.
  StubController(SceneEnum s, bool manual) {
    MyScene = s;
    ManualBlackPageHiding = manual;
  }
  bool StartUp() override {
    started = SceneController::StartUp();
    return started;
  }
  bool started = false;
};

class SceneFlowTest : public testsupport::GameTest {
 protected:
  // The builder runs later, when the scene is loaded, so it holds its own copy of s.
  void RegisterStub(SceneEnum s) {
    eng::SceneManager::Register(Scenes::GetSceneName(s), [s](eng::Scene&) {
      eng::GameObject::Create("Controller")->AddComponent<StubController>(s, false);
    });
  }
  BlackPage* Page() { return Core::Instance() ? Core::Instance()->BlackPageRefrence : nullptr; }
  // True only when a page exists, is no longer black and has its object switched off, which means
  // any fade has fully ended. Before Core exists there is no page, and that counts as not idle, so
  // waiting on this also waits for Core.
  bool PageIdle() { return Page() && !Page()->IsBlack() && !Page()->BlackObject->activeSelf(); }
  eng::AudioSource* Music() { return MainMusic::Instance()->MyAudioSource; }
};

}  // namespace

TEST_F(SceneFlowTest, StartingInCoreOpensTheMenuWithMusic) {
  RegisterStub(SceneEnum::Menu);
  int loaded = 0;
  eng::Connection listening = Scenes::AddOnLoadSceneEvent([&](SceneEnum s) {
    EXPECT_EQ(s, SceneEnum::Menu);
    ++loaded;
  });
  Boot("Core");
  ASSERT_TRUE(StepUntil([&] { return Scenes::CurrentScene() == SceneEnum::Menu && PageIdle(); }, 5));
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(eng::Engine::TargetFrameRate(), 30);
  EXPECT_EQ(eng::Engine::VSyncCount(), 0);
  EXPECT_TRUE(Music()->isPlaying());
  // The music fades in, so its volume is compared only after a full fade plus a small margin.
  StepSeconds(MainMusic::Instance()->FadeTime + 0.1f);
  EXPECT_FLOAT_EQ(Music()->volume, MainMusic::Instance()->MaxVolume);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(SceneFlowTest, AnotherFirstSceneIsCaughtAndReopenedAfterCore) {
  RegisterStub(SceneEnum::Market);
  Boot("Market");
  Step();
  // One frame after booting straight into Market, the scene is remembered here while Core takes
  // its place. The wait below then sees Market opened again, with Core as the scene before it.
  EXPECT_EQ(Scenes::CatchSceneEnum, SceneEnum::Market);
  ASSERT_TRUE(StepUntil([&] { return Scenes::CurrentScene() == SceneEnum::Market && PageIdle(); }, 5));
  EXPECT_EQ(Scenes::LastScene(), SceneEnum::Core);
  EXPECT_NE(eng::SceneManager::PersistentScene()->FindRoot("Core"), nullptr);
  EXPECT_FALSE(Music()->isPlaying());  // the shift has no menu music
}

TEST_F(SceneFlowTest, ChangesHappenOnlyOnceThePageIsBlack) {
  RegisterStub(SceneEnum::Menu);
  RegisterStub(SceneEnum::Market);
  Boot("Core");
  ASSERT_TRUE(StepUntil([&] { return Scenes::CurrentScene() == SceneEnum::Menu && PageIdle(); }, 5));
  Scenes::Load(SceneEnum::Market, true);
  // IsBlack turns true as soon as the change is requested, not when the screen is fully dark;
  // three frames later the old scene is still loaded.
  EXPECT_TRUE(Page()->IsBlack());
  Step(3);
  EXPECT_NE(eng::SceneManager::GetSceneByName("Menu"), nullptr);  // still fading in
  ASSERT_TRUE(StepUntil([&] { return Scenes::CurrentScene() == SceneEnum::Market && PageIdle(); }, 5));
  EXPECT_EQ(eng::SceneManager::GetSceneByName("Menu"), nullptr);
}

TEST_F(SceneFlowTest, UnbuiltSceneIsRefusedBeforeThePageDarkens) {
  eng::SceneManager::ClearRegistry();  // Menu is not registered here: Core's own load is refused
  // Clearing the registry removes Core as well, so it has to be registered again before it can be
  // booted.
  eng::SceneManager::Register("Core", BuildCoreScene);
  Boot("Core");
  Step(3);
  ASSERT_NE(Page(), nullptr);
  EXPECT_TRUE(PageIdle());
  ASSERT_FALSE(errors_.empty());
  EXPECT_NE(errors_[0].find("Menu"), std::string::npos);
  // This scene is not registered either. The page is still idle right after the call, so the
  // refusal comes before any fade, and it adds a second error to the one about Menu.
  Scenes::Load(SceneEnum::Story_City, true);
  EXPECT_TRUE(PageIdle());
  EXPECT_EQ(errors_.size(), 2u);
}

TEST_F(SceneFlowTest, HidingThePageTwiceInOneFrameRaisesTheSecondAtOnce) {
  RegisterStub(SceneEnum::Menu);
  Boot("Core");
  ASSERT_TRUE(StepUntil([&] { return Scenes::CurrentScene() == SceneEnum::Menu && PageIdle(); }, 5));
  Page()->Show(nullptr);
  // The page has to be fully black first, so that both hide calls below meet a finished fade.
  ASSERT_TRUE(StepUntil([&] { return Page()->MyAnimator->IsInState("Black"); }, 2));
  int raised = 0;
  eng::Connection listening = Scenes::AddOnLoadSceneEvent([&](SceneEnum) { ++raised; });
  Scenes::HideBlackPage();
  Scenes::HideBlackPage();
  // Of the two calls, one event has been raised by now; the other arrives once the page has faded
  // out, which brings the total to 2.
  EXPECT_EQ(raised, 1);
  ASSERT_TRUE(StepUntil([&] { return PageIdle(); }, 2));
  EXPECT_EQ(raised, 2);
}

TEST_F(SceneFlowTest, MusicFadesWithoutRestarting) {
  RegisterStub(SceneEnum::Menu);
  Boot("Core");
  ASSERT_TRUE(StepUntil([&] { return Scenes::CurrentScene() == SceneEnum::Menu; }, 5));
  auto* mm = MainMusic::Instance();
  StepSeconds(mm->FadeTime + 0.2f);
  float position = Music()->time();
  mm->Play();  // already at full volume: nothing restarts
  Step();
  EXPECT_GE(Music()->time(), position);
  EXPECT_FLOAT_EQ(Music()->volume, mm->MaxVolume);

  mm->Stop();
  StepSeconds(mm->FadeTime / 2);
  EXPECT_TRUE(Music()->isPlaying());
  EXPECT_LT(Music()->volume, mm->MaxVolume);
  // By now the track has played for about one and a half fades. Had Play restarted it, the
  // position after the next wait would be near FadeTime + 0.1, below mid.
  float mid = Music()->time();
  mm->Play();  // reverses the fade from where it is
  StepSeconds(mm->FadeTime + 0.1f);
  EXPECT_GT(Music()->time(), mid);
  EXPECT_FLOAT_EQ(Music()->volume, mm->MaxVolume);

  mm->Stop();
  StepSeconds(mm->FadeTime + 0.1f);
  EXPECT_FALSE(Music()->isPlaying());
  mm->Stop();  // not playing: nothing happens
  EXPECT_FALSE(mm->isLerping);
}

TEST_F(SceneFlowTest, FreshProfileDefaultsAndMuteSettings) {
  Boot("Core");
  Step();
  auto* mm = MainManager::Instance();
  ASSERT_NE(mm, nullptr);
  EXPECT_FALSE(mm->IsTutorialPlayed());
  EXPECT_FALSE(mm->IsNewLookMarket());
  EXPECT_FALSE(mm->IsDampokhtakAvailble());
  EXPECT_EQ(mm->GetLastJavad(), -1);
  EXPECT_EQ(mm->GetLastFarid(), -1);
  EXPECT_EQ(UserData::GetInt("Coin", 1000), 1000);

  mm->SetJavadBuyDone(0, true);
  // Index 1 is left undone, so the result 2 does not depend on an unbroken run from 0.
  mm->SetJavadBuyDone(2, true);
  EXPECT_EQ(mm->GetLastJavad(), 2);

  // Starts at a value that is neither the muted -80 nor the open 0, so a read that leaves it alone
  // cannot pass.
  float db = 1;
  mm->SetAudioVolume_Musics_Mute(true);
  mm->SetAudioVolume_Dialogues_Mute(true);
  mm->RefreshAudioMixer();
  ASSERT_TRUE(eng::AudioMixer::GetFloat("Music", &db));
  EXPECT_EQ(db, -80);
  eng::AudioMixer::GetFloat("Dialogue", &db);
  EXPECT_EQ(db, -80);
  // Only the music is unmuted; Dialogue must stay at -80, which shows that the two settings are
  // independent.
  mm->SetAudioVolume_Musics_Mute(false);
  mm->RefreshAudioMixer();
  eng::AudioMixer::GetFloat("Music", &db);
  EXPECT_EQ(db, 0);
  eng::AudioMixer::GetFloat("Dialogue", &db);
  EXPECT_EQ(db, -80);

  // Flags are plain preferences and survive a restart.
  mm->SetIsTutorialPlayed(true);
  Restart();
  Boot("Core");
  Step();
  EXPECT_TRUE(MainManager::Instance()->IsTutorialPlayed());
  EXPECT_EQ(platform::PlayerPrefs::GetInt("IsTutorialPlayed", 0), 1);
  eng::AudioMixer::GetFloat("Dialogue", &db);
  EXPECT_EQ(db, -80);  // applied again on the manager's first frame
}

TEST_F(SceneFlowTest, RatingPageFollowsTheBuildsStore) {
  std::vector<std::string> opened;
  // Addresses are collected in a local vector instead of being opened. The hook refers to that
  // vector, so it is cleared at the end of the test.
  platform::SetOpenURLHook([&](const std::string& url) { opened.push_back(url); });
  Boot("Core");
  Step();
  auto* mm = MainManager::Instance();
  mm->BuildStore = Stores::Myket;
  mm->OpenRateWindow();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], NecessaryInfo::Instance()->MyketRatePageUrl);
  EXPECT_EQ(mm->GetStoreURL(), NecessaryInfo::Instance()->MyketLink);
  // A value that matches no store opens nothing, so the count stays at 1 and the store address is
  // empty.
  mm->BuildStore = Stores(7);
  mm->OpenRateWindow();
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(mm->GetStoreURL(), "");
  platform::SetOpenURLHook(nullptr);
}

TEST_F(SceneFlowTest, LanguageIsChosenOnceAndSaved) {
  Boot("Core");
  Step();
  auto* lh = LanguageHandler::Instance();
  EXPECT_TRUE(lh->FirstTimeInitLanguage);
  // The fallback is -1, so reading 0 proves the first start really saved a language.
  EXPECT_EQ(platform::SecurePrefs::GetInt("Languege", -1), 0);
  auto rec = lh->GetTranslatedText("");
  EXPECT_EQ(rec.Text, "");
  EXPECT_TRUE(rec.IsAlignRight);
  EXPECT_TRUE(rec.RTLRequired);

  // Saved before the restart, so the next boot finds a choice already made and does not treat
  // itself as the first.
  platform::SecurePrefs::SetInt("Languege", 1);
  Restart();
  Boot("Core");
  Step();
  // The handler is fetched again because Restart comes between the two uses.
  lh = LanguageHandler::Instance();
  EXPECT_FALSE(lh->FirstTimeInitLanguage);
  EXPECT_EQ(lh->CurrentLanguage, LanguageHandler::Language::English);
  auto en = lh->GetTranslatedText("سلام");
  // In English this text comes back unchanged, and only the alignment and right-to-left flags
  // differ from the first half.
  EXPECT_EQ(en.Text, "سلام");
  EXPECT_FALSE(en.IsAlignRight);
  EXPECT_FALSE(en.RTLRequired);
}

TEST_F(SceneFlowTest, PageHiddenBeforeItsFadeBeganDoesNotStayUp) {
  RegisterStub(SceneEnum::Menu);
  Boot("Core");
  ASSERT_TRUE(StepUntil([&] { return Scenes::CurrentScene() == SceneEnum::Menu && PageIdle(); }, 5));
  int hidden = 0;
  Page()->Show(nullptr);
  // Hide comes in the same frame as Show, before any fade has run, and its callback fires at once.
  Page()->Hide([&] { ++hidden; });
  EXPECT_EQ(hidden, 1);
  // Twenty frames give the earlier Show time to take effect late. The page must stay down and the
  // callback must not run again.
  Step(20);
  EXPECT_TRUE(PageIdle());
  EXPECT_EQ(hidden, 1);
}
