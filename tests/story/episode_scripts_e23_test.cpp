// The scripts of episodes 2 and 3 in the real street with the authored story: the shot taken once,
// the time skip's order under a balanced freeze, the wait at the alley, the street reopened at the
// next checkpoint, and the end of an episode ticked in the menu the moment it ends.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/MessageBox.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "narrative/Episodes.h"
#include "narrative/EventManager.h"
#include "narrative/StoryData.h"
#include "narrative/StoryOperations.h"
#include "core/MainManager.h"
#include "story/city_fixture.h"

namespace citytest {
namespace {

using GameEvents::EventManager;

class EpisodeScriptsE23 : public CityTest {
 protected:
  bool Run(const std::string& op) { return GameEvents::StoryOperations::Run({op, ""}, nullptr, "test"); }
  int Count(const std::string& name) {
    const auto& e = EventManager::Instance()->Events;
    return int(std::count(e.begin(), e.end(), name));
  }
  bool Has(const std::string& name) { return EventManager::Instance()->IsExistEvent(name); }
  bool Free() { return Game()->CanMove() && Game()->lastCharacterState.empty(); }
  // How much of the street the loading page hides: 0 none, 1 all.
  float Cover() {
    Story_BlackLoading* page = Game()->BlackLoading.get();
    if (!page || !page->Page || !page->Page->activeSelf()) return 0;
    eng::GameObject* cover = page->Page->Find("Page");
    auto* image = cover ? cover->GetComponent<eng::Image>() : nullptr;
    return image ? image->color.a : 0;
  }
  bool PageBlack() { return Cover() >= 0.99f; }
  bool PageGone() { return Cover() <= 0.01f; }
};

TEST_F(EpisodeScriptsE23, TheShotIsTakenOnceAndCallsTheUncle) {
  OpenCity(1, 3);  // episode 2, the crowd at the door
  EXPECT_FALSE(Find("CityCanvas/CameraButton")) << "no camera before the photographer gives it";
  EventManager::Instance()->AddEvent("E02_Camera_Gift_End", false);
  Step();
  ASSERT_TRUE(Tap("CityCanvas/CameraButton"));
  EXPECT_FALSE(Find("CityCanvas/CameraButton"));
  EXPECT_TRUE(Find("CityCanvas/CameraFlash"));
  EXPECT_TRUE(Find("City/Env0/Points/E02_UncleLunch")) << "the shot brings the uncle's point";
  EXPECT_TRUE(Run("E02_13.TakeShot"));  // a second press, however it comes
  EXPECT_EQ(Count("E02_13_Shot"), 1);
  StepSeconds(1);
  EXPECT_FALSE(Find("CityCanvas/CameraFlash")) << "the flash fades and goes";
}

TEST_F(EpisodeScriptsE23, TheTimeSkipChangesKamalUnderTheCoverAndBalancesTheFreeze) {
  OpenCity(1, 4);  // episode 2, the bazaar
  ASSERT_TRUE(Free());
  EXPECT_TRUE(Find("City/Env3/People/Kamal"));
  EXPECT_FALSE(Find("City/Env3/People/Kamal_NewLook"));
  struct Seen {
    std::string name;
    bool black, gone, frozen, newLook;
  };
  std::vector<Seen> seen;
  auto c = EventManager::Instance()->AddOnAddNewTriggerEvent([&](const std::string& name, bool) {
    seen.push_back({name, PageBlack(), PageGone(), !Game()->CanMove(),
                    Find("City/Env3/People/Kamal_NewLook") != nullptr});
  });
  EXPECT_TRUE(Run("E02_20.OnEnd"));
  Step();
  EXPECT_FALSE(Game()->CanMove());
  EXPECT_EQ(Game()->BlackLoading->LoadingText->text, "...ﺪﻌﺑ ﻪﻈﺤﻟ ﺪﻨﭼ");
  EXPECT_TRUE(Run("E02_20.OnEnd"));  // pressed again mid-skip: still one skip, one freeze
  ASSERT_TRUE(StepUntil([&] { return Has("E02_20_End"); }, 10));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].name, "e02_20_kamalnewlook");
  EXPECT_TRUE(seen[0].black && seen[0].frozen) << "the look changes while the page covers the street";
  EXPECT_TRUE(seen[0].newLook);
  EXPECT_EQ(seen[1].name, "e02_20_end");
  EXPECT_TRUE(seen[1].gone && !seen[1].frozen) << "the end comes once the page is gone and the character is free";
  EXPECT_TRUE(Free());
  EXPECT_FALSE(Find("City/Env3/People/Kamal"));
  EXPECT_TRUE(Find("City/Env3/Points/E02_KamalNewLook")) << "the new Kamal has his talk";
}

TEST_F(EpisodeScriptsE23, WalkingIntoTheAlleyWaitsThenYaserComes) {
  OpenCity(2, 1);  // episode 3, at sunset in the bazaar
  EXPECT_FALSE(Find("City/Env3/People/E03_Yaser"));
  eng::GameObject* mouth = Find("City/Env3/Points/E03_AlleyMouth");
  ASSERT_TRUE(mouth);
  const float mouthX = mouth->position().x;
  eng::Input::InjectKey("right", true);
  const bool held = StepUntil([&] { return !Game()->CanMove(); }, 8);
  eng::Input::InjectKey("right", false);
  Step();
  ASSERT_TRUE(held) << "the alley's mouth holds the character";
  EXPECT_NEAR(X(), mouthX, 2.0f) << "held where the alley opens";
  EXPECT_TRUE(Run("E03_WaitForYaser.OnEnter"));  // entering again while waiting changes nothing
  EXPECT_FALSE(Has("E03_WaitForYaser_End"));
  ASSERT_TRUE(StepUntil([&] { return Has("E03_WaitForYaser_End"); }, 6));
  Step();
  EXPECT_TRUE(Free());
  EXPECT_TRUE(Find("City/Env3/People/E03_Yaser"));
  EXPECT_TRUE(Find("City/Env3/Points/E03_Yaser"));
  EXPECT_FALSE(Find("City/Env3/Points/E03_AlleyMouth"));
}

TEST_F(EpisodeScriptsE23, TheEveningReopensTheStreetAtTheNextCheckpoint) {
  OpenCity(2, 1);
  Story_GamePlay* before = Game();
  EventManager::Instance()->AddEvent("E03_Yaser_Talk_End", false);
  StoryData::Instance()->ReachCheckPoint(false);  // what the point's last job does beside the script
  EXPECT_TRUE(Run("E03_C21.OnEnd"));
  Step();
  EXPECT_EQ(Game()->BlackLoading->LoadingText->text, "...ﻥﺍﺮﻔﻋﺯ ﻥﺎﺑﺎﯿﺧ ﺭﺩ ،ﺐﺷ ﻥﺎﻤﻫ");
  ASSERT_TRUE(StepUntil([&] { return Game() && Game() != before && Places(); }, 10));
  StepSeconds(1.5f);
  EXPECT_EQ(Places()->CurrentEnv, 0);
  EXPECT_TRUE(Has("E03_Yaser_Talk_End")) << "restored from the checkpoint's data";
  for (const char* who : {"E03_Uncle", "E03_Grandma", "E03_Yaser_Street"})
    EXPECT_TRUE(Find(std::string("City/Env0/People/") + who)) << who;
  EXPECT_TRUE(Find("City/Env0/Points/E03_FarewellUncle"));
  EXPECT_TRUE(Free());
}

TEST_F(EpisodeScriptsE23, TheEndOfTheStoryIsSaidOnceAndTicksTheEpisode) {
  OpenCity(2, 2);  // episode 3, the farewell round
  EXPECT_FALSE(Find("City/Env0/Points/E03_Finale"));
  for (const char* e : {"E03_Farewell_Uncle_End", "E03_Farewell_Grandma_End", "E03_Farewell_Yaser_End"})
    EventManager::Instance()->AddEvent(e, false);
  EXPECT_TRUE(Find("City/Env0/Points/E03_Finale")) << "the round done, the last talk opens";
  MessageBox* box = MessageBox::Instance();
  ASSERT_TRUE(box);
  EXPECT_TRUE(Run("E03_End.OnEnd"));
  EXPECT_TRUE(box->IsShowing());
  EXPECT_EQ(box->CenterLineText->text, "!ﯼﺩﻮﺑ ﺪﯿﻣﺍ ﻩﺍﺮﻤﻫ ﻪﮐ ﻥﻮﻨﻤﻣ ؛ﺪﯿﺳﺭ ﻥﺎﯾﺎﭘ ﻪﺑ ﻥﺍﺮﻔﻋﺯ ﻥﺎﺘﺳﺍﺩ");
  EXPECT_TRUE(Episodes::Instance()->GameEpisodes[2].IsDone());
  box->OnOkClick();
  Step();
  EXPECT_TRUE(Run("E03_End.OnEnd"));
  EXPECT_FALSE(box->IsShowing()) << "said once";
  EXPECT_FALSE(Find("City/Env0/Points/E03_Finale"));
  // The free play after the end: the message's event is restored, so the last checkpoint never says it again.
  StoryData::Instance()->ReachCheckPoint(false);
  Restart();
  OpenCity(2, 3);
  EXPECT_TRUE(Has("E03_End_Message"));
  EXPECT_TRUE(Run("E03_End.OnEnd"));
  EXPECT_FALSE(MessageBox::Instance()->IsShowing());
  EXPECT_TRUE(Find("City/Env0/Points/E03_YaserAsk")) << "Yaser still has his questions in free play";
}

// Closing an episode from the street: the mark, the flag, and the episode list with its tick at once.
TEST_F(EpisodeScriptsE23, AnEpisodesEndTicksItInTheMenuAtOnce) {
  struct Case {
    const char* op;
    int episode, checkpoint, ticked;
    const char* cue;    // the event that opens the closing point, if a point of ours closes it
    const char* point;  // that point, whose last job runs the script and reaches the checkpoint
  };
  for (const Case& c : {Case{"E01_EndMessage.OnEnd", 0, 5, 0, "", ""},
                        Case{"E02_End.OnEnd", 1, 4, 1, "E02_20_End", "City/Env3/Points/E02_KamalNewLook"}}) {
    SCOPED_TRACE(c.op);
    Restart();
    OpenCity(c.episode, c.checkpoint);
    if (*c.point) {
      EXPECT_FALSE(Find(c.point));
      EventManager::Instance()->AddEvent(c.cue, false);
      EXPECT_TRUE(Find(c.point));
    }
    EXPECT_TRUE(Run(c.op));
    EXPECT_TRUE(Run(c.op));  // a second call while leaving loads nothing more
    ASSERT_TRUE(StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }, 10));
    StepSeconds(2);
    ASSERT_TRUE(Find("MenuCanvas/SelectEpisode")) << "back on the episode list";
    EXPECT_TRUE(Find("MenuCanvas/SelectEpisode/Card/Episode" + std::to_string(c.ticked) + "/Tick"));
    EXPECT_TRUE(Episodes::Instance()->GameEpisodes[size_t(c.ticked)].IsDone());
    if (c.episode == 0) {
      // Closed after its clips, episode 1 leaves the story at episode 2's start: the menu offers it.
      EXPECT_EQ(UserData::GetInt("Saffron_Story_CurrentEpisode", -1), 1);
      EXPECT_EQ(UserData::GetInt("Saffron_Story_CurrentCheckPoint", -1), 0);
    }
  }
  EXPECT_TRUE(MainManager::Instance()->Episode1_Done()) << "the flag follows episode 1's mark";
}

}  // namespace
}  // namespace citytest

namespace citytest {
namespace {

// Episode 1's close stands restored in the later episodes: the street opens there without its
// closing clips, and a replayed close does not send the player to the menu.
TEST_F(EpisodeScriptsE23, LaterEpisodesOpenWithoutEpisodeOnesClose) {
  OpenCity(1, 0);
  StepSeconds(3);
  EXPECT_FALSE(Find("City/Scripts/E01_EndCinematic"));
  EXPECT_TRUE(Run("E01_EndMessage.OnEnd"));
  StepSeconds(2);
  EXPECT_EQ(Scenes::CurrentScene(), SceneEnum::Story_City);
  EXPECT_EQ(UserData::GetInt("Saffron_Story_CurrentEpisode", -1), 1);
  EXPECT_TRUE(Find("City/Env2/Points/E02_UnclePhoto"));
}

}  // namespace
}  // namespace citytest
